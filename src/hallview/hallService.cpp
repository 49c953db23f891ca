#include "hallService.h"

#include "core/boardLayout.h"
#include "declaredResults.h"
#include "store/disk.h"
#include "web/boardserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace hall {

namespace {

QString stateName(HallLink::State s) {
    switch (s) {
    case HallLink::State::Connecting:
        return QStringLiteral("connecting");
    case HallLink::State::Connected:
        return QStringLiteral("connected");
    case HallLink::State::Down:
        return QStringLiteral("down");
    case HallLink::State::Refused:
        return QStringLiteral("refused");
    }
    return {};
}

// The hall's session at the broker is named once per folder: a second hall on another
// folder never takes over this one's waiting results.
QString sessionId(const QString& folder, QString* why) {
    const QString path = folder + QStringLiteral("/hall.id");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(f.read(64)).trimmed();
        if (!id.isEmpty() && id.size() <= 40) return id;
    }
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!store::disk::writeFileDurably(path, id.toLatin1() + '\n', why)) return {};
    return id;
}

} // namespace

HallService::HallService(const HallOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_server(std::make_unique<web::BoardServer>()) {
    m_server->setLayout(core::boardLayoutJson());
    m_overview = std::make_unique<Overview>(m_server.get());
    m_overview->setResultSink([this](const ResultMessage& r) { keep(r); });
    m_server->setDocument(QStringLiteral("/status"), "application/json; charset=utf-8",
                          [this] { return statusJson(); });
    m_server->setDocument(QStringLiteral("/results.csv"), "text/csv; charset=utf-8",
                          [this] { return m_results ? m_results->csv() : QByteArray(); });
    // The same file for people: one line per bout, its declared result.
    m_server->setDocument(QStringLiteral("/results-declared.csv"), "text/csv; charset=utf-8",
                          [this] { return m_results ? declaredOnly(m_results->csv()) : QByteArray(); });
    m_retry.setInterval(5000);
    connect(&m_retry, &QTimer::timeout, this, &HallService::retryFailed);
}

HallService::~HallService() {
    m_link.reset(); // no message after this
}

bool HallService::start(QString* why) {
    QString reason;
    if (!store::disk::ensureFolder(m_options.folder, &reason)) {
        if (why) *why = reason;
        return false;
    }
    store::disk::removeStaleTemporaries(m_options.folder, {QStringLiteral("hall.id")});
    const QString id = sessionId(m_options.folder, &reason);
    if (id.isEmpty()) {
        if (why) *why = reason;
        return false;
    }
    m_results = std::make_unique<HallResults>(m_options.folder);
    if (!m_server->listen(m_options.bind, m_options.webPort, &reason)) {
        if (why)
            *why = QCoreApplication::translate("Hall", "web portu %1: %2").arg(m_options.webPort).arg(reason);
        return false;
    }
    m_link = std::make_unique<HallLink>(m_options.link, QStringLiteral("plinthor-hall-") + id);
    connect(m_link.get(), &HallLink::message, m_overview.get(), &Overview::receive);
    // A mat the hall sees for the first time this run hears from it at once, even of nothing:
    // a receipt tells it the hall is there, and it sends what the hall lacks without waiting.
    connect(m_link.get(), &HallLink::message, this, [this](const QByteArray& topic) {
        const auto parts = parseTopic(topic);
        if (!parts || m_announced.contains(parts->mat) || !m_overview->mats().contains(parts->mat)) return;
        m_announced.insert(parts->mat);
        m_link->setHeld(parts->mat, m_results->held(parts->mat));
    });
    connect(m_link.get(), &HallLink::stateChanged, this, &HallService::linkStateChanged);
    m_overview->setBroker(stateName(m_link->state()));
    // What the file holds already: each mat lets go of it.
    for (const QString& mat : m_results->mats()) {
        m_announced.insert(mat);
        m_link->setHeld(mat, m_results->held(mat));
    }
    return true;
}

void HallService::keep(const ResultMessage& r) {
    QString why;
    switch (m_results->keep(r, &why)) {
    case HallResults::Outcome::Kept:
        ++m_kept;
        // On the disk now: the mat may let go of it.
        if (m_link) m_link->setHeld(r.mat, m_results->held(r.mat));
        break;
    case HallResults::Outcome::Known:
        ++m_known;
        break;
    case HallResults::Outcome::Failed:
        // Not in the receipt: the mat keeps it and sends it again. Kept here too, to be written
        // as soon as the disk takes it.
        m_lastError = why;
        qWarning("PLINTHOR hall: %s", qPrintable(why));
        for (const ResultMessage& f : std::as_const(m_failed))
            if (f.mat == r.mat && f.folder == r.folder && f.seq == r.seq) return;
        m_failed << r;
        if (!m_retry.isActive()) m_retry.start();
        break;
    }
}

void HallService::retryFailed() {
    const QList<ResultMessage> failed = std::exchange(m_failed, {});
    for (const ResultMessage& r : failed)
        keep(r);
    if (m_failed.isEmpty()) {
        m_retry.stop();
        m_lastError.clear();
    }
}

void HallService::linkStateChanged() {
    m_overview->setBroker(stateName(m_link->state()));
    qInfo("PLINTHOR hall: broker %s (%s)", qPrintable(stateName(m_link->state())),
          qPrintable(m_link->detail()));
}

QByteArray HallService::statusJson() const {
    const Overview::Counts& c = m_overview->counts();
    QJsonObject o{{QStringLiteral("broker"), m_link ? stateName(m_link->state()) : QStringLiteral("stopped")},
                  {QStringLiteral("detail"), m_link ? m_link->detail() : QString()},
                  {QStringLiteral("mats"), int(m_overview->mats().size())},
                  {QStringLiteral("received"), c.received},
                  {QStringLiteral("ignored"), c.ignored},
                  {QStringLiteral("resultsKept"), m_kept},
                  {QStringLiteral("resultsAlreadyKept"), m_known},
                  {QStringLiteral("resultsWaitingForTheDisk"), int(m_failed.size())},
                  {QStringLiteral("resultsInFile"), m_results ? int(m_results->size()) : 0}};
    if (!m_lastError.isEmpty()) o.insert(QStringLiteral("error"), m_lastError);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace hall

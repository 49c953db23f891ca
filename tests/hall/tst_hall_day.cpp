// A day at the hall with everything a process of its own, as in a hall: a real Mosquitto
// (brokerHarness.h), mats as mat_driver processes on data folders of their own, and the hall's
// program itself (plinthor --hall). Each fault is made for real: SIGKILL, a broker that is down,
// a password refused. After each, every mat's results are at the hall exactly once, every mat's
// board there is the mat's own, and no mat's bout noticed anything.
#include "brokerHarness.h"
#include "runner.h"

#include "../store/storeSupport.h"
#include "hall/contract.h"
#include "hall/hallLink.h"
#include "hallview/hallService.h"
#include "mat/hallSettings.h"
#include "store/disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

using brokertest::Broker;

namespace {

// Bounds for a loaded machine; each wait ends as soon as its condition holds.
constexpr int kWaitMs = 20000;
// A mat sends a result again this soon when the hall's receipt lags: a day runs in seconds.
constexpr const char* kResendMs = "300";
const QByteArray kBound = QStringLiteral("Salon: bağlı").toUtf8();

QPair<int, QByteArray> get(quint16 port, const QString& path) {
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setTransferTimeout(3000);
    std::unique_ptr<QNetworkReply> reply(net.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

QProcessEnvironment environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PLINTHOR_HALL_RESEND_MS"), QLatin1String(kResendMs));
    return env;
}

void killNow(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
}

// A mat on a data folder of its own, in a process of its own; started again on the same folder
// after a kill. It counts the results its commands log, to hold against its results.csv.
class MatProcess {
public:
    MatProcess(const QString& name, quint16 brokerPort, const QString& user = {},
               const QString& password = {})
        : m_name(name)
        , m_broker(brokerPort)
        , m_user(user)
        , m_password(password) {}
    ~MatProcess() {
        if (m_p) killNow(*m_p);
    }

    QString name() const { return m_name; }
    QString folder() const { return m_dir.filePath(QStringLiteral("bouts")); }

    bool start() {
        if (m_p) killNow(*m_p);
        m_p = std::make_unique<QProcess>();
        m_p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }); // gone with the test
        QProcessEnvironment env = environment(m_dir.path());
        if (!m_resendMs.isEmpty()) env.insert(QStringLiteral("PLINTHOR_HALL_RESEND_MS"), m_resendMs);
        if (!m_user.isEmpty()) {
            env.insert(QStringLiteral("PLINTHOR_MAT_USER"), m_user);
            env.insert(QStringLiteral("PLINTHOR_MAT_PASSWORD"), m_password);
        }
        m_p->setProcessEnvironment(env);
        m_lines.clear();
        m_p->start(QStringLiteral(PLINTHOR_MAT_DRIVER),
                   {folder(), QStringLiteral("127.0.0.1:%1").arg(m_broker), m_name});
        return next("READY");
    }
    // The mat takes the command and answers DONE: its bout went on whatever the hall's side did.
    bool command(const QByteArray& c) {
        m_p->write(c + '\n');
        if (!next("DONE " + c)) return false;
        if (c == "end" || c == "declare") ++m_results;
        return true;
    }
    // The mat's own /state, as its web view serves it.
    QByteArray state() {
        m_p->write("state\n");
        QByteArray line;
        if (!next("STATE ", &line) || !next("DONE state")) return {};
        return line.mid(6);
    }
    bool waitNote(const QByteArray& text) {
        QElapsedTimer t;
        t.start();
        while (m_note != text) {
            if (!readLine(kWaitMs - t.elapsed())) return false;
        }
        return true;
    }
    void kill() { killNow(*m_p); }
    // How long the mat waits for the hall's receipt before it sends a result again, from the
    // next start.
    void resendAfter(const QString& ms) { m_resendMs = ms; }
    // The hall's note as it is now, without waiting for a change.
    QByteArray noteNow() {
        readLine(0);
        return m_note;
    }

    int resultsLogged() const { return m_results; }
    QList<QStringList> csvLines() const {
        QList<QStringList> lines =
            storetest::parseCsv(storetest::readAll(folder() + QStringLiteral("/results.csv")));
        if (!lines.isEmpty()) lines.removeFirst();
        return lines;
    }
    // The data folder's id, the first line of the mat's outbox.
    QString folderId() const {
        const QByteArray first =
            storetest::readAll(folder() + QStringLiteral("/hall-outbox.jsonl")).split('\n')[0];
        return QJsonDocument::fromJson(first).object().value(QLatin1String("folder")).toString();
    }
    QByteArray output() const { return m_output; }

private:
    // Reads lines until one starts with `prefix`, which is taken.
    bool next(const QByteArray& prefix, QByteArray* line = nullptr) {
        QElapsedTimer t;
        t.start();
        while (true) {
            while (!m_lines.isEmpty()) {
                const QByteArray l = m_lines.takeFirst();
                if (l.startsWith(prefix)) {
                    if (line) *line = l;
                    return true;
                }
            }
            if (!readLine(kWaitMs - t.elapsed())) return false;
        }
    }
    // Waits for output and splits it into lines; the newest NOTE is kept as it comes.
    bool readLine(qint64 ms) {
        QElapsedTimer t;
        t.start();
        while (!m_p->canReadLine()) {
            if (t.elapsed() > ms || m_p->state() == QProcess::NotRunning) return false;
            m_p->waitForReadyRead(20);
        }
        while (m_p->canReadLine()) {
            const QByteArray l = m_p->readLine().chopped(1);
            m_output += l + '\n';
            if (l.startsWith("NOTE ")) m_note = l.mid(5);
            m_lines << l;
        }
        return true;
    }

    QString m_name;
    quint16 m_broker;
    QString m_user, m_password;
    QString m_resendMs;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_p;
    QList<QByteArray> m_lines;
    QByteArray m_note, m_output;
    int m_results = 0;
};

// The hall's program as it runs in a hall: its own data and settings folders, its web view on a
// port of its own, the same every start.
class HallProcess {
public:
    explicit HallProcess(quint16 brokerPort)
        : m_broker(brokerPort)
        , m_web(brokertest::freePort()) {}
    ~HallProcess() {
        killNow(m_p);
        if (QTest::currentTestFailed()) qWarning("The hall's log:\n%s", qPrintable(log()));
    }

    bool start() {
        killNow(m_p);
        m_p.setProcessEnvironment(environment(m_dir.path()));
        m_p.setStandardOutputFile(m_dir.filePath(QStringLiteral("hall.log")), QIODevice::Append);
        m_p.setStandardErrorFile(m_dir.filePath(QStringLiteral("hall.log")), QIODevice::Append);
        m_p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_p.start(QStringLiteral(PLINTHOR_PROGRAM), {QStringLiteral("--hall"), QStringLiteral("--broker"),
                                                     QStringLiteral("127.0.0.1:%1").arg(m_broker),
                                                     QStringLiteral("--web-port"), QString::number(m_web)});
        if (!m_p.waitForStarted()) return false;
        QElapsedTimer t;
        t.start();
        while (get(m_web, QStringLiteral("/status")).first != 200) {
            if (t.elapsed() > kWaitMs || m_p.state() == QProcess::NotRunning) return false;
            QThread::msleep(20);
        }
        return true;
    }
    void kill() { killNow(m_p); }

    // The broker's user and password in the hall's settings file, as the settings dialog keeps them.
    bool setLogin(const QString& user, const QString& password) {
        hall::setSettingsFile(m_dir.filePath(QStringLiteral("config/PLINTHOR/PLINTHOR.conf")));
        hall::Settings s;
        s.brokerUser = user;
        s.brokerPassword = password;
        const bool saved = hall::save(s);
        hall::setSettingsFile({});
        return saved;
    }

    QJsonObject status() const {
        return QJsonDocument::fromJson(get(m_web, QStringLiteral("/status")).second).object();
    }
    QString broker() const { return status().value(QLatin1String("broker")).toString(); }
    // /results.csv as a spreadsheet reads it, without its header.
    QList<QStringList> rows() const {
        const auto [code, body] = get(m_web, QStringLiteral("/results.csv"));
        QList<QStringList> rows = storetest::parseCsv(body);
        if (code != 200 || rows.isEmpty()) return {{QStringLiteral("no results.csv")}};
        rows.removeFirst();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QByteArray matState(const QString& mat) const {
        const auto [code, body] = get(m_web, QStringLiteral("/mats/%1/state").arg(mat));
        return code == 200 ? body : QByteArray("HTTP ") + QByteArray::number(code);
    }
    QJsonValue online(const QString& mat) const {
        const QJsonObject all = QJsonDocument::fromJson(get(m_web, QStringLiteral("/state")).second).object();
        return all.value(QLatin1String("mats"))
            .toObject()
            .value(mat)
            .toObject()
            .value(QLatin1String("online"));
    }
    QString log() const {
        return QString::fromUtf8(storetest::readAll(m_dir.filePath(QStringLiteral("hall.log"))));
    }

private:
    quint16 m_broker, m_web;
    QTemporaryDir m_dir;
    QProcess m_p;
};

// How many lines of the broker's log have all of `parts`.
int logged(const Broker& broker, const QList<QByteArray>& parts) {
    int n = 0;
    for (const QByteArray& line : broker.log().toUtf8().split('\n'))
        if (std::all_of(parts.begin(), parts.end(), [&](const QByteArray& p) { return line.contains(p); }))
            ++n;
    return n;
}

} // namespace

class TestHallDay : public QObject {
    Q_OBJECT

    // After a fault: every mat's results.csv line at the hall exactly once under its key, every
    // mat's board there its own and online, and every result the mats' commands logged in their
    // results.csv.
    void everythingAtTheHall(const HallProcess& hall, const QList<MatProcess*>& mats) {
        QList<QStringList> expected;
        for (MatProcess* m : mats) {
            const QList<QStringList> lines = m->csvLines();
            QCOMPARE(lines.size(), m->resultsLogged());
            const QString folder = m->folderId();
            QVERIFY2(!folder.isEmpty(), qPrintable(m->name()));
            for (qsizetype i = 0; i < lines.size(); ++i)
                expected << QStringList{m->name()} + lines[i] + QStringList{folder, QString::number(i + 1)};
        }
        std::sort(expected.begin(), expected.end());
        QTRY_COMPARE_WITH_TIMEOUT(hall.rows(), expected, kWaitMs);
        for (MatProcess* m : mats) {
            const QByteArray own = m->state();
            QVERIFY2(!own.isEmpty(), m->output().constData());
            QTRY_COMPARE_WITH_TIMEOUT(hall.matState(m->name()), own, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(hall.online(m->name()), QJsonValue(true), kWaitMs);
            // The hall's receipt came: nothing waits on the mat.
            QVERIFY2(m->waitNote(kBound), m->output().constData());
        }
        QCOMPARE(hall.status().value(QLatin1String("resultsInFile")).toInt(), int(expected.size()));
    }

    // A broker, the hall and two mats, each with a result at the hall.
    struct Day {
        std::unique_ptr<Broker> broker;
        std::unique_ptr<HallProcess> hall;
        std::unique_ptr<MatProcess> a, b;
        QList<MatProcess*> mats() const { return {a.get(), b.get()}; }
    };
    void startDay(Day& d, const Broker::Options& options = {}, const QString& hallPassword = {}) {
        d.broker = std::make_unique<Broker>(options);
        QString why;
        QVERIFY2(d.broker->start(&why), qPrintable(why));
        const quint16 port = d.broker->port();
        d.hall = std::make_unique<HallProcess>(port);
        if (!hallPassword.isEmpty()) QVERIFY(d.hall->setLogin(QStringLiteral("hall"), hallPassword));
        QVERIFY(d.hall->start());
        QTRY_COMPARE_WITH_TIMEOUT(d.hall->broker(), QStringLiteral("connected"), kWaitMs);
        const QString secret = options.users.isEmpty() ? QString() : QStringLiteral("minder-şifresi");
        const QString userA = secret.isEmpty() ? QString() : QStringLiteral("Tatami_1");
        const QString userB = secret.isEmpty() ? QString() : QStringLiteral("Tatami_2");
        d.a = std::make_unique<MatProcess>(QStringLiteral("Tatami_1"), port, userA, secret);
        d.b = std::make_unique<MatProcess>(QStringLiteral("Tatami_2"), port, userB, secret);
        QVERIFY(d.a->start());
        QVERIFY(d.b->start());
        // Both boards at the hall: its subscriptions are in place before the first result.
        QTRY_VERIFY_WITH_TIMEOUT(d.hall->online(QStringLiteral("Tatami_1")) == QJsonValue(true) &&
                                     d.hall->online(QStringLiteral("Tatami_2")) == QJsonValue(true),
                                 kWaitMs);
        QVERIFY(d.a->command("end"));
        QVERIFY(d.b->command("end"));
        everythingAtTheHall(*d.hall, d.mats());
    }

    static Broker::Options withUsers(const QString& hallPassword) {
        Broker::Options o;
        o.users = {{QStringLiteral("Tatami_1"), QStringLiteral("minder-şifresi")},
                   {QStringLiteral("Tatami_2"), QStringLiteral("minder-şifresi")},
                   {QStringLiteral("hall"), hallPassword}};
        return o;
    }

private slots:
    void brokerKilledMidBout();
    void brokerDownWhileThreeBoutsEnd();
    void matKilledAndStartedAgain();
    void hallKilledAndStartedAgain();
    void hallPasswordRefused();
    void aResultInHandWhenTheHallDiesComesAgain();
    void brokerThatForgetsKilled();
    void hallStartedAfterTheFirstResults();
    void hallDiskRefusesThenTheHallIsKilled();
};

// The broker crashes with both mats in a bout and comes back on its folder; the bouts end while
// it is gone and after.
void TestHallDay::brokerKilledMidBout() {
    Day d;
    startDay(d);
    if (QTest::currentTestFailed()) return;
    QVERIFY(d.a->command("begin"));
    QVERIFY(d.b->command("begin"));
    d.broker->kill();
    QVERIFY(d.a->command("score"));
    QVERIFY(d.a->command("end"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.b->command("declare"));
    QTRY_COMPARE_WITH_TIMEOUT(d.hall->broker(), QStringLiteral("down"), kWaitMs);
    QString why;
    QVERIFY2(d.broker->start(&why), qPrintable(why));
    everythingAtTheHall(*d.hall, d.mats());
}

// The broker is down for a while: three bouts end on two mats, queued on their disks, and reach
// the hall once it is back.
void TestHallDay::brokerDownWhileThreeBoutsEnd() {
    Day d;
    startDay(d);
    if (QTest::currentTestFailed()) return;
    d.broker->stop();
    QVERIFY(d.a->command("end"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.a->command("end"));
    QVERIFY2(d.a->waitNote("Salon: bağlantı yok — 2 sonuç bekliyor"), d.a->output().constData());
    QVERIFY2(d.b->waitNote("Salon: bağlantı yok — 1 sonuç bekliyor"), d.b->output().constData());
    QCOMPARE(d.hall->rows().size(), 2); // only those from before
    QString why;
    QVERIFY2(d.broker->start(&why), qPrintable(why));
    everythingAtTheHall(*d.hall, d.mats());
}

// A mat crashes mid-bout: the hall sees it go (its last will), and it comes back on its folder
// with its bout and its results.
void TestHallDay::matKilledAndStartedAgain() {
    Day d;
    startDay(d);
    if (QTest::currentTestFailed()) return;
    QVERIFY(d.a->command("begin"));
    QVERIFY(d.a->command("score"));
    const QByteArray midBout = d.a->state();
    QTRY_COMPARE_WITH_TIMEOUT(d.hall->matState(d.a->name()), midBout, kWaitMs);
    d.a->kill();
    QTRY_COMPARE_WITH_TIMEOUT(d.hall->online(d.a->name()), QJsonValue(false), kWaitMs);
    QCOMPARE(d.hall->matState(d.a->name()), midBout); // the last board stays, offline
    QVERIFY(d.b->command("end"));
    QVERIFY(d.a->start());
    QVERIFY(d.a->command("end"));
    QVERIFY(d.a->command("declare"));
    everythingAtTheHall(*d.hall, d.mats());
}

// The hall crashes. The mats go on; their results wait in the hall's session at the broker. The
// hall comes back with its results, every board from the retained states, and what came
// meanwhile. The broker's queue for an absent client is small here, as a day's states would
// fill the default one: the boards' changes must not take a result's place in it.
void TestHallDay::hallKilledAndStartedAgain() {
    Day d;
    Broker::Options small;
    small.extra = "max_queued_messages 10\n";
    startDay(d, small);
    if (QTest::currentTestFailed()) return;
    d.hall->kill();
    QVERIFY(d.a->command("begin"));
    const QList<QByteArray> stateSent{"Received PUBLISH from plinthor-mat-Tatami_1",
                                      hall::topic(d.a->name(), hall::Topic::State)};
    for (int i = 0; i < 12; ++i) { // each a message for the hall's queue, the mat's own pace allowing
        const int before = logged(*d.broker, stateSent);
        QVERIFY(d.a->command("score"));
        QTRY_VERIFY_WITH_TIMEOUT(logged(*d.broker, stateSent) > before, kWaitMs);
    }
    QVERIFY(d.a->command("end"));
    QVERIFY(d.a->command("declare"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.hall->start());
    everythingAtTheHall(*d.hall, d.mats());
    if (QTest::currentTestFailed()) return;

    // Killed again as soon as it runs, while what waited for it is still coming in.
    d.hall->kill();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(d.a->command("end"));
        QVERIFY(d.b->command("end"));
    }
    QVERIFY(d.hall->start());
    d.hall->kill();
    QVERIFY(d.hall->start());
    everythingAtTheHall(*d.hall, d.mats());
}

// The broker refuses the hall's password: /status says so and nothing gets in; the results of
// that time wait in its session and arrive once the password is right.
void TestHallDay::hallPasswordRefused() {
    Day d;
    startDay(d, withUsers(QStringLiteral("salon-şifresi")), QStringLiteral("salon-şifresi"));
    if (QTest::currentTestFailed()) return;
    d.hall->kill();
    QVERIFY(d.hall->setLogin(QStringLiteral("hall"), QStringLiteral("yanlış")));
    QVERIFY(d.hall->start());
    QTRY_COMPARE_WITH_TIMEOUT(d.hall->broker(), QStringLiteral("refused"), kWaitMs);
    QVERIFY(d.a->command("end"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.a->command("declare"));
    QCOMPARE(d.hall->broker(), QStringLiteral("refused"));
    QCOMPARE(d.hall->rows().size(), 2);
    const QJsonObject status = d.hall->status();
    QVERIFY(!QJsonDocument(status).toJson().contains("yanl")); // the password is never shown
    d.hall->kill();
    QVERIFY(d.hall->setLogin(QStringLiteral("hall"), QStringLiteral("salon-şifresi")));
    QVERIFY(d.hall->start());
    QTRY_COMPARE_WITH_TIMEOUT(d.hall->broker(), QStringLiteral("connected"), kWaitMs);
    everythingAtTheHall(*d.hall, d.mats());
}

// The hall's link has taken a result from the broker and the hall dies before its thread wrote
// it (the moment a kill can hit): the broker must not count it delivered. Here the hall's
// thread never runs its events, and the link is dropped as a kill drops it.
void TestHallDay::aResultInHandWhenTheHallDiesComesAgain() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    hall::LinkConfig config;
    config.broker = {QStringLiteral("127.0.0.1"), broker.port()};
    const QString id = QStringLiteral("plinthor-hall-in-hand");
    {
        hall::HallLink first(config, id); // the session, at the broker from now on
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), hall::HallLink::State::Connected, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logged(broker, {"Received SUBSCRIBE from " + id.toUtf8()}), kWaitMs);
    }
    MatProcess mat(QStringLiteral("Tatami_1"), broker.port());
    mat.resendAfter(QStringLiteral("600000")); // no hall writes a receipt here: one copy only
    QVERIFY(mat.start());
    QVERIFY(mat.command("end"));
    const QByteArray results = hall::topic(mat.name(), hall::Topic::Results);
    QTRY_VERIFY_WITH_TIMEOUT(logged(broker, {"Received PUBLISH from plinthor-mat-Tatami_1", results}),
                             kWaitMs);
    {
        hall::HallLink second(config, id);
        QElapsedTimer t;
        t.start();
        while (!logged(broker, {"Sending PUBLISH to " + id.toUtf8(), results}) && t.elapsed() < kWaitMs)
            QThread::msleep(10);
        QVERIFY2(logged(broker, {"Sending PUBLISH to " + id.toUtf8(), results}), qPrintable(broker.log()));
        // Read at once by the link's thread: an acknowledgement sent then would come within this.
        t.restart();
        while (!logged(broker, {"Received PUBACK from " + id.toUtf8()}) && t.elapsed() < 1000)
            QThread::msleep(10);
        QVERIFY2(!logged(broker, {"Received PUBACK from " + id.toUtf8()}),
                 "acknowledged before the hall handled it");
    }
    hall::HallLink third(config, id);
    QList<hall::ResultMessage> got;
    connect(&third, &hall::HallLink::message, this, [&](const QByteArray& topic, const QByteArray& payload) {
        if (const auto parts = hall::parseTopic(topic); parts && parts->topic == hall::Topic::Results)
            if (const auto r = hall::parseResult(payload)) got << *r;
    });
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, kWaitMs);
    QCOMPARE(got.constFirst().fields, mat.csvLines().constFirst());
    QCOMPARE(got.constFirst().seq, qint64(1));
}

// A broker that keeps nothing over a crash (persistence false), killed twice: once with results
// waiting in it for a hall that is stopped, once with results on their way to a hall that runs.
// The broker acknowledged them; the mats keep them until the hall's receipt covers them and
// send them again. Each reaches the hall's file exactly once, with nobody doing anything.
void TestHallDay::brokerThatForgetsKilled() {
    Day d;
    Broker::Options forgetting;
    forgetting.persistence = false;
    startDay(d, forgetting);
    if (QTest::currentTestFailed()) return;
    d.hall->kill();
    QVERIFY(d.a->command("end"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.a->command("declare"));
    // With the broker, not at the hall: the mats say so.
    QVERIFY2(d.a->waitNote(kBound + " — 2 sonuç gönderiliyor"), d.a->output().constData());
    QVERIFY2(d.b->waitNote(kBound + " — 1 sonuç gönderiliyor"), d.b->output().constData());
    const QByteArray results = hall::topic(d.a->name(), hall::Topic::Results);
    QTRY_VERIFY_WITH_TIMEOUT(logged(*d.broker, {"Received PUBLISH from plinthor-mat-Tatami_1", results}) >= 3,
                             kWaitMs);
    d.broker->kill();
    QString why;
    QVERIFY2(d.broker->start(&why), qPrintable(why));
    QVERIFY(d.hall->start());
    everythingAtTheHall(*d.hall, d.mats());
    if (QTest::currentTestFailed()) return;

    // Killed again as results go through it to the hall.
    QVERIFY(d.a->command("end"));
    QVERIFY(d.b->command("end"));
    QVERIFY(d.b->command("declare"));
    d.broker->kill();
    QVERIFY2(d.broker->start(&why), qPrintable(why));
    everythingAtTheHall(*d.hall, d.mats());
}

// The mats end bouts before the hall's very first start, with a broker that keeps nothing for
// a hall it never saw; then the hall is stopped while more end. Every result is at the hall
// once it runs, and the mats' status bars say until then that the hall lacks them.
void TestHallDay::hallStartedAfterTheFirstResults() {
    Broker::Options forgetting;
    forgetting.persistence = false;
    Broker broker(forgetting);
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    MatProcess a(QStringLiteral("Tatami_1"), broker.port());
    MatProcess b(QStringLiteral("Tatami_2"), broker.port());
    QVERIFY(a.start());
    QVERIFY(b.start());
    QVERIFY(a.command("end"));
    QVERIFY(b.command("end"));
    QVERIFY(a.command("declare"));
    QVERIFY2(a.waitNote(kBound + " — 2 sonuç gönderiliyor"), a.output().constData());
    QVERIFY2(b.waitNote(kBound + " — 1 sonuç gönderiliyor"), b.output().constData());
    HallProcess hall(broker.port());
    QVERIFY(hall.start());
    everythingAtTheHall(hall, {&a, &b});
    if (QTest::currentTestFailed()) return;

    hall.kill();
    QVERIFY(a.command("end"));
    QVERIFY(b.command("end"));
    QVERIFY2(a.waitNote(kBound + " — 1 sonuç gönderiliyor"), a.output().constData());
    QVERIFY(hall.start());
    everythingAtTheHall(hall, {&a, &b});
}

namespace {
// A disk that takes no more writes while it is full.
class FullDisk : public store::disk::Ops {
public:
    std::atomic<bool> full{false};
    ssize_t write(int fd, const void* data, size_t size) override {
        if (!full) return Ops::write(fd, data, size);
        errno = ENOSPC;
        return -1;
    }
};
} // namespace

// The hall's disk refuses two results, and the hall is killed before it recovers: they were
// never in its receipt, so the mat still has them and sends them again to the hall that comes
// back. Each is in the file exactly once. The hall runs here, for its disk to be the test's.
void TestHallDay::hallDiskRefusesThenTheHallIsKilled() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    QTemporaryDir folder;
    hall::HallOptions options;
    options.link.broker = {QStringLiteral("127.0.0.1"), broker.port()};
    options.bind = QHostAddress::LocalHost;
    options.webPort = brokertest::freePort();
    options.folder = folder.path();
    auto service = std::make_unique<hall::HallService>(options);
    QVERIFY2(service->start(&why), qPrintable(why));
    brokertest::Subscriber receipts(broker.port());
    QTRY_VERIFY(receipts.subscribed());

    MatProcess a(QStringLiteral("Tatami_1"), broker.port());
    QVERIFY(a.start());
    QVERIFY(a.command("end"));
    QTRY_COMPARE_WITH_TIMEOUT(service->results().size(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(a.noteNow(), kBound, kWaitMs);

    FullDisk disk;
    store::disk::setOps(&disk);
    disk.full = true;
    QVERIFY(a.command("end"));
    QVERIFY(a.command("declare"));
    const auto waiting = [&] {
        return QJsonDocument::fromJson(service->statusJson())
            .object()
            .value(QLatin1String("resultsWaitingForTheDisk"))
            .toInt();
    };
    QTRY_COMPARE_WITH_TIMEOUT(waiting(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(a.noteNow(), kBound + " — 2 sonuç gönderiliyor", kWaitMs);
    // The receipt stops at what is on the disk.
    const auto held = receipts.last(hall::heldTopic(a.name()));
    QVERIFY(held);
    const auto parsed = hall::parseHeld(held->payload);
    QVERIFY(parsed && parsed->size() == 1);
    QCOMPARE(parsed->constFirst().seq, 1);
    QVERIFY(parsed->constFirst().runs.isEmpty());

    service.reset(); // the hall is gone with them in memory; the broker counted them delivered
    store::disk::setOps(nullptr);
    QCOMPARE(a.csvLines().size(), 3);
    service = std::make_unique<hall::HallService>(options);
    QVERIFY2(service->start(&why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(service->results().size(), 3, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(a.noteNow(), kBound, kWaitMs);
    QList<QStringList> rows = storetest::parseCsv(service->results().csv());
    QVERIFY(!rows.isEmpty());
    rows.removeFirst();
    QList<QStringList> expected;
    const QList<QStringList> lines = a.csvLines();
    for (qsizetype i = 0; i < lines.size(); ++i)
        expected << QStringList{a.name()} + lines[i] + QStringList{a.folderId(), QString::number(i + 1)};
    QCOMPARE(rows, expected);
}

PLINTHOR_TEST_GUILESS(TestHallDay)
#include "tst_hall_day.moc"

/*
 * Turns the mats' broker messages into the hall's web view. receive passes each message by its
 * topic to a take method, which checks the payload before it looks up or creates the mat's entry.
 * States and pictures go to the mat's own path under /mats/, results to the sink. Changes to the
 * front page go through showSoon, which spaces out the joined JSON that showNow publishes. A mat
 * is on that page only once its state has come, whatever else came before.
 */
#include "overview.h"

#include "web/boardserver.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace hall {

namespace {

QString baseOf(const QString& mat) {
    return QStringLiteral("/mats/") + mat;
}

// A monotonic clock: setting the machine's time cannot stretch or cut the spacing in showSoon.
qint64 nowMs() {
    return QDeadlineTimer::current().deadline();
}

// Enough of a mat's state to draw its board; anything else is not a mat's.
bool looksLikeState(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    // A state with its own "online" is refused because stateJson adds that key, and it would stand
    // in the object twice.
    return o.value(QLatin1String("red")).isObject() && o.value(QLatin1String("blue")).isObject() &&
           o.value(QLatin1String("clock")).isObject() && !o.contains(QLatin1String("online"));
}

} // namespace

Overview::Overview(web::BoardServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server) {
    m_coalesce.setSingleShot(true);
    connect(&m_coalesce, &QTimer::timeout, this, &Overview::showNow);
    m_server->setFrontPage(QStringLiteral("hall"));
    // With no broker state and no mats yet this is {"mats":{}}, so the page has a state before the
    // first message.
    m_server->publish(stateJson());
}

void Overview::setResultSink(std::function<void(const ResultMessage&)> sink) {
    m_sink = std::move(sink);
}

// Null when the name is new and kMaxMats are held already; known mats still get through. Callers
// check the payload first, so a malformed message never takes up a place.
Overview::Mat* Overview::matFor(const QString& name) {
    const auto it = m_mats.find(name);
    if (it != m_mats.end()) return &*it;
    if (m_mats.size() >= kMaxMats) return nullptr;
    return &*m_mats.insert(name, Mat());
}

void Overview::receive(const QByteArray& topic, const QByteArray& payload) {
    ++m_counts.received;
    const std::optional<TopicParts> parts = parseTopic(topic);
    bool taken = false;
    if (parts) {
        switch (parts->topic) {
        case Topic::State:
            taken = takeState(parts->mat, payload);
            break;
        case Topic::Emblem:
        case Topic::Logo:
            taken = takePicture(parts->mat, parts->topic, payload);
            break;
        case Topic::Online:
            taken = takeOnline(parts->mat, payload);
            break;
        case Topic::Results:
            taken = takeResult(parts->mat, payload);
            break;
        }
    }
    if (!taken) ++m_counts.ignored;
}

bool Overview::takeState(const QString& name, const QByteArray& payload) {
    if (payload.size() > kMaxStateBytes) return false;
    QString from;
    const std::optional<QByteArray> state = stateOf(payload, &from);
    if (!state || from != name || !looksLikeState(*state)) return false;
    Mat* mat = matFor(name);
    if (!mat) return false;
    const bool first = mat->state.isEmpty();
    // Trimmed so that the last byte is the closing brace, which stateJson chops off.
    mat->state = state->trimmed();
    m_server->publishAt(baseOf(name), mat->state);
    // Pictures that came before the first state were only stored; they are handed over now.
    if (first) m_server->setPicturesAt(baseOf(name), mat->emblem, mat->logo);
    showSoon();
    return true;
}

bool Overview::takePicture(const QString& name, Topic which, const QByteArray& payload) {
    // An empty message clears the retained picture: the built-in one is shown again.
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (payload.size() > kMaxPictureBytes || (!payload.isEmpty() && !payload.startsWith(png))) return false;
    Mat* mat = matFor(name);
    if (!mat) return false;
    (which == Topic::Emblem ? mat->emblem : mat->logo) = payload;
    if (!mat->state.isEmpty()) m_server->setPicturesAt(baseOf(name), mat->emblem, mat->logo);
    return true;
}

bool Overview::takeOnline(const QString& name, const QByteArray& payload) {
    const QByteArray v = payload.trimmed();
    if (v != kOnline && v != kOffline) return false;
    Mat* mat = matFor(name);
    if (!mat) return false;
    const bool online = v == kOnline;
    // A repeated presence counts as taken, not ignored, but publishes nothing.
    if (mat->online == online) return true;
    mat->online = online;
    if (!mat->state.isEmpty()) showSoon();
    return true;
}

bool Overview::takeResult(const QString& name, const QByteArray& payload) {
    if (payload.size() > kMaxResultBytes) return false;
    const std::optional<ResultMessage> r = parseResult(payload);
    if (!r || r->mat != name) return false;
    ++m_counts.results;
    // The message counts as taken whatever the sink makes of it: a failed write has to be handled
    // there.
    if (m_sink) m_sink(*r);
    return true;
}

QStringList Overview::mats() const {
    QStringList names;
    for (auto it = m_mats.cbegin(); it != m_mats.cend(); ++it)
        if (!it->state.isEmpty()) names << it.key();
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray Overview::stateJson() const {
    // Spliced from the states' bytes, which were checked as they came: nothing is parsed again.
    QByteArray out("{");
    // The broker's state goes in unescaped, so setBroker must be given plain words without quotes
    // or backslashes.
    if (!m_broker.isEmpty()) out += "\"broker\":\"" + m_broker.toLatin1() + "\",";
    out += "\"mats\":{";
    bool firstMat = true;
    for (const QString& name : mats()) {
        const Mat& m = m_mats[name];
        if (!std::exchange(firstMat, false)) out += ',';
        out += '"' + name.toLatin1() + "\":"; // a valid name needs no escaping
        // For a mat that is online, {"red":{}} becomes {"red":{} and then
        // {"red":{},"online":true}.
        out += m.state.chopped(1);            // the object without its closing brace
        if (m.state.size() > 2) out += ',';
        out += m.online ? "\"online\":true}" : "\"online\":false}";
    }
    out += "}}";
    return out;
}

void Overview::setBroker(const QString& state) {
    if (state == m_broker) return;
    m_broker = state;
    showSoon();
}

void Overview::showSoon() {
    // The pending showing covers this change too, as showNow builds the JSON only when the timer
    // fires.
    if (m_coalesce.isActive()) return;
    const qint64 since = nowMs() - m_lastShownMs;
    // The first change after a quiet spell is shown at once; a sooner one waits just for the rest
    // of the interval, so a burst ends in one showing with the newest states.
    if (since >= kCoalesceMs)
        showNow();
    else
        m_coalesce.start(int(kCoalesceMs - since));
}

void Overview::showNow() {
    m_lastShownMs = nowMs();
    m_server->publish(stateJson());
    emit changed();
}

} // namespace hall

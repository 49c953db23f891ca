#include "matLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace hall {

namespace {

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void initLibrary() {
    // Not thread-safe in the library; the first link is made on the GUI thread.
    static const int once = mosquitto_lib_init();
    Q_UNUSED(once);
}

QString errorText(int rc) {
    if (rc == MOSQ_ERR_ERRNO) return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

quint16 LinkConfig::port() const {
    if (broker.port) return *broker.port;
    return caFile.isEmpty() ? kDefaultPort : kDefaultTlsPort;
}

MatLink::Timing MatLink::timing() {
    Timing t;
    bool ok = false;
    const int resend = qEnvironmentVariableIntValue("PLINTHOR_HALL_RESEND_MS", &ok);
    if (ok && resend >= 100) t.resendMs = qMin(resend, t.maxResendMs);
    return t;
}

// What the GUI thread hands over and the worker takes, under one mutex held only for copies.
struct MatLink::Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool stop = false;
    MatLink* owner = nullptr; // cleared before the link goes: the worker posts to it only while set
    LinkConfig config;
    Timing timing;

    QByteArray state;
    bool stateNew = false;
    QByteArray emblem, logo;
    bool picturesNew = false;
    QList<QueuedResult> results;
    bool woken = false; // a byte is in the pipe already

    int wakeRead = -1, wakeWrite = -1;
    std::atomic<qint64> statesHanded{0}, statesSent{0}, connections{0}, resultsSent{0};
    std::shared_ptr<Shared> previous; // a link this one replaces, until it has said goodbye

    ~Shared() {
        if (wakeRead >= 0) ::close(wakeRead);
        if (wakeWrite >= 0) ::close(wakeWrite);
    }
};

// The worker thread: the only one that calls libmosquitto. One client per connection, so that
// nothing of a lost connection is sent again behind the queue's back.
class MatLink::Worker {
public:
    explicit Worker(std::shared_ptr<Shared> shared)
        : m_s(std::move(shared))
        , m_t(m_s->timing) {}

    void run();

private:
    struct Entry {
        QueuedResult result;
        bool sent = false;      // on this connection
        bool brokerHas = false; // the broker acknowledged it: the hall's receipt is awaited
        qint64 resendAt = 0;    // then, if the receipt still lags
        int waitMs = 0;         // before the next sending again
    };

    void takeMail();
    void startConnecting();
    void fail(State state, const QString& detail, int retryMs = -1);
    void closeClient();
    void sendWhatIsDue();
    void resendLagging();
    void dropHeld();
    void receipt(const QList<Held>& held);
    bool publish(Topic t, const QByteArray& payload, int* mid);
    void serviceSocket(short revents);
    int waitMs() const;

    void report(const Status& status);
    void reportAcked(const QString& folder, qint64 seq);

    static void onConnect(mosquitto*, void* self, int rc, int, const mosquitto_property*) {
        static_cast<Worker*>(self)->connected(rc);
    }
    static void onPublish(mosquitto*, void* self, int mid, int reason, const mosquitto_property*) {
        static_cast<Worker*>(self)->published(mid, reason);
    }
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m, const mosquitto_property*) {
        static_cast<Worker*>(self)->received(m);
    }
    void received(const mosquitto_message* m);
    void connected(int rc);
    void published(int mid, int reason);
    void reportConnected();

    std::shared_ptr<Shared> m_s;
    const Timing m_t;
    mosquitto* m_mosq = nullptr;
    bool m_connected = false; // CONNACK accepted on the current client
    int m_refusal = 0;        // CONNACK's refusal code on the current client
    // A PUBACK that refused a message (the broker's rights): nothing more is sent on this
    // connection, whose other answers still come in; after a while a new one tries again.
    int m_rejected = 0;
    qint64 m_rejectedAt = 0;
    bool m_afterRejection = false; // the new connection is "connected" once "online" is taken
    int m_onlineMid = -1;
    qint64 m_attemptStart = 0;
    qint64 m_nextAttempt = 0;
    int m_retryMs = 0;
    bool m_stopping = false;
    qint64 m_stopDeadline = 0;
    int m_offlineMid = -1;
    bool m_offlineAcked = false;
    Status m_reported{State::Connecting, {}};
    bool m_everReported = false;

    QByteArray m_state;
    bool m_stateDirty = false;
    int m_stateMid = -1; // in flight
    QByteArray m_emblem, m_logo;
    bool m_picturesDirty = false;
    bool m_onlineSent = false;
    std::deque<Entry> m_results;
    std::map<int, std::pair<QString, qint64>> m_resultMids;
    int m_inFlight = 0;
    // The hall's newest receipt, by folder; kept over reconnections, as a broker that forgot
    // has none to give until the hall writes it again.
    std::map<QString, Held> m_held;
};

void MatLink::Worker::run() {
    m_retryMs = m_t.firstRetryMs;
    if (const std::shared_ptr<Shared> previous = std::exchange(m_s->previous, nullptr)) {
        std::unique_lock lock(previous->mutex);
        previous->finished.wait_for(lock, std::chrono::milliseconds(m_t.stopWaitMs + 500),
                                    [&previous] { return previous->done; });
    }
    while (true) {
        takeMail();
        const qint64 now = nowMs();
        if (m_stopping) {
            if (!m_connected) break;
            if (m_offlineMid < 0 && !m_offlineAcked) {
                if (!publish(Topic::Online, kOffline, &m_offlineMid)) break;
                m_stopDeadline = now + m_t.stopWaitMs;
            }
            if (m_offlineAcked || now >= m_stopDeadline) {
                mosquitto_disconnect(m_mosq);
                mosquitto_loop_write(m_mosq, 1);
                break;
            }
        } else if (!m_mosq && now >= m_nextAttempt) {
            startConnecting();
        } else if (m_mosq && !m_connected && now - m_attemptStart >= m_t.answerTimeoutMs) {
            fail(State::NoAnswer, QCoreApplication::translate("Hall", "%1:%2 yanıt vermedi (%3 sn)")
                                      .arg(m_s->config.broker.host)
                                      .arg(m_s->config.port())
                                      .arg(m_t.answerTimeoutMs / 1000));
        }
        if (m_mosq && m_connected && !m_stopping && !m_rejected) {
            resendLagging();
            sendWhatIsDue();
        }

        pollfd fds[2] = {{m_s->wakeRead, POLLIN, 0}, {-1, 0, 0}};
        const int sock = m_mosq ? mosquitto_socket(m_mosq) : -1;
        if (sock >= 0) {
            fds[1].fd = sock;
            fds[1].events = short(POLLIN | (mosquitto_want_write(m_mosq) ? POLLOUT : 0));
        }
        const int n = ::poll(fds, sock >= 0 ? 2 : 1, waitMs());
        if (n < 0 && errno != EINTR) {
            fail(State::Down, errorText(MOSQ_ERR_ERRNO));
            continue;
        }
        if (fds[0].revents & POLLIN) {
            char buf[64];
            while (::read(m_s->wakeRead, buf, sizeof buf) > 0) {
            }
        }
        if (m_mosq) serviceSocket(sock >= 0 ? fds[1].revents : 0);
        if (m_mosq && m_rejected && nowMs() - m_rejectedAt >= m_t.notAllowedRetryMs) {
            closeClient();
            m_nextAttempt = nowMs();
            m_afterRejection = true;
        }
    }
    closeClient();
    std::lock_guard lock(m_s->mutex);
    m_s->done = true;
    m_s->finished.notify_all();
}

int MatLink::Worker::waitMs() const {
    const qint64 now = nowMs();
    qint64 until = now + 1000; // the library's keep-alive wants a call now and then
    if (!m_mosq && !m_stopping) until = m_nextAttempt;
    if (m_mosq && !m_connected) until = qMin(until, m_attemptStart + m_t.answerTimeoutMs);
    if (m_mosq && m_rejected) until = qMin(until, m_rejectedAt + m_t.notAllowedRetryMs);
    if (m_stopping && m_offlineMid >= 0) until = qMin(until, m_stopDeadline);
    if (m_connected)
        for (const Entry& e : m_results)
            if (e.brokerHas) until = qMin(until, e.resendAt);
    return int(qBound<qint64>(0, until - now, 1000LL));
}

void MatLink::Worker::takeMail() {
    std::lock_guard lock(m_s->mutex);
    m_s->woken = false;
    if (m_s->stop) m_stopping = true;
    if (m_s->stateNew) {
        m_state = std::move(m_s->state);
        m_s->state = QByteArray();
        m_s->stateNew = false;
        m_stateDirty = true;
    }
    if (m_s->picturesNew) {
        m_emblem = m_s->emblem;
        m_logo = m_s->logo;
        m_s->picturesNew = false;
        m_picturesDirty = true;
    }
    for (const QueuedResult& r : std::as_const(m_s->results)) {
        bool known = false;
        for (const Entry& e : m_results)
            known = known || (e.result.folder == r.folder && e.result.seq == r.seq);
        if (!known) m_results.push_back({r, false, false, 0, m_t.resendMs});
    }
    m_s->results.clear();
    dropHeld();
}

void MatLink::Worker::startConnecting() {
    const LinkConfig& c = m_s->config;
    m_attemptStart = nowMs();
    m_connected = false;
    m_refusal = 0;
    m_rejected = 0;
    // The same client id every time: a mat that comes back after a crash takes over its old
    // session, whose last will the broker then drops instead of sending it after our "online".
    const QByteArray id = "plinthor-mat-" + c.mat.toUtf8();
    m_mosq = mosquitto_new(id.constData(), true, this);
    if (!m_mosq) {
        fail(State::Down, errorText(MOSQ_ERR_ERRNO));
        return;
    }
    // MQTT 5: a PUBACK says whether the broker took the message or refused it (its rights), so a
    // refused result stays queued instead of counting as delivered.
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_connect_v5_callback_set(m_mosq, &Worker::onConnect);
    mosquitto_publish_v5_callback_set(m_mosq, &Worker::onPublish);
    mosquitto_message_v5_callback_set(m_mosq, &Worker::onMessage);
    const QByteArray will = topic(c.mat, Topic::Online);
    int rc = mosquitto_will_set(m_mosq, will.constData(), int(qstrlen(kOffline)), kOffline, kQos, true);
    if (rc == MOSQ_ERR_SUCCESS && !c.user.isEmpty())
        rc = mosquitto_username_pw_set(m_mosq, c.user.toUtf8().constData(),
                                       c.password.isEmpty() ? nullptr : c.password.toUtf8().constData());
    if (rc != MOSQ_ERR_SUCCESS) {
        fail(State::Down, errorText(rc));
        return;
    }
    if (!c.caFile.isEmpty()) {
        rc = mosquitto_tls_set(m_mosq, QFile::encodeName(c.caFile).constData(), nullptr, nullptr, nullptr,
                               nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            fail(State::TlsFailed,
                 QCoreApplication::translate("Hall", "CA dosyası kullanılamıyor: %1").arg(c.caFile));
            return;
        }
    }
    // Name look-up and a TCP connection that does not wait: both on this thread.
    rc = mosquitto_connect_async(m_mosq, c.broker.host.toUtf8().constData(), c.port(), m_t.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        fail(rc == MOSQ_ERR_TLS ? State::TlsFailed : State::Down,
             QStringLiteral("%1:%2: %3").arg(c.broker.host).arg(c.port()).arg(errorText(rc)));
        return;
    }
    if (!m_everReported)
        report({State::Connecting, QStringLiteral("%1:%2").arg(c.broker.host).arg(c.port())});
}

void MatLink::Worker::serviceSocket(short revents) {
    int rc = MOSQ_ERR_SUCCESS;
    if (revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(m_mosq, 1);
    if (rc == MOSQ_ERR_SUCCESS && (revents & POLLOUT)) rc = mosquitto_loop_write(m_mosq, 1);
    if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(m_mosq);
    if (rc == MOSQ_ERR_SUCCESS && mosquitto_socket(m_mosq) >= 0) return;
    const QString where = QStringLiteral("%1:%2").arg(m_s->config.broker.host).arg(m_s->config.port());
    const QString refusal = QString::fromUtf8(mosquitto_reason_string(m_refusal));
    if (m_refusal == MQTT_RC_BAD_USERNAME_OR_PASSWORD || m_refusal == MQTT_RC_NOT_AUTHORIZED ||
        m_refusal == MQTT_RC_BANNED)
        fail(State::Refused, QStringLiteral("%1: %2").arg(where, refusal));
    else if (rc == MOSQ_ERR_TLS)
        fail(State::TlsFailed, QStringLiteral("%1: %2").arg(where, errorText(rc)));
    else if (m_refusal != 0)
        fail(State::Down, QStringLiteral("%1: %2").arg(where, refusal));
    else
        fail(State::Down, QStringLiteral("%1: %2").arg(
                              where, rc == MOSQ_ERR_SUCCESS ? errorText(MOSQ_ERR_CONN_LOST) : errorText(rc)));
}

void MatLink::Worker::connected(int rc) {
    if (rc != 0) {
        m_refusal = rc;
        return;
    }
    m_connected = true;
    m_retryMs = m_t.firstRetryMs;
    ++m_s->connections;
    // Everything again on the new connection: the newest state, the pictures and every result
    // not acknowledged, in order.
    m_onlineSent = false;
    m_onlineMid = -1;
    m_stateDirty = !m_state.isEmpty();
    m_stateMid = -1;
    m_picturesDirty = !m_emblem.isEmpty() || !m_logo.isEmpty();
    for (Entry& e : m_results) {
        e.sent = false;
        e.brokerHas = false;
    }
    m_resultMids.clear();
    m_inFlight = 0;
    // The hall's receipt, retained: it comes at once when the broker has it.
    mosquitto_subscribe_v5(m_mosq, nullptr, heldTopic(m_s->config.mat).constData(), kQos, 0, nullptr);
    if (!m_afterRejection) reportConnected();
}

void MatLink::Worker::reportConnected() {
    m_afterRejection = false;
    report({State::Connected, QStringLiteral("%1:%2").arg(m_s->config.broker.host).arg(m_s->config.port())});
}

void MatLink::Worker::published(int mid, int reason) {
    const bool refused = reason >= 0x80;
    if (refused && !m_rejected) {
        m_rejected = reason;
        m_rejectedAt = nowMs();
        report({State::NotAllowed, QStringLiteral("%1%2/#: %3")
                                       .arg(QLatin1String(kTopicRoot), m_s->config.mat,
                                            QString::fromUtf8(mosquitto_reason_string(reason)))});
    }
    if (mid == m_onlineMid) {
        if (!refused && m_afterRejection) reportConnected();
        return;
    }
    if (mid == m_offlineMid) {
        m_offlineAcked = true;
        return;
    }
    if (mid == m_stateMid) {
        m_stateMid = -1;
        return;
    }
    const auto it = m_resultMids.find(mid);
    if (it == m_resultMids.end()) return;
    const auto [folder, seq] = it->second;
    m_resultMids.erase(it);
    --m_inFlight;
    if (refused) return; // stays queued: sent again on the next connection
    // With the broker, not yet with the hall: kept until the hall's receipt covers it.
    for (Entry& e : m_results)
        if (e.result.folder == folder && e.result.seq == seq && e.sent) {
            e.brokerHas = true;
            e.resendAt = nowMs() + e.waitMs;
        }
}

void MatLink::Worker::received(const mosquitto_message* m) {
    if (!m->topic || QByteArray(m->topic) != heldTopic(m_s->config.mat)) return;
    const auto held = parseHeld(QByteArray(static_cast<const char*>(m->payload), m->payloadlen));
    if (held) receipt(*held);
}

// The hall is there and says what it has: the rest is due again soon, whatever it waited.
void MatLink::Worker::receipt(const QList<Held>& held) {
    m_held.clear();
    for (const Held& h : held)
        m_held[h.folder] = h;
    const qint64 soon = nowMs() + m_t.resendMs;
    for (Entry& e : m_results) {
        e.waitMs = m_t.resendMs;
        e.resendAt = qMin(e.resendAt, soon);
    }
    dropHeld();
}

// What the hall's receipt covers, in order from the front: what the mat may let go of.
void MatLink::Worker::dropHeld() {
    const auto covered = [this](const Entry& e) {
        const auto it = m_held.find(e.result.folder);
        return it != m_held.end() && it->second.covers(e.result.seq);
    };
    QString ackFolder;
    qint64 ackSeq = 0;
    while (!m_results.empty() && covered(m_results.front())) {
        ackFolder = m_results.front().result.folder;
        ackSeq = m_results.front().result.seq;
        m_results.pop_front();
        if (!m_results.empty() && m_results.front().result.folder != ackFolder) {
            reportAcked(ackFolder, ackSeq);
            ackSeq = 0;
        }
    }
    if (ackSeq > 0) reportAcked(ackFolder, ackSeq);
}

// A result the broker took long ago and the hall still lacks: the broker may have forgotten it,
// or the hall's disk refused it. Sent again, each less often.
void MatLink::Worker::resendLagging() {
    const qint64 now = nowMs();
    for (Entry& e : m_results) {
        if (!e.brokerHas || now < e.resendAt) continue;
        e.brokerHas = false;
        e.sent = false;
        e.waitMs = qMin(e.waitMs * 2, m_t.maxResendMs);
    }
}

bool MatLink::Worker::publish(Topic t, const QByteArray& payload, int* mid) {
    const QByteArray name = topic(m_s->config.mat, t);
    const int rc = mosquitto_publish(m_mosq, mid, name.constData(), int(payload.size()), payload.constData(),
                                     kQos, t != Topic::Results);
    if (rc == MOSQ_ERR_SUCCESS) return true;
    fail(State::Down, QStringLiteral("%1: %2").arg(QString::fromUtf8(name), errorText(rc)));
    return false;
}

void MatLink::Worker::sendWhatIsDue() {
    if (!m_onlineSent) {
        if (!publish(Topic::Online, kOnline, &m_onlineMid)) return;
        m_onlineSent = true;
    }
    // One state in flight at most: a slow broker gets the newest, never a backlog.
    if (m_stateDirty && m_stateMid < 0) {
        if (!publish(Topic::State, statePayload(m_s->config.mat, m_state), &m_stateMid)) return;
        m_stateDirty = false;
        ++m_s->statesSent;
    }
    for (Entry& e : m_results) {
        if (m_inFlight >= m_t.resultsInFlight) break;
        if (e.sent) continue;
        const QueuedResult& r = e.result;
        int mid = -1;
        if (!publish(Topic::Results, resultPayload({m_s->config.mat, r.folder, r.seq, r.header, r.fields}),
                     &mid))
            return;
        e.sent = true;
        m_resultMids[mid] = {r.folder, r.seq};
        ++m_inFlight;
        ++m_s->resultsSent;
    }
    if (m_picturesDirty) {
        if (!m_emblem.isEmpty() && !publish(Topic::Emblem, m_emblem, nullptr)) return;
        if (!m_logo.isEmpty() && !publish(Topic::Logo, m_logo, nullptr)) return;
        m_picturesDirty = false;
    }
}

void MatLink::Worker::fail(State state, const QString& detail, int retryMs) {
    closeClient();
    m_afterRejection = false;
    m_nextAttempt = nowMs() + (retryMs >= 0 ? retryMs : m_retryMs);
    m_retryMs = qMin(m_retryMs * 2, m_t.maxRetryMs);
    report({state, detail});
}

void MatLink::Worker::closeClient() {
    if (m_mosq) mosquitto_destroy(m_mosq);
    m_mosq = nullptr;
    m_connected = false;
    m_stateMid = -1;
    m_resultMids.clear();
    m_inFlight = 0;
}

void MatLink::Worker::report(const Status& status) {
    if (m_everReported && status == m_reported) return;
    m_everReported = true;
    m_reported = status;
    std::lock_guard lock(m_s->mutex);
    if (MatLink* owner = m_s->owner)
        QMetaObject::invokeMethod(
            owner, [owner, status] { owner->setStatus(status); }, Qt::QueuedConnection);
}

void MatLink::Worker::reportAcked(const QString& folder, qint64 seq) {
    std::lock_guard lock(m_s->mutex);
    if (MatLink* owner = m_s->owner)
        QMetaObject::invokeMethod(
            owner, [owner, folder, seq] { emit owner->acknowledged(folder, seq); }, Qt::QueuedConnection);
}

// ---- The GUI thread's side ------------------------------------------------------------------

MatLink::MatLink(const LinkConfig& config, const MatLink* previous, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_status{State::Connecting, QStringLiteral("%1:%2").arg(config.broker.host).arg(config.port())}
    , m_shared(std::make_shared<Shared>()) {
    initLibrary();
    m_shared->config = config;
    m_shared->timing = timing();
    m_shared->owner = this;
    if (previous) m_shared->previous = previous->m_shared;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_shared->wakeRead = fds[0];
        m_shared->wakeWrite = fds[1];
    }
    m_thread = std::thread([shared = m_shared] { Worker(shared).run(); });
}

MatLink::~MatLink() {
    stop(0);
}

void MatLink::finish() {
    stop(m_shared->timing.stopWaitMs + 1000);
}

bool MatLink::stop(int waitMs) {
    if (!m_thread.joinable()) return true;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
        m_shared->stop = true;
    }
    post();
    // A worker still saying goodbye, or stuck in a name look-up, is left to finish on its own:
    // it holds what it uses.
    std::unique_lock lock(m_shared->mutex);
    const bool done = m_shared->finished.wait_for(lock, std::chrono::milliseconds(waitMs),
                                                  [this] { return m_shared->done; });
    lock.unlock();
    if (done)
        m_thread.join();
    else
        m_thread.detach();
    return done;
}

void MatLink::post() {
    // Non-blocking: a full pipe already holds a wake-up.
    if (m_shared->wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_shared->wakeWrite, &byte, 1);
    }
}

void MatLink::publishState(const QByteArray& stateJson) {
    ++m_shared->statesHanded;
    bool wake = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->state = stateJson;
        m_shared->stateNew = true;
        wake = !m_shared->woken;
        m_shared->woken = true;
    }
    if (wake) post();
}

void MatLink::setPictures(const QByteArray& emblemPng, const QByteArray& logoPng) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->emblem = emblemPng;
        m_shared->logo = logoPng;
        m_shared->picturesNew = true;
        m_shared->woken = true;
    }
    post();
}

void MatLink::queueResults(const QList<QueuedResult>& results) {
    if (results.isEmpty()) return;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->results += results;
        m_shared->woken = true;
    }
    post();
}

MatLink::Counts MatLink::counts() const {
    return {m_shared->statesHanded.load(), m_shared->statesSent.load(), m_shared->connections.load(),
            m_shared->resultsSent.load()};
}

void MatLink::setStatus(const Status& s) {
    if (s == m_status) return;
    m_status = s;
    emit statusChanged();
}

} // namespace hall

#include "hallLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QScopeGuard>

#include <mosquitto.h>

#include <cerrno>
#include <chrono>
#include <poll.h>

namespace hall {

namespace {

struct Context {
    std::shared_ptr<void> keep;
    std::function<void(int)> connected;
    std::function<void(const mosquitto_message*)> received;
};

void onConnect(mosquitto*, void* obj, int rc) {
    static_cast<Context*>(obj)->connected(rc);
}

void onMessage(mosquitto*, void* obj, const mosquitto_message* m) {
    static_cast<Context*>(obj)->received(m);
}

} // namespace

HallLink::HallLink(const LinkConfig& config, const QString& clientId, QObject* parent)
    : QObject(parent) {
    static const int once = mosquitto_lib_init(); // before any thread uses the library
    Q_UNUSED(once);
    m_shared->owner = this;
    std::thread(run, m_shared, config, clientId.toUtf8()).detach();
}

HallLink::~HallLink() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->owner = nullptr;
    m_shared->room.notify_all();
    // A connection attempt to a host that does not answer can hang for minutes: the worker is
    // left to end by itself then, holding nothing of the link's.
    m_shared->finished.wait_for(lock, std::chrono::seconds(2), [&] { return m_shared->done; });
}

void HallLink::setHeld(const QString& mat, const QList<Held>& held) {
    const QByteArray payload = heldPayload(held);
    std::lock_guard lock(m_shared->mutex);
    QByteArray& kept = m_shared->held[mat];
    if (kept == payload) return;
    kept = payload;
    m_shared->heldDue.insert(mat);
}

void HallLink::report(const std::shared_ptr<Shared>& shared, State s, const QString& detail) {
    // Worker thread: the state travels to the hall's thread as a queued call.
    std::lock_guard lock(shared->mutex);
    if (!shared->owner) return;
    QMetaObject::invokeMethod(
        shared->owner,
        [shared, s, detail] {
            HallLink* self = shared->owner;
            if (!self || (self->m_state == s && self->m_detail == detail)) return;
            self->m_state = s;
            self->m_detail = detail;
            emit self->stateChanged();
        },
        Qt::QueuedConnection);
}

void HallLink::drain() {
    std::deque<std::pair<QByteArray, QByteArray>> taken;
    {
        std::lock_guard lock(m_shared->mutex);
        taken.swap(m_shared->waiting);
    }
    m_shared->room.notify_all();
    const std::shared_ptr<Shared> shared = m_shared; // a receiver may delete this link
    for (const auto& [topic, payload] : taken)
        emit message(topic, payload);
    std::lock_guard lock(shared->mutex);
    shared->handled += taken.size();
}

bool HallLink::allHandled(const std::shared_ptr<Shared>& s) {
    std::lock_guard lock(s->mutex);
    return s->handled == s->handedOn;
}

int HallLink::publishHeld(const std::shared_ptr<Shared>& s, mosquitto* mosq) {
    std::map<QString, QByteArray> due;
    {
        std::lock_guard lock(s->mutex);
        for (const QString& mat : s->heldDue)
            due[mat] = s->held[mat];
        s->heldDue.clear();
    }
    for (const auto& [mat, payload] : due) {
        const QByteArray name = heldTopic(mat);
        const int rc = mosquitto_publish(mosq, nullptr, name.constData(), int(payload.size()),
                                         payload.constData(), kQos, true);
        if (rc != MOSQ_ERR_SUCCESS) {
            // Sent again at the next connection, with every other.
            std::lock_guard lock(s->mutex);
            s->heldDue.insert(mat);
            return rc;
        }
    }
    return MOSQ_ERR_SUCCESS;
}

void HallLink::run(std::shared_ptr<Shared> s, LinkConfig c, QByteArray clientId) {
    const auto finish = qScopeGuard([&] {
        std::lock_guard lock(s->mutex);
        s->done = true;
        s->finished.notify_all();
    });
    const auto stopping = [&] {
        std::lock_guard lock(s->mutex);
        return s->stop;
    };
    Context context;
    mosquitto* mosq = mosquitto_new(clientId.constData(), false, &context);
    if (!mosq) {
        report(s, State::Down, QCoreApplication::translate("Hall", "MQTT istemcisi yapılamadı"));
        return;
    }
    const QString where = QStringLiteral("%1:%2").arg(c.broker.host).arg(c.port());
    bool refused = false;
    bool active = false; // the broker took this connection
    context.connected = [&](int rc) {
        if (rc != 0) {
            refused = true;
            report(s, State::Refused,
                   QStringLiteral("%1: %2").arg(where, QString::fromUtf8(mosquitto_connack_string(rc))));
            return;
        }
        // Only results must wait at the broker while the hall is away. The rest is retained and
        // comes again, newest only, with every subscription: queued, a day's states would fill
        // the broker's queue for the hall (max_queued_messages) and push results out of it.
        for (const Topic t : kTopics)
            mosquitto_subscribe(mosq, nullptr, topic(QStringLiteral("+"), t).constData(),
                                t == Topic::Results ? kQos : 0);
        {
            // Every receipt again: the broker may have lost them, and a mat waits for them.
            std::lock_guard lock(s->mutex);
            for (const auto& [mat, payload] : s->held)
                s->heldDue.insert(mat);
        }
        active = true;
        report(s, State::Connected, where);
    };
    context.received = [&](const mosquitto_message* m) {
        // Held here until the hall's thread has room: the broker sends on only after this returns.
        std::unique_lock lock(s->mutex);
        s->room.wait(lock, [&] { return s->stop || s->waiting.size() < kMaxWaiting; });
        ++s->handedOn; // a message dropped at the end is never handled: never acknowledged
        if (s->stop || !s->owner) return;
        const bool wake = s->waiting.empty();
        s->waiting.emplace_back(QByteArray(m->topic),
                                QByteArray(static_cast<const char*>(m->payload), m->payloadlen));
        if (wake)
            QMetaObject::invokeMethod(
                s->owner, [s] { s->owner->drain(); }, Qt::QueuedConnection);
    };
    // Nothing goes out but from the loop below, which holds the broker's acknowledgements back
    // until the hall's thread has handled what they acknowledge.
    mosquitto_threaded_set(mosq, true);
    mosquitto_connect_callback_set(mosq, onConnect);
    mosquitto_message_callback_set(mosq, onMessage);
    if (!c.user.isEmpty())
        mosquitto_username_pw_set(mosq, c.user.toUtf8().constData(),
                                  c.password.isEmpty() ? nullptr : c.password.toUtf8().constData());
    if (!c.caFile.isEmpty() && mosquitto_tls_set(mosq, QFile::encodeName(c.caFile).constData(), nullptr,
                                                 nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS) {
        report(s, State::Down,
               QCoreApplication::translate("Hall", "CA dosyası kullanılamıyor: %1").arg(c.caFile));
        mosquitto_destroy(mosq);
        return;
    }
    report(s, State::Connecting, where);
    while (!stopping()) {
        refused = false;
        active = false;
        // Name look-up and connecting wait here, on this thread only.
        int rc = mosquitto_connect(mosq, c.broker.host.toUtf8().constData(), c.port(), 10);
        while (rc == MOSQ_ERR_SUCCESS && !refused && !stopping()) {
            // libmosquitto acknowledges a result (PUBACK) as it reads it, before the hall has
            // written it: sent now, a crash before the write would lose it. The acknowledgements
            // wait until every message read has been handled on the hall's thread.
            if (rc == MOSQ_ERR_SUCCESS && active) rc = publishHeld(s, mosq);
            const bool handled = allHandled(s);
            pollfd p{mosquitto_socket(mosq),
                     short(POLLIN | (handled && mosquitto_want_write(mosq) ? POLLOUT : 0)), 0};
            if (::poll(&p, 1, handled ? 100 : 5) < 0 && errno != EINTR) {
                rc = MOSQ_ERR_ERRNO;
                break;
            }
            if (p.revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(mosq, 1);
            if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(mosq) && allHandled(s))
                rc = mosquitto_loop_write(mosq, 1);
            if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(mosq);
        }
        if (stopping()) {
            // A clean stop: the acknowledgements of what was handled go out, and the broker
            // keeps for the next run whatever was not.
            if (rc == MOSQ_ERR_SUCCESS && allHandled(s)) {
                mosquitto_disconnect(mosq);
                mosquitto_loop_write(mosq, 1);
            }
            break;
        }
        mosquitto_disconnect(mosq);
        if (!refused)
            report(s, State::Down,
                   QStringLiteral("%1: %2").arg(where, QString::fromUtf8(mosquitto_strerror(rc))));
        // A broker that is back is found within a second.
        for (int i = 0; i < 10 && !stopping(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    mosquitto_destroy(mosq);
}

} // namespace hall

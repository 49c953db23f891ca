#pragma once
// The hall's link to the broker: it subscribes to every mat's messages and hands each one to
// the hall's thread in the order the broker delivered it. It publishes one thing: each mat's
// receipt (contract.h, Held), retained, again at every connection, since a broker that
// forgot has none.
//
// The session is kept by the broker (a fixed client id, no clean start): results a mat sends
// while the hall is stopped wait at the broker and come when it is back. A message is taken
// from the broker only once the hall's thread has room for it, so none is dropped here, and
// acknowledged only once that thread has handled it, so a crash loses none.
#include "matLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

struct mosquitto;

namespace hall {

class HallLink : public QObject {
    Q_OBJECT
public:
    enum class State { Connecting, Connected, Down, Refused };
    static constexpr size_t kMaxWaiting = 4096; // messages received and not yet handed on

    // `clientId` names the hall's session at the broker: the same one every run.
    HallLink(const LinkConfig& config, const QString& clientId, QObject* parent = nullptr);
    ~HallLink() override;

    State state() const { return m_state; }
    QString detail() const { return m_detail; } // why, for the status; never the password

    // The mat's receipt as it is now; the newest is published, soon and at every connection.
    void setHeld(const QString& mat, const QList<Held>& held);

signals:
    void message(const QByteArray& topic, const QByteArray& payload);
    void stateChanged();

private:
    // What the worker and the hall's thread share; the worker touches nothing else, so that it
    // may outlive the link when a connection attempt hangs at the end.
    struct Shared {
        std::mutex mutex;
        std::condition_variable room, finished;
        std::deque<std::pair<QByteArray, QByteArray>> waiting;
        // Messages put in `waiting`, and those the hall's thread has handled: the broker's
        // acknowledgements go out only while the two are equal.
        quint64 handedOn = 0, handled = 0;
        bool stop = false;
        bool done = false;
        std::map<QString, QByteArray> held; // each mat's receipt
        std::set<QString> heldDue;          // to publish

        HallLink* owner = nullptr; // set and cleared on the hall's thread, read under the mutex
    };
    static void run(std::shared_ptr<Shared> s, LinkConfig config, QByteArray clientId);
    static void report(const std::shared_ptr<Shared>& s, State state, const QString& detail);
    static bool allHandled(const std::shared_ptr<Shared>& s);
    static int publishHeld(const std::shared_ptr<Shared>& s, mosquitto* mosq);
    void drain();

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    State m_state = State::Connecting;
    QString m_detail;
};

} // namespace hall

#pragma once
// A real broker for tests: Mosquitto on a free loopback port with a configuration and a
// persistence folder of its own, killed (SIGKILL) and started again on the same folder and
// port; a socket that accepts and never answers (a broker that hangs); and a subscriber that
// records everything the broker delivers, retained flags and bytes as they are. For the mat's
// tests and the hall's.
//
// Nothing here waits on the Qt event loop: the subscriber runs on libmosquitto's own thread,
// so a test waits with QTRY_VERIFY and the code under test keeps running meanwhile.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QProcess;
struct mosquitto;
struct mosquitto_message;

namespace brokertest {

// A TCP port that nothing listens on at 127.0.0.1 just now.
quint16 freePort();

// Files for a TLS listener: a CA, and a certificate it signed for 127.0.0.1 and localhost.
struct TlsFiles {
    QString caFile, certFile, keyFile;
};
// Made with the openssl command in `folder`; nothing, with why, when it failed.
std::optional<TlsFiles> makeTlsFiles(const QString& folder, QString* why = nullptr);

class Broker {
public:
    struct User {
        QString name, password;
    };
    struct Options {
        QList<User> users;           // none: anonymous clients are allowed; else these, with passwords
        QString acl;                 // the text of an acl_file; empty: every user may do everything
        std::optional<TlsFiles> tls; // the listener speaks TLS only
        QByteArray extra;            // more lines of mosquitto.conf, e.g. limits
        // False: a broker that keeps nothing over a crash (sessions, queued messages, retained).
        bool persistence = true;
    };
    // With persistence, the broker saves its persistence file after every change
    // (autosave_on_changes), so that a kill loses no subscription and no queued message; the
    // hall's broker is set up the same.

    Broker();
    explicit Broker(const Options& options);
    ~Broker(); // killed if it still runs

    // Starts it and waits (at most five seconds) until it accepts connections.
    bool start(QString* why = nullptr);
    // SIGKILL: a crash. Its persistence folder and port stay for start().
    void kill();
    // SIGTERM: a clean stop.
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    QString configFile() const;
    QString log() const; // the broker's own log, for a failing test's message

private:
    bool writeConfig(QString* why);

    Options m_options;
    QTemporaryDir m_dir;
    quint16 m_port;
    std::unique_ptr<QProcess> m_process;
};

// Listens on a free loopback port, accepts every connection and reads what comes, and never
// writes a byte: a broker that hangs. With `acceptClients`, it answers each connection's first
// bytes with a CONNACK that accepts it and then acknowledges nothing: a broker that is slow.
class SilentServer {
public:
    explicit SilentServer(bool acceptClients = false);
    ~SilentServer();
    quint16 port() const { return m_port; }
    int connections() const { return m_connections; }
    qint64 bytesReceived() const { return m_bytes; }

private:
    void run();
    bool m_accept;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<qint64> m_bytes{0};
    std::thread m_thread;
};

// Everything delivered on `filter`, recorded on libmosquitto's own thread. It connects again by
// itself after the broker comes back, and subscribes again.
class Subscriber {
public:
    struct Message {
        QByteArray topic;
        QByteArray payload;
        bool retained = false;
    };
    struct Options {
        QString user, password;
        QString caFile;
        QByteArray filter = "plinthor/#";
        // A session the broker keeps (and saves) while this subscriber is away, as the hall's:
        // messages published meanwhile wait for it. Empty: a clean session under a random id.
        QByteArray persistentId;
    };
    Subscriber(quint16 port, const Options& options);
    explicit Subscriber(quint16 port)
        : Subscriber(port, Options{}) {}
    ~Subscriber();

    bool subscribed() const { return m_subscribed; } // connected and subscribed now
    int refusals() const { return m_refusals; }      // CONNACKs that refused it

    QList<Message> messages() const;
    QList<Message> on(const QByteArray& topic) const;
    std::optional<Message> last(const QByteArray& topic) const;
    void clear();

private:
    static void onConnect(mosquitto*, void*, int);
    static void onDisconnect(mosquitto*, void*, int);
    static void onMessage(mosquitto*, void*, const mosquitto_message*);

    QByteArray m_filter;
    mosquitto* m_mosq = nullptr;
    std::atomic<bool> m_subscribed{false};
    std::atomic<int> m_refusals{0};
    mutable std::mutex m_mutex;
    QList<Message> m_messages;
};

} // namespace brokertest

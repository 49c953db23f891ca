/*
 * Gives tests real and fake MQTT peers and records what a real broker delivers. A Broker picks its
 * port and temporary folder when built, writes its configuration on the first start() and meets
 * the same files on a later one. SilentServer polls its sockets on a thread of its own, which the
 * destructor wakes through a pipe and joins. Subscriber's callbacks run on libmosquitto's thread
 * and hand messages to the test through a list under a mutex, and its connection state through
 * atomics.
 */
#include "brokerHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <mosquitto.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brokertest {

namespace {

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

// Port 0 lets bind() pick a free port, which freePort() and SilentServer then read back with
// getsockname().
sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool accepting(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A short write counts as a failure. Empty `bytes` just leave an empty file, which writeConfig()
// needs for the passwords.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Blocks until the program ends. Only a normal exit with code 0 is a success; otherwise `why` gets
// the command line and what the program printed on both channels.
bool run(const QString& program, const QStringList& args, QString* why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        setWhy(why,
               QStringLiteral("%1 %2: %3").arg(program, args.join(' '), QString::fromLocal8Bit(p.readAll())));
        return false;
    }
    return true;
}

} // namespace

// The socket is closed again before the return, so nothing holds the port until the caller binds
// it. 0 means that none was found; Broker::start() checks for it.
quint16 freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

std::optional<TlsFiles> makeTlsFiles(const QString& folder, QString* why) {
    const QDir d(folder);
    TlsFiles f{d.filePath(QStringLiteral("ca.crt")), d.filePath(QStringLiteral("server.crt")),
               d.filePath(QStringLiteral("server.key"))};
    const QString caKey = d.filePath(QStringLiteral("ca.key"));
    const QString csr = d.filePath(QStringLiteral("server.csr"));
    const QString ext = d.filePath(QStringLiteral("server.ext"));
    // Shared by both requests: each makes a new P-256 key, and -nodes leaves it without a
    // passphrase, which nobody could type in for the broker.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the last command signs server.csr with the CA made by the first and takes
    // the host names from server.ext. The || chain stops at the first step that fails.
    if (!writeFile(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:127.0.0.1\n") ||
        !run(QStringLiteral("openssl"),
             QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                 QStringList{"-keyout", caKey, "-out", f.caFile, "-days", "2", "-subj",
                             "/CN=PLINTHOR test CA"},
             why) ||
        !run(QStringLiteral("openssl"),
             QStringList{QStringLiteral("req")} + ec +
                 QStringList{"-keyout", f.keyFile, "-out", csr, "-subj", "/CN=127.0.0.1"},
             why) ||
        !run(QStringLiteral("openssl"),
             {"x509", "-req", "-in", csr, "-CA", f.caFile, "-CAkey", caKey, "-CAcreateserial", "-out",
              f.certFile, "-days", "2", "-extfile", ext},
             why))
        return std::nullopt;
    return f;
}

// ---- Broker ---------------------------------------------------------------------------------

Broker::Broker()
    : Broker(Options()) {}

Broker::Broker(const Options& options)
    : m_options(options)
    , m_port(freePort()) {}

// The broker has to be gone before m_dir, destroyed after this body, removes the folder it writes
// to.
Broker::~Broker() {
    kill();
}

QString Broker::configFile() const {
    return m_dir.filePath(QStringLiteral("broker.conf"));
}

QString Broker::log() const {
    QFile f(m_dir.filePath(QStringLiteral("broker.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Writes the configuration file last, after the password and ACL files it names. start() takes an
// existing one as complete, so a failure on the way leaves none and the next start() tries again.
bool Broker::writeConfig(QString* why) {
    const QDir d(m_dir.path());
    QByteArray conf;
    conf += "listener " + QByteArray::number(m_port) + " 127.0.0.1\n";
    // As root the broker would become the "mosquitto" user, who cannot write our folder.
    if (::geteuid() == 0) conf += "user root\n";
    if (m_options.persistence) {
        conf += "persistence true\n";
        conf += "autosave_on_changes true\n";
        // With autosave_on_changes this counts changes, not seconds: 1 saves after each.
        conf += "autosave_interval 1\n";
        conf += "persistence_location " + QFile::encodeName(m_dir.path()) + "/\n";
    } else {
        conf += "persistence false\n";
    }
    conf += "log_dest file " + QFile::encodeName(d.filePath(QStringLiteral("broker.log"))) + "\n";
    conf += "log_type all\n";
    if (m_options.users.isEmpty()) {
        conf += "allow_anonymous true\n";
    } else {
        const QString passwd = d.filePath(QStringLiteral("passwd"));
        // mosquitto_passwd -b changes a file that exists, so an empty one is made first and each
        // run below adds its user to it.
        if (!writeFile(passwd, {})) {
            setWhy(why, QStringLiteral("cannot write %1").arg(passwd));
            return false;
        }
        for (const User& u : m_options.users)
            if (!run(QStringLiteral("mosquitto_passwd"), {QStringLiteral("-b"), passwd, u.name, u.password},
                     why))
                return false;
        conf += "allow_anonymous false\n";
        conf += "password_file " + QFile::encodeName(passwd) + "\n";
    }
    if (!m_options.acl.isEmpty()) {
        const QString acl = d.filePath(QStringLiteral("acl"));
        if (!writeFile(acl, m_options.acl.toUtf8())) {
            setWhy(why, QStringLiteral("cannot write %1").arg(acl));
            return false;
        }
        conf += "acl_file " + QFile::encodeName(acl) + "\n";
    }
    if (m_options.tls) {
        conf += "certfile " + QFile::encodeName(m_options.tls->certFile) + "\n";
        conf += "keyfile " + QFile::encodeName(m_options.tls->keyFile) + "\n";
    }
    // Appended as it is, so the lines in it must bring their own line ends.
    conf += m_options.extra;
    if (!writeFile(configFile(), conf)) {
        setWhy(why, QStringLiteral("cannot write %1").arg(configFile()));
        return false;
    }
    return true;
}

bool Broker::start(QString* why) {
    if (isRunning()) return true;
    if (!m_dir.isValid() || m_port == 0) {
        setWhy(why, QStringLiteral("no folder or no port for the broker"));
        return false;
    }
    // Only the first start writes it; a restart reads the same port, users and persistence folder
    // again.
    if (!QFile::exists(configFile()) && !writeConfig(why)) return false;
    m_process = std::make_unique<QProcess>();
    // Its log goes to a file: a pipe nobody reads would stop it once full.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // A test that crashes takes its broker with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Without -d the broker stays in the foreground, so the process id is its own, the one kill()
    // and stop() signal.
    m_process->start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), configFile()});
    if (!m_process->waitForStarted()) {
        setWhy(why, QStringLiteral("mosquitto did not start: %1").arg(m_process->errorString()));
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        // No event loop runs here, so waitForFinished(0) is what lets QProcess notice an exit. A
        // broker that refuses its configuration thus ends the loop at once instead of after five
        // seconds.
        if (m_process->state() != QProcess::Running || m_process->waitForFinished(0)) break;
        if (accepting(m_port)) return true;
        QThread::msleep(10);
    }
    setWhy(why, QStringLiteral("mosquitto does not listen on %1:\n%2").arg(m_port).arg(log()));
    kill();
    return false;
}

// Waits for the exit, so that the port is free again when start() follows. Without a process it
// does nothing, which lets the destructor call it after stop().
void Broker::kill() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_process->processId()), SIGKILL);
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

void Broker::stop() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_process->processId()), SIGTERM);
        // A broker that ignores SIGTERM for five seconds is killed. After a clean exit the second
        // wait returns at once.
        if (!m_process->waitForFinished(5000)) ::kill(pid_t(m_process->processId()), SIGKILL);
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

// QProcess learns of an exit from the event loop or a wait call, so the answer is as fresh as the
// last of these.
bool Broker::isRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

// ---- SilentServer ---------------------------------------------------------------------------

SilentServer::SilentServer(bool acceptClients)
    : m_accept(acceptClients) {
    // If a step fails, the port stays 0 and no thread starts; the destructor closes what was
    // opened.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
}

// poll() in run() has no timeout, so this byte is what ends it. The descriptors are closed only
// after the join, since the thread uses them until then.
SilentServer::~SilentServer() {
    if (m_wake[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], "x", 1);
    }
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

// Each round builds the poll list anew: place 0 is the wake pipe, 1 the listening socket, and the
// clients follow from 2. A client accepted in one round is first read in the next.
void SilentServer::run() {
    QList<int> clients;
    QList<int> answered;
    while (true) {
        QList<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (int c : std::as_const(clients))
            fds.append({c, POLLIN, 0});
        // After an interrupted poll the revents are still 0 as set above, so the round does
        // nothing and the loop polls again.
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                clients.append(c);
                ++m_connections;
            }
        }
        for (qsizetype i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                m_bytes += n;
                // CONNACK: no session present, connection accepted; MQTT 5 adds an empty property
                // list. The protocol level follows the fixed header and the name "MQTT".
                if (m_accept && !answered.contains(fds[i].fd)) {
                    // `at` ends on the last byte of the remaining length, whose top bit says that
                    // another follows. With a one-byte length `at` is 1: bytes 2 and 3 hold the
                    // name's length, 4 to 7 "MQTT", and byte 8, at + 7, the level.
                    qsizetype at = 1;
                    while (at < n && (buf[at] & 0x80))
                        ++at;
                    const bool v5 = at + 7 < n && buf[at + 7] == 5;
                    const QByteArray connack =
                        v5 ? QByteArray("\x20\x03\x00\x00\x00", 5) : QByteArray("\x20\x02\x00\x00", 4);
                    if (::write(fds[i].fd, connack.constData(), size_t(connack.size())) == connack.size())
                        answered.append(fds[i].fd);
                }
            } else {
                // The client closed or the read failed. Its number must leave `answered` too: the
                // system reuses descriptor numbers, and a new client under an old one would get no
                // CONNACK.
                answered.removeOne(fds[i].fd);
                ::close(fds[i].fd);
                clients.removeOne(fds[i].fd);
            }
        }
    }
    for (int c : std::as_const(clients))
        ::close(c);
}

// ---- Subscriber -----------------------------------------------------------------------------

Subscriber::Subscriber(quint16 port, const Options& options)
    : m_filter(options.filter) {
    static const int init = mosquitto_lib_init();
    Q_UNUSED(init);
    const bool persistent = !options.persistentId.isEmpty();
    // A broker drops the older of two clients with the same id, so each clean session gets a
    // random one.
    const QByteArray id = persistent
                              ? options.persistentId
                              : "plinthor-test-" + QUuid::createUuid().toByteArray(QUuid::Id128).left(12);
    // The second argument asks for a clean session; `this` comes back as `self` in the callbacks.
    m_mosq = mosquitto_new(id.constData(), !persistent, this);
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &Subscriber::onConnect);
    mosquitto_disconnect_callback_set(m_mosq, &Subscriber::onDisconnect);
    mosquitto_message_callback_set(m_mosq, &Subscriber::onMessage);
    // Set on the broker's answer to the subscription, not on the connection, so a test that waits
    // for subscribed() publishes after the broker has handled the filter.
    mosquitto_subscribe_callback_set(m_mosq, [](mosquitto*, void* self, int, int, const int*) {
        static_cast<Subscriber*>(self)->m_subscribed = true;
    });
    mosquitto_reconnect_delay_set(m_mosq, 1, 1, false);
    if (!options.user.isEmpty())
        mosquitto_username_pw_set(m_mosq, options.user.toUtf8().constData(),
                                  options.password.toUtf8().constData());
    if (!options.caFile.isEmpty())
        mosquitto_tls_set(m_mosq, QFile::encodeName(options.caFile).constData(), nullptr, nullptr, nullptr,
                          nullptr);
    // Connecting now or later: the library's thread tries again until the broker is there.
    mosquitto_connect_async(m_mosq, "127.0.0.1", port, 10);
    // Comes last, because from here on the callbacks may run on the library's thread.
    mosquitto_loop_start(m_mosq);
}

// The disconnect lets the library's loop end, so loop_stop() can join its thread without force.
// After that no callback can reach this object.
Subscriber::~Subscriber() {
    mosquitto_disconnect(m_mosq);
    mosquitto_loop_stop(m_mosq, false);
    mosquitto_destroy(m_mosq);
}

void Subscriber::onConnect(mosquitto* m, void* self, int rc) {
    auto* s = static_cast<Subscriber*>(self);
    if (rc != 0) {
        ++s->m_refusals;
        return;
    }
    // Done on every accepted connection, so also after a restart of the broker. QoS 1 matters for
    // a persistent session: by default Mosquitto queues no QoS 0 messages for a client that is
    // away.
    mosquitto_subscribe(m, nullptr, s->m_filter.constData(), 1);
}

void Subscriber::onDisconnect(mosquitto*, void* self, int) {
    static_cast<Subscriber*>(self)->m_subscribed = false;
}

// The library frees `msg` after the callback, so the bytes are copied. The payload goes by its
// length, as it may hold zero bytes.
void Subscriber::onMessage(mosquitto*, void* self, const mosquitto_message* msg) {
    auto* s = static_cast<Subscriber*>(self);
    Message m{QByteArray(msg->topic), QByteArray(static_cast<const char*>(msg->payload), msg->payloadlen),
              msg->retain};
    std::lock_guard lock(s->m_mutex);
    s->m_messages.append(std::move(m));
}

QList<Subscriber::Message> Subscriber::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

// Filters a copy, so the library's thread can go on recording meanwhile. Topics must match
// exactly, without wildcards, and the order of arrival stays.
QList<Subscriber::Message> Subscriber::on(const QByteArray& topic) const {
    QList<Message> out;
    for (const Message& m : messages())
        if (m.topic == topic) out.append(m);
    return out;
}

std::optional<Subscriber::Message> Subscriber::last(const QByteArray& topic) const {
    const QList<Message> list = on(topic);
    if (list.isEmpty()) return std::nullopt;
    return list.constLast();
}

void Subscriber::clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

} // namespace brokertest

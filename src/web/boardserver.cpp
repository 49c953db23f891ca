#include "boardserver.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <sys/socket.h>

static void initWebResources() {
    Q_INIT_RESOURCE(web);
}

namespace web {
namespace {

using Status = QHttpServerResponder::StatusCode;

struct Asset {
    const char* path;
    const char* resource;
    const char* type;
};

// Everything the pages need, built into the binary: no request ever reaches the file system.
constexpr Asset kAssets[] = {
    {"/", ":/web/board.html", "text/html; charset=utf-8"},
    {"/overlay", ":/web/overlay.html", "text/html; charset=utf-8"},
    {"/board.js", ":/web/board.js", "text/javascript; charset=utf-8"},
    {"/emblem.png", ":/web/emblem.png", "image/png"},
    {"/logo.png", ":/web/logo.png", "image/png"},
    {"/fonts/LiberationSans-Regular.ttf", ":/web/fonts/LiberationSans-Regular.ttf", "font/ttf"},
    {"/fonts/LiberationSans-Bold.ttf", ":/web/fonts/LiberationSans-Bold.ttf", "font/ttf"},
    {"/fonts/DejaVuSansCondensed-Bold.ttf", ":/web/fonts/DejaVuSansCondensed-Bold.ttf", "font/ttf"},
    {"/fonts/Quicksand-Bold.ttf", ":/web/fonts/Quicksand-Bold.ttf", "font/ttf"},
    {"/fonts/BebasNeue-Bold.otf", ":/web/fonts/BebasNeue-Bold.otf", "font/otf"},
    {"/fonts/URWBookman-Demi.otf", ":/web/fonts/URWBookman-Demi.otf", "font/otf"},
};

struct Body {
    QByteArray bytes;
    QByteArray type;
};

const QHash<QString, Body>& assets() {
    static const QHash<QString, Body> table = [] {
        initWebResources();
        QHash<QString, Body> t;
        for (const Asset& a : kAssets) {
            QFile f(QString::fromLatin1(a.resource));
            if (f.open(QIODevice::ReadOnly)) t.insert(QString::fromLatin1(a.path), {f.readAll(), a.type});
        }
        return t;
    }();
    return table;
}

const QByteArray kLivePath = QByteArrayLiteral("/live");

QString peerKey(const QHostAddress& address, quint16 port) {
    return address.toString() + QLatin1Char(' ') + QString::number(port);
}

// Written straight to a socket when there is no parsed request to answer.
QByteArray cannedReply(const char* status) {
    return QByteArray("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

// ---- Connections ------------------------------------------------------------------------------

// A connection as the HTTP server gets it, with the bounds Qt's server does not keep: how much a
// request may hold and how long it may take. Qt's server reads a request inside a socket
// transaction and keeps all of it until the request is complete, so the bytes of a request are
// counted here, before the server parses them.
class GuardedSocket : public QTcpSocket {
public:
    GuardedSocket(BoardServer::Limits limits, std::shared_ptr<int> live, QObject* parent)
        : QTcpSocket(parent)
        , m_limits(limits)
        , m_live(std::move(live)) {
        ++*m_live;
        setReadBufferSize(limits.maxRequestBytes + 1);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { giveUp(); });
        connect(this, &QTcpSocket::readyRead, this, &GuardedSocket::countRequestBytes);
        connect(this, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        m_deadline.start(limits.requestTimeoutMs);
    }

    // Counted here rather than through signals: the HTTP server disconnects every signal of a
    // connection it hands over to a WebSocket.
    ~GuardedSocket() override { --*m_live; }

    // A complete request was answered: the next one starts with a fresh budget.
    void answered() {
        m_requestBytes = 0;
        m_deadline.start(m_limits.requestTimeoutMs);
    }

    // Handed over to a WebSocket, which keeps its own bounds.
    void upgraded() {
        m_upgraded = true;
        m_deadline.stop();
    }

    std::function<bool(const GuardedSocket*)> isWebSocket;

private:
    void countRequestBytes() {
        // Runs before the server's own reader: what is available now is what just came in.
        m_requestBytes += bytesAvailable();
        if (m_requestBytes > m_limits.maxRequestBytes) {
            // Nobody reads this request any further; answering and closing are left to the
            // event loop, as the server's reader is still in this signal's call chain.
            QObject::disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
            QTimer::singleShot(0, this, [this] { refuse("413 Payload Too Large"); });
            return;
        }
        QTimer::singleShot(0, this, [this] { checkStillServed(); });
    }

    // Qt's server stops listening to a connection whose bytes are not HTTP, and leaves it open.
    void checkStillServed() {
        if (m_upgraded || m_refused || state() != ConnectedState) return;
        if (isWebSocket && isWebSocket(this)) {
            upgraded();
            return;
        }
        static const QMetaMethod readyReadSignal = QMetaMethod::fromSignal(&QTcpSocket::readyRead);
        if (!isSignalConnected(readyReadSignal)) refuse("400 Bad Request");
    }

    void refuse(const char* status) {
        if (m_refused) return;
        m_refused = true;
        // A lingering close: the answer goes out, our side is shut, and what the peer still sends
        // is read and dropped until it closes. Closing with its bytes unread would reset the
        // connection, and the peer could lose the answer.
        QObject::disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
        const auto drop = [this] { skip(bytesAvailable()); };
        connect(this, &QTcpSocket::readyRead, this, drop);
        if (isTransactionStarted()) commitTransaction(); // the HTTP server's, of the request refused
        drop();                                          // a full buffer would never signal more
        connect(this, &QTcpSocket::bytesWritten, this, [this] {
            if (bytesToWrite() == 0) ::shutdown(int(socketDescriptor()), SHUT_WR);
        });
        connect(this, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        write(cannedReply(status));
        m_deadline.start(2000); // a peer that does not close its side is cut off
    }

    void giveUp() {
        if (m_upgraded) return;
        if (isWebSocket && isWebSocket(this)) {
            upgraded();
            return;
        }
        abort();
        deleteLater();
    }

    BoardServer::Limits m_limits;
    std::shared_ptr<int> m_live;
    QTimer m_deadline;
    qint64 m_requestBytes = 0;
    bool m_upgraded = false;
    bool m_refused = false;
};

class BoardServer::Listener : public QTcpServer {
public:
    Listener(BoardServer* board)
        : QTcpServer(nullptr)
        , m_board(board) {}

    std::shared_ptr<int> live = std::make_shared<int>(0);

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new GuardedSocket(m_board->limits(), live, this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (*live > m_board->limits().maxConnections) {
            // Not given to the HTTP server at all: answered here and closed.
            socket->disconnect();
            socket->write(cannedReply("503 Service Unavailable"));
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(2000, socket, [socket] { socket->deleteLater(); });
            return;
        }
        const QPointer<BoardServer> board(m_board);
        socket->isWebSocket = [board](const GuardedSocket* s) {
            return board && board->m_clientPeers.contains(peerKey(s->peerAddress(), s->peerPort()));
        };
        addPendingConnection(socket);
    }

private:
    BoardServer* m_board;
};

// ---- HTTP -------------------------------------------------------------------------------------

class BoardServer::Http : public QAbstractHttpServer {
public:
    explicit Http(BoardServer* board)
        : m_board(board) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (auto* guarded = dynamic_cast<GuardedSocket*>(socket)) guarded->answered();
        QHttpServerResponder responder = makeResponder(request, socket);
        const QString path = request.url().path(QUrl::FullyDecoded);
        const auto method = request.method();
        const bool head = method == QHttpServerRequest::Method::Head;

        // Qt's server asks before it hands a WebSocket handshake over: nothing may be written
        // then. Handshakes on other paths are left unhandled, which answers and closes them.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return path == QLatin1String(kLivePath) && method == QHttpServerRequest::Method::Get;

        Body body;
        QByteArray cache = "no-cache";
        if (path == QLatin1String("/state")) {
            body = {m_board->m_state.isEmpty() ? QByteArrayLiteral("{}") : m_board->m_state,
                    "application/json; charset=utf-8"};
            cache = "no-store";
        } else if (path == QLatin1String("/layout.json") && !m_board->m_layout.isEmpty()) {
            body = {m_board->m_layout, "application/json; charset=utf-8"};
        } else if (path == QLatin1String(kLivePath)) {
            // A plain request on the WebSocket's path.
            responder.write(Status::UpgradeRequired);
            return true;
        } else if (const auto own = m_board->m_pictures.constFind(path);
                   own != m_board->m_pictures.constEnd()) {
            body = {*own, "image/png"};
        } else {
            const auto it = assets().constFind(path);
            if (it == assets().constEnd()) {
                responder.write(Status::NotFound);
                return true;
            }
            body = *it;
        }
        if (method != QHttpServerRequest::Method::Get && !head) {
            responder.write({{"Allow", "GET, HEAD"}}, Status::MethodNotAllowed);
            return true;
        }
        if (head) {
            responder.writeStatusLine(Status::Ok);
            responder.writeHeaders({{"Content-Type", body.type},
                                    {"Content-Length", QByteArray::number(body.bytes.size())},
                                    {"Cache-Control", cache}});
            responder.writeBody(QByteArray());
        } else {
            responder.write(body.bytes, {{"Content-Type", body.type}, {"Cache-Control", cache}});
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(Status::NotFound);
    }

private:
    BoardServer* m_board;
};

// ---- WebSocket clients ------------------------------------------------------------------------

struct BoardServer::Client {
    std::unique_ptr<QWebSocket> socket;
    QTimer* silence = nullptr; // the socket's child: a client may be dropped from its timeout
};

BoardServer::BoardServer(QObject* parent)
    : QObject(parent)
    , m_http(std::make_unique<Http>(this)) {
    assets();
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &BoardServer::acceptWebSocket);
    auto* ping = new QTimer(this);
    connect(ping, &QTimer::timeout, this, &BoardServer::pingClients);
    ping->start(m_limits.pingIntervalMs);
    ping->setObjectName(QStringLiteral("ping"));
}

BoardServer::~BoardServer() {
    for (auto& c : m_clients)
        c->socket->disconnect(this);
    m_clients.clear();
    m_http.reset();
}

void BoardServer::setLimits(const Limits& limits) {
    m_limits = limits;
    if (auto* ping = findChild<QTimer*>(QStringLiteral("ping"))) ping->start(m_limits.pingIntervalMs);
}

void BoardServer::setPictures(const QByteArray& emblemPng, const QByteArray& logoPng) {
    m_pictures.clear();
    if (!emblemPng.isEmpty()) m_pictures.insert(QStringLiteral("/emblem.png"), emblemPng);
    if (!logoPng.isEmpty()) m_pictures.insert(QStringLiteral("/logo.png"), logoPng);
}

void BoardServer::setLayout(const QByteArray& json) {
    m_layout = json;
}

bool BoardServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (m_listener) {
        if (error) *error = QStringLiteral("already listening on port %1").arg(this->port());
        return false;
    }
    auto listener = std::make_unique<Listener>(this);
    if (!listener->listen(address, port)) {
        if (error) *error = listener->errorString();
        return false;
    }
    m_address = address;
    m_listener = listener.release();
    m_http->bind(m_listener); // the HTTP server owns it from here on
    return true;
}

quint16 BoardServer::port() const {
    return m_listener ? m_listener->serverPort() : 0;
}

int BoardServer::connectionCount() const {
    return m_listener ? *m_listener->live : 0;
}

QString BoardServer::addressText() const {
    QHostAddress shown = m_address;
    const bool anyAddress = m_address.isNull() || m_address == QHostAddress(QHostAddress::Any) ||
                            m_address == QHostAddress(QHostAddress::AnyIPv4) ||
                            m_address == QHostAddress(QHostAddress::AnyIPv6);
    if (anyAddress) {
        shown = QHostAddress(QHostAddress::LocalHost);
        bool found = false;
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            const auto flags = i.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : i.addressEntries()) {
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback()) {
                    shown = e.ip();
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    QString host = shown.toString();
    if (shown.protocol() == QAbstractSocket::IPv6Protocol) host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("http://%1:%2/").arg(host).arg(port());
}

void BoardServer::publish(const QJsonObject& state) {
    publish(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

void BoardServer::publish(QByteArray stateJson) {
    if (stateJson == m_state) return;
    m_state = std::move(stateJson);
    // Index loop: a client that falls too far behind is dropped on the way.
    for (size_t i = 0; i < m_clients.size();) {
        Client& c = *m_clients[i];
        sendTo(c);
        if (i < m_clients.size() && m_clients[i].get() == &c) ++i;
    }
}

void BoardServer::sendTo(Client& client) {
    QWebSocket* s = client.socket.get();
    // Binary frames carry the UTF-8 bytes as they are, the same array for every client.
    s->sendBinaryMessage(m_state);
    // Written out at the next turn of the event loop, which keeps publishing cheap; only a client
    // whose backlog the system will not take either is too slow.
    if (s->bytesToWrite() > m_limits.maxClientBacklog) {
        s->flush();
        if (s->bytesToWrite() > m_limits.maxClientBacklog) dropClient(s);
    }
}

void BoardServer::acceptWebSocket() {
    while (m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket) continue;
        QWebSocket* s = socket.get();
        // A client whose close came with its handshake is closed already, and would never say so
        // again: kept, it would hold its memory and its peer's entry until its silence ran out,
        // beyond the count of connections.
        if (s->state() != QAbstractSocket::ConnectedState) {
            socket.release()->deleteLater();
            continue;
        }
        if (s->requestUrl().path() != QLatin1String(kLivePath)) {
            s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket.release()->deleteLater();
            continue;
        }
        // Nothing a client sends changes anything; only a page's short drawing reports are read.
        s->setMaxAllowedIncomingFrameSize(256);
        s->setMaxAllowedIncomingMessageSize(256);
        auto client = std::make_unique<Client>();
        client->socket = std::move(socket);
        client->silence = new QTimer(s);
        client->silence->setSingleShot(true);
        connect(client->silence, &QTimer::timeout, this, [this, s] { dropClient(s); });
        client->silence->start(m_limits.silentClientTimeoutMs);
        QTimer* silence = client->silence;
        const auto heard = [silence, this] { silence->start(m_limits.silentClientTimeoutMs); };
        connect(s, &QWebSocket::pong, this, heard);
        connect(s, &QWebSocket::textMessageReceived, this, [this, heard](const QString& message) {
            heard();
            const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
            // A whole number only: a cast of any double a client sends (1e300) is undefined.
            const qint64 seq = o.value(QLatin1String("drawn")).toInteger(-1);
            if (o.size() == 1 && seq >= 0) emit frameDrawn(seq);
        });
        connect(s, &QWebSocket::binaryMessageReceived, this, heard);
        connect(s, &QWebSocket::disconnected, this, [this, s] { dropClient(s); });
        m_clientPeers.insert(peerKey(s->peerAddress(), s->peerPort()));
        m_clients.push_back(std::move(client));
        if (!m_state.isEmpty()) sendTo(*m_clients.back());
    }
}

void BoardServer::dropClient(QWebSocket* socket) {
    const auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                 [socket](const auto& c) { return c->socket.get() == socket; });
    if (it == m_clients.end()) return;
    std::unique_ptr<Client> client = std::move(*it);
    m_clients.erase(it);
    m_clientPeers.remove(peerKey(socket->peerAddress(), socket->peerPort()));
    socket->disconnect(this);
    // A client that reads nothing would never finish a closing handshake: cut it off.
    socket->abort();
    client->socket.release()->deleteLater();
}

void BoardServer::pingClients() {
    for (auto& c : m_clients)
        c->socket->ping();
}

} // namespace web

#include "boardserver.h"

#include "i18n/language.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <functional>
#include <sys/socket.h>
#include <unistd.h>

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
    {"/hall", ":/web/hall.html", "text/html; charset=utf-8"},
    {"/hall.js", ":/web/hall.js", "text/javascript; charset=utf-8"},
    {"/overlay", ":/web/overlay.html", "text/html; charset=utf-8"},
    {"/board.js", ":/web/board.js", "text/javascript; charset=utf-8"},
    {"/live.js", ":/web/live.js", "text/javascript; charset=utf-8"},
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

struct Word {
    const char* key;
    const char* source;
};

// Everything the pages show a person in words; names, clubs, categories and the karate terms
// come from the state or stay as they are. A page names a word as {{key}} where it stands in the
// HTML, and reads them all from {{words}} for what it draws.
constexpr Word kWords[] = {
    {"offline", QT_TRANSLATE_NOOP("Web", "BAĞLANTI YOK")},
    {"penalty", QT_TRANSLATE_NOOP("Web", "CEZA")},
    {"bout", QT_TRANSLATE_NOOP("Web", "MAÇ %1")},
    {"next", QT_TRANSLATE_NOOP("Web", "Sıradaki %1")},
    {"noMats", QT_TRANSLATE_NOOP("Web", "Henüz mat yok")},
    {"unsaved", QT_TRANSLATE_NOOP("Web", "KAYIT YAPILAMIYOR: %1")},
    {"hallTitle", QT_TRANSLATE_NOOP("Web", "PLINTHOR — Salon")},
    {"overlayTitle", QT_TRANSLATE_NOOP("Web", "PLINTHOR yayın şeridi")},
    {"brokerDown", QT_TRANSLATE_NOOP("Web", "Salon sunucusuna bağlantı yok")},
    {"matOffline", QT_TRANSLATE_NOOP("Web", "Minder bağlı değil")},
};

// A page's HTML with its markers filled in: {{lang}} the language's code, {{words}} every word
// as a JSON object (safe inside a <script>), {{key}} one word as HTML text.
QByteArray fillPage(const QByteArray& source, const QString& code) {
    const QHash<QString, QString> words = BoardServer::pageWords(code);
    QJsonObject all;
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        all.insert(it.key(), it.value());
    QByteArray json = QJsonDocument(all).toJson(QJsonDocument::Compact);
    json.replace('<', "\\u003c"); // no "</script>" can end the block early
    static const QRegularExpression marker(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    const QString text = QString::fromUtf8(source);
    QString out;
    qsizetype from = 0;
    for (auto m = marker.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        out += QStringView(text).mid(from, one.capturedStart() - from);
        const QString key = one.captured(1);
        if (key == QLatin1String("lang"))
            out += code;
        else if (key == QLatin1String("words"))
            out += QString::fromUtf8(json);
        else
            out += words.value(key, one.captured()).toHtmlEscaped();
        from = one.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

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
class GuardedSocket;

// Every open connection in the order it came, so that the server can tell who holds its slots.
struct Connections {
    std::vector<GuardedSocket*> inOrder;
};

class GuardedSocket : public QTcpSocket {
public:
    GuardedSocket(BoardServer::Limits limits, std::shared_ptr<Connections> all, QObject* parent)
        : QTcpSocket(parent)
        , m_limits(limits)
        , m_all(std::move(all)) {
        m_all->inOrder.push_back(this);
        setReadBufferSize(limits.maxRequestBytes + 1);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { giveUp(); });
        connect(this, &QTcpSocket::readyRead, this, &GuardedSocket::countRequestBytes);
        // Counted only while connected: a connection that is gone frees its slot at once, not at
        // its deferred deletion, which comes after the rest of an accept batch.
        m_onDisconnected = connect(this, &QTcpSocket::disconnected, this, [this] {
            forget();
            deleteLater();
        });
        m_deadline.start(limits.requestTimeoutMs);
    }

    // Counted here rather than through signals: the HTTP server disconnects every signal of a
    // connection it hands over to a WebSocket.
    // The base's destructor disconnects and so signals again: by then this part is gone.
    ~GuardedSocket() override {
        disconnect(m_onDisconnected);
        forget();
    }

    void forget() { std::erase(m_all->inOrder, this); }

    // Not a live client: a request still owed, or a connection kept open between requests.
    bool unfinished() const { return !m_upgraded && !(isWebSocket && isWebSocket(this)); }

    // Makes room for another peer's connection.
    void giveWay() {
        forget();
        abort();
        deleteLater();
    }

    // A complete request was answered: the next one starts with a fresh budget.
    void answered() {
        m_requestBytes = 0;
        m_requestLine.clear();
        m_deadline.start(m_limits.requestTimeoutMs);
    }

    // Whether the request being answered came as HTTP/1.0, which Qt's server does not tell.
    bool http10() const {
        static const QRegularExpression version(QStringLiteral("HTTP/1\\.0\\s*$"));
        const qsizetype end = m_requestLine.indexOf('\n');
        return version.match(QString::fromLatin1(m_requestLine.left(end))).hasMatch();
    }

    // Handed over to a WebSocket, which keeps its own bounds.
    void upgraded() {
        m_upgraded = true;
        m_deadline.stop();
    }

    std::function<bool(const GuardedSocket*)> isWebSocket;
    // Taken once, when the connection comes: a full server looks at every connection for each
    // newcomer, and a flood brings hundreds a second.
    QHostAddress device; // the peer's address, an IPv4 peer of a dual-stack socket as IPv4
    QString key;         // peerKey() of the peer's address and port

private:
    void countRequestBytes() {
        // Runs before the server's own reader: what is available now is what just came in.
        const qint64 fresh = bytesAvailable();
        m_requestBytes += fresh;
        // The request line, kept until it is whole (empty lines before it are allowed).
        if (!m_requestLine.contains('\n') && m_requestLine.size() < 8 * 1024) {
            m_requestLine += peek(qMin<qint64>(fresh, 8 * 1024));
            while (m_requestLine.startsWith("\r\n") || m_requestLine.startsWith('\n'))
                m_requestLine.remove(0, m_requestLine.startsWith('\n') ? 1 : 2);
        }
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
        forget();
        abort();
        deleteLater();
    }

    BoardServer::Limits m_limits;
    std::shared_ptr<Connections> m_all;
    QTimer m_deadline;
    QMetaObject::Connection m_onDisconnected;
    qint64 m_requestBytes = 0;
    QByteArray m_requestLine; // the start of the request being read
    bool m_upgraded = false;
    bool m_refused = false;
};

class BoardServer::Listener : public QTcpServer {
public:
    Listener(BoardServer* board)
        : QTcpServer(nullptr)
        , m_board(board) {}

    std::shared_ptr<Connections> all = std::make_shared<Connections>();

protected:
    void incomingConnection(qintptr descriptor) override {
        if (int(all->inOrder.size()) >= m_board->limits().maxConnections &&
            !makeRoomFor(peerOf(descriptor))) {
            refuseAtOnce(int(descriptor));
            return;
        }
        auto* socket = new GuardedSocket(m_board->limits(), all, this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->device = device(socket->peerAddress());
        socket->key = peerKey(socket->peerAddress(), socket->peerPort());
        const QPointer<BoardServer> board(m_board);
        socket->isWebSocket = [board](const GuardedSocket* s) {
            return board && board->m_clientPeers.contains(s->key);
        };
        addPendingConnection(socket);
    }

private:
    // An IPv4 peer of a dual-stack socket is the same device as on an IPv4 socket.
    static QHostAddress device(const QHostAddress& a) {
        bool v4 = false;
        const quint32 ip = a.toIPv4Address(&v4);
        return v4 ? QHostAddress(ip) : a;
    }

    static QHostAddress peerOf(qintptr descriptor) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
        return device(QHostAddress(reinterpret_cast<const sockaddr*>(&addr)));
    }

    // The server is full. The peer holding the most unfinished connections gives up its oldest
    // one, unless that peer is the newcomer's own: then the newcomer is refused. So however many
    // connections one address opens or leaves hanging, another address still gets in; live
    // clients are never pushed out.
    bool makeRoomFor(const QHostAddress& own) {
        QHash<QHostAddress, int> held;
        std::vector<std::pair<GuardedSocket*, QHostAddress>> unfinished;
        unfinished.reserve(all->inOrder.size());
        for (GuardedSocket* s : all->inOrder)
            if (s->unfinished()) {
                unfinished.emplace_back(s, s->device);
                ++held[unfinished.back().second];
            }
        QHostAddress heaviest = own;
        int most = held.value(own);
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                heaviest = it.key();
            }
        if (heaviest == own) return false;
        for (auto& [s, peer] : unfinished)
            if (peer == heaviest) {
                s->giveWay();
                return true;
            }
        return false;
    }

    // Refused without ever becoming a connection object, so that a flood of them costs little:
    // what the peer sent is read and dropped first, so that closing does not reset the
    // connection and lose the answer.
    static void refuseAtOnce(int fd) {
        char sink[4096];
        for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
        }
        static const QByteArray reply = cannedReply("503 Service Unavailable");
        [[maybe_unused]] const auto sent =
            ::send(fd, reply.constData(), size_t(reply.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    BoardServer* m_board;
};

// ---- HTTP -------------------------------------------------------------------------------------

class BoardServer::Http : public QAbstractHttpServer {
public:
    explicit Http(BoardServer* board)
        : m_board(board) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        auto* guarded = dynamic_cast<GuardedSocket*>(socket);
        // HTTP/1.1 keeps a connection unless the request says "close"; HTTP/1.0 closes it unless
        // the request says "keep-alive". A client that reads to the end of the connection would
        // otherwise wait for the idle limit, holding a slot.
        const bool http10 = guarded && guarded->http10();
        bool close = false, keepAlive = false;
        for (const QByteArray& token : request.value("connection").split(',')) {
            close = close || token.trimmed().compare("close", Qt::CaseInsensitive) == 0;
            keepAlive = keepAlive || token.trimmed().compare("keep-alive", Qt::CaseInsensitive) == 0;
        }
        close = close || (http10 && !keepAlive);
        if (guarded) guarded->answered();
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto sayConnection = [&] {
            if (close)
                responder.writeHeader("Connection", "close");
            else if (http10)
                responder.writeHeader("Connection", "keep-alive");
        };
        const auto done = [&] {
            // Queued: the server's reader is still in this call. The answer goes out first.
            if (close)
                QMetaObject::invokeMethod(socket, &QAbstractSocket::disconnectFromHost, Qt::QueuedConnection);
            return true;
        };
        // An answer without a body.
        const auto answer = [&](Status status, const QByteArray& allow = {}) {
            responder.writeStatusLine(status);
            if (!allow.isEmpty()) responder.writeHeader("Allow", allow);
            sayConnection();
            responder.writeHeader("Content-Length", "0");
            responder.writeBody(QByteArray());
            return done();
        };
        const QString path = request.url().path(QUrl::FullyDecoded);
        const auto method = request.method();
        const bool head = method == QHttpServerRequest::Method::Head;

        // Qt's server asks before it hands a WebSocket handshake over: nothing may be written
        // then. Handshakes on other paths are left unhandled, which answers and closes them.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return method == QHttpServerRequest::Method::Get &&
                   m_board->split(path).second == QLatin1String(kLivePath);

        Body body;
        QByteArray cache = "no-cache";
        QString code; // a page's language
        const auto [base, rest] = m_board->split(path);
        const Board& board = m_board->m_boards[base];
        // The built-in file a path asks for: a board's page, strip and pictures under its base,
        // the front page at "/", everything else at the root; none (not found) otherwise.
        QString asset = rest;
        if (!base.isEmpty()) {
            static const QStringList boardsOwn{QStringLiteral("/overlay"), QStringLiteral("/emblem.png"),
                                               QStringLiteral("/logo.png")};
            asset = rest.isEmpty() ? QStringLiteral("/") : boardsOwn.contains(rest) ? rest : QString();
        } else if (rest == QLatin1String("/") && !m_board->m_frontPage.isEmpty()) {
            asset = QLatin1Char('/') + m_board->m_frontPage;
        } else if (rest == QLatin1String("/hall") || rest == QLatin1String("/hall.js")) {
            asset = m_board->m_frontPage == QLatin1String("hall") ? rest : QString();
        }
        if (rest == QLatin1String("/state")) {
            body = {board.state.isEmpty() ? QByteArrayLiteral("{}") : board.state,
                    "application/json; charset=utf-8"};
            cache = "no-store";
        } else if (const auto doc = m_board->m_documents.constFind(path);
                   base.isEmpty() && doc != m_board->m_documents.constEnd()) {
            if (method == QHttpServerRequest::Method::Get || head) body = {doc->make(), doc->type};
            cache = "no-store";
        } else if (path == QLatin1String("/layout.json") && !m_board->m_layout.isEmpty()) {
            body = {m_board->m_layout, "application/json; charset=utf-8"};
        } else if (rest == QLatin1String(kLivePath)) {
            // A plain request on the WebSocket's path.
            return answer(Status::UpgradeRequired);
        } else if (const auto own = board.pictures.constFind(rest); own != board.pictures.constEnd()) {
            body = {*own, "image/png"};
        } else {
            const auto it = assets().constFind(asset);
            if (it == assets().constEnd()) {
                return answer(Status::NotFound);
            }
            body = *it;
            if (body.type.startsWith("text/html")) {
                code = pageLanguage(request.query().queryItemValue(QStringLiteral("lang")));
                body.bytes = m_board->page(asset, body.bytes, code);
            }
        }
        if (method != QHttpServerRequest::Method::Get && !head) {
            return answer(Status::MethodNotAllowed, "GET, HEAD");
        }
        responder.writeStatusLine(Status::Ok);
        responder.writeHeaders({{"Content-Type", body.type},
                                {"Content-Length", QByteArray::number(body.bytes.size())},
                                {"Cache-Control", cache}});
        if (!code.isEmpty()) responder.writeHeader("Content-Language", code.toLatin1());
        sayConnection();
        responder.writeBody(head ? QByteArray() : body.bytes);
        return done();
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(Status::NotFound);
    }

private:
    BoardServer* m_board;
};

// ---- WebSocket clients ------------------------------------------------------------------------

struct BoardServer::Client {
    QString base; // the board it follows
    std::unique_ptr<QWebSocket> socket;
    QTimer* silence = nullptr; // the socket's child: a client may be dropped from its timeout
};

BoardServer::BoardServer(QObject* parent)
    : QObject(parent)
    , m_http(std::make_unique<Http>(this)) {
    m_boards.insert(QString(), Board());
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

QByteArray BoardServer::builtInPicture(const QString& path) {
    if (path != QLatin1String("/emblem.png") && path != QLatin1String("/logo.png")) return {};
    return assets().value(path).bytes;
}

void BoardServer::setPictures(const QByteArray& emblemPng, const QByteArray& logoPng) {
    setPicturesAt(QString(), emblemPng, logoPng);
}

bool BoardServer::validBase(const QString& base) {
    static const QRegularExpression form(QStringLiteral("^(/[A-Za-z0-9_-]{1,64}){1,2}$"));
    return form.match(base).hasMatch();
}

void BoardServer::setPicturesAt(const QString& base, const QByteArray& emblemPng, const QByteArray& logoPng) {
    if (!base.isEmpty() && !m_boards.contains(base)) return;
    auto& pictures = m_boards[base].pictures;
    pictures.clear();
    if (!emblemPng.isEmpty()) pictures.insert(QStringLiteral("/emblem.png"), emblemPng);
    if (!logoPng.isEmpty()) pictures.insert(QStringLiteral("/logo.png"), logoPng);
}

void BoardServer::setFrontPage(const QString& page) {
    m_frontPage = page;
}

void BoardServer::setDocument(const QString& path, const QByteArray& type, std::function<QByteArray()> make) {
    m_documents.insert(path, {type, std::move(make)});
}

std::pair<QString, QString> BoardServer::split(const QString& path) const {
    // "/mats/A/live": the board "/mats/A" and "/live". Bases have two parts at most.
    const int first = path.indexOf(QLatin1Char('/'), 1);
    if (first > 0) {
        const int second = path.indexOf(QLatin1Char('/'), first + 1);
        const QString two = second < 0 ? path : path.left(second);
        if (m_boards.contains(two) && !two.isEmpty()) return {two, path.mid(two.size())};
    }
    return {QString(), path};
}

QString BoardServer::pageLanguage(const QString& asked) {
    const QString code = asked.toLower();
    return i18n::speaks(code) ? code : i18n::current();
}

QHash<QString, QString> BoardServer::pageWords(const QString& code) {
    QHash<QString, QString> words;
    for (const Word& w : kWords)
        words.insert(QString::fromLatin1(w.key), i18n::translateIn(code, "Web", w.source));
    return words;
}

// Filled once per language: the words of a language the program speaks never change while it runs.
const QByteArray& BoardServer::page(const QString& asset, const QByteArray& source, const QString& code) {
    const QString key = code + QLatin1Char(' ') + asset;
    auto it = m_pages.find(key);
    if (it == m_pages.end()) it = m_pages.insert(key, fillPage(source, code));
    return *it;
}

void BoardServer::setLayout(const QByteArray& json) {
    m_layout = json;
}

bool BoardServer::listen(const QHostAddress& address, quint16 port, QString* error, bool* inUse) {
    if (inUse) *inUse = false;
    if (m_listener) {
        if (error) *error = QStringLiteral("already listening on port %1").arg(this->port());
        return false;
    }
    auto listener = std::make_unique<Listener>(this);
    if (!listener->listen(address, port)) {
        if (error) *error = listener->errorString();
        if (inUse) *inUse = listener->serverError() == QAbstractSocket::AddressInUseError;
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
    return m_listener ? int(m_listener->all->inOrder.size()) : 0;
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
    publishAt(QString(), std::move(stateJson));
}

void BoardServer::publishAt(const QString& base, QByteArray stateJson) {
    if (!base.isEmpty() && !validBase(base)) return;
    Board& board = m_boards[base];
    if (stateJson == board.state) return;
    board.state = std::move(stateJson);
    // Index loop: a client that falls too far behind is dropped on the way.
    for (size_t i = 0; i < m_clients.size();) {
        Client& c = *m_clients[i];
        if (c.base == base) sendTo(c);
        if (i < m_clients.size() && m_clients[i].get() == &c) ++i;
    }
}

void BoardServer::sendTo(Client& client) {
    QWebSocket* s = client.socket.get();
    // Binary frames carry the UTF-8 bytes as they are, the same array for every client.
    s->sendBinaryMessage(m_boards[client.base].state);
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
        const auto [base, rest] = split(s->requestUrl().path());
        if (rest != QLatin1String(kLivePath)) {
            s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket.release()->deleteLater();
            continue;
        }
        // Nothing a client sends changes anything; only a page's short drawing reports are read.
        s->setMaxAllowedIncomingFrameSize(256);
        s->setMaxAllowedIncomingMessageSize(256);
        auto client = std::make_unique<Client>();
        client->base = base;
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
        if (!m_boards[base].state.isEmpty()) sendTo(*m_clients.back());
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

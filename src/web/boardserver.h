#pragma once
// A read-only view of the scoreboard for browsers on the hall's network: the board page, a strip
// for a video stream, the state and the board's arrangement as JSON, and a WebSocket that pushes
// every change.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace web {

class BoardServer : public QObject {
    Q_OBJECT
public:
    // Bounds on what any client can make the program hold or do.
    struct Limits {
        // HTTP connections and WebSocket clients together. When they are all taken, the address
        // holding the most unfinished connections gives one up for another address's.
        int maxConnections = 200;
        qint64 maxRequestBytes = 16 * 1024;    // request line, headers and body of one request
        int requestTimeoutMs = 10'000;         // to finish a request, counted from the last answer
        qint64 maxClientBacklog = 1024 * 1024; // unsent bytes before a WebSocket client is dropped
        int silentClientTimeoutMs = 60'000;    // a WebSocket client that answers no ping is dropped
        int pingIntervalMs = 15'000;
    };

    explicit BoardServer(QObject* parent = nullptr);
    ~BoardServer() override;

    // Takes effect for connections accepted afterwards; meant to be set before listen().
    void setLimits(const Limits& limits);
    const Limits& limits() const { return m_limits; }

    // QHostAddress::Any for every interface; port 0 picks a free one. Once per server. `inUse`
    // tells a port another program holds from any other failure.
    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr, bool* inUse = nullptr);
    quint16 port() const;
    // What to type into a browser on another machine, e.g. "http://192.168.1.20:8080/".
    QString addressText() const;

    // The bout's current state as the compact UTF-8 JSON of one object, sent to the clients as it
    // is; cheap enough for every clock tick on the GUI thread.
    void publish(QByteArray stateJson);
    // The same from an object, serialised here: for tests.
    void publish(const QJsonObject& state);

    // The hall's own emblem and logo for /emblem.png and /logo.png; empty bytes serve the
    // built-in one. Pages load them when they open.
    void setPictures(const QByteArray& emblemPng, const QByteArray& logoPng);
    // The built-in picture served at `path` ("/emblem.png", "/logo.png"); empty for another path.
    static QByteArray builtInPicture(const QString& path);

    // ---- More boards than one: the hall serves every mat's under "/mats/<mat>" ----------------
    // A board under `base` ("/mats/A": "/" and letters, digits, "_", "-"): its page at `base`,
    // its stream strip at base + "/overlay", its state at base + "/state", its live feed at
    // base + "/live" and its pictures at base + "/emblem.png" and "/logo.png"; the page loads
    // them from its own base. The first publish makes the board; nothing else does.
    void publishAt(const QString& base, QByteArray stateJson);
    // Empty bytes: the built-in picture.
    void setPicturesAt(const QString& base, const QByteArray& emblemPng, const QByteArray& logoPng);
    // Names a page for "/" in place of the board's: "hall" serves the overview of every mat.
    void setFrontPage(const QString& page);
    // A document the program makes when asked, e.g. "/results.csv"; never cached.
    void setDocument(const QString& path, const QByteArray& type, std::function<QByteArray()> make);
    static bool validBase(const QString& base);

    // ---- The pages' words ---------------------------------------------------------------------
    // Every page is served in one language: the one its ?lang= asks for when the program speaks
    // it, else the program's own (i18n::current()). The server fills the words into the page, so
    // that it shows them from its first frame; the state and every other JSON stay as they are.
    static QString pageLanguage(const QString& asked);
    // What the pages show a person, by key, in a language the program speaks.
    static QHash<QString, QString> pageWords(const QString& code);

    // Where the board's elements go, as JSON, for /layout.json: the page fetches it before it
    // draws. Until it is set, /layout.json is not found.
    void setLayout(const QByteArray& json);

    int clientCount() const { return int(m_clients.size()); } // live (WebSocket) clients
    int connectionCount() const;                              // open connections, the live clients' included

signals:
    // A page opened with ?ack=1 reports each drawn state: the board its "seq" field, the hall's
    // overview the FNV-1a hash of the message's bytes; measuring only.
    void frameDrawn(qint64 seq);

private:
    class Http;
    class Listener;
    struct Client;

    struct Board {
        QByteArray state;
        QHash<QString, QByteArray> pictures; // by name: the hall's pictures in place of the built-in ones
    };
    struct Document {
        QByteArray type;
        std::function<QByteArray()> make;
    };
    // The board a path belongs to and the rest of the path; the root board when none matches.
    std::pair<QString, QString> split(const QString& path) const;
    void sendToBoard(const QString& base);
    const QByteArray& page(const QString& asset, const QByteArray& source, const QString& code);

    void acceptWebSocket();
    void dropClient(QWebSocket* socket);
    void pingClients();
    void sendTo(Client& client);

    Limits m_limits;
    std::unique_ptr<Http> m_http;
    Listener* m_listener = nullptr; // owned by m_http once bound
    QHostAddress m_address;
    QHash<QString, Board> m_boards; // by base; "" is the root's, always there
    QByteArray m_layout;
    QString m_frontPage;
    QHash<QString, Document> m_documents;
    QHash<QString, QByteArray> m_pages; // by language and page: each page with its words filled in
    std::vector<std::unique_ptr<Client>> m_clients;
    QSet<QString> m_clientPeers; // address and port of each WebSocket client, for the HTTP guard
};

} // namespace web

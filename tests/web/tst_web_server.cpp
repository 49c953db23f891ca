// The web view's server with real clients over loopback: HTTP, WebSocket and raw sockets.
#include "i18n/language.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using web::BoardServer;

namespace {

// The points are split so that yuko plus twice wazaari gives the score back: a score of 7 becomes
// yuko 1 and wazaari 3, and 5 becomes yuko 1 and wazaari 2. Ippon stays 0 whatever the score, so
// the parts are consistent for any score that is not negative.
QJsonObject side(const QString& name, int score, int penalty) {
    return QJsonObject{{"name", name},         {"score", score}, {"yuko", score % 2},
                       {"wazaari", score / 2}, {"ippon", 0},     {"penalty", penalty},
                       {"senshu", false},      {"vr", false},    {"winner", false}};
}

// Equal arguments build equal objects, so a test can publish one call's result and compare the
// answer with a second call. Only the red score, the clock text and the red name vary; a test that
// needs a change to be noticed must alter one of these three.
QJsonObject boutState(int redScore, const QString& clock = QStringLiteral("02:59"),
                      const QString& redName = QStringLiteral("AKA")) {
    // Red has a fixed penalty of 1 and blue has none, so a swap of the two sides would show up in
    // a comparison even when both scores are 0.
    return QJsonObject{{"red", side(redName, redScore, 1)},
                       {"blue", side(QStringLiteral("AO"), 0, 0)},
                       {"clock", QJsonObject{{"text", clock}, {"colour", "white"}, {"running", true}}},
                       {"extra", QJsonObject{{"text", "00:10"}, {"shown", false}}}};
}

struct Reply {
    int status = 0;
    QByteArray headers;
    QByteArray body;
    // Looks through the lines that request() joined with newlines and takes the first whose name
    // matches, ignoring case. The line is cut at its first colon only, so a value with colons of
    // its own comes back whole. A missing header and an empty one both give an empty array.
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : headers.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Sends one request and returns only when it is over, which lets the tests read as straight code.
// The wait is a nested event loop, so timers, sockets and signals of this thread go on working in
// the meantime.
Reply request(QNetworkAccessManager& nam, const QByteArray& verb, const QUrl& url) {
    QNetworkRequest req(url);
    // GET and HEAD have calls of their own in Qt; any other verb, even a made-up one, goes out as
    // a custom request without a body.
    QNetworkReply* r = verb == "GET"    ? nam.get(req)
                       : verb == "HEAD" ? nam.head(req)
                                        : nam.sendCustomRequest(req, verb);
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after five seconds if no reply finishes. The status attribute is then unset
    // unless headers had come, and toInt() turns it into 0, which fails a comparison with any real
    // status.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply out;
    out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& pair : r->rawHeaderPairs())
        out.headers += pair.first + ": " + pair.second + "\n";
    out.body = r->readAll();
    r->deleteLater();
    return out;
}

// What a raw client gets back: the status of the first reply, or 0 when the server closed the
// connection without one; "answered" is false when nothing happened within the wait.
struct RawOutcome {
    // True also when the server closed the connection without a byte, so it has to be read
    // together with status: answered with status 0 is a connection closed without a reply, or
    // bytes that do not start like HTTP.
    bool answered = false;
    int status = 0;
    // Everything received, head and body together, as it came off the socket.
    QByteArray data;
};

// Sends bytes exactly as given, which QNetworkAccessManager would not do with a malformed request.
// The wait ends at the first of three things: the time is up, the server has closed, or the blank
// line after the head has come. With holdOpen the last one does not count, so the client stays
// until the server closes or waitMs runs out.
RawOutcome rawExchange(quint16 port, const QByteArray& bytes, int waitMs, bool holdOpen = false) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    RawOutcome out;
    // The system completes a loopback connect from the listen queue, so this blocking wait does
    // not need the server to have accepted yet. On failure the outcome keeps answered at false.
    if (!s.waitForConnected(3000)) return out;
    s.write(bytes);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        if (s.state() != QAbstractSocket::ConnectedState) break;
        // QTest::qWait() runs the event loop while it waits; a plain sleep would keep this socket,
        // and anything else living in the thread, from making progress.
        QTest::qWait(10);
        out.data += s.readAll();
        if (!holdOpen && out.data.contains("\r\n\r\n")) break;
    }
    // The loop checks the state before it reads, so bytes that arrived together with the close are
    // still in the buffer when it breaks off. This second read picks them up.
    out.data += s.readAll();
    out.answered = !out.data.isEmpty() || s.state() != QAbstractSocket::ConnectedState;
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[01] (\\d{3})"));
    // The status line stands at the very start, and "HTTP/1.1 413" takes 12 characters, so 32
    // bytes are plenty. Latin-1 maps any byte to a character, so even binary answers can be
    // matched.
    const auto m = statusLine.match(QString::fromLatin1(out.data.left(32)));
    if (m.hasMatch()) out.status = m.captured(1).toInt();
    return out;
}

// The words object a page carries for its script.
QJsonObject wordsOf(const QByteArray& page) {
    // The lazy group stops at the first closing script tag, not the last one on the page, and the
    // dot has to match newlines because the JSON may run over several lines.
    static const QRegularExpression block(
        QStringLiteral("<script id=\"words\" type=\"application/json\">(.*?)</script>"),
        QRegularExpression::DotMatchesEverythingOption);
    // A page without the block gives an empty capture, which parses to an empty object. That
    // differs from any real set of words, so the caller's comparison fails as it should.
    return QJsonDocument::fromJson(block.match(QString::fromUtf8(page)).captured(1).toUtf8()).object();
}

// The pieces of a Turkish phrase that stand by themselves: "MAÇ %1" gives "MAÇ".
QStringList piecesOf(const QString& phrase) {
    QStringList out;
    // Blank pieces have to go: every text contains the empty string, so an empty piece would make
    // each "does not contain" check fail. "MAÇ %1" splits into "MAÇ " and "", and only the trimmed
    // first one is kept.
    for (const QString& piece : phrase.split(QStringLiteral("%1")))
        if (!piece.trimmed().isEmpty()) out << piece.trimmed();
    return out;
}

// Reads this process's resident memory from Linux's /proc. A line such as "VmRSS:   12345 kB"
// loses its six-character label and the padding, and the first word left is the number. Gives 0
// when the file cannot be opened or has no such line.
qint64 residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

// Each test, and each row of a test with a _data function, gets a new server: init() starts one on
// a free loopback port and cleanup() destroys it. Tests publish states through the server object
// and look at the result from outside, through request() for ordinary HTTP, QWebSocket for live
// clients and rawExchange() or a bare socket for input those would refuse to send. The i18n
// language belongs to the whole process, not to the server, so a test that switches it must set it
// back.
class TestWebServer : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardServer> server;
    // Shared by all tests. It keeps finished connections open for reuse, and these count in
    // connectionCount(), so a test that expects an exact number has to clear its cache first.
    QNetworkAccessManager nam;

    // The port is known only after listen(), so this works from init() onwards. The path is filled
    // in last, so a percent sign inside it, as in an encoded slash, is not taken for another place
    // marker.
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->port()).arg(path));
    }

    // The server keeps serving: a plain request gets the current state.
    void checkStillServing() {
        // A failed check in a helper returns from the helper only; the test is marked as failed
        // but its remaining lines still run. It passes without a published state too, since the
        // server then answers with an empty object.
        const Reply r = request(nam, "GET", url(QStringLiteral("/state")));
        QCOMPARE(r.status, 200);
        QVERIFY(QJsonDocument::fromJson(r.body).isObject());
    }

    // A short request timeout, 600 ms, so that tests which wait for an unfinished request to be
    // cut off end quickly. Tests that hold connections open on purpose start from these limits and
    // raise the timeout.
    BoardServer::Limits quickLimits() {
        BoardServer::Limits l;
        l.requestTimeoutMs = 600;
        return l;
    }

private slots:
    void init() {
        server = std::make_unique<BoardServer>();
        server->setLimits(quickLimits());
        QString error;
        // Port 0 lets the system pick a free port, so runs side by side do not collide. When this
        // fails, Qt Test does not go on to the test function.
        QVERIFY2(server->listen(QHostAddress::LocalHost, 0, &error), qPrintable(error));
        QVERIFY(server->port() != 0);
        nam.clearConnectionCache();
    }

    void cleanup() {
        // Client connections are dropped while their server still exists, so none is carried over
        // to the next server, which may be given the same port.
        nam.clearConnectionCache();
        server.reset();
    }

    void stateIsWhatWasPublished() {
        // Before the first state, an empty object rather than an error.
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/state"))).body, QByteArray("{}"));
        // Chosen to be awkward: a clock with tenths and a name full of Turkish letters, so a lossy
        // step on the way to the client would show.
        const QJsonObject state = boutState(5, QStringLiteral("00:00.7"), QStringLiteral("İLKŞEN ĞÜÇÖ"));
        server->publish(state);
        const Reply r = request(nam, "GET", url(QStringLiteral("/state")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(r.header("Cache-Control"), QByteArray("no-store"));
        // Compared as parsed objects, so spacing and key order do not matter here. The exact bytes
        // are checked further down.
        QCOMPARE(QJsonDocument::fromJson(r.body).object(), state);
        QVERIFY(r.body.contains("İLKŞEN ĞÜÇÖ")); // UTF-8 as it is, not escaped
        server->publish(boutState(6));
        QCOMPARE(QJsonDocument::fromJson(request(nam, "GET", url(QStringLiteral("/state"))).body).object(),
                 boutState(6));
        // The program hands over bytes: served as they are, and an object as its compact bytes.
        const QByteArray bytes = QJsonDocument(boutState(7)).toJson(QJsonDocument::Compact);
        server->publish(bytes);
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/state"))).body, bytes);
        // An object again after the raw bytes, to show that the two forms of publish() replace the
        // same state and neither takes precedence over the other.
        server->publish(boutState(6));
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/state"))).body,
                 QJsonDocument(boutState(6)).toJson(QJsonDocument::Compact));
    }

    void layoutIsWhatWasSet() {
        // Before it is set there is nothing to serve, whatever the method.
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/layout.json"))).status, 404);
        // The missing document decides before the method does: 404 here, but 405 in the "post
        // layout" row of routes_data(), where a layout has been set.
        QCOMPARE(request(nam, "POST", url(QStringLiteral("/layout.json"))).status, 404);
        const QByteArray first = R"({"designed":[1438,800],"bands":[],"elements":[]})";
        server->setLayout(first);
        const Reply r = request(nam, "GET", url(QStringLiteral("/layout.json")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // Unlike the state's no-store, no-cache lets a browser keep a copy but makes it ask the
        // server before using it again, so a changed layout is picked up.
        QCOMPARE(r.header("Cache-Control"), QByteArray("no-cache"));
        QCOMPARE(r.body, first);
        // Set again: the new bytes, not the old ones.
        const QByteArray second = R"({"designed":[1920,1080],"bands":[],"elements":[]})";
        server->setLayout(second);
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/layout.json"))).body, second);
        // Only its own path: no other spelling reaches it.
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/layout.json/"))).status, 404);
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/layout"))).status, 404);
    }

    void routes_data() {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // An empty type means that the header is not checked. The rows with an error status use
        // this.
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("board") << QByteArray("GET") << "/" << 200 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("overlay") << QByteArray("GET") << "/overlay" << 200
                                 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("script") << QByteArray("GET") << "/board.js" << 200
                                << QByteArray("text/javascript; charset=utf-8");
        QTest::newRow("live script") << QByteArray("GET") << "/live.js" << 200
                                     << QByteArray("text/javascript; charset=utf-8");
        QTest::newRow("logo") << QByteArray("GET") << "/logo.png" << 200 << QByteArray("image/png");
        QTest::newRow("emblem") << QByteArray("GET") << "/emblem.png" << 200 << QByteArray("image/png");
        QTest::newRow("clock face") << QByteArray("GET") << "/fonts/Quicksand-Bold.ttf" << 200
                                    << QByteArray("font/ttf");
        QTest::newRow("score face") << QByteArray("GET") << "/fonts/BebasNeue-Bold.otf" << 200
                                    << QByteArray("font/otf");
        QTest::newRow("head board") << QByteArray("HEAD") << "/" << 200
                                    << QByteArray("text/html; charset=utf-8");
        QTest::newRow("head state") << QByteArray("HEAD") << "/state" << 200
                                    << QByteArray("application/json; charset=utf-8");
        // This row and the two other layout rows rely on routes() setting a layout first; without
        // it they would get 404.
        QTest::newRow("layout") << QByteArray("GET") << "/layout.json" << 200
                                << QByteArray("application/json; charset=utf-8");
        QTest::newRow("head layout") << QByteArray("HEAD") << "/layout.json" << 200
                                     << QByteArray("application/json; charset=utf-8");
        QTest::newRow("post layout") << QByteArray("POST") << "/layout.json" << 405 << QByteArray();
        QTest::newRow("unknown path") << QByteArray("GET") << "/index.html" << 404 << QByteArray();
        QTest::newRow("trailing slash") << QByteArray("GET") << "/overlay/" << 404 << QByteArray();
        QTest::newRow("post state") << QByteArray("POST") << "/state" << 405 << QByteArray();
        QTest::newRow("put board") << QByteArray("PUT") << "/" << 405 << QByteArray();
        QTest::newRow("delete logo") << QByteArray("DELETE") << "/logo.png" << 405 << QByteArray();
        QTest::newRow("made-up verb") << QByteArray("BREW") << "/" << 405 << QByteArray();
        // Both rules apply: an unknown path is not found, whatever the method.
        QTest::newRow("post unknown path") << QByteArray("POST") << "/nothing" << 404 << QByteArray();
        // The path exists but speaks only WebSocket, so a plain GET is told to upgrade (426)
        // rather than that nothing is there.
        QTest::newRow("live without upgrade") << QByteArray("GET") << "/live" << 426 << QByteArray();
    }

    void routes() {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        server->publish(boutState(3));
        server->setLayout(R"({"designed":[1438,800],"bands":[],"elements":[]})");
        const Reply r = request(nam, verb, url(path));
        QCOMPARE(r.status, status);
        if (!type.isEmpty()) QCOMPARE(r.header("Content-Type"), type);
        // HTTP requires a 405 answer to list the methods that are allowed. HEAD belongs in it
        // because the server answers it wherever it answers GET.
        if (status == 405) QCOMPARE(r.header("Allow"), QByteArray("GET, HEAD"));
        if (verb == "HEAD") {
            QVERIFY(r.body.isEmpty());
            // A HEAD answer has no body to measure, so the same path is fetched with GET and the
            // announced length is compared with the size that really arrives.
            const Reply full = request(nam, "GET", url(path));
            QVERIFY(!full.body.isEmpty());
            QCOMPARE(r.header("Content-Length").toLongLong(), qint64(full.body.size()));
        } else if (status == 200) {
            QCOMPARE(r.header("Content-Length").toLongLong(), qint64(r.body.size()));
            // A correct length alone would also pass for a nearly empty answer; "{}", for
            // instance, has only 2 bytes.
            QVERIFY(r.body.size() > 10);
        }
    }

    void pagesComeFromTheBinary() {
        // The fonts are the Debian files themselves, built in.
        const Reply face = request(nam, "GET", url(QStringLiteral("/fonts/LiberationSans-Bold.ttf")));
        QFile original(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"));
        // The test needs the font package installed on the machine that runs it and fails here
        // when it is missing. The served bytes are then compared with that file in full.
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(face.body, original.readAll());
        const Reply page = request(nam, "GET", url(QStringLiteral("/")));
        QVERIFY(page.body.contains("/board.js"));
        // The request names no language, so the Turkish text comes from the program's own one.
        // Tests that switch the language put it back to tr for this reason.
        QVERIFY(page.body.contains("BAĞLANTI YOK"));
    }

    // Each page in the language its ?lang= asks for when the program speaks it, else in the
    // program's: its words, its <html lang> and its Content-Language, for a mat's own pages, the
    // hall's boards and the hall's overview alike.
    void pagesInTheirLanguage_data() {
        // Language of the program itself, as opposed to the one a request asks for. Wherever a row
        // asks for a known language, the program is set to the other one, so falling back to the
        // program's language could not pass for obeying the request.
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("hall");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Plain C strings keep the table short; the loop below turns them into the QString columns
        // that the test fetches.
        struct Row {
            const char* name;
            const char* program;
            bool hall;
            const char* path;
            const char* expected;
        };
        const Row rows[] = {
            {"board asked en", "tr", false, "/?lang=en", "en"},
            {"board asked tr", "en", false, "/?lang=tr", "tr"},
            {"board asked EN", "tr", false, "/?lang=EN", "en"},
            {"board follows the program tr", "tr", false, "/", "tr"},
            {"board follows the program en", "en", false, "/", "en"},
            {"board unknown lang", "en", false, "/?lang=xx", "en"},
            {"board empty lang", "tr", false, "/?lang=", "tr"},
            {"overlay asked en", "tr", false, "/overlay?lang=en&ack=1", "en"},
            {"overlay follows the program", "en", false, "/overlay", "en"},
            {"mat's board asked en", "tr", true, "/mats/A?lang=en", "en"},
            {"mat's strip asked tr", "en", true, "/mats/A/overlay?lang=tr", "tr"},
            {"mat's board follows the program", "en", true, "/mats/A", "en"},
            {"overview asked en", "tr", true, "/?lang=en", "en"},
            {"overview asked tr", "en", true, "/?lang=tr", "tr"},
            {"overview unknown lang", "tr", true, "/?lang=de", "tr"},
            {"overview follows the program", "en", true, "/", "en"},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.program) << r.hall << QString::fromLatin1(r.path)
                                  << QString::fromLatin1(r.expected);
    }

    void pagesInTheirLanguage() {
        QFETCH(QString, program);
        QFETCH(bool, hall);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The guard runs on every way out, including the early return of a failed check. Without
        // it one failure would leave the program in English and upset the tests after it.
        const auto restore = qScopeGuard([] { i18n::use(QStringLiteral("tr")); });
        i18n::use(program);
        // Turns "/" from a board into the hall's overview. The rows for a mat's own server leave
        // it alone.
        if (hall) server->setFrontPage(QStringLiteral("hall"));
        // A path under /mats/A is found only once something has been published there, so this
        // comes before any request. An empty state is enough, since only the pages matter here.
        server->publishAt(QStringLiteral("/mats/A"), "{}");
        const Reply r = request(nam, "GET", url(path));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Language"), expected.toLatin1());
        QCOMPARE(r.header("Content-Length").toLongLong(), qint64(r.body.size()));
        QVERIFY(r.body.contains("<html lang=\"" + expected.toLatin1() + "\">"));
        QVERIFY2(!r.body.contains("{{"), r.body.constData()); // every marker filled
        const QHash<QString, QString> words = BoardServer::pageWords(expected);
        const QHash<QString, QString> turkish = BoardServer::pageWords(QStringLiteral("tr"));
        // Equal sizes, together with the lookup of each Turkish key further down, rule out a word
        // that exists in one language only.
        QCOMPARE(words.size(), turkish.size());
        QJsonObject all;
        for (auto it = words.cbegin(); it != words.cend(); ++it)
            all.insert(it.key(), it.value());
        // The script's words must match the whole table exactly, so a missing word, an extra one
        // or one in the wrong language fails.
        QCOMPARE(wordsOf(r.body), all);
        QVERIFY(r.body.contains("<div id=\"banner\" hidden>" + words.value("offline").toUtf8() + "</div>"));
        if (expected == QLatin1String("en")) {
            // English throughout: every word translated, no Turkish one left in the page.
            for (auto it = turkish.cbegin(); it != turkish.cend(); ++it) {
                // A key missing from the English table gives an empty string and passes this line,
                // but the equal sizes and the lookup by key leave it to be caught elsewhere only
                // if the page lacks it; what this line catches is a word left untranslated.
                QVERIFY2(words.value(it.key()) != it.value(), qPrintable(it.key()));
                for (const QString& piece : piecesOf(it.value()))
                    QVERIFY2(!r.body.contains(piece.toUtf8()), qPrintable(piece));
            }
        }
        // HEAD tells the size of the same language's page.
        const Reply head = request(nam, "HEAD", url(path));
        QCOMPARE(head.header("Content-Length").toLongLong(), qint64(r.body.size()));
        QCOMPARE(head.header("Content-Language"), expected.toLatin1());
        // The other language on the same path is a page of its own, and asking it leaves this
        // one as it was.
        const QString other = expected == QLatin1String("en") ? QStringLiteral("tr") : QStringLiteral("en");
        QUrl otherUrl = url(path);
        // Replaces the whole query, not just one item: "/overlay?lang=en&ack=1" becomes
        // "/overlay?lang=tr".
        otherUrl.setQuery(QStringLiteral("lang=") + other);
        const Reply second = request(nam, "GET", otherUrl);
        QCOMPARE(second.header("Content-Language"), other.toLatin1());
        QVERIFY(second.body != r.body);
        // Asks for the first language again after the second one has been served, so a page kept
        // from the earlier request and wrongly shared between languages would be noticed.
        QCOMPARE(request(nam, "GET", url(path)).body, r.body);
    }

    // The state, the arrangement and the live feed are for machines: the same bytes in every
    // language, whatever a client asks.
    void machinesReadTheSameBytesInEveryLanguage() {
        const auto restore = qScopeGuard([] { i18n::use(QStringLiteral("tr")); });
        // Turkish letters in the name give any translation or re-encoding on the way something to
        // spoil, and the comparisons below are made byte by byte.
        const QByteArray state = QJsonDocument(boutState(3, QStringLiteral("01:30"), QStringLiteral("ŞÜKRÜ")))
                                     .toJson(QJsonDocument::Compact);
        const QByteArray layout = R"({"designed":[1438,800],"bands":[],"elements":[]})";
        server->publish(state);
        server->publishAt(QStringLiteral("/mats/A"), state);
        server->setLayout(layout);
        // Both program languages, each with several ?lang= values, so neither the program's
        // setting nor the client's wish can alter the bytes unnoticed.
        for (const char* program : {"tr", "en"}) {
            i18n::use(QString::fromLatin1(program));
            for (const char* path : {"/state", "/state?lang=en", "/state?lang=tr", "/mats/A/state?lang=en"})
                QVERIFY2(request(nam, "GET", url(QString::fromLatin1(path))).body == state, path);
            QCOMPARE(request(nam, "GET", url(QStringLiteral("/layout.json?lang=en"))).body, layout);
            // A new client in each round, because the state is sent on connecting: nothing is
            // published inside the loop, so an old client would receive nothing more.
            QWebSocket ws;
            QByteArray received;
            connect(&ws, &QWebSocket::binaryMessageReceived, this,
                    [&](const QByteArray& m) { received = m; });
            ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/mats/A/live?lang=en").arg(server->port())));
            QTRY_VERIFY(!received.isEmpty());
            QCOMPARE(received, state);
        }
    }

    // The page files carry no word a person reads: the program fills them in. A word left in
    // one would show in Turkish on an English page.
    void pageFilesCarryNoWords() {
        const QHash<QString, QString> turkish = BoardServer::pageWords(QStringLiteral("tr"));
        // With an empty table the phrase loop below would check nothing and still pass.
        QVERIFY(!turkish.isEmpty());
        static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|<!--.*?-->|(^|\\s)//[^\\n]*"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        for (const char* file :
             {"board.html", "overlay.html", "hall.html", "board.js", "hall.js", "live.js"}) {
            // Read from the built-in resources, not through the server, because the server would
            // hand out the page with its words already filled in.
            QFile f(QStringLiteral(":/web/") + QString::fromLatin1(file));
            QVERIFY2(f.open(QIODevice::ReadOnly), file);
            const QString code = QString::fromUtf8(f.readAll()).remove(comments);
            // Any letter beyond ASCII counts as a word left behind, for example "İ" (U+0130).
            // Signs such as dashes or arrows are not letters and may stay.
            for (const QChar c : code)
                QVERIFY2(!(c.unicode() > 127 && c.isLetter()),
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(file), c)));
            // Turkish words spelled with plain ASCII letters pass the check above, so each phrase
            // is also searched for by its pieces.
            for (const QString& phrase : turkish)
                for (const QString& piece : piecesOf(phrase))
                    QVERIFY2(!code.contains(piece),
                             qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(file), piece)));
        }
        // And the scan reads what it should: the words are there in the page the server fills.
        const Reply page = request(nam, "GET", url(QStringLiteral("/?lang=tr")));
        for (const QString& piece : piecesOf(turkish.value(QStringLiteral("offline"))))
            QVERIFY(QString::fromUtf8(page.body).contains(piece));
    }

    void messageOnEveryChangeOnly() {
        server->publish(boutState(1));
        QWebSocket ws;
        QList<QByteArray> got;
        connect(&ws, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { got << m; });
        // Text messages are collected as well, so an update sent as the other kind of message
        // would still be counted.
        connect(&ws, &QWebSocket::textMessageReceived, this, [&](const QString& m) { got << m.toUtf8(); });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(got.size(), 1); // the state at once on connect
        QCOMPARE(QJsonDocument::fromJson(got[0]).object(), boutState(1));
        QCOMPARE(server->clientCount(), 1);

        // Five calls, three messages: score 2 is new, its repeat is not, 02:58 is new, its repeat
        // is not, and score 1 differs from the state just before it. With the one sent on
        // connecting that makes 4. Comparison is with the latest state only, not with all earlier
        // ones.
        server->publish(boutState(2));
        server->publish(boutState(2));          // identical: nothing sent
        server->publish(boutState(2, "02:58")); // a clock tick is a change
        server->publish(boutState(2, "02:58"));
        server->publish(boutState(1)); // back to an earlier state: a change
        QTRY_COMPARE(got.size(), 4);
        // Reaching 4 does not show that no fifth message is on its way, so the count is taken
        // again after a pause.
        QTest::qWait(100);
        QCOMPARE(got.size(), 4);
        QCOMPARE(QJsonDocument::fromJson(got[1]).object(), boutState(2));
        QCOMPARE(QJsonDocument::fromJson(got[2]).object(), boutState(2, "02:58"));
        QCOMPARE(QJsonDocument::fromJson(got[3]).object(), boutState(1));
        // Every message carries the same bytes that /state serves.
        QCOMPARE(got[3], request(nam, "GET", url(QStringLiteral("/state"))).body);
    }

    // The path /state answers ordinary HTTP but is no live feed. The client must be let go without
    // receiving a state and must not count as a live client.
    void webSocketOnOtherPathsIsRefused() {
        QWebSocket ws;
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        QSignalSpy messages(&ws, &QWebSocket::binaryMessageReceived);
        server->publish(boutState(1));
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/state").arg(server->port())));
        QTRY_VERIFY(closed.size() == 1);
        QCOMPARE(messages.size(), 0);
        QCOMPARE(server->clientCount(), 0);
    }

    void clientMessagesChangeNothing() {
        server->publish(boutState(4));
        const QByteArray before = request(nam, "GET", url(QStringLiteral("/state"))).body;
        QWebSocket watcher, talker;
        QSignalSpy watcherMessages(&watcher, &QWebSocket::binaryMessageReceived);
        QSignalSpy talkerMessages(&talker, &QWebSocket::binaryMessageReceived);
        QSignalSpy talkerClosed(&talker, &QWebSocket::disconnected);
        // frameDrawn is the one effect a client's message may have, so the spy tells accepted
        // reports from ignored ones.
        QSignalSpy drawn(server.get(), &BoardServer::frameDrawn);
        watcher.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        talker.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(server->clientCount(), 2);
        // Both clients must have their first state before the talker starts; otherwise that
        // message could be mistaken later for a reaction to what the talker sent.
        QTRY_COMPARE(watcherMessages.size(), 1);
        QTRY_COMPARE(talkerMessages.size(), 1);

        // Cut after 200 bytes, so the JSON breaks off in the middle.
        talker.sendTextMessage(QJsonDocument(boutState(99)).toJson(QJsonDocument::Compact).left(200));
        talker.sendTextMessage(QStringLiteral("{\"red\":{\"score\":99}}"));
        talker.sendTextMessage(QStringLiteral("not json at all"));
        talker.sendBinaryMessage(QByteArray(100, '\xff'));
        // Reports of no frame a page can draw are ignored.
        talker.sendTextMessage(QStringLiteral("{\"drawn\":1e300}"));
        talker.sendTextMessage(QStringLiteral("{\"drawn\":-2}"));
        talker.sendTextMessage(QStringLiteral("{\"drawn\":7}")); // a drawing report: measured, no more
        // Messages on one connection arrive in order, so once the report of 7 is counted,
        // everything sent before it has been handled. A single signal carrying 7 therefore shows
        // that 1e300 and -2 produced none.
        QTRY_COMPARE(drawn.size(), 1);
        QCOMPARE(drawn.at(0).at(0).toLongLong(), 7);
        // Too big for anything a page sends: that client goes, the others stay.
        talker.sendTextMessage(QString(5000, QLatin1Char('x')));
        QTRY_COMPARE(talkerClosed.size(), 1);
        QTRY_COMPARE(server->clientCount(), 1);

        // Leaves time for stray updates. Both counts staying at 1 means that nothing the talker
        // sent was passed on, either to the other client or back to itself.
        QTest::qWait(100);
        QCOMPARE(watcherMessages.size(), 1);
        QCOMPARE(talkerMessages.size(), 1);
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/state"))).body, before);
        // The remaining client still follows the bout after the other one was thrown out.
        server->publish(boutState(5));
        QTRY_COMPARE(watcherMessages.size(), 2);
    }

    void clientGoneBeforeItIsHandedOver_data() {
        QTest::addColumn<QByteArray>("after");      // sent with the handshake, in the same write
        QTest::addColumn<bool>("closeAfterAnswer"); // the connection closed once the 101 is read
        // A close frame (masked, code 1000) and a text frame with the handshake: the server's
        // WebSocket has closed before the server gets it.
        const QByteArray close("\x88\x82\x12\x34\x56\x78\x11\xdc", 8);
        const QByteArray text("\x81\x8b\x12\x34\x56\x78\x69\x16\x32\x0a\x73\x43\x38\x5a\x28\x03\x2b", 17);
        QTest::newRow("close frame, connection left open") << close << false;
        QTest::newRow("close frame, connection closed") << close << true;
        QTest::newRow("report, then a close frame") << text + close << true;
        // The plain case without any frame: the client simply leaves right after the handshake,
        // with no WebSocket close of its own.
        QTest::newRow("no frame, connection closed") << QByteArray() << true;
    }

    void clientGoneBeforeItIsHandedOver() {
        QFETCH(QByteArray, after);
        QFETCH(bool, closeAfterAnswer);
        server->publish(boutState(2));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(s.waitForConnected(3000));
        // Handshake and frames go out in one write, so the server can find the frames already
        // waiting when it completes the upgrade. Two writes would make that a matter of luck.
        s.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n" +
                after);
        QByteArray answer;
        // QTRY_VERIFY evaluates its expression again and again, and each time the newly arrived
        // bytes are added, so an answer that comes in pieces is put together here.
        QTRY_VERIFY((answer += s.readAll()).contains("\r\n\r\n"));
        QVERIFY2(answer.startsWith("HTTP/1.1 101"), answer.left(64).constData());
        // Only after the 101 has been read, so the row tests a client that leaves once upgraded
        // and not one that never finished the handshake.
        if (closeAfterAnswer) s.disconnectFromHost();
        // Not kept until its silence runs out (a minute): nothing is left of it, and every
        // slot it took is free again.
        QTRY_COMPARE(server->clientCount(), 0);
        // Checked apart from the live clients, since a connection could drop off that list and
        // still occupy its slot.
        QTRY_COMPARE(server->connectionCount(), 0);
        server->publish(boutState(3));
        checkStillServing();
    }

    void connectionLimit() {
        BoardServer::Limits limits = quickLimits();
        limits.maxConnections = 4;
        // Long enough that the two idle connections are not timed out during the test, which would
        // free slots and spoil the counts.
        limits.requestTimeoutMs = 30'000;
        server->setLimits(limits);
        server->publish(boutState(2));
        // Two WebSocket clients and two idle HTTP connections fill the server.
        QWebSocket a, b;
        a.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        b.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(server->clientCount(), 2);
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 2; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, server->port());
            QVERIFY(idle.back()->waitForConnected(3000));
        }
        // Two live clients and two idle connections, 4 of 4. Waiting for the count matters because
        // a socket can be connected on the client's side before the server has accepted it.
        QTRY_COMPARE(server->connectionCount(), 4);
        const RawOutcome refused =
            rawExchange(server->port(), "GET /state HTTP/1.1\r\nHost: x\r\n\r\n", 3000);
        QVERIFY(refused.answered);
        // Newcomer and holders share one address here, so none of the holders gives way and the
        // fifth connection is told that the server is full.
        QCOMPARE(refused.status, 503);
        QWebSocket c;
        QSignalSpy cClosed(&c, &QWebSocket::disconnected);
        c.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        // A live client is turned away by the same limit, and the two that are already connected
        // keep their places.
        QTRY_COMPARE(cClosed.size(), 1);
        QCOMPARE(server->clientCount(), 2);

        // A place freed is a place taken again.
        a.close();
        QTRY_COMPARE(server->clientCount(), 1);
        // The count must fall to 3 before the next request goes out; one sent earlier could still
        // meet a full server.
        QTRY_COMPARE(server->connectionCount(), 3);
        const RawOutcome served = rawExchange(server->port(), "GET /state HTTP/1.1\r\nHost: x\r\n\r\n", 3000);
        QCOMPARE(served.status, 200);
    }

    void boardsUnderABase() {
        server->publish(boutState(1));
        server->publishAt(QStringLiteral("/mats/A"),
                          QJsonDocument(boutState(7)).toJson(QJsonDocument::Compact));
        server->publishAt(QStringLiteral("/mats/../x"), "{}"); // not a base: no board
        server->publishAt(QStringLiteral("/mats/A%2F"), "{}");
        // The empty second picture leaves the logo unset, so the table below expects A's own
        // emblem but the built-in logo.
        server->setPicturesAt(QStringLiteral("/mats/A"), "emblem of A", {});
        server->setPicturesAt(QStringLiteral("/mats/B"), "nobody's", {}); // no board there: ignored

        struct Case {
            const char* path;
            int status;
            // For the emblem row this holds the expected body instead of a type; the loop tells
            // the two apart by the word "emblem" at the start.
            QByteArray type; // or the body, for a picture
        };
        const Case cases[] = {
            {"/mats/A", 200, "text/html; charset=utf-8"},
            {"/mats/A/overlay", 200, "text/html; charset=utf-8"},
            {"/mats/A/emblem.png", 200, "emblem of A"},
            {"/mats/A/logo.png", 200, "image/png"}, // the built-in one
            {"/mats/A/board.js", 404, {}},          // only at the root
            {"/mats/A/hall", 404, {}},
            {"/mats/A/x", 404, {}},
            {"/mats/B", 404, {}},
            {"/mats/B/state", 404, {}},
            {"/mats/B/emblem.png", 404, {}},
            {"/mats/x", 404, {}},
            {"/mats", 404, {}},
            {"/hall", 404, {}}, // a mat has no overview
            {"/hall.js", 404, {}},
            {"/results.csv", 404, {}},
        };
        for (const Case& c : cases) {
            const Reply r = request(nam, "GET", url(QString::fromLatin1(c.path)));
            QVERIFY2(r.status == c.status, c.path);
            if (c.status == 200 && c.type.startsWith("emblem"))
                QCOMPARE(r.body, c.type);
            else if (c.status == 200)
                QCOMPARE(r.header("Content-Type"), c.type);
        }
        QCOMPARE(
            QJsonDocument::fromJson(request(nam, "GET", url(QStringLiteral("/mats/A/state"))).body).object(),
            boutState(7));
        QCOMPARE(QJsonDocument::fromJson(request(nam, "GET", url(QStringLiteral("/state"))).body).object(),
                 boutState(1));

        // Each live client follows its own board only.
        QWebSocket root, a;
        QList<QJsonObject> atRoot, atA;
        connect(&root, &QWebSocket::binaryMessageReceived, this,
                [&](const QByteArray& m) { atRoot << QJsonDocument::fromJson(m).object(); });
        connect(&a, &QWebSocket::binaryMessageReceived, this,
                [&](const QByteArray& m) { atA << QJsonDocument::fromJson(m).object(); });
        root.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        a.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/mats/A/live").arg(server->port())));
        QTRY_COMPARE(server->clientCount(), 2);
        QTRY_COMPARE(atA, QList<QJsonObject>{boutState(7)});
        QTRY_COMPARE(atRoot, QList<QJsonObject>{boutState(1)});
        server->publishAt(QStringLiteral("/mats/A"),
                          QJsonDocument(boutState(8)).toJson(QJsonDocument::Compact));
        server->publish(boutState(2));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma between the two states would split the macro's argument.
        QTRY_COMPARE(atA, (QList<QJsonObject>{boutState(7), boutState(8)}));
        QTRY_COMPARE(atRoot, (QList<QJsonObject>{boutState(1), boutState(2)}));
        QWebSocket b;
        QSignalSpy bClosed(&b, &QWebSocket::disconnected);
        // Nothing was ever published at /mats/B, and setting pictures for it did not create a
        // board, so its live path is refused.
        b.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/mats/B/live").arg(server->port())));
        QTRY_COMPARE(bClosed.size(), 1);
    }

    void frontPageAndDocuments() {
        server->setFrontPage(QStringLiteral("hall"));
        // Counts how often the server calls the function below, which shows when the document is
        // produced and not just what it holds.
        int made = 0;
        server->setDocument(QStringLiteral("/results.csv"), "text/csv; charset=utf-8", [&] {
            ++made;
            return QByteArray("Mat,Winner\r\n");
        });
        Reply r = request(nam, "GET", url(QStringLiteral("/")));
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.contains("hall.js"));
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/hall.js"))).status, 200);
        // Serving the overview at "/" does not take the board's script away.
        QCOMPARE(request(nam, "GET", url(QStringLiteral("/board.js"))).status,
                 200); // the mats' pages need it
        r = request(nam, "GET", url(QStringLiteral("/results.csv")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("Mat,Winner\r\n"));
        QCOMPARE(r.header("Cache-Control"), QByteArray("no-store"));
        QCOMPARE(request(nam, "POST", url(QStringLiteral("/results.csv"))).status, 405);
        // One call in all: setting the document made none, the GET made one, and the refused POST
        // made none. A costly document is therefore not built for a request that does not receive
        // it.
        QCOMPARE(made, 1); // made only for what is answered with it
    }

    void fairSlots_data() {
        QTest::addColumn<QStringList>("attackers");
        QTest::addColumn<int>("ownLive"); // live clients the browser's address holds beforehand
        QTest::newRow("one address") << QStringList{"127.0.0.2"} << 1;
        QTest::newRow("two addresses") << QStringList{"127.0.0.2", "127.0.0.3"} << 1;
        // The browser's address holds more connections than any attacker, but they are live
        // clients: they do not make it the one to give way.
        QTest::newRow("browser's TV wall") << QStringList{"127.0.0.2"} << 24;
    }

    void fairSlots() {
        QFETCH(QStringList, attackers);
        QFETCH(int, ownLive);
        BoardServer::Limits limits = quickLimits();
        // Room for the largest row's 24 live clients with 16 places to spare, which the flood
        // below then takes.
        limits.maxConnections = 40;
        limits.requestTimeoutMs = 60'000; // the deadline alone must not be what lets the browser in
        server->setLimits(limits);
        server->publish(boutState(1));

        std::vector<std::unique_ptr<QWebSocket>> wall;
        for (int i = 0; i < ownLive; ++i) {
            wall.push_back(std::make_unique<QWebSocket>());
            wall.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        }
        // The whole wall has to be in before the flood starts; the test is about keeping places,
        // not about winning them in the rush.
        QTRY_COMPARE(server->clientCount(), ownLive);

        // Per attacking address, twice the server's slots: idle connections and connections that
        // send a header line now and then and never finish their request.
        std::vector<std::unique_ptr<QTcpSocket>> idle, slow;
        for (const QString& from : attackers)
            for (int i = 0; i < 2 * limits.maxConnections; ++i) {
                // Odd numbers go to the slow list and even ones to the idle list. With 40 slots
                // each address opens 80 connections, 40 of each kind, so two addresses make 160.
                auto& list = i % 2 ? slow : idle;
                list.push_back(std::make_unique<QTcpSocket>());
                // Binding before connecting fixes the address the server sees; port 0 leaves the
                // port to the system.
                QVERIFY(list.back()->bind(QHostAddress(from), 0));
                list.back()->connectToHost(QHostAddress::LocalHost, server->port());
                if (i % 2) list.back()->write("GET /state HTTP/1.1\r\n");
            }
        // Keeps the slow requests moving without ever sending the blank line that would end them.
        // Sockets the server has already let go are skipped.
        QTimer drip;
        connect(&drip, &QTimer::timeout, this, [&] {
            for (auto& s : slow)
                if (s->state() == QAbstractSocket::ConnectedState) s->write("X-Slow: a\r\n");
        });
        drip.start(100);
        QTRY_VERIFY(server->connectionCount() >= limits.maxConnections);
        // Full at one moment could be chance. Still full after 300 ms means that the browser below
        // really meets a crowded server.
        QTest::qWait(300);
        QVERIFY(server->connectionCount() >= limits.maxConnections); // the attack holds the server full

        // The browser, from its own address: every request answered, a live client connects
        // and follows the bout, and the wall keeps every one of its clients.
        for (int i = 0; i < 10; ++i) {
            // A different state in each round, 10 to 19, so an answer from an earlier round cannot
            // pass for the current one.
            server->publish(boutState(10 + i));
            nam.clearConnectionCache(); // a new connection each time, as a new visitor
            const Reply r = request(nam, "GET", url(QStringLiteral("/state")));
            QCOMPARE(r.status, 200);
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), boutState(10 + i));
        }
        QWebSocket live;
        QByteArray last;
        connect(&live, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { last = m; });
        live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(live.state(), QAbstractSocket::ConnectedState);
        server->publish(boutState(42));
        // The state sent on connecting may arrive first, so this waits until the latest message is
        // the one just published.
        QTRY_COMPARE(QJsonDocument::fromJson(last).object(), boutState(42));
        // The wall plus the new client, 24 + 1 = 25 in the largest row: room was made for it
        // without dropping a live client.
        QCOMPARE(server->clientCount(), ownLive + 1);
        for (auto& w : wall)
            QCOMPARE(w->state(), QAbstractSocket::ConnectedState);
    }

    void floodInOneAcceptBatch() {
        // Connections that come together are accepted in one go, before any deferred deletion:
        // one given way must free its slot at once, or the next newcomer passes the limit.
        BoardServer::Limits limits = quickLimits();
        limits.maxConnections = 8;
        limits.requestTimeoutMs = 60'000;
        server->setLimits(limits);
        // Plain descriptors, kept with the address they came from so that the survivors can be
        // counted per address at the end.
        struct Raw {
            int fd;
            QString from;
        };
        std::vector<Raw> raw;
        // The descriptors have no owner that closes them, so the guard does it, also when a check
        // returns early.
        auto closeAll = qScopeGuard([&] {
            for (const Raw& r : raw)
                ::close(r.fd);
        });
        // Blocking connects: the system completes them without the server's event loop.
        const auto open = [&](const QString& from) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in own{};
            // The port stays 0 from the zero initialisation, so only the source address is fixed
            // and the system picks a free port.
            own.sin_family = AF_INET;
            ::inet_pton(AF_INET, qPrintable(from), &own.sin_addr);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(server->port());
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0 &&
                            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
            // Stored even if bind or connect failed, so the guard closes it in that case too.
            if (fd >= 0) raw.push_back({fd, from});
            return ok;
        };
        for (int i = 0; i < limits.maxConnections; ++i)
            QVERIFY(open(QStringLiteral("127.0.0.2")));
        // All 8 slots must be taken by one address before the newcomers arrive; otherwise nothing
        // would have to give way.
        QTRY_COMPARE(server->connectionCount(), limits.maxConnections);
        const QStringList newcomers{"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"};
        // Five addresses twice make 10 connections. No event loop runs between these blocking
        // calls, so they queue up and are waiting together when the loop starts again.
        for (int round = 0; round < 2; ++round)
            for (const QString& from : newcomers)
                QVERIFY(open(from));
        QTest::qWait(300);
        // What the clients see: a connection the server let go is closed (its end read or reset).
        QHash<QString, int> stillOpen;
        int total = 0;
        for (const Raw& r : raw) {
            char sink[512];
            ssize_t n;
            // Reads away anything the server sent, such as a refusal, until the result tells the
            // state: 0 is a closed end, "would block" is a connection still open, and any other
            // error is a reset. MSG_DONTWAIT keeps an open but quiet connection from blocking the
            // test.
            while ((n = ::recv(r.fd, sink, sizeof sink, MSG_DONTWAIT)) > 0) {
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                ++stillOpen[r.from];
                ++total;
            }
        }
        // The limit is checked from the clients' side first and then by the server's own count,
        // since the two could disagree if a connection were dropped from the count but left open.
        QVERIFY2(total <= limits.maxConnections, QByteArray::number(total).constData());
        QVERIFY(server->connectionCount() <= limits.maxConnections);
        // Five newcomers fit into 8 slots, so each of them must hold at least one although a
        // single address had filled the server before.
        for (const QString& from : newcomers)
            QVERIFY2(stillOpen.value(from) >= 1, qPrintable(from));
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status"); // 0: any error or a closed connection
        // Requests past the size bound are refused as they come in, well before the timeout.
        QByteArray noise(4096, Qt::Uninitialized);
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator rng(20261217);
        for (char& c : noise)
            c = char(rng.bounded(256));
        QTest::newRow("random bytes") << noise << 0;
        QTest::newRow("random bytes after a request line") << QByteArray("GET / HTTP/1.1\r\n") + noise << 0;
        QTest::newRow("huge header") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-Long: ") +
                                            QByteArray(200'000, 'a') + "\r\n\r\n"
                                     << 413;
        // Many small headers instead of one large one: 20,000 times 8 bytes is 160,000 bytes, so
        // the bound has to apply to their sum.
        QTest::newRow("many headers")
            << QByteArray("GET / HTTP/1.1\r\n") + QByteArray("X-A: b\r\n").repeated(20'000) + "\r\n"
            << 413;
        QTest::newRow("huge body")
            << QByteArray("POST /state HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n") +
                   QByteArray(1'000'000, 'b')
            << 413;
        // Chunk sizes are hexadecimal, so "1000" announces the 4096 bytes that follow. A hundred
        // chunks make about 410 kB with no total announced beforehand, and no final chunk ends the
        // body, so the server has to count as it reads.
        QTest::newRow("huge chunked body")
            << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n") +
                   QByteArray("1000\r\n" + QByteArray(4096, 'c') + "\r\n").repeated(100)
            << 413;
        QTest::newRow("unknown method") << QByteArray("FROB / HTTP/1.1\r\nHost: x\r\n\r\n") << 0;
        QTest::newRow("dot dot") << QByteArray("GET /../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::newRow("encoded dot dot")
            << QByteArray("GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::newRow("encoded slash")
            << QByteArray("GET /fonts/..%2f..%2f..%2fetc%2fpasswd HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        // The target /board.js does exist, so the 404 shows that the path is compared as it was
        // sent and not resolved first.
        QTest::newRow("dot dot to a page")
            << QByteArray("GET /fonts/../board.js HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::newRow("nul in path") << QByteArray("GET /state%00 HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        // The blank line is missing, so the request is never complete and only the 600 ms timeout
        // can end it.
        QTest::newRow("half-open request") << QByteArray("GET /state HTTP/1.1\r\nHost: x\r\n") << 0;
        QTest::newRow("only a connection") << QByteArray() << 0;
        QTest::newRow("bad websocket key")
            << QByteArray("GET /live HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: "
                          "Upgrade\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << 0;
    }

    void badInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        server->publish(boutState(1));
        // Held open past the request timeout: the server answers or closes, it does not hang on.
        const RawOutcome out = rawExchange(server->port(), bytes, 5000, status == 0);
        // The wait of 5 seconds is far longer than the request timeout, so running out of it means
        // the server kept the connection without doing anything.
        QVERIFY2(out.answered, "the connection was neither answered nor closed");
        if (status != 0)
            QCOMPARE(out.status, status);
        else
            QVERIFY2(out.status == 0 || out.status >= 400, out.data.left(64).constData());
        // The text an account file from the system would contain. It must not appear in an answer,
        // whatever its status was.
        QVERIFY(!out.data.contains("root:"));
        checkStillServing();
        // Nothing is left behind for the refused connection.
        nam.clearConnectionCache();
        // The plain request just made may have left a connection in the client's cache, so that
        // cache is emptied first; then 0 means the refused connection is gone.
        QTRY_COMPARE(server->connectionCount(), 0);
    }

    void manyBadClientsAtOnce() {
        // All of the bad inputs at the same time, while states go out to a live client.
        QWebSocket live;
        QByteArray lastState;
        connect(&live, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { lastState = m; });
        live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        // The live client is connected before the bad ones come, so it is there for every state
        // published among them.
        QTRY_COMPARE(server->clientCount(), 1);
        QRandomGenerator rng(7);
        std::vector<std::unique_ptr<QTcpSocket>> bad;
        // Six rounds of five inputs make 30 connections, all kept in the vector so that they stay
        // open side by side. The last state published is boutState(5).
        for (int round = 0; round < 6; ++round) {
            for (const QByteArray& bytes :
                 {QByteArray("GET / HTTP/1.1\r\n") + QByteArray(100'000, 'h'), QByteArray("\x16\x03\x01\x02"),
                  QByteArray("GET /state HTTP/1.1\r\nHost: x\r\n"), QByteArray("POST / HTTP/1.1\r\n\r\n"),
                  QByteArray(int(rng.bounded(1, 3000)), char(rng.bounded(256)))}) {
                bad.push_back(std::make_unique<QTcpSocket>());
                bad.back()->connectToHost(QHostAddress::LocalHost, server->port());
                bad.back()->write(bytes);
            }
            server->publish(boutState(round));
            QTest::qWait(20);
        }
        QTRY_COMPARE(QJsonDocument::fromJson(lastState).object(), boutState(5));
        checkStillServing();
        // Destroying the sockets closes the clients' ends. Without this, connections the server
        // may still hold would be counted below.
        bad.clear();
        nam.clearConnectionCache();
        QTRY_COMPARE(server->connectionCount(), 1); // the live client's alone
    }

    void connectionKeptOrClosed_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("closes");
        QTest::newRow("1.1 plain") << QByteArray("GET /state HTTP/1.1\r\nHost: x\r\n\r\n") << false;
        QTest::newRow("1.1 close") << QByteArray(
                                          "GET /state HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                                   << true;
        // The header is a list, and its tokens are compared without regard to case: "close" is
        // found although it comes second and is written "Close".
        QTest::newRow("1.1 close among tokens")
            << QByteArray("GET /state HTTP/1.1\r\nHost: x\r\nconnection: TE, Close\r\nTE: trailers\r\n\r\n")
            << true;
        QTest::newRow("1.1 keep-alive")
            << QByteArray("GET /state HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n") << false;
        // Persistence was not the default in HTTP/1.0, so such a client has to ask for keep-alive
        // to get it; in 1.1 it has to ask for the close.
        QTest::newRow("1.0 plain") << QByteArray("GET /state HTTP/1.0\r\n\r\n") << true;
        QTest::newRow("1.0 keep-alive")
            << QByteArray("GET /state HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << false;
        // "close" wins where an old client asks for both.
        QTest::newRow("1.0 keep-alive and close")
            << QByteArray("GET /state HTTP/1.0\r\nConnection: keep-alive, close\r\n\r\n") << true;
        QTest::newRow("1.1 close, not found")
            << QByteArray("GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") << true;
        QTest::newRow("1.0 not allowed")
            << QByteArray("POST /state HTTP/1.0\r\nContent-Length: 0\r\n\r\n") << true;
        QTest::newRow("1.1 head, close")
            << QByteArray("HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") << true;
    }

    void connectionKeptOrClosed() {
        // The fetched variable hides the request() helper inside this test, so everything here
        // goes over the raw socket.
        QFETCH(QByteArray, request);
        QFETCH(bool, closes);
        BoardServer::Limits limits = quickLimits();
        limits.requestTimeoutMs = 10'000; // the idle limit must not be what closes it
        server->setLimits(limits);
        server->publish(boutState(3));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(s.waitForConnected(3000));
        s.write(request);
        // A client that reads to the end of the connection.
        QByteArray got;
        QElapsedTimer t;
        t.start();
        // When a close is expected, the loop waits up to 3 seconds for it. Otherwise half a second
        // is watched, to see that the connection stays open.
        while (t.elapsed() < (closes ? 3000 : 500) && s.state() == QAbstractSocket::ConnectedState) {
            QTest::qWait(10);
            got += s.readAll();
        }
        got += s.readAll();
        QVERIFY2(got.startsWith("HTTP/1.1 "), got.constData());
        const int end = got.indexOf("\r\n\r\n");
        QVERIFY(end > 0);
        const QByteArray head = got.left(end).toLower();
        // Only these rows have a body known in advance. Comparing all that follows the head also
        // shows that nothing was sent after the body.
        if (request.startsWith("GET /state"))
            QCOMPARE(got.mid(end + 4), QJsonDocument(boutState(3)).toJson(QJsonDocument::Compact));
        if (closes) {
            QCOMPARE(s.state(), QAbstractSocket::UnconnectedState);
            // Well below the 10 second timeout, so the close belongs to the answer and is not the
            // idle limit at work.
            QVERIFY2(t.elapsed() < 2000, QByteArray::number(t.elapsed()).constData());
            QVERIFY(head.contains("\r\nconnection: close"));
            QTRY_COMPARE(server->connectionCount(), 0);
        } else {
            // Still open, and a second request on it is answered.
            QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
            QVERIFY(!head.contains("connection: close"));
            s.write("GET /state HTTP/1.1\r\nHost: x\r\n\r\n");
            // Accepts bytes that are already buffered as well as new ones; waitForReadyRead()
            // alone would miss data that had arrived before the call.
            QTRY_VERIFY(s.bytesAvailable() > 0 || s.waitForReadyRead(100));
            QVERIFY(s.readAll().startsWith("HTTP/1.1 200"));
        }
    }

    // Bytes come every 200 ms, more often than the 600 ms limit, so a timer restarted by each byte
    // would never run out. The limit has to cover the request as a whole. Sent at this pace, the
    // request would take well over 10 seconds.
    void slowRequestIsCutOff() {
        // A byte every 200 ms keeps a connection busy but never finishes a request in time.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(s.waitForConnected(3000));
        const QByteArray req =
            "GET /state HTTP/1.1\r\nHost: x\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n\r\n";
        QElapsedTimer t;
        t.start();
        for (char c : req) {
            if (s.state() != QAbstractSocket::ConnectedState) break;
            s.write(&c, 1);
            // Sends the byte at once; otherwise several could be gathered and leave together.
            s.flush();
            QTest::qWait(200);
        }
        QCOMPARE(s.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(t.elapsed() < 3000);
        checkStillServing();
    }

    void clientThatNeverReadsIsDropped() {
        BoardServer::Limits limits = quickLimits();
        server->setLimits(limits);
        QWebSocket reader;
        QByteArray readerLast; // only the last: the test itself must not hold what was sent
        connect(&reader, &QWebSocket::binaryMessageReceived, this,
                [&](const QByteArray& m) { readerLast = m; });
        reader.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(server->clientCount(), 1);

        // A client that does the handshake and then reads nothing more.
        QTcpSocket stuck;
        stuck.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        // Qt stops reading from the system once its buffer holds 4096 bytes, and this test never
        // empties it. The system's buffers then fill up too, and what the server sends has to pile
        // up on its side.
        stuck.setReadBufferSize(4096);
        stuck.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(stuck.waitForConnected(3000));
        stuck.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QTRY_COMPARE(server->clientCount(), 2);

        const qint64 before = residentKiB();
        const QString padding(3000, QChar(0x015E)); // "Ş": 6000 bytes of UTF-8 a state
        int published = 0;
        // Every state differs through its score; equal states would not be sent and nothing would
        // build up.
        for (int i = 0; i < 5000; ++i) {
            server->publish(boutState(i, QStringLiteral("02:59"), padding));
            ++published;
            // Events run once every 50 states, so about 300 kB per client can gather in between.
            // That gives the healthy client regular chances to catch up while the stuck one falls
            // further behind.
            if (i % 50 == 0) QCoreApplication::processEvents();
        }
        // From 2 to 1: the client that does not read is dropped, and the one that does keeps its
        // place.
        QTRY_COMPARE(server->clientCount(), 1);
        const qint64 grown = residentKiB() - before;
        // 30 MB were published; what is held for the stuck client stays near its 1 MB bound.
        // (AddressSanitizer keeps freed memory aside, so the figure means nothing there.)
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(grown < 12 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
#else
        Q_UNUSED(grown);
#endif
        // The client that reads is still served, up to the last state.
        QTRY_VERIFY(QJsonDocument::fromJson(readerLast).object() ==
                    boutState(published - 1, "02:59", padding));
        checkStillServing();
    }

    void silentClientIsDropped() {
        // Both are quiet; only the one that answers no ping goes.
        BoardServer::Limits limits = quickLimits();
        // Several pings, about five at 100 ms, fit into the 500 ms of silence that is allowed, so
        // a client that answers is not lost over one late reply.
        limits.pingIntervalMs = 100;
        limits.silentClientTimeoutMs = 500;
        server->setLimits(limits);
        server->publish(boutState(1));
        QWebSocket answering; // Qt's client answers pings by itself
        answering.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        QTRY_COMPARE(server->clientCount(), 1);
        // A bare socket finishes the handshake but knows nothing of WebSocket frames, so the pings
        // reach it and get no answer.
        QTcpSocket deaf;
        deaf.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(deaf.waitForConnected(3000));
        deaf.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QTRY_COMPARE(server->clientCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(deaf.state(), QAbstractSocket::UnconnectedState, 3000);
        QCOMPARE(server->clientCount(), 1);
        // Longer than the silence limit of 500 ms, so the other client would be gone by now if its
        // answers did not count as a sign of life.
        QTest::qWait(700);
        QCOMPARE(server->clientCount(), 1);
        QCOMPARE(answering.state(), QAbstractSocket::ConnectedState);
    }

    void address() {
        // Five groups, the four parts of the address and then the port, which is why the port is
        // captured(5) and the first part captured(1).
        static const QRegularExpression form(
            QStringLiteral("^http://(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+):(\\d+)/$"));
        QCOMPARE(server->addressText(), QStringLiteral("http://127.0.0.1:%1/").arg(server->port()));
        BoardServer any;
        QVERIFY(any.listen(QHostAddress::Any, 0));
        const auto m = form.match(any.addressText());
        QVERIFY2(m.hasMatch(), qPrintable(any.addressText()));
        QCOMPARE(m.captured(5).toInt(), int(any.port()));
        // Any address reachable from another machine, when the machine has one.
        bool hasLan = false;
        // A machine without a network has only loopback, and then 127 is an acceptable answer; the
        // last check is made only when some other IPv4 address exists.
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            hasLan = hasLan || (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback());
        if (hasLan) QVERIFY(m.captured(1) != QLatin1String("127"));
    }

    void portInUse() {
        BoardServer second;
        QString error;
        // The port is held by the server from init(), so the system refuses it. The failure has to
        // come back as false with a reason, and the port must stay 0 so that nobody shows an
        // address that does not work.
        QVERIFY(!second.listen(QHostAddress::LocalHost, server->port(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(second.port(), quint16(0));
        // One port per server: a second listen() leaves the first one as it was.
        const quint16 first = server->port();
        // Port 0 would be free to give, so the refusal is due to this server already listening and
        // not to the port.
        QVERIFY(!server->listen(QHostAddress::LocalHost, 0, &error));
        QCOMPARE(server->port(), first);
        checkStillServing();
    }
};

// The include after this line brings in the code moc generates for the class. It is needed because
// the Q_OBJECT class is declared in a .cpp file and not in a header.
PLINTHOR_TEST_GUILESS(TestWebServer)
#include "tst_web_server.moc"

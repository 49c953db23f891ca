// The hall's view from the broker's messages, fed in directly: what each mat shows, what every
// mat at once shows, and the messages that must change nothing.
#include "hall/contract.h"
#include "hallview/overview.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using hall::Overview;
using hall::Topic;

namespace {

// The same arguments give the same bytes, because QJsonObject keeps its keys sorted and the
// compact form adds no spaces. That lets the tests compare served bytes with a second call. There
// is no "mat" field here: sendState() has hall::statePayload() make the message, and a bare
// stateBytes() sent as a state is one of the refused cases.
QByteArray stateBytes(int redScore, const QString& clock = QStringLiteral("01:30")) {
    const auto side = [](const QString& name, int score) {
        return QJsonObject{{"name", name}, {"score", score}, {"penalty", 1}, {"winner", false}};
    };
    const QJsonObject o{{"red", side(QStringLiteral("AYŞE"), redScore)},
                        {"blue", side(QStringLiteral("ZEYNEP"), 0)},
                        {"clock", QJsonObject{{"text", clock}, {"colour", "white"}, {"running", true}}},
                        {"bout", QJsonObject{{"number", 12}, {"category", "Kata U14"}}}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The eight signature bytes and then sixteen copies of the tag, 24 bytes in all, with no real
// image behind them. Different tags give different pictures, so a comparison shows which one was
// served.
QByteArray png(char tag) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, tag);
}

// Header and fields pair up by position, so both lists must stay the same length. Only the mat and
// the number vary: two calls with the same arguments compare equal.
hall::ResultMessage result(const QString& mat, qint64 seq) {
    return {mat,
            QStringLiteral("f00d"),
            seq,
            {QStringLiteral("Time"), QStringLiteral("Winner")},
            {QStringLiteral("2026-12-17 10:00:00"), QStringLiteral("red")}};
}

} // namespace

// Each test feeds messages to a fresh view through receive() and reads the outcome in two ways: in
// process with stateJson(), mats() and counts(), and over HTTP from a real server on the loopback
// address.
class TestHallOverview : public QObject {
    Q_OBJECT

    std::unique_ptr<web::BoardServer> server;
    // Built on a plain pointer to the server, so it has to go first. Being declared after the
    // server gives that order on destruction too.
    std::unique_ptr<Overview> view;
    // Filled by the sink that init() sets, in the order the view passes results on.
    QList<hall::ResultMessage> results;
    QNetworkAccessManager nam;

    void send(const QString& mat, Topic t, const QByteArray& payload) {
        view->receive(hall::topic(mat, t), payload);
    }
    // The mat's name goes into both the topic and the payload, which must agree for the state to
    // be taken.
    void sendState(const QString& mat, int redScore) {
        send(mat, Topic::State, hall::statePayload(mat, stateBytes(redScore)));
    }
    // Bytes that do not parse give an empty object, so a broken state shows up as absent keys in
    // the comparison that follows.
    QJsonObject hallState() { return QJsonDocument::fromJson(view->stateJson()).object(); }

    // Blocks the test but runs the event loop, which the server in this process needs to answer.
    // The path must start with a slash, since it is put straight after the port. With no answer in
    // five seconds the status comes back as 0, which no test expects.
    QPair<int, QByteArray> get(const QString& path) {
        QNetworkReply* r = nam.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->port()).arg(path))));
        QSignalSpy done(r, &QNetworkReply::finished);
        done.wait(5000);
        const QPair<int, QByteArray> out{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                         r->readAll()};
        r->deleteLater();
        return out;
    }

private slots:
    void init() {
        server = std::make_unique<web::BoardServer>();
        // Port 0 lets the system pick a free one, so get() and the live socket have to ask the
        // server for its port.
        QVERIFY(server->listen(QHostAddress::LocalHost, 0));
        view = std::make_unique<Overview>(server.get());
        results.clear();
        view->setResultSink([this](const hall::ResultMessage& r) { results << r; });
    }
    void cleanup() {
        view.reset();
        server.reset();
    }

    void everyMatAtOnceAndEachOnItsOwn() {
        sendState(QStringLiteral("Mat-2"), 3);
        sendState(QStringLiteral("Mat-1"), 5);
        send(QStringLiteral("Mat-1"), Topic::Online, "true");
        send(QStringLiteral("Mat-1"), Topic::Emblem, png('e'));
        // Mat-2 was sent first, yet Mat-1 comes first here: the keys of a QJsonObject are sorted,
        // whatever the order of arrival.
        QTRY_COMPARE(hallState().value("mats").toObject().keys(),
                     (QStringList{QStringLiteral("Mat-1"), QStringLiteral("Mat-2")}));
        // The expected entry is the mat's state plus "online". Comparing whole objects also shows
        // that the payload's "mat" field is not passed on.
        QJsonObject one = QJsonDocument::fromJson(stateBytes(5)).object();
        one.insert("online", true);
        QJsonObject two = QJsonDocument::fromJson(stateBytes(3)).object();
        two.insert("online", false); // nothing said it is online yet
        QCOMPARE(hallState().value("mats").toObject().value("Mat-1").toObject(), one);
        QCOMPARE(hallState().value("mats").toObject().value("Mat-2").toObject(), two);

        // A mat's own pages and JSON, as the mat serves them itself.
        QCOMPARE(get(QStringLiteral("/mats/Mat-1/state")).second, stateBytes(5));
        QCOMPARE(get(QStringLiteral("/mats/Mat-1/emblem.png")).second, png('e'));
        QCOMPARE(get(QStringLiteral("/mats/Mat-1")).first, 200);
        QCOMPARE(get(QStringLiteral("/mats/Mat-2/overlay")).first, 200);
        // Tried again until it matches, since the served copy may follow the view's own state a
        // little later.
        QTRY_COMPARE(QJsonDocument::fromJson(get(QStringLiteral("/state")).second).object(), hallState());
        QVERIFY(get(QStringLiteral("/")).second.contains("hall.js"));

        // The live feed of the hall gets each change; a burst of ticks on every mat is one message.
        QWebSocket live;
        QList<QJsonObject> got;
        connect(&live, &QWebSocket::binaryMessageReceived, this,
                [&](const QByteArray& m) { got << QJsonDocument::fromJson(m).object(); });
        live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(server->port())));
        // The first message comes on connecting, without any change being sent.
        QTRY_COMPARE(got.size(), 1);
        // Lets changes still waiting from the steps above go out first, so they are not counted
        // with the burst below.
        QTest::qWait(2 * Overview::kCoalesceMs);
        sendState(QStringLiteral("Mat-1"), 6);
        sendState(QStringLiteral("Mat-2"), 4);
        sendState(QStringLiteral("Mat-1"), 7);
        QTRY_VERIFY(
            !got.isEmpty() &&
            got.last().value("mats").toObject().value("Mat-2").toObject().value("red").toObject().value(
                "score") == 4);
        // Mat-1 went from 6 to 7 within the burst, and the message that brings Mat-2's 4 must
        // already hold the 7.
        QCOMPARE(got.last().value("mats").toObject().value("Mat-1").toObject().value("red").toObject().value(
                     "score"),
                 7);
        // One message from connecting and at most two for the burst make three.
        QVERIFY2(got.size() <= 3, "three states at once went out as more than two messages");

        // A mat that goes away stays with its last state, offline.
        send(QStringLiteral("Mat-1"), Topic::Online, "false");
        QTRY_COMPARE(got.last().value("mats").toObject().value("Mat-1").toObject().value("online"), false);
        QCOMPARE(view->counts().ignored, 0);
    }

    // The hall's own link to the broker goes with the mats, for the page to say why every card
    // is an old state; before it is known, the state is as it was.
    void brokerWithTheMats() {
        sendState(QStringLiteral("A"), 1);
        send(QStringLiteral("A"), Topic::Online, "true");
        QTRY_COMPARE(hallState().value("mats").toObject().keys(), QStringList{QStringLiteral("A")});
        QVERIFY(view->stateJson().startsWith("{\"mats\":{"));
        const QJsonObject mats = hallState().value("mats").toObject();
        view->setBroker(QStringLiteral("down"));
        // The whole prefix is compared, so "broker" has to come before "mats" in the bytes as
        // well.
        QVERIFY(view->stateJson().startsWith("{\"broker\":\"down\",\"mats\":{"));
        QCOMPARE(hallState().value("mats").toObject(), mats);
        QTRY_COMPARE(QJsonDocument::fromJson(get(QStringLiteral("/state")).second).object().value("broker"),
                     QJsonValue(QStringLiteral("down")));
        view->setBroker(QStringLiteral("connected"));
        QTRY_COMPARE(QJsonDocument::fromJson(get(QStringLiteral("/state")).second).object().value("broker"),
                     QJsonValue(QStringLiteral("connected")));
    }

    void onlineAndPicturesBeforeTheState() {
        // A restarted hall gets the retained messages in any order.
        send(QStringLiteral("A"), Topic::Logo, png('l'));
        send(QStringLiteral("A"), Topic::Online, "true");
        // A picture and an online flag alone do not list a mat; its first state does. Both are
        // held until then and show below without being sent again.
        QCOMPARE(view->mats(), QStringList());
        QCOMPARE(get(QStringLiteral("/mats/A/logo.png")).first, 404);
        sendState(QStringLiteral("A"), 1);
        QCOMPARE(view->mats(), QStringList{QStringLiteral("A")});
        QCOMPARE(get(QStringLiteral("/mats/A/logo.png")).second, png('l'));
        QCOMPARE(hallState().value("mats").toObject().value("A").toObject().value("online"), true);
        // An empty retained picture is the built-in one again.
        send(QStringLiteral("A"), Topic::Logo, QByteArray());
        QCOMPARE(get(QStringLiteral("/mats/A/logo.png")).second,
                 web::BoardServer::builtInPicture("/logo.png"));
    }

    void resultsGoToTheSink() {
        send(QStringLiteral("A"), Topic::Results, hall::resultPayload(result(QStringLiteral("A"), 1)));
        send(QStringLiteral("A"), Topic::Results, hall::resultPayload(result(QStringLiteral("A"), 1)));
        QCOMPARE(results.size(), 2); // keeping each once is the results file's
        QCOMPARE(results.first(), result(QStringLiteral("A"), 1));
        QCOMPARE(view->mats(), QStringList()); // a result alone shows no board
    }

    void badMessagesChangeNothing_data() {
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<QByteArray>("payload");
        // Valid for mat A, so in the rows that use it only the topic can be the reason for
        // refusal.
        const QByteArray good = hall::statePayload(QStringLiteral("A"), stateBytes(9));
        QTest::newRow("malformed JSON")
            << hall::topic("A", Topic::State) << QByteArray("{\"mat\":\"A\",\"red\":");
        QTest::newRow("not an object") << hall::topic("A", Topic::State) << QByteArray("[1,2]");
        QTest::newRow("no mat field") << hall::topic("A", Topic::State) << stateBytes(9);
        QTest::newRow("another mat's state")
            << hall::topic("A", Topic::State) << hall::statePayload(QStringLiteral("B"), stateBytes(9));
        QTest::newRow("a state without its board")
            << hall::topic("A", Topic::State) << hall::statePayload(QStringLiteral("A"), "{\"x\":1}");
        // Dropping the last byte takes off the closing brace, so another field can be added and
        // the object closed again.
        QTest::newRow("a state that says it is online")
            << hall::topic("A", Topic::State)
            << hall::statePayload(QStringLiteral("A"), stateBytes(9).chopped(1) + ",\"online\":true}");
        // The filler alone is as long as the limit, so the whole payload is over it whatever the
        // limit's value.
        QTest::newRow("far larger than a state")
            << hall::topic("A", Topic::State)
            << hall::statePayload(QStringLiteral("A"), stateBytes(9).chopped(1) + ",\"x\":\"" +
                                                           QByteArray(Overview::kMaxStateBytes, 'x') + "\"}");
        QTest::newRow("deeper topic") << QByteArray("plinthor/v1/mats/A/state/x") << good;
        QTest::newRow("another version") << QByteArray("plinthor/v2/mats/A/state") << good;
        QTest::newRow("bad mat name") << QByteArray("plinthor/v1/mats/../state") << good;
        QTest::newRow("wildcard in name") << QByteArray("plinthor/v1/mats/+/state") << good;
        QTest::newRow("unknown kind") << QByteArray("plinthor/v1/mats/A/score") << good;
        QTest::newRow("not a picture") << hall::topic("A", Topic::Emblem) << QByteArray("<svg/>");
        QTest::newRow("online maybe") << hall::topic("A", Topic::Online) << QByteArray("maybe");
        QTest::newRow("another mat's result")
            << hall::topic("A", Topic::Results) << hall::resultPayload(result(QStringLiteral("B"), 1));
        QTest::newRow("result without a key")
            << hall::topic("A", Topic::Results) << QByteArray("{\"mat\":\"A\",\"fields\":[]}");
    }

    // The state first taken has score 1 and the refused ones carry 9, so a payload let through by
    // mistake would change the compared bytes. Each row must also be counted as ignored exactly
    // once.
    void badMessagesChangeNothing() {
        QFETCH(QByteArray, topic);
        QFETCH(QByteArray, payload);
        sendState(QStringLiteral("A"), 1);
        const QByteArray before = view->stateJson();
        const QByteArray beforeA = get(QStringLiteral("/mats/A/state")).second;
        view->receive(topic, payload);
        QCOMPARE(view->counts().ignored, 1);
        QCOMPARE(view->stateJson(), before);
        QCOMPARE(get(QStringLiteral("/mats/A/state")).second, beforeA);
        QCOMPARE(view->mats(), QStringList{QStringLiteral("A")});
        QCOMPARE(results.size(), 0);
    }

    // Mats M0 up to kMaxMats - 1 fill the hall. One more name is ignored and counted, while a new
    // state for M0 is still taken, so the count stays at 1.
    void oneMatTooMany() {
        for (int i = 0; i < Overview::kMaxMats; ++i)
            sendState(QStringLiteral("M%1").arg(i), i);
        QCOMPARE(view->counts().ignored, 0);
        sendState(QStringLiteral("Extra"), 1);
        QCOMPARE(view->counts().ignored, 1);
        QCOMPARE(view->mats().size(), Overview::kMaxMats);
        sendState(QStringLiteral("M0"), 99); // a known mat goes on
        QCOMPARE(view->counts().ignored, 1);
    }
};

PLINTHOR_TEST_GUILESS(TestHallOverview)
#include "tst_hall_overview.moc"

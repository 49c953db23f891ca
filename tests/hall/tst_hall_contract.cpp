// The messages a mat and the hall exchange: topics, mat names, broker addresses and payloads,
// built and read back without a broker.
#include "hall/contract.h"
#include "runner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using hall::Topic;

// Lets QTest carry this type in a data column; addColumn() and QFETCH below need its metatype.
Q_DECLARE_METATYPE(std::optional<hall::Broker>)

class TestHallContract : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs these slots by name: X_data() fills a table and X() runs once for each of its
    // rows. A data function whose name doesn't match its test is not used.
    void matNames_data();
    void matNames();
    void brokers_data();
    void brokers();
    void topics();
    void foreignTopics_data();
    void foreignTopics();
    void statePayload_data();
    void statePayload();
    void notAState_data();
    void notAState();
    void resultRoundTrip();
    void badResults_data();
    void badResults();
    void receipts_data();
    void receipts();
    void receiptTopic();
    void badReceipts_data();
    void badReceipts();
};

// The rows sit on the edges of the rule: 1 to 32 characters, so 32 passes and 33 fails, out of
// ASCII letters, digits, _ and -. The name becomes one level of an MQTT topic, where / splits
// levels and + and # are wildcards.
void TestHallContract::matNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one digit") << "1" << true;
    QTest::newRow("letters, digits, _ and -") << "Tatami_2-B" << true;
    QTest::newRow("32 characters") << QString(32, QLatin1Char('m')) << true;
    QTest::newRow("33 characters") << QString(33, QLatin1Char('m')) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a space") << "mat 1" << false;
    QTest::newRow("a topic level") << "mat/1" << false;
    QTest::newRow("a topic wildcard") << "mat+" << false;
    QTest::newRow("a multi-level wildcard") << "#" << false;
    // A letter to Unicode and to QChar::isLetter(), so a check built on that would let it through.
    QTest::newRow("a Turkish letter") << QStringLiteral("Minder_Ş") << false;
    // In a regular expression, $ also matches before a final line break; this row fails a pattern
    // that relies on it.
    QTest::newRow("a line break at the end") << "mat1\n" << false;
    QTest::newRow("a dot") << "mat.1" << false;
}

void TestHallContract::matNames() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(hall::isValidMatName(name), valid);
}

// An empty `broker` means that the text must be refused, and `shown` is then not looked at. A text
// without a port must give an empty port, not a default one.
void TestHallContract::brokers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<hall::Broker>>("broker");
    QTest::addColumn<QString>("shown"); // brokerText of the result
    using B = hall::Broker;
    // The typed parameters let the rows write {} for "refused" and a plain B for a result; both
    // turn into the optional the column holds.
    const auto row = [](const char* name, const QString& text, std::optional<B> b, const QString& shown) {
        QTest::newRow(name) << text << b << shown;
    };
    row("a host name", "broker", B{"broker", {}}, "broker");
    row("a dotted host name", "salon-1.hall.local", B{"salon-1.hall.local", {}}, "salon-1.hall.local");
    row("IPv4 with a port", "192.168.1.10:1884", B{"192.168.1.10", 1884}, "192.168.1.10:1884");
    row("the highest port", "broker:65535", B{"broker", 65535}, "broker:65535");
    row("IPv6 in brackets with a port", "[fe80::1]:8883", B{"fe80::1", 8883}, "[fe80::1]:8883");
    // Brackets only serve to set a port apart, so brokerText() leaves them out when there is none.
    row("IPv6 in brackets without a port", "[::1]", B{"::1", {}}, "::1");
    // Colons point at a port, the address's form at IPv6: it is an address, without a port.
    row("a bare IPv6 address ending in digits", "::1", B{"::1", {}}, "::1");
    // The last group looks like a port but belongs to the address: after IPv6 a port needs
    // brackets.
    row("a bare IPv6 address", "fd00::10:1883", B{"fd00::10:1883", {}}, "fd00::10:1883");
    row("empty", "", {}, {});
    row("a space before", " broker", {}, {});
    row("a colon without a port", "broker:", {}, {});
    row("port 0", "broker:0", {}, {});
    // One above the highest port. Cut to 16 bits it would be 0, so the range has to be checked on
    // the wider number.
    row("port 65536", "broker:65536", {}, {});
    row("port with letters", "broker:18x3", {}, {});
    row("two ports", "broker:1883:1884", {}, {});
    row("three parts of an IPv4 address", "192.168.1", {}, {});
    row("a leading zero", "010.0.0.1", {}, {});
    row("a part above 255", "256.1.1.1", {}, {});
    row("IPv4 in brackets", "[10.0.0.1]:1883", {}, {});
    row("text after the brackets", "[::1]1883", {}, {});
    row("an underscore in a host name", "my_broker", {}, {});
    row("a hyphen first", "-broker", {}, {});
    row("an empty label", "hall..local", {}, {});
    row("a URL", "mqtt://broker", {}, {});
}

// A refused text ends after the first comparison. The others go full circle: "[fe80::1]:8883"
// gives the host fe80::1 and the port 8883, is shown with its brackets again, and that text parses
// to the same value.
void TestHallContract::brokers() {
    QFETCH(QString, text);
    QFETCH(std::optional<hall::Broker>, broker);
    QFETCH(QString, shown);
    const std::optional<hall::Broker> parsed = hall::parseBroker(text);
    QCOMPARE(parsed.has_value(), broker.has_value());
    if (!broker) return;
    QCOMPARE(parsed->host, broker->host);
    QCOMPARE(parsed->port, broker->port);
    QCOMPARE(hall::brokerText(*parsed), shown);
    QCOMPARE(hall::parseBroker(shown), parsed); // what is shown reads back the same
}

void TestHallContract::topics() {
    const QList<std::pair<Topic, QByteArray>> all{{Topic::State, "plinthor/v1/mats/Tatami_1/state"},
                                                  {Topic::Emblem, "plinthor/v1/mats/Tatami_1/emblem"},
                                                  {Topic::Logo, "plinthor/v1/mats/Tatami_1/logo"},
                                                  {Topic::Online, "plinthor/v1/mats/Tatami_1/online"},
                                                  {Topic::Results, "plinthor/v1/mats/Tatami_1/results"}};
    // Ties the table to hall::kTopics: a topic added there without a row here fails the test.
    QCOMPARE(all.size(), qsizetype(std::size(hall::kTopics)));
    for (const auto& [t, name] : all) {
        QCOMPARE(hall::topic(QStringLiteral("Tatami_1"), t), name);
        const auto parts = hall::parseTopic(name);
        QVERIFY2(parts, name.constData());
        QCOMPARE(parts->mat, QStringLiteral("Tatami_1"));
        QCOMPARE(int(parts->topic), int(t));
    }
    // Each + stands for exactly one level, the mat's name and the part, so the filter doesn't
    // match the receipts, which lie under hall/ instead of mats/.
    QCOMPARE(hall::allMatsFilter(), QByteArray("plinthor/v1/mats/+/+"));
}

// Each row is one step away from a topic that parseTopic() takes, so each refusal points at one
// check.
void TestHallContract::foreignTopics_data() {
    QTest::addColumn<QByteArray>("topic");
    QTest::newRow("another part") << QByteArray("plinthor/v1/mats/M/video");
    QTest::newRow("a level deeper") << QByteArray("plinthor/v1/mats/M/state/x");
    QTest::newRow("no part") << QByteArray("plinthor/v1/mats/M");
    QTest::newRow("another version") << QByteArray("plinthor/v2/mats/M/state");
    QTest::newRow("a name no mat may have") << QByteArray("plinthor/v1/mats/M N/state");
    // The empty level has to count as a name. Splitting that skips empty parts would lose it and
    // see one level too few.
    QTest::newRow("an empty name") << QByteArray("plinthor/v1/mats//state");
}

void TestHallContract::foreignTopics() {
    QFETCH(QByteArray, topic);
    QVERIFY(!hall::parseTopic(topic));
}

// The payload is the state's own text with the mat put in as the first member, compared byte for
// byte. "{}" becomes {"mat":"M1"} without a comma; a state with members gets one after the mat.
void TestHallContract::statePayload_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("an empty state") << QByteArray("{}") << QByteArray(R"({"mat":"M1"})");
    QTest::newRow("a state")
        << QByteArray(R"({"AKA":{"name":"ALİ","score":3},"clock":{"text":"01:00"}})")
        << QByteArray(R"({"mat":"M1","AKA":{"name":"ALİ","score":3},"clock":{"text":"01:00"}})");
    // The name's value holds text that looks like the mat member. stateOf() must take off the real
    // one at the front and leave this alone.
    QTest::newRow("a name holding the member's text")
        << QByteArray(R"({"AKA":{"name":"\"mat\":\"X\""}})")
        << QByteArray(R"({"mat":"M1","AKA":{"name":"\"mat\":\"X\""}})");
}

void TestHallContract::statePayload() {
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, payload);
    QCOMPARE(hall::statePayload(QStringLiteral("M1"), state), payload);
    QString mat;
    // The state must come back as the same bytes, not merely as equal JSON.
    QCOMPARE(hall::stateOf(payload, &mat), std::optional<QByteArray>(state));
    QCOMPARE(mat, QStringLiteral("M1"));
    // Read as JSON, it is the state with one member more.
    QJsonObject o = QJsonDocument::fromJson(payload).object();
    QCOMPARE(o.take(QStringLiteral("mat")).toString(), QStringLiteral("M1"));
    QCOMPARE(o, QJsonDocument::fromJson(state).object());
}

void TestHallContract::notAState_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("no mat") << QByteArray(R"({"clock":{}})");
    // Good JSON with a good name, refused for its order alone: statePayload() writes the mat
    // first, and stateOf() accepts it nowhere else.
    QTest::newRow("mat not first") << QByteArray(R"({"clock":{},"mat":"M1"})");
    QTest::newRow("a name no mat may have") << QByteArray(R"({"mat":"M 1","clock":{}})");
    // Starts just like a good payload, so looking at the front alone is not enough to refuse it.
    QTest::newRow("cut short") << QByteArray(R"({"mat":"M1","clock":{)");
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n");
}

void TestHallContract::notAState() {
    QFETCH(QByteArray, payload);
    QVERIFY(!hall::stateOf(payload));
}

void TestHallContract::resultRoundTrip() {
    // The values strain the encoding: quotes, a comma and Turkish letters inside one field, and a
    // null string as the last.
    const hall::ResultMessage r{
        QStringLiteral("Tatami_3"),
        QStringLiteral("0f3a9c4e5b6d7e8f9a0b1c2d3e4f5a6b"),
        42,
        {QStringLiteral("Time"), QStringLiteral("Red name"), QStringLiteral("Category")},
        {QStringLiteral("2026-05-01 10:00:00"), QStringLiteral("'=ÇAĞRI, \"İNCE\""), QString()}};
    const QByteArray payload = hall::resultPayload(r);
    const QJsonObject o = QJsonDocument::fromJson(payload).object();
    // QJsonObject gives its keys sorted, so this list is alphabetical whatever order the payload
    // has.
    QCOMPARE(o.keys(), (QStringList{"fields", "folder", "header", "mat", "seq"}));
    QCOMPARE(o.value(QStringLiteral("seq")).toInteger(), 42);
    // QString counts null and empty as equal, so the last field matches even if it comes back
    // empty rather than null.
    QCOMPARE(hall::parseResult(payload), std::optional<hall::ResultMessage>(r));
}

// Apart from the first, each row breaks one rule. The good row shows that the shape the others
// start from is accepted, so their refusals aren't due to something they share.
void TestHallContract::badResults_data() {
    QTest::addColumn<QByteArray>("payload");
    const auto row = [](const char* name, const char* json) { QTest::newRow(name) << QByteArray(json); };
    row("good, as the others are made from",
        R"({"mat":"M","folder":"f1","seq":1,"header":["a","b"],"fields":["1","x"],"good":true})");
    // Results count from 1. In a receipt, seq 0 means that nothing is held from the start on.
    row("seq 0", R"({"mat":"M","folder":"f1","seq":0,"header":["a"],"fields":["1"]})");
    row("seq not whole", R"({"mat":"M","folder":"f1","seq":1.5,"header":["a"],"fields":["1"]})");
    row("seq as text", R"({"mat":"M","folder":"f1","seq":"1","header":["a"],"fields":["1"]})");
    row("more fields than columns", R"({"mat":"M","folder":"f1","seq":1,"header":["a"],"fields":["1","2"]})");
    // Header and fields agree in length here, 0 and 0, so comparing the lengths doesn't catch it.
    row("no columns", R"({"mat":"M","folder":"f1","seq":1,"header":[],"fields":[]})");
    row("a field not text", R"({"mat":"M","folder":"f1","seq":1,"header":["a"],"fields":[1]})");
    row("no mat", R"({"folder":"f1","seq":1,"header":["a"],"fields":["1"]})");
    row("a mat name no mat may have", R"({"mat":"M/1","folder":"f1","seq":1,"header":["a"],"fields":["1"]})");
    row("a folder with a slash", R"({"mat":"M","folder":"../f","seq":1,"header":["a"],"fields":["1"]})");
    row("no folder", R"({"mat":"M","seq":1,"header":["a"],"fields":["1"]})");
    row("not an object", R"([1,2])");
    row("cut short", R"({"mat":"M","folder":"f1","seq":1,"header":["a"],"fields":["1")");
}

// The payload itself says what to expect: without a `good` member, or when it can't be read as an
// object, toBool() gives false. The good rows also show that an unknown member does no harm.
void TestHallContract::badResults() {
    QFETCH(QByteArray, payload);
    const bool good = QJsonDocument::fromJson(payload).object().value(QStringLiteral("good")).toBool();
    QCOMPARE(hall::parseResult(payload).has_value(), good);
}

// `through` is the end of the unbroken run from 1, and `coveredToo` lists what is held beyond the
// first gap.
void TestHallContract::receipts_data() {
    QTest::addColumn<QList<qint64>>("seqs");
    QTest::addColumn<qint64>("through");
    QTest::addColumn<QList<qint64>>("coveredToo"); // above `through`
    QTest::newRow("nothing") << QList<qint64>{} << 0LL << QList<qint64>{};
    QTest::newRow("all from 1") << QList<qint64>{1, 2, 3} << 3LL << QList<qint64>{};
    // The first is missing: nothing is "all up to", though later ones are there.
    QTest::newRow("1 missing") << QList<qint64>{2, 3, 5} << 0LL << QList<qint64>{2, 3, 5};
    // 1 and 2 are unbroken, so `through` is 2. 4, 5 and 7 are covered one by one, while 3 and 6
    // must not be.
    QTest::newRow("a gap") << QList<qint64>{1, 2, 4, 5, 7} << 2LL << QList<qint64>{4, 5, 7};
}

// A receipt made from what a hall holds covers exactly that, and reads back as it was written.
void TestHallContract::receipts() {
    QFETCH(QList<qint64>, seqs);
    QFETCH(qint64, through);
    QFETCH(QList<qint64>, coveredToo);
    const hall::Held h = hall::heldOf(QStringLiteral("f1"), seqs);
    QCOMPARE(h.seq, through);
    // The range goes past both ends of the rows. 0 is never covered, although 0 <= through holds
    // in each row, hence n >= 1; 8 and 9 lie above all the numbers held.
    for (qint64 n = 0; n <= 9; ++n)
        QVERIFY2(h.covers(n) == (n >= 1 && (n <= through || coveredToo.contains(n))),
                 qPrintable(QString::number(n)));
    // A second folder checks that one receipt carries several and keeps their order.
    const hall::Held other = hall::heldOf(QStringLiteral("f2"), {1});
    const QByteArray payload = hall::heldPayload({h, other});
    QCOMPARE(hall::parseHeld(payload), std::optional<QList<hall::Held>>(QList<hall::Held>{h, other}));
}

// Receipts and the mats' own messages use separate branches, hall/ and mats/, and each parser must
// refuse the other's topics. The mat's name is checked here too.
void TestHallContract::receiptTopic() {
    QCOMPARE(hall::heldTopic(QStringLiteral("Tatami_1")), QByteArray("plinthor/v1/hall/Tatami_1/held"));
    QCOMPARE(hall::matOfHeldTopic("plinthor/v1/hall/Tatami_1/held"), std::optional<QString>("Tatami_1"));
    QVERIFY(!hall::matOfHeldTopic("plinthor/v1/hall/Tatami 1/held"));
    QVERIFY(!hall::matOfHeldTopic("plinthor/v1/mats/Tatami_1/held"));
    // Not a topic a mat writes or the hall reads as a mat's.
    QVERIFY(!hall::parseTopic(hall::heldTopic(QStringLiteral("Tatami_1"))));
}

// `seq` covers everything from 1 up to it, and each run is a [first, last] pair beyond a gap.
// After seq 3 a run can therefore start at 5 at the earliest, and [8,8] is a run of a single
// number.
void TestHallContract::badReceipts_data() {
    QTest::addColumn<QByteArray>("payload");
    const auto row = [](const char* name, const char* json) { QTest::newRow(name) << QByteArray(json); };
    row("good, as the others are made from",
        R"({"held":[{"folder":"f1","seq":3,"runs":[[5,6],[8,8]]}],"good":true})");
    row("good without runs", R"({"held":[{"folder":"f1","seq":0}],"good":true})");
    // An empty list is a good receipt that covers nothing, unlike a payload whose `held` is not a
    // list.
    row("good, none", R"({"held":[],"good":true})");
    // 4 follows 3 without a gap, so these numbers belong in seq as 6. Refusing this form leaves
    // one way to write them.
    row("a run touching seq", R"({"held":[{"folder":"f1","seq":3,"runs":[[4,6]]}]})");
    row("runs out of order", R"({"held":[{"folder":"f1","seq":3,"runs":[[8,8],[5,6]]}]})");
    row("a run backwards", R"({"held":[{"folder":"f1","seq":3,"runs":[[6,5]]}]})");
    row("a run of one number", R"({"held":[{"folder":"f1","seq":3,"runs":[[5]]}]})");
    row("seq negative", R"({"held":[{"folder":"f1","seq":-1}]})");
    row("seq not whole", R"({"held":[{"folder":"f1","seq":1.5}]})");
    row("a folder with a slash", R"({"held":[{"folder":"../f","seq":1}]})");
    row("no folder", R"({"held":[{"seq":1}]})");
    row("no list", R"({"held":{"folder":"f1","seq":1}})");
    row("cut short", R"({"held":[{"folder":"f1","seq":1)");
}

void TestHallContract::badReceipts() {
    QFETCH(QByteArray, payload);
    const bool good = QJsonDocument::fromJson(payload).object().value(QStringLiteral("good")).toBool();
    QCOMPARE(hall::parseHeld(payload).has_value(), good);
}

PLINTHOR_TEST_APPLESS(TestHallContract)
#include "tst_hall_contract.moc"

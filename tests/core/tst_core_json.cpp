// The JSON writer makes the bytes QJsonDocument::toJson(Compact) makes of the same object: every
// escape, every UTF-16 code unit alone and in pairs, random texts, Qt's order of keys, integers to
// the ends of 64 bits, and nesting. The checked reader takes only what has the type and range it
// asks for, and tells the first fault.
#include "core/jsonReader.h"
#include "core/jsonWriter.h"
#include "randomSnapshot.h"
#include "runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <limits>
#include <vector>

class TestCoreJson : public QObject {
    Q_OBJECT
private slots:
    void strings_data();
    void strings();
    void everyCodeUnit();
    void everySurrogate();
    void randomTexts();
    void keyOrder();
    void integers();
    void nesting();
    void textsOf_data();
    void textsOf();
    void checkedReads_data();
    void checkedReads();
    void firstFaultKept();
};

namespace {

QByteArray qt(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// {"k":s}
QByteArray asValue(QStringView s) {
    core::JsonWriter w;
    w.beginObject();
    w.key("k");
    w.string(s);
    w.endObject();
    return w.take();
}

// {s:1}
QByteArray asKey(QStringView s) {
    core::JsonWriter w;
    w.beginObject();
    w.key(s);
    w.integer(1);
    w.endObject();
    return w.take();
}

QString units(const QString& s) {
    QStringList u;
    for (QChar c : s)
        u << QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return u.join(QLatin1Char(' '));
}

// Null when `s` is written as Qt writes it, as a value and as a key; otherwise what differs.
QString mismatch(const QString& s) {
    QString d = randomjson::difference(asValue(s), qt({{QStringLiteral("k"), s}}));
    if (d.isEmpty()) d = randomjson::difference(asKey(s), qt({{s, 1}}));
    return d.isEmpty() ? QString() : QStringLiteral("text %1: %2").arg(units(s), d);
}

QString chars(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

} // namespace

void TestCoreJson::strings_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("null") << QString();
    QTest::newRow("plain") << QStringLiteral("AKA 03:00");
    QTest::newRow("quote") << QStringLiteral("\"");
    QTest::newRow("backslash") << QStringLiteral("\\");
    QTest::newRow("slash") << QStringLiteral("a/b</script>");
    QTest::newRow("backspace") << QStringLiteral("\b");
    QTest::newRow("form feed") << QStringLiteral("\f");
    QTest::newRow("line feed") << QStringLiteral("\n");
    QTest::newRow("carriage return") << QStringLiteral("\r");
    QTest::newRow("tab") << QStringLiteral("\t");
    QTest::newRow("NUL") << chars({0, 'x'});
    QTest::newRow("U+0001") << chars({1});
    QTest::newRow("vertical tab") << chars({0x0b});
    QTest::newRow("U+001F") << chars({0x1f});
    QTest::newRow("every control") << [] {
        QString s;
        for (char16_t u = 0; u < 0x20; ++u)
            s += QChar(u);
        return s;
    }();
    QTest::newRow("DEL") << chars({0x7f});
    QTest::newRow("U+0080") << chars({0x80});
    QTest::newRow("Latin-1 only") << QStringLiteral("Éé ÿ");
    QTest::newRow("Turkish letters") << QStringLiteral("ÇçĞğİıÖöŞşÜü");
    QTest::newRow("Turkish name, quotes") << QStringLiteral("ŞÜKRÜ \"Ö\" \\ İĞNE\n");
    QTest::newRow("U+07FF U+0800") << chars({0x7ff, 0x800});
    QTest::newRow("euro") << QStringLiteral("€");
    QTest::newRow("line and paragraph separators") << chars({0x2028, 0x2029});
    QTest::newRow("byte order mark") << chars({0xfeff});
    QTest::newRow("U+E000") << chars({0xe000});
    QTest::newRow("U+FFFE U+FFFF") << chars({0xfffe, 0xffff});
    QTest::newRow("non-BMP: karate uniform") << QString::fromUcs4(U"\U0001F94B");
    QTest::newRow("U+10000") << QString::fromUcs4(U"\U00010000");
    QTest::newRow("U+10FFFF") << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("high surrogate at the end") << chars({'a', 0xd83d});
    QTest::newRow("high surrogate before ASCII") << chars({0xd83d, 'x'});
    QTest::newRow("high surrogate before a quote") << chars({0xd83d, '"'});
    QTest::newRow("low surrogate alone") << chars({0xde00});
    QTest::newRow("low then high") << chars({0xde00, 0xd83d});
    QTest::newRow("high, high, low") << chars({0xd83d, 0xd83d, 0xde00});
    QTest::newRow("high, low, low") << chars({0xd83d, 0xde00, 0xde00});
    QTest::newRow("lowest and highest halves") << chars({0xd800, 0xdfff, 0xdbff, 0xdc00});
}

void TestCoreJson::strings() {
    QFETCH(QString, text);
    const QString d = mismatch(text);
    QVERIFY2(d.isNull(), qPrintable(d));
}

// Each code unit alone and among others, in the strings Qt keeps as ASCII, as Latin-1 and as
// UTF-16.
void TestCoreJson::everyCodeUnit() {
    const QString around[][2] = {{QString(), QString()},
                                 {QStringLiteral("a"), QStringLiteral("z")},
                                 {QStringLiteral("é"), QString()},
                                 {QStringLiteral("ş"), QStringLiteral("\"")}};
    for (int u = 0; u <= 0xffff; ++u) {
        for (const auto& [before, after] : around) {
            const QString d = mismatch(before + QChar(char16_t(u)) + after);
            QVERIFY2(d.isNull(), qPrintable(d));
        }
    }
}

// Every half of a pair with a partner at the ends of the other half's range and one at random.
void TestCoreJson::everySurrogate() {
    QRandomGenerator g(5150);
    for (char16_t high = 0xd800; high < 0xdc00; ++high) {
        for (char16_t low : {char16_t(0xdc00), char16_t(0xdfff), char16_t(g.bounded(0xdc00, 0xe000))}) {
            const QString d = mismatch(chars({'x', high, low, high}));
            QVERIFY2(d.isNull(), qPrintable(d));
        }
    }
    for (char16_t low = 0xdc00; low < 0xe000; ++low) {
        for (char16_t high : {char16_t(0xd800), char16_t(0xdbff), char16_t(g.bounded(0xd800, 0xdc00))}) {
            const QString d = mismatch(chars({low, high, low, 'x'}));
            QVERIFY2(d.isNull(), qPrintable(d));
        }
    }
}

void TestCoreJson::randomTexts() {
    QRandomGenerator g(20260301);
    for (int n = 0; n < 20000; ++n) {
        const QString d = mismatch(randomjson::text(g, 40));
        QVERIFY2(d.isNull(), qPrintable(QStringLiteral("text %1: %2").arg(n).arg(d)));
    }
}

// Keys given in QString's order come out as QJsonObject writes them, whatever order they were
// inserted in: that order is the one the writer's callers follow.
void TestCoreJson::keyOrder() {
    QRandomGenerator g(4711);
    for (int round = 0; round < 3000; ++round) {
        QStringList keys;
        for (int n = g.bounded(1, 12); n > 0; --n) {
            switch (g.bounded(4)) {
            case 0: // a key another one begins
                keys << (keys.isEmpty() ? QString() : keys.at(g.bounded(int(keys.size())))) +
                            randomjson::piece(g);
                break;
            case 1: // the same letters in the other case
                keys << (keys.isEmpty() ? QStringLiteral("tenths") : keys.at(g.bounded(int(keys.size()))))
                            .toUpper();
                break;
            default:
                keys << randomjson::text(g, 3);
            }
        }
        QJsonObject o;
        for (const QString& k : keys)
            o.insert(k, int(qHash(k) & 0xffff));
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        core::JsonWriter w;
        w.beginObject();
        for (const QString& k : keys) {
            w.key(k);
            w.integer(int(qHash(k) & 0xffff));
        }
        w.endObject();
        const QString d = randomjson::difference(w.take(), qt(o));
        QVERIFY2(
            d.isEmpty(),
            qPrintable(
                QStringLiteral("round %1, keys %2: %3").arg(round).arg(keys.join(QStringLiteral(" | ")), d)));
    }
}

void TestCoreJson::integers() {
    using L = std::numeric_limits<qint64>;
    using I = std::numeric_limits<qint32>;
    // The ends of each width, and where a double stops holding every integer.
    std::vector<qint64> values{0, 1, -1, 9, 10, -10, 1LL << 53, (1LL << 53) + 1, -(1LL << 53) - 1};
    values.insert(values.end(), {I::max(), I::min(), L::max(), L::min()});
    QRandomGenerator g(1234);
    for (int n = 0; n < 5000; ++n) {
        const qint64 v = qint64(g.generate64());
        values.push_back(v >> g.bounded(64)); // every magnitude, both signs
    }
    for (const qint64 v : values) {
        core::JsonWriter w;
        w.beginObject();
        w.key("n");
        w.integer(v);
        w.key("t");
        w.boolean(v % 2 == 0);
        w.endObject();
        const QString d = randomjson::difference(
            w.take(), qt({{QStringLiteral("n"), v}, {QStringLiteral("t"), v % 2 == 0}}));
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(v).arg(d)));
    }
}

// Commas only between members and elements, at every depth, empty objects and arrays included.
void TestCoreJson::nesting() {
    const QJsonObject inner{{QStringLiteral("e"), QJsonObject{{QStringLiteral("f"), QJsonArray{}}}}};
    const QJsonObject o{{QStringLiteral("a"), QJsonArray{}},
                        {QStringLiteral("b"), QJsonObject{}},
                        {QStringLiteral("c"), QJsonArray{true, false, 3, QStringLiteral("x")}},
                        {QStringLiteral("d"), inner},
                        {QStringLiteral("g"), false}};
    core::JsonWriter w(4); // grows as it goes
    w.beginObject();
    w.key("a");
    w.beginArray();
    w.endArray();
    w.key("b");
    w.beginObject();
    w.endObject();
    w.key("c");
    w.beginArray();
    w.boolean(true);
    w.boolean(false);
    w.integer(3);
    w.string(u"x");
    w.endArray();
    w.key("d");
    w.beginObject();
    w.key("e");
    w.beginObject();
    w.key("f");
    w.beginArray();
    w.endArray();
    w.endObject();
    w.endObject();
    w.key("g");
    w.boolean(false);
    w.endObject();
    const QString d = randomjson::difference(w.take(), qt(o));
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

void TestCoreJson::textsOf_data() {
    QTest::addColumn<QByteArray>("value"); // as {"v": value}
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("texts") << QByteArray(R"(["a","","İ"])") << true << QStringList{"a", "", "İ"};
    QTest::newRow("empty list") << QByteArray("[]") << true << QStringList{};
    QTest::newRow("a number among them") << QByteArray(R"(["a",1])") << false << QStringList{};
    QTest::newRow("a null among them") << QByteArray(R"([null,"a"])") << false << QStringList{};
    QTest::newRow("a list in it") << QByteArray(R"([["a"]])") << false << QStringList{};
    QTest::newRow("one text") << QByteArray(R"("a")") << false << QStringList{};
    QTest::newRow("an object") << QByteArray(R"({"a":"b"})") << false << QStringList{};
    QTest::newRow("null") << QByteArray("null") << false << QStringList{};
}

void TestCoreJson::textsOf() {
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    QFETCH(QStringList, texts);
    const QJsonObject o = QJsonDocument::fromJson("{\"v\":" + value + "}").object();
    QVERIFY(!o.isEmpty());
    const std::optional<QStringList> got = core::textsOf(o.value(QStringLiteral("v")));
    QCOMPARE(got.has_value(), read);
    if (read) QCOMPARE(*got, texts);
    QVERIFY(!core::textsOf(o.value(QStringLiteral("missing"))));
}

namespace {

using Fault = core::CheckedJson::Fault;

QString faultName(Fault fault, const QString& key, int lo, int hi) {
    static const char* const names[] = {"object", "text", "flag", "integer", "list", "texts"};
    return QStringLiteral("%1 %2 %3..%4").arg(QLatin1String(names[int(fault)]), key).arg(lo).arg(hi);
}

// One read of `how` at the key "k"; the value it gave, as text.
QString readOnce(core::CheckedJson& r, const QJsonObject& o, const QString& how) {
    if (how == QLatin1String("text")) return r.text(o, "k");
    if (how == QLatin1String("newerText")) return r.newerText(o, "k");
    if (how == QLatin1String("flag"))
        return r.flag(o, "k") ? QStringLiteral("true") : QStringLiteral("false");
    if (how == QLatin1String("integer")) return QString::number(r.integer(o, "k", -2, 10));
    if (how == QLatin1String("texts"))
        return r.texts(o.value(QStringLiteral("k")), "k").join(QLatin1Char('|'));
    return QString::fromUtf8(QJsonDocument(r.object(o, QStringLiteral("k"))).toJson(QJsonDocument::Compact));
}

} // namespace

void TestCoreJson::checkedReads_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("value"); // what a good read gives
    QTest::addColumn<QString>("why");   // empty: no fault
    const auto row = [](const char* name, const char* json, const char* how, const char* value,
                        const char* why) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(how) << QString::fromUtf8(value)
                            << QString::fromLatin1(why);
    };
    row("text", R"({"k":"Ali"})", "text", "Ali", "");
    row("text missing", R"({})", "text", "", "text k 0..0");
    row("text a number", R"({"k":1})", "text", "", "text k 0..0");
    row("text null", R"({"k":null})", "text", "", "text k 0..0");
    row("newer text", R"({"k":"Ş"})", "newerText", "Ş", "");
    row("newer text missing", R"({})", "newerText", "", "");
    row("newer text a flag", R"({"k":true})", "newerText", "", "text k 0..0");
    row("flag", R"({"k":true})", "flag", "true", "");
    row("flag as text", R"({"k":"true"})", "flag", "", "flag k 0..0");
    row("flag as number", R"({"k":1})", "flag", "", "flag k 0..0");
    row("flag missing", R"({})", "flag", "", "flag k 0..0");
    row("integer", R"({"k":5})", "integer", "5", "");
    row("integer at its low end", R"({"k":-2})", "integer", "-2", "");
    row("integer at its high end", R"({"k":10})", "integer", "10", "");
    row("integer below", R"({"k":-3})", "integer", "", "integer k -2..10");
    row("integer above", R"({"k":11})", "integer", "", "integer k -2..10");
    row("integer with a fraction", R"({"k":1.5})", "integer", "", "integer k -2..10");
    row("integer beyond 64 bits", R"({"k":1e300})", "integer", "", "integer k -2..10");
    row("integer as text", R"({"k":"5"})", "integer", "", "integer k -2..10");
    row("integer missing", R"({})", "integer", "", "integer k -2..10");
    row("texts", R"({"k":["a","b"]})", "texts", "a|b", "");
    row("texts empty", R"({"k":[]})", "texts", "", "");
    row("texts one text", R"({"k":"a"})", "texts", "", "list k 0..0");
    row("texts missing", R"({})", "texts", "", "list k 0..0");
    row("texts with a number", R"({"k":["a",1]})", "texts", "", "texts k 0..0");
    row("object", R"({"k":{"a":1}})", "object", R"({"a":1})", "");
    row("object a list", R"({"k":[]})", "object", "", "object k 0..0");
    row("object missing", R"({})", "object", "", "object k 0..0");
}

void TestCoreJson::checkedReads() {
    QFETCH(QByteArray, json);
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(QString, why);
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    core::CheckedJson r(faultName);
    const QString got = readOnce(r, o, how);
    QCOMPARE(r.ok(), why.isEmpty());
    QCOMPARE(r.why(), why);
    if (why.isEmpty()) QCOMPARE(got, value);
}

// The first fault is the one told, whether the reader's or the caller's own.
void TestCoreJson::firstFaultKept() {
    const QJsonObject o = QJsonDocument::fromJson(R"({"a":1,"b":"x","c":[2]})").object();
    core::CheckedJson r(faultName);
    QCOMPARE(r.text(o, "b"), QStringLiteral("x"));
    QVERIFY(r.ok());
    r.integer(o, "b", 0, 3);
    r.text(o, "a");
    r.fail(QStringLiteral("mine"));
    QVERIFY(!r.ok());
    QCOMPARE(r.why(), QStringLiteral("integer b 0..3"));
    // Reads after a fault still give what is there.
    QCOMPARE(r.integer(o, "a", 0, 3), 1);
    QCOMPARE(r.why(), QStringLiteral("integer b 0..3"));

    core::CheckedJson own(faultName);
    own.fail(QStringLiteral("mine"));
    own.texts(o.value(QStringLiteral("c")), "c");
    QCOMPARE(own.why(), QStringLiteral("mine"));
}

PLINTHOR_TEST_GUILESS(TestCoreJson)
#include "tst_core_json.moc"

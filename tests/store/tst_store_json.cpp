// The check of the state's bytes before they are spliced into the saved bout: what it takes,
// the program's JSON reader reads; what QJsonDocument writes, it takes.
#include "runner.h"
#include "store/jsonCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <iterator>
#include <limits>

// Holds store::isJsonObject to the JSON reader from both sides. A table of fixed cases gives the
// expected answer for known good and bad bytes, and the good ones must also parse inside the
// envelope. Random objects written by QJsonDocument must then be taken, and the same kind of
// objects, damaged at random, may be refused but must parse if taken. The random tests each start
// from their own fixed seed and share no state.
class TestStoreJson : public QObject {
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void takesWhatQtWrites();
    void takesNothingTheReaderRefuses();
};

namespace {

// Read as the saved bout is: the state inside its envelope.
bool readerTakes(const QByteArray& state) {
    // True here does not prove that the state is a single object: {},"a":1 would also parse, as
    // two members of the envelope. Refusing such bytes is up to isJsonObject, so this serves in
    // one direction, to confirm what the check took.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("{\"format\":\"x\",\"state\":" + state + "}", &error);
    // A clean parse is not enough: null or [{}] fits the envelope without an error, and isObject
    // turns it down.
    return error.error == QJsonParseError::NoError && doc.object().value("state").isObject();
}

// Gives 0 to 11 picks, so an empty text, and with it an empty key, does come up.
QString randomText(QRandomGenerator& g) {
    // Control characters, the characters JSON escapes, Turkish letters, a noncharacter, lone
    // and paired surrogates.
    static const char16_t pool[] = {0x00,   0x01,   0x08,   0x09,   0x0A,   0x0D,   0x1F,   '"',
                                    '\\',   '/',    ' ',    'a',    'Z',    0x7F,   0x80,   0xE7,
                                    0x130,  0x131,  0x15F,  0x11F,  0x2028, 0xFEFF, 0xFFFD, 0xFFFF,
                                    0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x4E2D, 0xFDD0};
    QString s;
    const int n = int(g.bounded(12));
    for (int i = 0; i < n; ++i) {
        if (g.bounded(6) == 0) {
            // bounded leaves out its upper end, so u runs from 0x10000 to 0x10FFFF, exactly the
            // code points that UTF-16 writes as a pair.
            const char32_t u = 0x10000 + g.bounded(0x100000); // a pair
            s += QString::fromUcs4(&u, 1);
        } else {
            // A high surrogate drawn just before a low one joins it into a valid pair; in other
            // places they stay alone.
            s += QChar(pool[g.bounded(int(std::size(pool)))]);
        }
    }
    return s;
}

// Calls itself for the members of arrays and objects, one deeper each time. A member of the root
// object starts at depth 1.
QJsonValue randomValue(QRandomGenerator& g, int depth) {
    // The edges of what a double holds: both zeros, the smallest subnormal and normal values, the
    // lowest finite one. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is stored
    // as 9007199254740992.
    static const double numbers[] = {0,
                                     -0.0,
                                     1,
                                     -1,
                                     0.1,
                                     1e308,
                                     -1.7976931348623157e308,
                                     std::numeric_limits<double>::denorm_min(),
                                     2.2250738585072014e-308,
                                     9007199254740993.0,
                                     1152921504606846976.0,
                                     123456.789};
    // Cases 5 and 6 are the containers. At depth 5 the draw is from 0 to 4, so only plain values
    // come out and the recursion ends.
    switch (g.bounded(depth > 4 ? 5 : 7)) {
    case 0:
        return QJsonValue(QJsonValue::Null);
    case 1:
        return g.bounded(2) == 1;
    case 2:
        return numbers[g.bounded(int(std::size(numbers)))];
    case 3:
        // Kept as an integer, not a double, so all its digits are written, negative values and
        // those beyond 2^53 included.
        return qint64(g.generate64());
    case 4:
        return randomText(g);
    case 5: {
        QJsonArray a;
        for (int i = int(g.bounded(4)); i > 0; --i)
            a.append(randomValue(g, depth + 1));
        return a;
    }
    default: {
        QJsonObject o;
        // A key drawn twice replaces the earlier value, so the object can be smaller than the
        // count drawn. C++ leaves open which argument is evaluated first, so another compiler may
        // build other objects from the same seed.
        for (int i = int(g.bounded(4)); i > 0; --i)
            o.insert(randomText(g), randomValue(g, depth + 1));
        return o;
    }
    }
}

// Draws 1 to 5 members, so the root is never empty; {} is left to the table of cases.
QJsonObject randomObject(QRandomGenerator& g) {
    QJsonObject o;
    for (int i = int(g.bounded(1, 6)); i > 0; --i)
        o.insert(randomText(g), randomValue(g, 1));
    return o;
}

// The depth counts the object too: nested(3) is {"a":[[]]}. It must be at least 2, since 1 would
// leave the key without a value.
QByteArray nested(int depth) {
    return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
}

} // namespace

void TestStoreJson::cases_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("taken");
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("whitespace around") << QByteArray(" \t\r\n{ \"a\" : [ 1 , 2 ] }\n") << true;
    QTest::newRow("every kind of value")
        << QByteArray("{\"a\":[true,false,null,0,-0,-12.5e-3,1E+2,\"\"],\"b\":{\"c\":{}}}") << true;
    QTest::newRow("every escape") << QByteArray("{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e7\\uD83D\\uDE00\"}")
                                  << true;
    QTest::newRow("lone surrogate escaped") << QByteArray("{\"a\":\"\\ud800\"}") << true;
    QTest::newRow("UTF-8 of two, three, four bytes")
        << QByteArray("{\"\xC5\x9F\":\"\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\"}") << true;
    // 5e-324 still rounds to the smallest subnormal, not to zero, unlike the 1e-400 refused below.
    QTest::newRow("smallest and largest doubles")
        << QByteArray("{\"a\":[5e-324,1.7976931348623157e308]}") << true;
    QTest::newRow("deep, well within the reader's limit") << nested(100) << true;

    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("only whitespace") << QByteArray(" \n") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("array") << QByteArray("[{}]") << false;
    QTest::newRow("text") << QByteArray("\"{}\"") << false;
    // Starts with { and ends with }: not one object all the same.
    QTest::newRow("two objects") << QByteArray("{}{}") << false;
    QTest::newRow("object then garbage") << QByteArray("{}x") << false;
    QTest::newRow("torn") << QByteArray("{\"a\":[1,2") << false;
    QTest::newRow("torn in a text") << QByteArray("{\"a\":\"Ali") << false;
    QTest::newRow("torn in an escape") << QByteArray("{\"a\":\"\\u00") << false;
    QTest::newRow("torn in a UTF-8 letter") << QByteArray("{\"a\":\"\xC5") << false;
    QTest::newRow("unescaped quote in a name") << QByteArray("{\"a\":\"Ali \"Kartal\"\"}") << false;
    QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << false;
    QTest::newRow("unquoted key") << QByteArray("{a:1}") << false;
    QTest::newRow("comma before the end") << QByteArray("{\"a\":[1,],}") << false;
    QTest::newRow("leading zero") << QByteArray("{\"a\":01}") << false;
    QTest::newRow("bare minus") << QByteArray("{\"a\":-}") << false;
    QTest::newRow("exponent without digits") << QByteArray("{\"a\":1e}") << false;
    // This and the next row are well formed by the grammar; it is the range of a double that rules
    // them out.
    QTest::newRow("too large for a double") << QByteArray("{\"a\":1e400}") << false;
    QTest::newRow("too small for a double") << QByteArray("{\"a\":1e-400}") << false;
    QTest::newRow("capital TRUE") << QByteArray("{\"a\":TRUE}") << false;
    QTest::newRow("overlong UTF-8") << QByteArray("{\"a\":\"\xC0\x80\"}") << false;
    QTest::newRow("surrogate in UTF-8") << QByteArray("{\"a\":\"\xED\xA0\x80\"}") << false;
    // These four bytes would decode to U+110000, the first value after the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("{\"a\":\"\xF4\x90\x80\x80\"}") << false;
    QTest::newRow("stray continuation byte") << QByteArray("{\"a\":\"\x80\"}") << false;
    // The length is given because the text would otherwise end at its first NUL and leave {},
    // which is taken.
    QTest::newRow("NUL after the object") << QByteArray("{}\0", 3) << false;
    // Taken by the reader, refused here: QJsonDocument never writes these, other readers refuse them.
    QTest::newRow("raw line break in a text") << QByteArray("{\"a\":\"Ali\nCan\"}") << false;
    QTest::newRow("unknown escape") << QByteArray("{\"a\":\"\\x\"}") << false;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << false;
    // Taken alone, too deep inside the envelope.
    QTest::newRow("deeper than the reader's limit") << nested(1024) << false;
}

void TestStoreJson::cases() {
    QFETCH(QByteArray, json);
    QFETCH(bool, taken);
    QCOMPARE(store::isJsonObject(json), taken);
    // Refused rows are not shown to the reader, since it accepts some of them.
    if (taken) QVERIFY(readerTakes(json));
}

void TestStoreJson::takesWhatQtWrites() {
    // A fixed seed, so that a failure comes back when the same build is run again.
    QRandomGenerator g(20261217);
    for (int i = 0; i < 3000; ++i) {
        const QJsonObject o = randomObject(g);
        // The indented form adds line breaks and spaces between the tokens, which the compact one
        // never has.
        for (const auto format : {QJsonDocument::Compact, QJsonDocument::Indented}) {
            const QByteArray json = QJsonDocument(o).toJson(format);
            QVERIFY2(store::isJsonObject(json), json.constData());
            QVERIFY2(readerTakes(json), json.constData());
        }
    }
}

void TestStoreJson::takesNothingTheReaderRefuses() {
    // Damage of every kind to good bytes: whatever the check still takes, the reader reads.
    QRandomGenerator g(4242);
    // Five bytes hold the longest pieces, true and null, with their closing NUL.
    static const char pieces[][5] = {"{",  "}",  "[",  "]", ",", ":",        "\"",   "\\",           "\\u",
                                     "-",  "0",  "1",  ".", "e", "E+",       "true", "null",         " ",
                                     "\n", "\t", "\0", "/", "x", "\xC5\x9F", "\xC5", "\xED\xA0\x80", "\x80"};
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray json = QJsonDocument(randomObject(g)).toJson(QJsonDocument::Compact);
        for (int edits = int(g.bounded(1, 4)); edits > 0; --edits) {
            // One past the last byte is a valid place, so a piece can go in at the end. The + 1
            // also keeps the range above zero when an earlier edit emptied the bytes.
            const qsizetype at = g.bounded(json.size() + 1);
            switch (g.bounded(4)) {
            case 0: // a byte changed to any other
                if (at < json.size()) json[at] = char(g.bounded(256));
                break;
            case 1: { // a piece of JSON put in
                const char* piece = pieces[g.bounded(int(std::size(pieces)))];
                // qstrlen gives 0 for the "\0" piece; the minimum of 1 makes sure its NUL byte is
                // put in.
                json.insert(at, piece, qMax<qsizetype>(1, qstrlen(piece)));
                break;
            }
            case 2: // some bytes taken out
                json.remove(at, g.bounded(1, 4));
                break;
            default: // cut short
                json.truncate(at);
                break;
            }
        }
        if (store::isJsonObject(json)) {
            ++taken;
            // Percent-encoded because the damaged bytes may not be readable as text.
            QVERIFY2(readerTakes(json), json.toPercentEncoding().constData());
        }
    }
    // Without this, a check that refused everything would pass the loop above without one
    // comparison.
    QVERIFY2(taken > 100, qPrintable(QString::number(taken))); // the damage left many still JSON
}

PLINTHOR_TEST_GUILESS(TestStoreJson)
#include "tst_store_json.moc"

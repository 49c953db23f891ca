// The snapshot: equal bouts give equal snapshots, JSON carries one without loss, its bytes and the
// web view's are Qt's to the byte, the web view's hold what the board shows, and nothing damaged
// is taken for a bout.
#include "i18n/language.h"
#include "randomSnapshot.h"
#include "rig.h"
#include "runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

using core::Side;

// Checks the saved form of a bout and the state sent to the web view, from the snapshot to its
// bytes and back. Random bouts and random field values go through the writers and are compared
// with what Qt makes of the same JSON; the snapshots of the random bouts are also read back and
// must equal the original. Other tests damage one field at a time and expect a refusal that names
// it, or pin down the words and numbers a reader of the bytes will find. The random tests use
// fixed seeds, so a failure comes back on the next run.
class TestCoreSnapshot : public QObject {
    Q_OBJECT
private slots:
    void jsonRoundTripOfRandomBouts();
    void bytesOfRandomSnapshots();
    void damagedJsonIsRefused_data();
    void damagedJsonIsRefused();
    void damagedJsonToldInTheLanguage();
    void webState();
    void names_data();
    void names();
};

namespace {

// The saved bout and the web view's state as a reader of their bytes has them.
QJsonObject saved(const core::Snapshot& s) {
    return core::readJson(s.toJsonBytes()).object();
}

QJsonObject web(const core::Snapshot& s) {
    return core::readJson(core::webStateJson(s)).object();
}

// One random operator action or timer tick.
void randomStep(Rig& r, QRandomGenerator& g) {
    // Side, ctrl and award are drawn before the action is chosen, whether it uses them or not.
    // Changing the number or order of draws changes all the bouts that follow from the seed.
    const Side side = g.bounded(2) ? Side::Red : Side::Blue;
    // True about once in four, so points are given more often than taken back and the scores can
    // grow.
    const bool ctrl = g.bounded(4) == 0;
    const auto award = core::Award(g.bounded(3));
    // Draws 0 to 16. The cases take 0 to 14 and the default takes 15 and 16, so clock ticks come
    // twice as often as any single action. A new case has to be matched by a larger bound, or it
    // eats into the ticks.
    switch (g.bounded(17)) {
    case 0:
        // Bouts of 0 to 19 seconds, short enough for some to run out within the steps of a run.
        r.start(qint32(g.bounded(20)));
        break;
    case 1:
        r.b.pauseOrGoOn();
        break;
    case 2:
        r.b.point(side, award, ctrl);
        break;
    case 3:
        r.b.penaltyStep(side, ctrl);
        break;
    case 4:
        r.b.penalty(side, qint32(g.bounded(1, 6)));
        // The upper end is left out, so this gives 1 to 5, the levels that have a direct button.
        break;
    case 5:
        r.b.senshu(side);
        break;
    case 6:
        r.b.vr(side);
        break;
    case 7:
        r.b.declareWinner();
        break;
    case 8:
        r.b.declare(side);
        break;
    case 9:
        r.b.minusSecond();
        break;
    case 10:
        r.b.endBout(ctrl);
        break;
    case 11:
        // Switched back and forth, so that actions outside a bout are met both refused and
        // accepted.
        r.b.setEditAfterBout(!r.b.editAfterBout);
        break;
    case 12:
        // Starts the extra clock only when it is at rest and otherwise stops it, so both
        // directions come up in a run.
        if (r.b.extraPhase() == core::Phase::Rest)
            r.b.startExtra(qint32(g.bounded(5)));
        else
            r.b.stopExtra();
        break;
    case 13:
        // The name holds Turkish letters, a comma, quotes and a line break, so the writer has to
        // deal with text outside ASCII and with escapes.
        r.b.sendName(side, QStringLiteral("ŞÜKRÜ, \"O\"\n%1").arg(g.bounded(100)));
        break;
    // A card may come with any of its fields left empty or at 0. The draws stand in a braced list,
    // which C++ evaluates from left to right, so their order is fixed.
    case 14:
        // Texts that survive QJsonDocument: random ones may hold lone surrogates.
        r.b.setCard({g.bounded(3) ? int(g.bounded(100)) : 0,
                     g.bounded(2) ? QStringLiteral("KATA \"A\"") : QString(),
                     g.bounded(2) ? QStringLiteral("ŞAHİN SK") : QString(),
                     g.bounded(2) ? QStringLiteral("İ") : QString()});
        break;
    default:
        r.b.boutTick();
        r.b.tenthsTick();
        r.b.extraTick();
        break;
    }
}

} // namespace

void TestCoreSnapshot::jsonRoundTripOfRandomBouts() {
    QRandomGenerator g(20261217);
    // 50 bouts of 200 steps give 10,000 snapshots. Each run has a new Rig, but the generator
    // carries on, so the runs differ.
    for (int run = 0; run < 50; ++run) {
        Rig r;
        for (int step = 0; step < 200; ++step) {
            randomStep(r, g);
            const core::Snapshot s = r.b.snapshot();
            const QByteArray bytes = s.toJsonBytes();
            // The bytes must equal what Qt writes for the same content, so key order, spacing and
            // escapes all count, not just the values.
            QCOMPARE(randomjson::asQtWritesIt(bytes), bytes);
            // An empty text means no difference. Inside this loop the variable hides the helper
            // function web().
            const QString web = randomjson::webStateDifference(s);
            QVERIFY2(web.isEmpty(), qPrintable(web));
            QString why;
            // Reads with Qt's own parser, so a mistake shared by the writer and core::readJson
            // could not hide here.
            const auto back = core::Snapshot::fromJson(QJsonDocument::fromJson(bytes).object(), &why);
            QVERIFY2(back, qPrintable(why));
            QVERIFY2(
                *back == s,
                qPrintable(
                    QStringLiteral("run %1 step %2: %3").arg(run).arg(step).arg(QString::fromUtf8(bytes))));
        }
    }
}

// Every field at values no bout reaches, names and scores of any text: the bytes written directly
// are those QJsonDocument makes of the object they hold, and the web view's hold what it shows.
void TestCoreSnapshot::bytesOfRandomSnapshots() {
    // Snapshots are made field by field here and not played, which reaches combinations that no
    // run of operator actions leads to.
    QRandomGenerator g(1994);
    for (int n = 0; n < 5000; ++n) {
        const core::Snapshot s = randomjson::snapshot(g);
        const QByteArray bytes = s.toJsonBytes();
        QString d = randomjson::difference(bytes, randomjson::asQtWritesIt(bytes));
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("snapshot %1: %2").arg(n).arg(d)));
        d = randomjson::webStateDifference(s);
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("web state %1: %2").arg(n).arg(d)));
        // The web state is compared three ways: alone, with the next bout, and with a list of
        // unsaved files, where the next bout is there only about half the time.
        const core::NextUp next = randomjson::nextUp(g);
        d = randomjson::webStateDifference(s, &next);
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("web state with next %1: %2").arg(n).arg(d)));
        const QStringList unsaved{randomjson::text(g), randomjson::text(g)};
        d = randomjson::webStateDifference(s, g.bounded(2) ? &next : nullptr, unsaved);
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("web state, files unsaved %1: %2").arg(n).arg(d)));
        // Inside a larger object, as the saved state holds it.
        core::JsonWriter w;
        // A snapshot written as a value inside an open object must give the same bytes as on its
        // own, with nothing added between the key and the value.
        w.beginObject();
        w.key("snapshot");
        s.writeJson(w);
        w.endObject();
        QCOMPARE(w.take(), QByteArray("{\"snapshot\":" + bytes + '}'));
    }
}

// A row changes one field of a good snapshot. An undefined value stands for taking the key out.
void TestCoreSnapshot::damagedJsonIsRefused_data() {
    QTest::addColumn<QString>("path"); // "a/b": the field to change
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("board missing") << "board" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("name not a text") << "board/red/name" << QJsonValue(3);
    QTest::newRow("four lamps") << "board/blue/lamps" << QJsonValue(QJsonArray{true, false, false, false});
    // 5 is the highest level, so 6 is the first value above the range.
    QTest::newRow("penalty above H") << "penaltyRed" << QJsonValue(6);
    QTest::newRow("negative total") << "totalBlue" << QJsonValue(-1);
    // The number is in a sensible range but not whole; it must be refused and not cut down to 12.
    QTest::newRow("fraction of a second") << "boutSeconds" << QJsonValue(12.5);
    QTest::newRow("too many tenths") << "tenths" << QJsonValue(11);
    QTest::newRow("unknown phase") << "boutClock" << QJsonValue(QStringLiteral("sleeping"));
    QTest::newRow("unknown colour") << "board/clockColour" << QJsonValue(QStringLiteral("green"));
    // 2 to the power of 40 is whole and exact as a double, so only a check of the range can refuse
    // it.
    QTest::newRow("count beyond 32 bits") << "countsRed/ippon" << QJsonValue(double(1LL << 40));
    // Beyond any integer type: refused without a cast that would be undefined.
    QTest::newRow("total beyond 64 bits") << "totalRed" << QJsonValue(1e300);
    // The same at the negative end, so a check against the upper limit alone is not enough.
    QTest::newRow("card number beyond 64 bits") << "card/number" << QJsonValue(-1e300);
    // 1 is not accepted for true: a flag has to be a JSON bool.
    QTest::newRow("flag as a number") << "senshuBlue" << QJsonValue(1);
    // The card's fields are optional, their types are not.
    QTest::newRow("card not an object") << "card" << QJsonValue(QStringLiteral("12"));
    QTest::newRow("card number as a text") << "card/number" << QJsonValue(QStringLiteral("12"));
    QTest::newRow("card number a fraction") << "card/number" << QJsonValue(12.5);
    // Takes the key out of a card that is otherwise complete; the refusal has to name category.
    QTest::newRow("card category missing") << "card/category" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("card club as a number") << "card/redClub" << QJsonValue(7);
    QTest::newRow("title as a number") << "board/title" << QJsonValue(1);
    QTest::newRow("club as a flag") << "board/blue/club" << QJsonValue(true);
}

void TestCoreSnapshot::damagedJsonIsRefused() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    Rig r;
    r.start();
    r.score(QStringLiteral("r3 b2"));
    // Sets all the card's fields, so the card rows change a card that is really there.
    r.b.setCard({12, QStringLiteral("KATA"), QStringLiteral("ŞAHİN SK"), QStringLiteral("GÜNEŞ SK")});
    QJsonObject o = saved(r.b.snapshot());
    // The untouched object has to be accepted first; otherwise a refusal below would prove nothing
    // about the changed field.
    QVERIFY(core::Snapshot::fromJson(o));
    const QStringList keys = path.split(QLatin1Char('/'));
    // Rebuilds the nested objects with the one field changed.
    std::function<QJsonObject(QJsonObject, int)> change = [&](QJsonObject obj, int k) {
        // The last key of the path is reached: the field itself is changed here. For
        // "board/blue/lamps" that is k = 2, after board and blue.
        if (k == keys.size() - 1) {
            if (value.isUndefined())
                obj.remove(keys[k]);
            else
                obj[keys[k]] = value;
        } else {
            // toObject() gives a copy, so the changed inner object has to be put back under its
            // key, or the change would be lost.
            obj[keys[k]] = change(obj[keys[k]].toObject(), k + 1);
        }
        return obj;
    };
    o = change(o, 0);
    QString why;
    QVERIFY(!core::Snapshot::fromJson(o, &why));
    // The reason must name the field at fault: for "board/blue/lamps" the text has to contain
    // lamps.
    QVERIFY(why.contains(keys.last()));
}

// What is wrong is told in the language in use, the key as it is in the file.
void TestCoreSnapshot::damagedJsonToldInTheLanguage() {
    Rig r;
    r.start();
    QJsonObject o = saved(r.b.snapshot());
    // The objects are copies, so the bad name is carried back up by hand: red into board, then
    // board into the whole.
    QJsonObject board = o[QStringLiteral("board")].toObject();
    QJsonObject red = board[QStringLiteral("red")].toObject();
    red[QStringLiteral("name")] = 3;
    board[QStringLiteral("red")] = red;
    o[QStringLiteral("board")] = board;
    QString why, whyEn;
    QVERIFY(!core::Snapshot::fromJson(o, &why));
    i18n::use(QStringLiteral("en"));
    // Only the outcome is kept here. A failing QVERIFY returns at once, and the language would
    // then stay English for the tests after this one.
    const bool readInEnglish = core::Snapshot::fromJson(o, &whyEn).has_value();
    // The language is shared by the whole program, so it is set back before anything is checked.
    i18n::use(QStringLiteral("tr"));
    QVERIFY(!readInEnglish);
    QCOMPARE(why, QStringLiteral("\"name\" bir metin değil"));
    QCOMPARE(whyEn, QStringLiteral("\"name\" is not a text"));
}

// Plays one bout with known numbers and looks up the fields by the names the web view reads.
void TestCoreSnapshot::webState() {
    Rig r;
    r.start(17);
    r.score(QStringLiteral("r2 r1 b3"));
    r.b.penalty(Side::Blue, 5);
    r.b.penalty(Side::Red, 2);
    r.b.senshu(Side::Red);
    r.b.vr(Side::Blue);
    // 17 seconds less two ticks leave 00:15, where the running clock is shown in red.
    r.ticks(2);
    const QJsonObject w = web(r.b.snapshot());
    const QJsonObject red = w[QStringLiteral("red")].toObject();
    const QJsonObject blue = w[QStringLiteral("blue")].toObject();
    QCOMPARE(red[QStringLiteral("name")].toString(), QStringLiteral("AKA"));
    // 2 + 1 = 3, made of one wazaari and one yuko, which the next two checks read separately.
    QCOMPARE(red[QStringLiteral("score")].toInt(), 3);
    QCOMPARE(red[QStringLiteral("yuko")].toInt(), 1);
    QCOMPARE(red[QStringLiteral("wazaari")].toInt(), 1);
    QCOMPARE(red[QStringLiteral("penalty")].toInt(), 2);
    QCOMPARE(blue[QStringLiteral("penalty")].toInt(), 5);
    QCOMPARE(blue[QStringLiteral("ippon")].toInt(), 1);
    QVERIFY(red[QStringLiteral("senshu")].toBool() && !blue[QStringLiteral("senshu")].toBool());
    QVERIFY(blue[QStringLiteral("vr")].toBool() && !red[QStringLiteral("vr")].toBool());
    const QJsonObject clock = w[QStringLiteral("clock")].toObject();
    QCOMPARE(clock[QStringLiteral("text")].toString(), QStringLiteral("00:15"));
    QCOMPARE(clock[QStringLiteral("colour")].toString(), QStringLiteral("red"));
    // Blue stands at penalty 5 and the clock still runs: the penalty alone does not end the bout.
    QVERIFY(clock[QStringLiteral("running")].toBool());
    r.b.pauseOrGoOn();
    const QJsonObject paused = web(r.b.snapshot())[QStringLiteral("clock")].toObject();
    // Pausing at the same 15 seconds turns the clock white, so the colour depends on running as
    // well as on the time left.
    QCOMPARE(paused[QStringLiteral("colour")].toString(), QStringLiteral("white"));
    QVERIFY(!paused[QStringLiteral("running")].toBool());
    // Reads the state taken before the pause; w is a copy and does not follow the bout.
    QVERIFY(!w[QStringLiteral("extra")].toObject()[QStringLiteral("shown")].toBool());
}

// These words are written out in full because readers of the bytes depend on them: renaming one
// has to fail here. None is an empty text on purpose of the format, not a word.
void TestCoreSnapshot::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("side red") << core::sideName(Side::Red) << "red";
    QTest::newRow("side blue") << core::sideName(Side::Blue) << "blue";
    QTest::newRow("decision none") << core::decisionName(core::Decision::None) << "";
    QTest::newRow("decision score") << core::decisionName(core::Decision::Score) << "score";
    QTest::newRow("decision senshu") << core::decisionName(core::Decision::Senshu) << "senshu";
    QTest::newRow("decision awards") << core::decisionName(core::Decision::Awards) << "awards";
    QTest::newRow("decision by hand") << core::decisionName(core::Decision::ByHand) << "by hand";
    QTest::newRow("ended none") << core::endedByName(core::EndedBy::None) << "";
    QTest::newRow("ended clock") << core::endedByName(core::EndedBy::Clock) << "clock";
    QTest::newRow("ended minus") << core::endedByName(core::EndedBy::Minus) << "minus";
    QTest::newRow("ended by hand") << core::endedByName(core::EndedBy::ByHand) << "by hand";
    // The saved state and the web view key their sides by the same names.
    Rig r;
    r.reset();
    // Only red is renamed, so the two sides carry different names and swapped keys would show.
    r.b.sendName(Side::Red, QStringLiteral("ALI"));
    const core::Snapshot s = r.b.snapshot();
    const QJsonObject board = saved(s)[QStringLiteral("board")].toObject();
    const QJsonObject page = web(s);
    for (const Side side : {Side::Red, Side::Blue}) {
        const QString name = core::sideName(side);
        // The value is looked up under the key sideName gives. With another key the lookup would
        // yield an empty text, which does not match the name on the board.
        QTest::addRow("saved board, %s", qPrintable(name))
            << board[name].toObject()[QStringLiteral("name")].toString() << s.board.of(side).name;
        QTest::addRow("web view, %s", qPrintable(name))
            << page[name].toObject()[QStringLiteral("name")].toString() << s.board.of(side).name;
    }
}

void TestCoreSnapshot::names() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

// As in the other tests, the moc include has to follow in this same file, since the Q_OBJECT class
// is declared here and not in a header.
PLINTHOR_TEST_GUILESS(TestCoreSnapshot)
#include "tst_core_snapshot.moc"

// The rules on the bout alone: points, the edit gate, penalties, senshu, VR and the winner.
#include "rig.h"
#include "runner.h"

#include <QTest>

using core::Side;

// Plays short bouts through the Rig and checks what points, penalties, senshu, VR and the winner
// buttons leave behind. The table-driven tests take their rows from the _data method of the same
// name; a script such as "r2 ~r2" gives red two points and takes them back. Those that need a bout
// build a fresh Rig and start it first, because outside a running bout the scoring calls are
// refused unless editing is switched on. Results are read from the bout's own fields and again
// from the board, and in several tests from the preview too.
class TestCoreRules : public QObject {
    Q_OBJECT
private slots:
    void points_data();
    void points();
    void totalsStayInRange_data();
    void totalsStayInRange();
    void editGate();
    void penalties_data();
    void penalties();
    void senshuAndVR_data();
    void senshuAndVR();
    void senshuGoesWithANilScore();
    void winner_data();
    void winner();
    void winnerByHand();
    void winnerButtonsDuringABoutDoNothing();
};

// A row gives the script, the six award counters it should leave and the two totals, so a total
// that comes out right through the wrong counter still fails.
void TestCoreRules::points_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("counts"); // red Y W I, blue Y W I
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("blue");
    // Red gets 1 + 2 + 3 = 6 with one of each award, blue a single yuko.
    QTest::newRow("one of each") << "r1 r2 r3 b1"
                                 << "1 1 1 1 0 0" << 6 << 1;
    // Two wazaari less one leave a count of 1 and a total of 2.
    QTest::newRow("taken back") << "r2 r2 ~r2"
                                << "0 1 0 0 0 0" << 2 << 0;
    // Nothing to take back: the count stays at 0 and so does the total.
    QTest::newRow("nothing to take back") << "r3 ~r1"
                                          << "0 0 1 0 0 0" << 3 << 0;
    // The total follows the accepted award only, not the other side's.
    QTest::newRow("blue taken back leaves red") << "r1 b3 ~b3 ~b3"
                                                << "1 0 0 0 0 0" << 1 << 0;
}

// Joins the six counters into one text in the order of the counts column, so a failure prints them
// all side by side.
void TestCoreRules::points() {
    QFETCH(QString, script);
    QFETCH(QString, counts);
    QFETCH(int, red);
    QFETCH(int, blue);
    Rig r;
    r.start();
    r.score(script);
    const core::AwardCounts& p = r.b.awards;
    const QString seen = QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(p.red.Yuko)
                             .arg(p.red.Wazaari)
                             .arg(p.red.Ippon)
                             .arg(p.blue.Yuko)
                             .arg(p.blue.Wazaari)
                             .arg(p.blue.Ippon);
    QCOMPARE(seen, counts);
    QCOMPARE(r.b.redPoints, red);
    QCOMPARE(r.b.bluePoints, blue);
    // The board holds its score as text, so the totals are turned into text before they are
    // compared.
    QCOMPARE(r.b.board().red.score, QString::number(red));
    QCOMPARE(r.b.board().blue.score, QString::number(blue));
    QCOMPARE(r.b.preview(), r.b.board()); // every score change refreshes the preview
}

// Rows for the bare arithmetic on a total; ctrl true means the amount is taken away.
void TestCoreRules::totalsStayInRange_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("result");
    QTest::newRow("add") << 5 << 2 << false << 7;
    QTest::newRow("take") << 5 << 2 << true << 3;
    // 1 - 3 would be -2; the total has to stop at 0.
    QTest::newRow("floored at 0") << 1 << 3 << true << 0;
    // The total starts one below the 32-bit maximum, so adding 3 would pass it by 2. A plain
    // signed addition would overflow, which is undefined in C++, so the limit must be applied
    // without that.
    QTest::newRow("stops at the maximum")
        << std::numeric_limits<qint32>::max() - 1 << 3 << false << std::numeric_limits<qint32>::max();
}

// Calls pointsAfter on the class itself: the result depends on the three arguments alone, so
// neither a bout nor a Rig is needed.
void TestCoreRules::totalsStayInRange() {
    QFETCH(int, total);
    QFETCH(int, amount);
    QFETCH(bool, ctrl);
    QFETCH(int, result);
    QCOMPARE(core::Bout::pointsAfter(total, amount, ctrl), result);
}

// Outside a bout nothing is scored unless corrections are allowed; a start forbids them again.
void TestCoreRules::editGate() {
    Rig r;
    r.reset();
    // The whole snapshot is kept, so a refused call that changes any saved field is caught, not
    // just one that alters the score.
    const core::Snapshot before = r.b.snapshot();
    r.score(QStringLiteral("r3 b1"));
    r.b.penaltyStep(Side::Red, false);
    r.b.penalty(Side::Blue, 3);
    r.b.senshu(Side::Red);
    r.b.vr(Side::Blue);
    QCOMPARE(r.b.snapshot(), before);

    // With the gate open two of the calls refused above must work, which shows the refusal came
    // from the gate and not from the calls themselves.
    r.b.setEditAfterBout(true);
    r.score(QStringLiteral("r3"));
    r.b.penalty(Side::Blue, 3);
    QCOMPARE(r.b.redPoints, 3);
    QCOMPARE(r.b.bluePenalty, 3);

    // The flag was still on from the step before; the start itself must switch it off, otherwise
    // the b2 after the end would be counted.
    r.start();
    QVERIFY(!r.b.editAfterBout);
    r.b.endBout(true);
    r.score(QStringLiteral("b2"));
    QCOMPARE(r.b.bluePoints, 0);
}

void TestCoreRules::penalties_data() {
    // Steps: "+" CEZA, "-" CEZA with Ctrl, a digit the direct button of that level.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("level");
    // One digit for each of the five lamps, lowest level first; a level n lights the first n.
    QTest::addColumn<QString>("lit");
    QTest::newRow("C1 C2 C3") << "+ + +" << 3 << "11100";
    QTest::newRow("HC lights four") << "4" << 4 << "11110";
    QTest::newRow("H lights all five") << "+ + + + +" << 5 << "11111";
    // Six steps up from nothing: the fifth reaches 5 and the sixth must leave it there.
    QTest::newRow("no level above H") << "+ + + + + +" << 5 << "11111";
    QTest::newRow("lowered from H") << "5 -" << 4 << "11110";
    QTest::newRow("no level below none") << "-" << 0 << "00000";
    // A direct button sets the level and does not add to it: 5 and then 2 gives 2, with three
    // lamps going out again.
    QTest::newRow("direct jumps down") << "5 2" << 2 << "11000";
    QTest::newRow("step after a jump") << "3 +" << 4 << "11110";
}

void TestCoreRules::penalties() {
    QFETCH(QString, steps);
    QFETCH(int, level);
    QFETCH(QString, lit);
    Rig r;
    r.start();
    // The steps act on the same bout one after another, so the order in a row matters: "3 +" jumps
    // to 3 and then climbs to 4.
    for (const QString& s : steps.split(QLatin1Char(' '))) {
        if (s == QLatin1String("+") || s == QLatin1String("-"))
            r.b.penaltyStep(Side::Blue, s == QLatin1String("-"));
        else
            r.b.penalty(Side::Blue, s.toInt());
    }
    QCOMPARE(r.b.bluePenalty, level);
    QCOMPARE(lamps(r.b.board().blue), lit);
    // All steps went to blue, so a lamp lit on red would mean the sides are mixed up.
    QCOMPARE(lamps(r.b.board().red), QStringLiteral("00000"));
    QCOMPARE(lamps(r.b.preview().blue), lit);
}

void TestCoreRules::senshuAndVR_data() {
    QTest::addColumn<QString>("clicks"); // S/s senshu red/blue, V/v VR red/blue
    QTest::addColumn<QString>("marks");  // senshu red, blue, VR red, blue
    QTest::newRow("senshu red") << "S"
                                << "1000";
    // Only one side can hold senshu: giving it to blue takes it from red without a second click on
    // red.
    QTest::newRow("senshu moves to blue") << "S s"
                                          << "0100";
    QTest::newRow("senshu red twice is none") << "S S"
                                              << "0000";
    QTest::newRow("VR on both") << "V v"
                                << "0011";
    // VR is a separate switch for each side. The second V puts red out and leaves blue lit, hence
    // 0001.
    QTest::newRow("VR off again") << "V v V"
                                  << "0001";
    // Blue goes on, then off, and red is given it afterwards: 1000.
    QTest::newRow("blue senshu twice, then red") << "s s S"
                                                 << "1000";
    QTest::newRow("VR on both, senshu blue") << "v V s"
                                             << "0111";
}

void TestCoreRules::senshuAndVR() {
    QFETCH(QString, clicks);
    QFETCH(QString, marks);
    Rig r;
    r.start();
    // A point on the score keeps the rule that drops senshu at 0:0 out of this test; that rule has
    // a test of its own.
    r.score(QStringLiteral("r1"));
    for (const QString& k : clicks.split(QLatin1Char(' '))) {
        if (k == QLatin1String("S")) r.b.senshu(Side::Red);
        if (k == QLatin1String("s")) r.b.senshu(Side::Blue);
        if (k == QLatin1String("V")) r.b.vr(Side::Red);
        if (k == QLatin1String("v")) r.b.vr(Side::Blue);
    }
    const core::View& v = r.b.board();
    // A bool becomes 0 or 1 here, so the four marks join into a text in the order of the marks
    // column.
    const QString seen = QString::number(v.red.senshu) + QString::number(v.blue.senshu) +
                         QString::number(v.red.vr) + QString::number(v.blue.vr);
    QCOMPARE(seen, marks);
    QCOMPARE(r.b.redSenshu, v.red.senshu);
    QCOMPARE(r.b.blueSenshu, v.blue.senshu);
    // The end of the bout takes the VR marks down and leaves the senshu.
    r.b.endBout(true);
    // VR has to be gone even in the rows that ended with it lit, such as "V v".
    QVERIFY(!r.b.board().red.vr && !r.b.board().blue.vr);
    QCOMPARE(r.b.board().red.senshu, marks.at(0) == QLatin1Char('1'));
}

// A senshu given at 0:0 stands until the score is shown at 0:0 again.
void TestCoreRules::senshuGoesWithANilScore() {
    // Three stages: senshu at 0:0 holds, r1 leaves it alone, and ~r1 brings the score back to 0:0
    // and takes it away from both the bout and the board.
    Rig r;
    r.start();
    r.b.senshu(Side::Blue);
    QVERIFY(r.b.board().blue.senshu);
    r.score(QStringLiteral("r1"));
    QVERIFY(r.b.blueSenshu);
    r.score(QStringLiteral("~r1"));
    QVERIFY(!r.b.blueSenshu);
    QVERIFY(!r.b.board().blue.senshu);
}

// The rows follow the order of decision: higher total, then senshu, then more ippon, then more
// wazaari. Yuko needs no step of its own: with equal totals, ippon and wazaari, the yuko are equal
// as well.
void TestCoreRules::winner_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("senshu"); // "r", "b" or ""
    QTest::addColumn<QString>("winner"); // "r", "b" or "" when nothing decides
    // Red has 2 + 2 = 4 against 3, so blue's ippon does not help.
    QTest::newRow("higher total") << "r2 r2 b3"
                                  << ""
                                  << "r";
    QTest::newRow("higher total beats senshu") << "r1 b2"
                                               << "r"
                                               << "b";
    QTest::newRow("equal, senshu blue") << "r2 r2 b1 b3"
                                        << "b"
                                        << "b";
    // Senshu comes before the award counts: here the counts favour blue.
    QTest::newRow("equal, senshu red against more wazaari blue") << "r1 r1 r2 b2 b2"
                                                                 << "r"
                                                                 << "r";
    QTest::newRow("equal, the ippon decides") << "r1 r1 r1 b3"
                                              << ""
                                              << "b";
    // 3 against 2 + 1 = 3: red's one ippon decides before blue's wazaari is looked at.
    QTest::newRow("equal, ippon before wazaari") << "r3 b2 b1"
                                                 << ""
                                                 << "r";
    // Both have 4. Red leads by two wazaari to one, and blue's two yuko do not count against that.
    QTest::newRow("equal, wazaari before yuko") << "r2 r2 b1 b1 b2"
                                                << ""
                                                << "r";
    // The same script as the senshu row above but without senshu, so now the counts decide, for
    // blue.
    QTest::newRow("equal, more wazaari blue") << "r1 r1 r2 b2 b2"
                                              << ""
                                              << "b";
    QTest::newRow("equal counts decide nothing") << "r1 r2 b1 b2"
                                                 << ""
                                                 << "";
    QTest::newRow("one of each on both sides decides nothing") << "r1 r2 r3 b1 b2 b3"
                                                               << ""
                                                               << "";
    QTest::newRow("nil to nil") << ""
                                << ""
                                << "";
}

void TestCoreRules::winner() {
    QFETCH(QString, script);
    QFETCH(QString, senshu);
    QFETCH(QString, winner);
    Rig r;
    r.start();
    r.score(script);
    // Senshu has to be given before endBout, as it is refused once the bout is over.
    if (senshu == QLatin1String("r")) r.b.senshu(Side::Red);
    if (senshu == QLatin1String("b")) r.b.senshu(Side::Blue);
    r.b.endBout(true);
    // Penalties play no part.
    r.b.setEditAfterBout(true);
    // The highest penalty goes to the side that should win, or to red where nobody does; the
    // outcome must stay the same.
    r.b.penalty(winner == QLatin1String("b") ? Side::Blue : Side::Red, 5);
    r.clear();
    r.b.declareWinner();
    QCOMPARE(r.b.board().red.winner, winner == QLatin1String("r"));
    QCOMPARE(r.b.board().blue.winner, winner == QLatin1String("b"));
    QCOMPARE(r.b.preview(), r.b.board());
    // The winner's sound belongs to a decision: when nothing decides, no sound may be played at
    // all.
    QCOMPARE(r.cues, winner.isEmpty() ? QStringList{} : QStringList{QStringLiteral("kazanan.wav")});
}

// By hand after the score's own declaration: the mark moves, never shown on both sides.
void TestCoreRules::winnerByHand() {
    Rig r;
    r.start();
    r.score(QStringLiteral("r3"));
    r.b.endBout(true);
    // Drops the sounds recorded so far, so that the count at the end covers the declarations
    // alone.
    r.clear();
    r.b.declareWinner();
    QVERIFY(r.b.board().red.winner && !r.b.board().blue.winner);
    r.b.declare(Side::Blue); // the referee's word stands against the score
    QVERIFY(r.b.board().blue.winner && !r.b.board().red.winner);
    QCOMPARE(r.b.preview(), r.b.board());
    r.b.declare(Side::Red);
    QVERIFY(r.b.board().red.winner && !r.b.board().blue.winner);
    // One sound for each of the three declarations: by the score, then blue, then red by hand.
    QCOMPARE(r.cues, QStringList(3, QStringLiteral("kazanan.wav")));
}

void TestCoreRules::winnerButtonsDuringABoutDoNothing() {
    Rig r;
    r.start();
    r.score(QStringLiteral("r3"));
    // The second pass pauses the same bout. A paused bout is not over, so the buttons must stay
    // dead there too.
    for (bool paused : {false, true}) {
        if (paused) r.b.pauseOrGoOn();
        // Comes after the pause, so that a sound made by pausing is not taken for one made by the
        // buttons.
        r.clear();
        r.b.declareWinner();
        r.b.declare(Side::Red);
        r.b.declare(Side::Blue);
        QVERIFY(!r.b.board().red.winner && !r.b.board().blue.winner);
        QVERIFY(r.cues.isEmpty());
    }
}

// The moc include after this must stay: the Q_OBJECT class is declared in a .cpp, and QTest finds
// the private slots through the code moc generates for it.
PLINTHOR_TEST_GUILESS(TestCoreRules)
#include "tst_core_rules.moc"

// The clocks on the bout alone: seconds, the last second's tenths, pauses, the ends of a bout,
// the extra time, and the texts and colours the audience sees.
#include "rig.h"
#include "runner.h"

#include <QTest>

using core::Colour;
using core::Phase;

class TestCoreClock : public QObject {
    Q_OBJECT
private slots:
    void countdown_data();
    void countdown();
    void pauseKeepsTheTimersAndTheirRest();
    void endings_data();
    void endings();
    void minusIntoTheLastSecond();
    void resetQuirks();
    void extraTime();
    void extraButtonWaitsForTheBoutClock();
    void previewLagsBehindSentNames();
    void restoredBoutIsPaused();
};

void TestCoreClock::countdown_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QStringList>("cues"); // after the start
    QTest::newRow("started") << 180 << 0 << 0 << "03:00" << int(Colour::Yellow) << QStringList{};
    QTest::newRow("one second") << 180 << 1 << 0 << "02:59" << int(Colour::Yellow) << QStringList{};
    QTest::newRow("16 still yellow") << 17 << 1 << 0 << "00:16" << int(Colour::Yellow) << QStringList{};
    QTest::newRow("15 red and the buzzer")
        << 17 << 2 << 0 << "00:15" << int(Colour::Red) << QStringList{"buzzer.wav"};
    QTest::newRow("last second's first tenth")
        << 3 << 2 << 0 << "00:01.10" << int(Colour::Red) << QStringList{};
    QTest::newRow("tenths count down") << 3 << 2 << 3 << "00:00.7" << int(Colour::Red) << QStringList{};
    QTest::newRow("tenths out, second not yet")
        << 3 << 2 << 10 << "00:00.0" << int(Colour::Red) << QStringList{};
    QTest::newRow("the end") << 3 << 3 << 10 << "00:00.0" << int(Colour::White)
                             << QStringList{"buzzertwice.wav"};
}

void TestCoreClock::countdown() {
    QFETCH(int, seconds);
    QFETCH(int, ticks);
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QFETCH(int, colour);
    QFETCH(QStringList, cues);
    Rig r;
    r.start(seconds);
    QCOMPARE(r.cues, QStringList{QStringLiteral("baslat.wav")});
    r.clear();
    // Tenths come between the seconds, as their timer delivers them.
    for (int i = 0; i < ticks; ++i) {
        if (i == ticks - 1 && r.b.boutLeft == 1) r.tenths(tenths);
        r.ticks(1);
        if (i == ticks - 1 && r.b.boutLeft == 1) r.tenths(tenths);
    }
    QCOMPARE(r.b.board().clock, text);
    QCOMPARE(int(r.b.board().clockColour), colour);
    QCOMPARE(r.cues, cues);
    QCOMPARE(r.b.preview().clock, text);
}

void TestCoreClock::pauseKeepsTheTimersAndTheirRest() {
    Rig r;
    r.start(2);
    QCOMPARE(r.timers, QStringList{QStringLiteral("Mac start")});
    r.clear();
    r.b.pauseOrGoOn();
    QCOMPARE(r.b.boutPhase(), Phase::Paused);
    QCOMPARE(r.timers, QStringList{QStringLiteral("Mac pause")});
    QCOMPARE(r.cues, QStringList{QStringLiteral("durdur.wav")});
    QCOMPARE(r.b.board().clockColour, Colour::White);
    r.clear();
    r.b.pauseOrGoOn();
    QCOMPARE(r.timers, QStringList{QStringLiteral("Mac resume")});
    QCOMPARE(r.cues, QStringList{QStringLiteral("baslat.wav")});
    // In the last second both timers pause and both go on.
    r.ticks(1);
    r.tenths(4);
    r.clear();
    r.b.pauseOrGoOn();
    QCOMPARE(r.timers, (QStringList{QStringLiteral("Mac pause"), QStringLiteral("Salise pause")}));
    r.clear();
    r.b.pauseOrGoOn();
    QCOMPARE(r.timers, (QStringList{QStringLiteral("Mac resume"), QStringLiteral("Salise resume")}));
    // Tenths run out while the second has not: a pause then leaves them stopped.
    r.tenths(6);
    QCOMPARE(r.b.tenthsPhase(), Phase::Rest);
    r.b.pauseOrGoOn();
    r.clear();
    r.b.pauseOrGoOn();
    QCOMPARE(r.timers, QStringList{QStringLiteral("Mac resume")});
}

void TestCoreClock::endings_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("clock") << "clock";
    QTest::newRow("minus") << "minus";
    QTest::newRow("ctrl end") << "end";
    QTest::newRow("ctrl end while paused") << "paused end";
    QTest::newRow("no time at all") << "zero";
}

// Every way to end a bout ends it once, with one double buzzer, the clock at rest and white.
void TestCoreClock::endings() {
    QFETCH(QString, how);
    Rig r;
    r.start(how == QLatin1String("zero") ? 0 : 2);
    if (how == QLatin1String("clock")) {
        r.ticks(1);
        r.tenths(10);
        r.ticks(1);
    } else if (how == QLatin1String("minus")) {
        r.b.minusSecond();
        r.b.minusSecond();
        r.b.minusSecond(); // after the end: nothing more
    } else if (how.endsWith(QLatin1String("end"))) {
        if (how.startsWith(QLatin1String("paused"))) r.b.pauseOrGoOn();
        r.b.endBout(false); // without Ctrl nothing happens
        QVERIFY(r.b.boutRunning);
        r.b.endBout(true);
        r.b.endBout(true);
    }
    QVERIFY(!r.b.boutRunning);
    QCOMPARE(r.b.boutPhase(), Phase::Rest);
    QCOMPARE(r.b.tenthsPhase(), Phase::Rest);
    QCOMPARE(r.cues.count(QStringLiteral("buzzertwice.wav")), 1);
    QCOMPARE(r.cues.last(), QStringLiteral("buzzertwice.wav"));
    QCOMPARE(r.b.board().clock, QStringLiteral("00:00.0"));
    QCOMPARE(r.b.board().clockColour, Colour::White);
    if (how == QLatin1String("zero"))
        QVERIFY(r.timers.isEmpty()); // over before its timer started
    else
        QCOMPARE(r.timers.last(), QStringLiteral("Mac stop"));
}

// "-" into the last second skips its tenths: the clock reads "00:00.0" for the whole second.
void TestCoreClock::minusIntoTheLastSecond() {
    Rig r;
    r.start(3);
    r.b.minusSecond();
    QCOMPARE(r.b.board().clock, QStringLiteral("00:02"));
    r.b.minusSecond();
    QCOMPARE(r.b.board().clock, QStringLiteral("00:00.0"));
    QCOMPARE(r.b.tenthsPhase(), Phase::Rest);
    r.b.plusSecond();
    QCOMPARE(r.b.board().clock, QStringLiteral("00:02"));
}

void TestCoreClock::resetQuirks() {
    Rig r;
    // The first reset draws the clock before the scoreboard exists: it shows "00:00".
    r.reset(180);
    QCOMPARE(r.b.board().clock, QStringLiteral("00:00"));
    r.reset(180);
    QCOMPARE(r.b.board().clock, QStringLiteral("03:00"));
    // A 00:15 preset buzzes at every reset.
    r.clear();
    r.reset(15);
    r.reset(15);
    QCOMPARE(r.cues, QStringList(2, QStringLiteral("buzzer.wav")));
}

void TestCoreClock::extraTime() {
    Rig r;
    r.reset();
    r.b.startExtra(2);
    QCOMPARE(r.b.extraPhase(), Phase::Running);
    QVERIFY(r.b.board().extraShown);
    QCOMPARE(r.b.board().extra, QStringLiteral("00:02"));
    r.b.extraTick();
    QCOMPARE(r.b.board().extra, QStringLiteral("00:01"));
    r.clear();
    r.b.extraTick();
    QCOMPARE(r.b.board().extra, QStringLiteral("00:00"));
    QCOMPARE(r.cues, QStringList{QStringLiteral("durdur.wav")});
    // Run out, its button still stops it: the count stays shown until then.
    QCOMPARE(r.b.extraPhase(), Phase::Paused);
    QVERIFY(r.b.board().extraShown);
    r.b.stopExtra();
    r.b.loadExtra(10);
    QCOMPARE(r.b.extraPhase(), Phase::Rest);
    QVERIFY(!r.b.board().extraShown);
    QCOMPARE(r.b.board().extra, QStringLiteral("00:10"));
    // A start of the bout stops a running extra time and hides it, its button as it was.
    r.b.startExtra(10);
    r.start();
    QCOMPARE(r.b.extraPhase(), Phase::Paused);
    QVERIFY(!r.b.board().extraShown);
}

void TestCoreClock::extraButtonWaitsForTheBoutClock() {
    Rig r;
    r.start();
    QVERIFY(!r.b.extraButtonWorks());
    r.b.startExtra(10);
    QCOMPARE(r.b.extraPhase(), Phase::Rest);
    r.b.pauseOrGoOn();
    QVERIFY(r.b.extraButtonWorks());
    r.b.startExtra(10);
    QCOMPARE(r.b.extraPhase(), Phase::Running);
}

// A name sent to the scoreboard reaches the preview only with the next refresh.
void TestCoreClock::previewLagsBehindSentNames() {
    Rig r;
    r.b.sendName(core::Side::Red, QStringLiteral("ALİ")); // no scoreboard yet: nowhere to go
    QCOMPARE(r.b.board().red.name, QStringLiteral("..."));
    r.reset();
    r.b.sendName(core::Side::Red, QStringLiteral("ALİ"));
    QCOMPARE(r.b.board().red.name, QStringLiteral("ALİ"));
    QCOMPARE(r.b.preview().red.name, QStringLiteral("AKA"));
    r.b.refreshPreview();
    QCOMPARE(r.b.preview(), r.b.board());
}

void TestCoreClock::restoredBoutIsPaused() {
    Rig a;
    a.start(3);
    a.score(QStringLiteral("r2 b1"));
    a.b.vr(core::Side::Blue);
    a.ticks(2);
    a.tenths(4);
    const core::Snapshot saved = a.b.snapshot();
    QCOMPARE(saved.board.clock, QStringLiteral("00:00.6"));

    Rig r;
    r.b.restore(saved);
    QCOMPARE(r.b.boutPhase(), Phase::Paused);
    QVERIFY(r.b.boutRunning);
    QCOMPARE(r.timers, (QStringList{QStringLiteral("Mac start"), QStringLiteral("Mac pause"),
                                    QStringLiteral("Salise start"), QStringLiteral("Salise pause")}));
    core::View expected = saved.board;
    expected.clockColour = Colour::White;
    QCOMPARE(r.b.board(), expected);
    QCOMPARE(r.b.preview(), expected);
    QVERIFY(r.cues.isEmpty());
    // The operator goes on, and the bout runs to its end from where it was.
    r.b.pauseOrGoOn();
    QCOMPARE(r.cues, QStringList{QStringLiteral("baslat.wav")});
    r.tenths(6);
    r.ticks(1);
    QVERIFY(!r.b.boutRunning);
    QCOMPARE(r.b.redPoints, 2);
    QCOMPARE(r.cues.last(), QStringLiteral("buzzertwice.wav"));
}

PLINTHOR_TEST_GUILESS(TestCoreClock)
#include "tst_core_clock.moc"

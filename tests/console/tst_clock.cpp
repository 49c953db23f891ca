// The bout clock, the extra-time clock and the durations.
#include "runner.h"
#include "support.h"

#include "widgets/colors.h"

using widgets::clGreen;
using widgets::clRed;
using widgets::clWhite;
using widgets::clYellow;

// Drives a whole console by simulated clicks and hand-fired ticks, then checks the captions,
// colours, sounds, timers and bout state that follow. In the clock tests `c.` reaches the harness
// with its timers, scoreboard and recorded sounds and errors, while `c->` reaches the console
// window and, through `mat()`, the state of the bout. Three timers matter: one for the seconds of
// the bout, one for the tenths of its last second, one for the extra time. The tests fire the
// ticks themselves, so the order between the first two is part of each scenario. Every clock test
// builds its own Console, so nothing carries over from one to the next.
class TestClock : public QObject {
    Q_OBJECT
private slots:
    void fill0_data();
    void fill0();
    void runDownFromThirtySeconds();
    void pauseAndResume();
    void pauseDuringTheTenths();
    void pauseKeepsTheRestOfTheSecond();
    void minusWhilePausedEndsTheBout();
    void minusIntoTheLastSecondSkipsTheTenths();
    void plusAndMinusOnlyDuringABout();
    void endBoutNeedsCtrl();
    void endBoutDuringTheTenths();
    void zeroDurationEndsOnce();
    void longDurationShowsTwoDigits();
    void presetOfFifteenBuzzesOnEveryReset();
    void badDurationsLoseNothing_data();
    void badDurationsLoseNothing();
    void extraTimeRunsOut();
    void extraTimeOfZero();
    void extraTimeOnlyWhileTheClockStands();
    void boutStartStopsTheExtraTime();
    void resetLeavesAFinishedExtraTimeButton();
};

namespace {
// Reads the scoreboard's clock, not the console's own copy; a test that cares about both compares
// `c->boutClock` as well.
QString saat(Console& c) {
    return c.board().boutClock->caption();
}
// The colour tells the state of the clock: yellow while it runs, red from 15 seconds down, white
// when it is paused, over or not yet started.
QColor clockColourOf(Console& c) {
    return c.board().boutClock->fontColor();
}
} // namespace

// The third row sets the rule for values wider than the field: 125 in width 2 keeps the leading
// digits, "12", neither growing to "125" nor keeping "25". The long-duration test below relies on
// the same cut.
void TestClock::fill0_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("pads") << qint64(5) << 2 << "05";
    QTest::newRow("exact") << qint64(59) << 2 << "59";
    QTest::newRow("cuts to its first digits") << qint64(125) << 2 << "12";
    QTest::newRow("zero") << qint64(0) << 2 << "00";
    QTest::newRow("wider") << qint64(7) << 4 << "0007";
}

void TestClock::fill0() {
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(core::zeroPadded(value, width), text);
}

// Follows one bout through all its stages: yellow down to 16, red and a buzzer at 15, tenths from
// the last second, and the end on the thirtieth bout tick.
void TestClock::runDownFromThirtySeconds() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    QCOMPARE(c->startButton->caption(), QStringLiteral("D U R D U R"));
    QCOMPARE(c->startButton->fontColor(), clRed);
    QCOMPARE(saat(c), QStringLiteral("00:30"));
    QCOMPARE(clockColourOf(c), clYellow);
    QCOMPARE(c.sounds, QStringList{QStringLiteral("baslat.wav")});
    c.click(c->redVr); // a VR mark, hidden again by the end of the bout

    // Fourteen ticks take 30 down to 16, the last value still shown in yellow; the next tick is
    // checked by itself because colour and sound change there.
    for (int s = 29; s >= 16; --s) {
        c.tickBout();
        QCOMPARE(saat(c), core::timeText(s));
        QCOMPARE(clockColourOf(c), clYellow);
    }
    c.tickBout();
    QCOMPARE(saat(c), QStringLiteral("00:15"));
    QCOMPARE(clockColourOf(c), clRed);
    QCOMPARE(c.sounds.last(), QStringLiteral("buzzer.wav"));
    // Thirteen more ticks lead from 15 to 2. The tenths timer has to be off up to here, as it
    // belongs to the last second alone.
    for (int s = 14; s >= 2; --s)
        c.tickBout();
    QCOMPARE(saat(c), QStringLiteral("00:02"));
    QVERIFY(!c.tenthsTimer().enabled());

    // Going from 2 to 1 starts the tenths with all ten left, so the caption ends in ".10" for this
    // one moment.
    c.tickBout();
    QCOMPARE(saat(c), QStringLiteral("00:01.10"));
    QVERIFY(c.tenthsTimer().enabled());
    // Ten ticks count 9 to 0. The seconds part reads 00 from the first of them, because the last
    // second is now shown by its tenths.
    for (int t = 9; t >= 0; --t) {
        c.tickTenths();
        QCOMPARE(saat(c), QStringLiteral("00:00.%1").arg(t));
        QCOMPARE(c->boutClock->caption(), saat(c));
    }
    // The tenths timer stops itself at zero, but it does not end the bout: that is left to the
    // bout timer's next tick, so for a moment the clock shows 00:00.0 with the bout still running.
    QVERIFY(!c.tenthsTimer().enabled());
    QVERIFY(c->mat().bout().boutRunning);

    // Emptied here so that the comparison at the end proves the closing buzzer was the only sound
    // of the final tick.
    c.sounds.clear();
    c.tickBout();
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(clockColourOf(c), clWhite);
    QCOMPARE(c->boutClock->fontColor(), clWhite);
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c->startButton->fontColor(), clGreen);
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled());
    QVERIFY(c.board().redVrMark->isHidden());
    QVERIFY(c->redVrMark->isHidden());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

// A paused bout still counts as running: `boutRunning` stays true and only the timer is off. Code
// that wants to know whether the clock is moving has to look at the timer.
void TestClock::pauseAndResume() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    for (int i = 0; i < 10; ++i)
        c.tickBout();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->startButton);
    QCOMPARE(saat(c), QStringLiteral("00:20"));
    QCOMPARE(clockColourOf(c), clWhite);
    QCOMPARE(c->startButton->caption(), QStringLiteral("D E V A M"));
    QCOMPARE(c->startButton->fontColor(), clGreen);
    QCOMPARE(c.sounds.last(), QStringLiteral("durdur.wav"));
    QVERIFY(c->mat().bout().boutRunning && !c.boutTimer().enabled());
    QVERIFY(c->editAfterBoutBox->isChecked()); // pausing leaves the correction box alone

    c.click(c->startButton);
    QCOMPARE(clockColourOf(c), clYellow);
    QCOMPARE(c->startButton->caption(), QStringLiteral("D U R D U R"));
    QCOMPARE(c.sounds.last(), QStringLiteral("baslat.wav"));
    QVERIFY(c.boutTimer().enabled());
    QVERIFY(!c->editAfterBoutBox->isChecked()); // resuming unticks it
    // The resumed bout goes on from the 20 seconds left, although the duration boxes still say 30.
    QCOMPARE(c->mat().bout().boutLeft, 20);
}

void TestClock::pauseDuringTheTenths() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    // Nine ticks bring 10 down to 1, which starts the tenths at 10; three tenths ticks then leave
    // 7.
    for (int i = 0; i < 9; ++i)
        c.tickBout();
    for (int i = 0; i < 3; ++i)
        c.tickTenths();
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
    c.click(c->startButton);
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled());
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
    c.click(c->startButton);
    // Both timers have to come back. With the bout timer alone the tenths would stand still, and
    // with the tenths timer alone nothing would end the bout.
    QVERIFY(c.boutTimer().enabled() && c.tenthsTimer().enabled());
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
}

// A bout of d seconds runs d seconds of running time, however often it is paused.
void TestClock::pauseKeepsTheRestOfTheSecond() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    // Deadlines are counted in nanoseconds while `advance` takes milliseconds, so this factor
    // converts one to the other.
    const qint64 ms = 1'000'000;
    const qint64 started = Console::now();
    QCOMPARE(c.boutTimer().nextDeadline(), started + 1000 * ms);
    Console::advance(600);
    c.click(c->startButton); // pause 600 ms into the second
    QCOMPARE(c.boutTimer().pausedRest(), 400 * ms);
    // The seven seconds of the pause must not use up the bout. Of the 1000 ms second 600 had
    // passed, so the deadline after resuming lies 400 ms ahead, neither overdue nor a full second
    // away.
    Console::advance(7000);
    c.click(c->startButton); // resume
    QCOMPARE(c.boutTimer().nextDeadline(), Console::now() + 400 * ms);

    // The same inside the last second, for both timers.
    for (int i = 0; i < 9; ++i)
        c.tickBout();
    // Ten seconds less nine ticks is the last second, so the tenths timer is on and has a deadline
    // to remember.
    const qint64 tenthsDeadline = c.tenthsTimer().nextDeadline();
    Console::advance(30);
    c.click(c->startButton);
    Console::advance(2000);
    c.click(c->startButton);
    // Now less the 2000 ms of the pause is the moment the pause began. Both sides are therefore
    // the rest of the tenth, measured once from the resume and once from the pause.
    QCOMPARE(c.tenthsTimer().nextDeadline() - Console::now(), tenthsDeadline - (Console::now() - 2000 * ms));

    // From rest a bout starts with a full second.
    c.click(c->endBoutButton, true);
    Console::advance(250);
    c.click(c->startButton);
    // The rests kept by the earlier pauses must not leak into a new bout, which gets its whole
    // first 1000 ms counted from the click.
    QCOMPARE(c.boutTimer().nextDeadline(), Console::now() + 1000 * ms);
}

// Taking the last second away ends the bout at once, without waiting for a resume and a tick.
void TestClock::minusWhilePausedEndsTheBout() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    for (int i = 0; i < 9; ++i)
        c.tickBout();
    // Leaves nine tenths on the clock, so the zero checked below shows that ending the bout clears
    // them too.
    c.tickTenths();
    c.click(c->startButton);
    c.sounds.clear();
    c.click(c->minusSecondButton);
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QVERIFY(!c.tenthsTimer().enabled());
    QCOMPARE(c->mat().bout().tenthsLeft, 0);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
    c.click(c->minusSecondButton); // the bout is over: nothing more
    QCOMPARE(c.sounds.size(), 1);
}

// Reaching the last second by the minus button differs from reaching it by a tick: no tenths are
// set up, the clock shows 00:00.0 at once, and the bout still runs until the next bout tick.
void TestClock::minusIntoTheLastSecondSkipsTheTenths() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    for (int i = 0; i < 8; ++i)
        c.tickBout();
    QCOMPARE(saat(c), QStringLiteral("00:02"));
    c.click(c->minusSecondButton);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QVERIFY(!c.tenthsTimer().enabled());
    // The first click pauses and the second resumes. Resuming in the last second normally restarts
    // the tenths timer, which must not happen with zero tenths left, or the count could go below
    // zero.
    c.click(c->startButton);
    c.click(c->startButton);
    QVERIFY(c.boutTimer().enabled());
    QVERIFY2(!c.tenthsTimer().enabled(), "no tenths left to count");
    c.tickBout();
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c->mat().bout().tenthsLeft, 0);
}

void TestClock::plusAndMinusOnlyDuringABout() {
    Console c;
    c.activate();
    c.activate(); // the first reset drew the clock before the scoreboard existed
    // Before a bout both buttons do nothing. Each is checked through the unchanged 180 seconds,
    // the three minutes loaded by the reset.
    c.click(c->plusSecondButton);
    c.click(c->minusSecondButton);
    QCOMPARE(c->mat().bout().boutLeft, 180);
    QCOMPARE(saat(c), QStringLiteral("03:00"));
    c.startBout(QStringLiteral("01"), QStringLiteral("00"));
    c.click(c->startButton); // paused: the buttons still correct the time
    c.click(c->plusSecondButton);
    c.click(c->plusSecondButton);
    QCOMPARE(saat(c), QStringLiteral("01:02"));
    c.click(c->minusSecondButton);
    QCOMPARE(saat(c), QStringLiteral("01:01"));
    QCOMPARE(c->boutClock->caption(), QStringLiteral("01:01"));
}

// A plain click on the end button is ignored, so a slip cannot cut a bout short. With Ctrl the
// bout ends just as if the time had run out: zero left, the start caption back and one closing
// buzzer.
void TestClock::endBoutNeedsCtrl() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->endBoutButton);
    QVERIFY(c->mat().bout().boutRunning);
    QVERIFY(c.boutTimer().enabled());
    c.sounds.clear();
    c.click(c->endBoutButton, true);
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled());
    QCOMPARE(c->mat().bout().boutLeft, 0);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

void TestClock::endBoutDuringTheTenths() {
    Console c;
    c.activate();
    // Five seconds less four ticks puts the bout in its last second, with the tenths timer running
    // as a second source of ticks that has to be stopped.
    c.startBout(QStringLiteral("00"), QStringLiteral("05"));
    for (int i = 0; i < 4; ++i)
        c.tickBout();
    c.tickTenths();
    c.sounds.clear();
    c.click(c->endBoutButton, true);
    QVERIFY2(!c.tenthsTimer().enabled(), "the tenths stop with the bout");
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
    c.tickTenths(); // a tick already on its way changes nothing
    QCOMPARE(c->mat().bout().tenthsLeft, 0);
    QCOMPARE(c.sounds.size(), 1);
}

// The start click begins and ends the bout in one go. The closing buzzer must be heard once and
// the start sound not at all, and no timer may stay on.
void TestClock::zeroDurationEndsOnce() {
    Console c;
    c.activate();
    c.sounds.clear();
    c.startBout(QStringLiteral("00"), QStringLiteral("00"));
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled());
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

void TestClock::longDurationShowsTwoDigits() {
    Console c;
    c->boutMinutesBox->setText(QStringLiteral("100"));
    c.activate();
    c.activate();
    // The state keeps the true 100 * 60 = 6000 seconds. Only the caption loses a digit, since the
    // minutes are cut to two characters and "100" becomes "10".
    QCOMPARE(c->mat().bout().boutLeft, 6000);
    QCOMPARE(saat(c), QStringLiteral("10:00"));
}

// The buzzer at 15 seconds goes with the value shown, not with a running bout, so a reset to
// exactly 00:15 sounds it. The red colour does need a running clock, so the caption stays white.
void TestClock::presetOfFifteenBuzzesOnEveryReset() {
    Console c;
    c->boutMinutesBox->setText(QStringLiteral("00"));
    c->boutSecondsBox->setText(QStringLiteral("15"));
    c.activate();
    c.sounds.clear();
    c.click(c->clearBoardButton);
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzer.wav")});
    QCOMPARE(clockColourOf(c), clWhite);
}

void TestClock::badDurationsLoseNothing_data() {
    QTest::addColumn<QString>("box"); // which box gets the text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "boutMinutesBox"
                                  << "abc"
                                  << "Maç süresi (dakika): 'abc' geçerli bir tam sayı değil";
    QTest::newRow("empty seconds") << "boutSecondsBox"
                                   << ""
                                   << "Maç süresi (saniye): '' geçerli bir tam sayı değil";
    QTest::newRow("negative") << "boutMinutesBox"
                              << "-1"
                              << "Maç süresi (dakika): '-1' geçerli bir süre değil: eksi olamaz";
    // 40000000 minutes are 2,400,000,000 seconds, more than a 32-bit int can hold. The message
    // quotes minutes and seconds together because the total is at fault, not one box.
    QTest::newRow("too long")
        << "boutMinutesBox"
        << "40000000"
        << "Maç süresi: '40000000:00' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun";
    // The text is the digit one followed by the capital letter O, easily misread as ten.
    QTest::newRow("bad extra time") << "extraSecondsBox"
                                    << "1O"
                                    << "Ek süre (saniye): '1O' geçerli bir tam sayı değil";
}

// A duration that cannot be read must be refused before anything is reset, so the marks, the
// penalty, the senshu and the name all outlive three attempts.
void TestClock::badDurationsLoseNothing() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redWazaari);
    c.click(c->redC3);
    c.click(c->redSenshu);
    // The bad text goes in after the marks are given, so there is something to lose. The row's box
    // name has to be the object name of a ComboBox in the console.
    c->findChild<widgets::ComboBox*>(box)->setText(text);
    c.sounds.clear();

    c.click(c->startButton);      // start
    c.click(c->clearBoardButton); // clear
    c.activate();                 // reset by activation
    // Start, clear and activation each read the durations again, and each reports the same error
    // once.
    QCOMPARE(c.errors.size(), 3);
    for (const QString& e : c.errors)
        QCOMPARE(e, message);
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled());
    // The single wazaari counts two points, which is also what the scoreboard must still show.
    QCOMPARE(c->mat().bout().redPoints, 2);
    QCOMPARE(c->mat().bout().awards.red.Wazaari, 1);
    QCOMPARE(c->mat().bout().redPenalty, 3);
    QVERIFY(c->mat().bout().redSenshu);
    QCOMPARE(c.board().redScore->caption(), QStringLiteral("2"));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("AKA"));
    QVERIFY(c.sounds.isEmpty());
}

// Running out and being put away are two steps: at zero the timer stops and the sound plays, but
// the clock stays visible and the button keeps its stop caption. The next click hides the clock
// and loads the full ten seconds again.
void TestClock::extraTimeRunsOut() {
    Console c;
    c.activate();
    c.click(c->extraStartButton);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    QVERIFY(shown(c.board().extraClock));
    QVERIFY(shown(c->extraClock));
    QCOMPARE(c.board().extraClock->caption(), QStringLiteral("00:10"));
    QCOMPARE(c.board().extraClock->fontColor(), clYellow);
    QVERIFY(c.extraTimer().enabled());
    c.sounds.clear();
    for (int s = 9; s >= 0; --s) {
        c.tickExtra();
        QCOMPARE(c->extraClock->caption(), core::timeText(s));
    }
    QVERIFY(!c.extraTimer().enabled());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("durdur.wav")});
    QVERIFY(shown(c->extraClock)); // stays on show at 00:00
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    c.click(c->extraStartButton);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(c->extraClock->isHidden());
    QCOMPARE(c->mat().bout().extraLeft, 10);
}

void TestClock::extraTimeOfZero() {
    Console c;
    c->extraSecondsBox->setText(QStringLiteral("00"));
    c.activate();
    c.click(c->extraStartButton);
    QCOMPARE(c->extraClock->caption(), QStringLiteral("00:00"));
    c.sounds.clear();
    // The first tick finds nothing to take away. It has to end the extra time at zero instead of
    // counting on to -1.
    c.tickExtra();
    QCOMPARE(c->extraClock->caption(), QStringLiteral("00:00"));
    QCOMPARE(c->mat().bout().extraLeft, 0);
    QVERIFY(!c.extraTimer().enabled());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("durdur.wav")});
}

// What blocks the extra time is the moving clock, not the bout: the same click is refused while
// the seconds run and accepted once the bout is paused.
void TestClock::extraTimeOnlyWhileTheClockStands() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->extraStartButton);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(!c.extraTimer().enabled());
    c.click(c->startButton); // paused: now it may run
    c.click(c->extraStartButton);
    QVERIFY(c.extraTimer().enabled());
}

// Starting the bout stops and hides the extra time but leaves its button on the stop caption, so
// the next click on it only returns it to idle and starts nothing.
void TestClock::boutStartStopsTheExtraTime() {
    Console c;
    c.activate();
    c.click(c->extraStartButton);
    c.tickExtra();
    c.startBout();
    QVERIFY(!c.extraTimer().enabled());
    QVERIFY(c.board().extraClock->isHidden());
    QVERIFY(c->extraClock->isHidden());
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    c.click(c->startButton);
    c.click(c->extraStartButton); // back to idle
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(c->extraClock->isHidden());
}

void TestClock::resetLeavesAFinishedExtraTimeButton() {
    Console c;
    c.activate();
    c.click(c->extraStartButton);
    // Ten ticks use up the ten seconds, leaving the button in its finished state with the stop
    // caption.
    for (int i = 0; i < 10; ++i)
        c.tickExtra();
    // The clear hides the extra clock and loads ten seconds again but does not touch the button,
    // which keeps its stop caption until it is clicked.
    c.click(c->clearBoardButton);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    QVERIFY(c.board().extraClock->isHidden());
    QCOMPARE(c->mat().bout().extraLeft, 10);
}

PLINTHOR_TEST_WIDGETS(TestClock)
#include "tst_clock.moc"

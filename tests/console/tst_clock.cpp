// The bout clock, the extra-time clock and the durations.
#include "runner.h"
#include "support.h"

#include "vcl/colors.h"

using vcl::clGreen;
using vcl::clRed;
using vcl::clWhite;
using vcl::clYellow;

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
QString saat(Console& c) {
    return c.board().PanelMacSaat->caption();
}
QColor renk(Console& c) {
    return c.board().PanelMacSaat->fontColor();
}
} // namespace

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
    QCOMPARE(core::Fill0(value, width), text);
}

void TestClock::runDownFromThirtySeconds() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("D U R D U R"));
    QCOMPARE(c->BitBtnBaslatDurdur->fontColor(), clRed);
    QCOMPARE(saat(c), QStringLiteral("00:30"));
    QCOMPARE(renk(c), clYellow);
    QCOMPARE(c.sounds, QStringList{QStringLiteral("baslat.wav")});
    c.click(c->BitBtn6); // a VR mark, hidden again by the end of the bout

    for (int s = 29; s >= 16; --s) {
        c.tick1();
        QCOMPARE(saat(c), core::TimeText(s));
        QCOMPARE(renk(c), clYellow);
    }
    c.tick1();
    QCOMPARE(saat(c), QStringLiteral("00:15"));
    QCOMPARE(renk(c), clRed);
    QCOMPARE(c.sounds.last(), QStringLiteral("buzzer.wav"));
    for (int s = 14; s >= 2; --s)
        c.tick1();
    QCOMPARE(saat(c), QStringLiteral("00:02"));
    QVERIFY(!c.timer2().enabled());

    c.tick1();
    QCOMPARE(saat(c), QStringLiteral("00:01.10"));
    QVERIFY(c.timer2().enabled());
    for (int t = 9; t >= 0; --t) {
        c.tick2();
        QCOMPARE(saat(c), QStringLiteral("00:00.%1").arg(t));
        QCOMPARE(c->PanelMacSaat->caption(), saat(c));
    }
    QVERIFY(!c.timer2().enabled());
    QVERIFY(c->mat().bout().Mac_DevamEdiyor);

    c.sounds.clear();
    c.tick1();
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(renk(c), clWhite);
    QCOMPARE(c->PanelMacSaat->fontColor(), clWhite);
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c->BitBtnBaslatDurdur->fontColor(), clGreen);
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c.timer1().enabled() && !c.timer2().enabled());
    QVERIFY(c.board().PanelKirmiziVR->isHidden());
    QVERIFY(c->PanelKirmiziVR->isHidden());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

void TestClock::pauseAndResume() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    for (int i = 0; i < 10; ++i)
        c.tick1();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnBaslatDurdur);
    QCOMPARE(saat(c), QStringLiteral("00:20"));
    QCOMPARE(renk(c), clWhite);
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("D E V A M"));
    QCOMPARE(c->BitBtnBaslatDurdur->fontColor(), clGreen);
    QCOMPARE(c.sounds.last(), QStringLiteral("durdur.wav"));
    QVERIFY(c->mat().bout().Mac_DevamEdiyor && !c.timer1().enabled());
    QVERIFY(c->ChkSkorDuzenle->isChecked()); // pausing leaves the correction box alone

    c.click(c->BitBtnBaslatDurdur);
    QCOMPARE(renk(c), clYellow);
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("D U R D U R"));
    QCOMPARE(c.sounds.last(), QStringLiteral("baslat.wav"));
    QVERIFY(c.timer1().enabled());
    QVERIFY(!c->ChkSkorDuzenle->isChecked()); // resuming unticks it
    QCOMPARE(c->mat().bout().Sure_Mac, 20);
}

void TestClock::pauseDuringTheTenths() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    for (int i = 0; i < 9; ++i)
        c.tick1();
    for (int i = 0; i < 3; ++i)
        c.tick2();
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
    c.click(c->BitBtnBaslatDurdur);
    QVERIFY(!c.timer1().enabled() && !c.timer2().enabled());
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
    c.click(c->BitBtnBaslatDurdur);
    QVERIFY(c.timer1().enabled() && c.timer2().enabled());
    QCOMPARE(saat(c), QStringLiteral("00:00.7"));
}

// A bout of d seconds runs d seconds of running time, however often it is paused.
void TestClock::pauseKeepsTheRestOfTheSecond() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    const qint64 ms = 1'000'000;
    const qint64 started = Console::now();
    QCOMPARE(c.timer1().nextDeadline(), started + 1000 * ms);
    Console::advance(600);
    c.click(c->BitBtnBaslatDurdur); // pause 600 ms into the second
    QCOMPARE(c.timer1().pausedRest(), 400 * ms);
    Console::advance(7000);
    c.click(c->BitBtnBaslatDurdur); // resume
    QCOMPARE(c.timer1().nextDeadline(), Console::now() + 400 * ms);

    // The same inside the last second, for both timers.
    for (int i = 0; i < 9; ++i)
        c.tick1();
    const qint64 tenthsDeadline = c.timer2().nextDeadline();
    Console::advance(30);
    c.click(c->BitBtnBaslatDurdur);
    Console::advance(2000);
    c.click(c->BitBtnBaslatDurdur);
    QCOMPARE(c.timer2().nextDeadline() - Console::now(), tenthsDeadline - (Console::now() - 2000 * ms));

    // From rest a bout starts with a full second.
    c.click(c->BitBtn24, true);
    Console::advance(250);
    c.click(c->BitBtnBaslatDurdur);
    QCOMPARE(c.timer1().nextDeadline(), Console::now() + 1000 * ms);
}

void TestClock::minusWhilePausedEndsTheBout() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    for (int i = 0; i < 9; ++i)
        c.tick1();
    c.tick2();
    c.click(c->BitBtnBaslatDurdur);
    c.sounds.clear();
    c.click(c->BitBtn27);
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("B A Ş L A T"));
    QVERIFY(!c.timer2().enabled());
    QCOMPARE(c->mat().bout().SureSalise, 0);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
    c.click(c->BitBtn27); // the bout is over: nothing more
    QCOMPARE(c.sounds.size(), 1);
}

void TestClock::minusIntoTheLastSecondSkipsTheTenths() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    for (int i = 0; i < 8; ++i)
        c.tick1();
    QCOMPARE(saat(c), QStringLiteral("00:02"));
    c.click(c->BitBtn27);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QVERIFY(!c.timer2().enabled());
    c.click(c->BitBtnBaslatDurdur);
    c.click(c->BitBtnBaslatDurdur);
    QVERIFY(c.timer1().enabled());
    QVERIFY2(!c.timer2().enabled(), "no tenths left to count");
    c.tick1();
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QCOMPARE(c->mat().bout().SureSalise, 0);
}

void TestClock::plusAndMinusOnlyDuringABout() {
    Console c;
    c.activate();
    c.activate(); // the first reset drew the clock before the scoreboard existed
    c.click(c->BitBtn26);
    c.click(c->BitBtn27);
    QCOMPARE(c->mat().bout().Sure_Mac, 180);
    QCOMPARE(saat(c), QStringLiteral("03:00"));
    c.startBout(QStringLiteral("01"), QStringLiteral("00"));
    c.click(c->BitBtnBaslatDurdur); // paused: the buttons still correct the time
    c.click(c->BitBtn26);
    c.click(c->BitBtn26);
    QCOMPARE(saat(c), QStringLiteral("01:02"));
    c.click(c->BitBtn27);
    QCOMPARE(saat(c), QStringLiteral("01:01"));
    QCOMPARE(c->PanelMacSaat->caption(), QStringLiteral("01:01"));
}

void TestClock::endBoutNeedsCtrl() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->BitBtn24);
    QVERIFY(c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(c.timer1().enabled());
    c.sounds.clear();
    c.click(c->BitBtn24, true);
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c.timer1().enabled());
    QCOMPARE(c->mat().bout().Sure_Mac, 0);
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

void TestClock::endBoutDuringTheTenths() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("05"));
    for (int i = 0; i < 4; ++i)
        c.tick1();
    c.tick2();
    c.sounds.clear();
    c.click(c->BitBtn24, true);
    QVERIFY2(!c.timer2().enabled(), "the tenths stop with the bout");
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
    c.tick2(); // a tick already on its way changes nothing
    QCOMPARE(c->mat().bout().SureSalise, 0);
    QCOMPARE(c.sounds.size(), 1);
}

void TestClock::zeroDurationEndsOnce() {
    Console c;
    c.activate();
    c.sounds.clear();
    c.startBout(QStringLiteral("00"), QStringLiteral("00"));
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c.timer1().enabled() && !c.timer2().enabled());
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(saat(c), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzertwice.wav")});
}

void TestClock::longDurationShowsTwoDigits() {
    Console c;
    c->ComboBoxMacDakika->setText(QStringLiteral("100"));
    c.activate();
    c.activate();
    QCOMPARE(c->mat().bout().Sure_Mac, 6000);
    QCOMPARE(saat(c), QStringLiteral("10:00"));
}

void TestClock::presetOfFifteenBuzzesOnEveryReset() {
    Console c;
    c->ComboBoxMacDakika->setText(QStringLiteral("00"));
    c->ComboBoxMacSaniye->setText(QStringLiteral("15"));
    c.activate();
    c.sounds.clear();
    c.click(c->BitBtn1);
    QCOMPARE(c.sounds, QStringList{QStringLiteral("buzzer.wav")});
    QCOMPARE(renk(c), clWhite);
}

void TestClock::badDurationsLoseNothing_data() {
    QTest::addColumn<QString>("box"); // which box gets the text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "MacDakika"
                                  << "abc"
                                  << "Maç süresi (dakika): 'abc' geçerli bir tam sayı değil";
    QTest::newRow("empty seconds") << "MacSaniye"
                                   << ""
                                   << "Maç süresi (saniye): '' geçerli bir tam sayı değil";
    QTest::newRow("negative") << "MacDakika"
                              << "-1"
                              << "Maç süresi (dakika): '-1' geçerli bir süre değil: eksi olamaz";
    QTest::newRow("too long")
        << "MacDakika"
        << "40000000"
        << "Maç süresi: '40000000:00' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun";
    QTest::newRow("bad extra time") << "EkSaniye"
                                    << "1O"
                                    << "Ek süre (saniye): '1O' geçerli bir tam sayı değil";
}

void TestClock::badDurationsLoseNothing() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziWazaari);
    c.click(c->BitBtn15);
    c.click(c->BitBtn5);
    c->findChild<vcl::ComboBox*>(QStringLiteral("ComboBox") + box)->setText(text);
    c.sounds.clear();

    c.click(c->BitBtnBaslatDurdur); // start
    c.click(c->BitBtn1);            // clear
    c.activate();                   // reset by activation
    QCOMPARE(c.errors.size(), 3);
    for (const QString& e : c.errors)
        QCOMPARE(e, message);
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c.timer1().enabled());
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 2);
    QCOMPARE(c->mat().bout().Puantaj.Kirmizi.Wazaari, 1);
    QCOMPARE(c->mat().bout().Ceza_Kirmizi, 3);
    QVERIFY(c->mat().bout().Senshu_Kirmizi);
    QCOMPARE(c.board().PanelKirmiziPuan->caption(), QStringLiteral("2"));
    QCOMPARE(c->EditKirmiziSporcu->text(), QStringLiteral("AKA"));
    QVERIFY(c.sounds.isEmpty());
}

void TestClock::extraTimeRunsOut() {
    Console c;
    c.activate();
    c.click(c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("DURDUR"));
    QVERIFY(shown(c.board().PanelEkSaat));
    QVERIFY(shown(c->PanelEkSaat));
    QCOMPARE(c.board().PanelEkSaat->caption(), QStringLiteral("00:10"));
    QCOMPARE(c.board().PanelEkSaat->fontColor(), clYellow);
    QVERIFY(c.timer3().enabled());
    c.sounds.clear();
    for (int s = 9; s >= 0; --s) {
        c.tick3();
        QCOMPARE(c->PanelEkSaat->caption(), core::TimeText(s));
    }
    QVERIFY(!c.timer3().enabled());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("durdur.wav")});
    QVERIFY(shown(c->PanelEkSaat)); // stays on show at 00:00
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("DURDUR"));
    c.click(c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(c->PanelEkSaat->isHidden());
    QCOMPARE(c->mat().bout().Sure_Ek, 10);
}

void TestClock::extraTimeOfZero() {
    Console c;
    c->ComboBoxEkSaniye->setText(QStringLiteral("00"));
    c.activate();
    c.click(c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c->PanelEkSaat->caption(), QStringLiteral("00:00"));
    c.sounds.clear();
    c.tick3();
    QCOMPARE(c->PanelEkSaat->caption(), QStringLiteral("00:00"));
    QCOMPARE(c->mat().bout().Sure_Ek, 0);
    QVERIFY(!c.timer3().enabled());
    QCOMPARE(c.sounds, QStringList{QStringLiteral("durdur.wav")});
}

void TestClock::extraTimeOnlyWhileTheClockStands() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(!c.timer3().enabled());
    c.click(c->BitBtnBaslatDurdur); // paused: now it may run
    c.click(c->BitBtnEkSureBaslatDurdur);
    QVERIFY(c.timer3().enabled());
}

void TestClock::boutStartStopsTheExtraTime() {
    Console c;
    c.activate();
    c.click(c->BitBtnEkSureBaslatDurdur);
    c.tick3();
    c.startBout();
    QVERIFY(!c.timer3().enabled());
    QVERIFY(c.board().PanelEkSaat->isHidden());
    QVERIFY(c->PanelEkSaat->isHidden());
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("DURDUR"));
    c.click(c->BitBtnBaslatDurdur);
    c.click(c->BitBtnEkSureBaslatDurdur); // back to idle
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("BAŞLAT"));
    QVERIFY(c->PanelEkSaat->isHidden());
}

void TestClock::resetLeavesAFinishedExtraTimeButton() {
    Console c;
    c.activate();
    c.click(c->BitBtnEkSureBaslatDurdur);
    for (int i = 0; i < 10; ++i)
        c.tick3();
    c.click(c->BitBtn1);
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("DURDUR"));
    QVERIFY(c.board().PanelEkSaat->isHidden());
    QCOMPARE(c->mat().bout().Sure_Ek, 10);
}

PLINTHOR_TEST_WIDGETS(TestClock)
#include "tst_clock.moc"

// Faults around a bout: the sound files, the monitors, the windows closed under it, and an error
// box left open while the clock runs.
#include "cues.h"
#include "runner.h"
#include "support.h"

#include "platform/errors.h"
#include "platform/monitors.h"
#include "widgets/colors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void soundFolderMissing();
    void damagedCueAtTheEnd_data();
    void damagedCueAtTheEnd();
    void damagedBuzzerDoesNotCutAReset();
    void cueThatIsNotAFileDoesNotHang();
    void monitorRemovedAndAddedDuringABout();
    void closeKeyDuringABout();
    void consoleClosedDuringABout_data();
    void consoleClosedDuringABout();
    void errorBoxOpenWhileTheClockTicks();
};

namespace {

// A plain 16-bit PCM wave file of `samples` silent samples, whose data chunk may claim more.
QByteArray wave(quint32 samples, quint32 claimed) {
    QByteArray w;
    auto u32 = [&](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w.append("RIFF");
    u32(36 + claimed * 2);
    w.append("WAVEfmt ");
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // samples a second
    u32(44100); // bytes a second
    u16(2);
    u16(16);
    w.append("data");
    u32(claimed * 2);
    w.append(QByteArray(int(samples * 2), '\0'));
    return w;
}

// Runs a bout of `seconds` to its end by ticks.
void runOut(Console& c, int seconds) {
    for (int s = seconds; s > 1; --s)
        c.tickBout();
    for (int t = 0; t < 10; ++t)
        c.tickTenths();
    c.tickBout();
}

} // namespace

void TestFaults::soundFolderMissing() {
    SoundFolderAway away;
    QVERIFY(away.moved());
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("16"));
    c.click(c->redIppon);
    runOut(c, 16); // passes 15 seconds and ends the bout
    c.click(c->declareWinnerButton);
    c.click(c->extraStartButton);
    for (int i = 0; i < 10; ++i)
        c.tickExtra();
    // The bout ran as with sound: no message, no cue, nothing left running.
    QVERIFY(c.errors.isEmpty());
    QVERIFY(c.sounds.isEmpty());
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(shown(c.board().redWinnerFlag));
    QCOMPARE(c->redScore->caption(), QStringLiteral("3"));
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled() && !c.extraTimer().enabled());
}

void TestFaults::damagedCueAtTheEnd_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("plays"); // otherwise an error box names the file
    QTest::newRow("whole") << wave(2205, 2205) << true;
    QTest::newRow("cut inside the sound data") << wave(100, 2205) << true;
    QTest::newRow("cut right after the data header") << wave(0, 2205) << false;
    QTest::newRow("cut inside the format") << wave(0, 0).left(30) << false;
    QTest::newRow("no data chunk") << wave(0, 0).left(36) << false;
    QTest::newRow("only the first bytes") << QByteArray("RIF") << false;
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
}

// The end of the bout is what a damaged cue must not spoil: the clock, the score and the
// buttons come out right whether the file plays or an error box names it.
void TestFaults::damagedCueAtTheEnd() {
    QFETCH(QByteArray, content);
    QFETCH(bool, plays);
    CueFile cue(QStringLiteral("buzzertwice.wav"));
    QVERIFY(!cue.original().isEmpty());
    QVERIFY(cue.write(content));
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("03"));
    c.click(c->blueWazaari);
    runOut(c, 3);
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c.board().boutClock->fontColor(), widgets::clWhite);
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled());
    QCOMPARE(c->blueScore->caption(), QStringLiteral("2"));
    QCOMPARE(c.sounds.contains(QStringLiteral("buzzertwice.wav")), plays);
    if (plays) {
        QVERIFY(c.errors.isEmpty());
    } else {
        QCOMPARE(c.errors.size(), 1);
        QVERIFY2(c.errors.first().contains(QStringLiteral("buzzertwice.wav")), qPrintable(c.errors.first()));
    }
    // The next bout starts as ever.
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    QVERIFY(c->mat().bout().boutRunning);
    QCOMPARE(c->blueScore->caption(), QStringLiteral("0"));
}

// The buzzer sounds in the middle of a reset when the chosen duration is 15 seconds: a damaged
// file may be reported, but must not leave the reset half done nor stop the bout from starting.
void TestFaults::damagedBuzzerDoesNotCutAReset() {
    CueFile cue(QStringLiteral("buzzer.wav"));
    QVERIFY(cue.write(QByteArray("not a wave file")));
    Console c;
    c.activate();
    c->boutMinutesBox->setText(QStringLiteral("00"));
    c->boutSecondsBox->setText(QStringLiteral("15"));
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redIppon);
    c.click(c->redSenshu);
    c.click(c->redH);
    c.click(c->redVr);
    c.click(c->declareRedButton);
    c.errors.clear();

    c.click(c->clearBoardButton); // clear: the reset draws 00:15 and asks for the buzzer
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(c.errors.first().contains(QStringLiteral("buzzer.wav")));
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(d->redScore->caption(), QStringLiteral("0"));
        QCOMPARE(d->boutClock->caption(), QStringLiteral("00:15"));
        QCOMPARE(lampPattern(*d, true), QStringLiteral("00000"));
        QVERIFY(d->redSenshuMark->isHidden());
        QVERIFY(d->redVrMark->isHidden());
        QVERIFY(d->redWinnerFlag->isHidden());
    }
    QCOMPARE(c->mat().bout().redPoints, 0);
    // The activation that the closing box gives back does not reset and report again: no
    // endless round of boxes.
    QEvent givenBack(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&*c, &givenBack);
    QCOMPARE(c.errors.size(), 1);

    c.errors.clear();
    c.click(c->startButton); // the start resets too, and then runs
    QVERIFY(c->mat().bout().boutRunning);
    QVERIFY(c.boutTimer().enabled());
    QCOMPARE(c->startButton->caption(), QStringLiteral("D U R D U R"));
    QVERIFY(c.sounds.contains(QStringLiteral("baslat.wav")));
    QCOMPARE(c.errors.size(), 1); // one box for the click, though the buzzer was asked for three times
    QVERIFY(c.errors.first().contains(QStringLiteral("buzzer.wav")));
}

// A cue that is a named pipe (or any other thing than a plain file) must not block the console
// waiting for a writer that never comes: it is reported, and the bout ends as ever.
void TestFaults::cueThatIsNotAFileDoesNotHang() {
    CueFile cue(QStringLiteral("buzzertwice.wav"));
    const QByteArray path = QFile::encodeName(cue.path());
    QVERIFY(cue.remove());
    QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    // Should the console block on the pipe, a writer comes after a while and frees it; the test
    // then fails instead of hanging.
    std::atomic<bool> freed{false}, done{false};
    std::thread rescue([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        freed = true;
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("02"));
    runOut(c, 2);
    done = true;
    rescue.join();
    QVERIFY2(!freed, "the console blocked on a named pipe");
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(c.errors.first().contains(QStringLiteral("buzzertwice.wav")));
}

void TestFaults::monitorRemovedAndAddedDuringABout() {
    const QList<QRect> real = platform::monitors();
    const QRect second =
        real.size() > 1 ? real.at(1) : QRect(real.at(0).topRight() + QPoint(1, 0), QSize(1280, 1024));
    QList<QRect> now = {real.at(0), second};
    platform::setMonitorOverride([&] { return now; });
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("30"));
    QVERIFY(c.board().isVisible());
    c.tickBout();

    // The projector cable is pulled: the scoreboard goes, the bout and the preview go on.
    now = {real.at(0)};
    c->monitorRemoved(second);
    QVERIFY(c.board().isHidden());
    c.click(c->redYuko);
    c.tickBout();
    QCOMPARE(c->redScore->caption(), QStringLiteral("1"));
    QCOMPARE(c->boutClock->caption(), QStringLiteral("00:28"));
    c.click(c->boardButton); // with one monitor the toggle cannot show it
    QVERIFY(c.board().isHidden());
    QVERIFY(c.boutTimer().enabled());

    // Plugged in again: the next toggle shows the running bout there.
    now = {real.at(0), second};
    c.click(c->boardButton);
    QVERIFY(c.board().isVisible());
    if (twoMonitors()) QCOMPARE(c.board().geometry(), second); // offscreen places only on its own monitors
    QCOMPARE(c.board().redScore->caption(), QStringLiteral("1"));
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:28"));
    c.tickBout();
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:27"));
    QVERIFY(c->mat().bout().boutRunning);
    QVERIFY(c.errors.isEmpty());
    platform::setMonitorOverride({});
}

// The system's close key on the scoreboard mid-bout: the window goes, nothing else.
void TestFaults::closeKeyDuringABout() {
    if (!twoMonitors()) QSKIP("two-monitor case: with one monitor the scoreboard never shows");
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("20"));
    c.click(c->blueIppon);
    c.tickBout();
    QWindow* w = c.board().windowHandle();
    QVERIFY(w);
    QCloseEvent closeKey; // what the window system sends for the close key
    QCoreApplication::sendEvent(w, &closeKey);
    QVERIFY(c.board().isHidden());
    QVERIFY(c->frmScoreboard);
    QVERIFY(c.boutTimer().enabled());
    c.tickBout();
    c.click(c->blueYuko);
    QCOMPARE(c->boutClock->caption(), QStringLiteral("00:18"));
    QCOMPARE(c->blueScore->caption(), QStringLiteral("4"));
    c.click(c->boardButton);
    QVERIFY(c.board().isVisible());
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:18"));
    runOut(c, 18);
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c.sounds.count(QStringLiteral("buzzertwice.wav")), 1);
    QVERIFY(c.errors.isEmpty());
}

void TestFaults::consoleClosedDuringABout_data() {
    QTest::addColumn<int>("phase");
    QTest::newRow("running") << 0;
    QTest::newRow("in the tenths") << 1;
    QTest::newRow("paused, extra time counting") << 2;
}

// The operator closes the console mid-bout: the program ends, the scoreboard with it, and no
// tick that was already due reaches a freed window.
void TestFaults::consoleClosedDuringABout() {
    QFETCH(int, phase);
    Console c;
    c->show();
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("05"));
    if (phase == 1) {
        for (int s = 5; s > 1; --s)
            c.tickBout();
        c.tickTenths();
        QVERIFY(c.tenthsTimer().enabled());
    }
    if (phase == 2) {
        c.click(c->startButton);
        c.click(c->extraStartButton);
    }
    QVERIFY(c.boutTimer().enabled() || c.extraTimer().enabled());
    QPointer<TfrmScoreboard> board = c->frmScoreboard;
    Console::advance(5000); // ticks are due

    QTimer::singleShot(0, c.form.get(), [&] {
        QCloseEvent closeKey;
        QCoreApplication::sendEvent(c->windowHandle(), &closeKey);
    });
    QTimer safety; // a program that does not end must not hang the test
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(20000);
    // As main() runs it: the loop returns when the console closes.
    QVERIFY2(QCoreApplication::exec() == 0, "the program did not end with the console");
    QVERIFY(board.isNull());
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled() && !c.extraTimer().enabled());
    QCoreApplication::processEvents(); // whatever was due is delivered now, into nothing
    QVERIFY(c.errors.isEmpty());
}

// Ticks go on while an error box waits for the operator: the real box, with the real clock.
void TestFaults::errorBoxOpenWhileTheClockTicks() {
    CueFile baslat(QStringLiteral("baslat.wav"));
    Console c;
    Console::useRealTime(); // real time: the box's own event loop must deliver the ticks
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("02"));
    c.click(c->startButton); // paused
    QVERIFY(baslat.write(QByteArray("not a wave file")));
    platform::setErrorSink({}); // the real error box

    int boxes = 0;
    QString text;
    QStringList seen; // what the clock showed while the box was open
    bool endedInside = false;
    std::function<void()> watch = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, watch);
            return;
        }
        ++boxes;
        text = box->text();
        endedInside = QTest::qWaitFor(
            [&] {
                if (seen.isEmpty() || seen.last() != c.board().boutClock->caption())
                    seen << c.board().boutClock->caption();
                return !c->mat().bout().boutRunning;
            },
            10000);
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, watch);
    c.click(c->startButton); // resumes, then the damaged start cue raises the box
    QCOMPARE(boxes, 1);
    QVERIFY2(text.contains(QStringLiteral("baslat.wav")), qPrintable(text));
    QVERIFY2(endedInside, qPrintable(seen.join(QLatin1Char(' '))));
    // The tenths, then the end, while the box was open.
    const QRegularExpression tenths(QStringLiteral("^00:0(1\\.10|0\\.[1-9])$"));
    QVERIFY2(seen.indexOf(tenths) >= 0, qPrintable(seen.join(QLatin1Char(' '))));
    QCOMPARE(c->boutClock->caption(), QStringLiteral("00:00.0"));
    QCOMPARE(c.sounds.count(QStringLiteral("buzzertwice.wav")), 1);
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled());
    QVERIFY(!QApplication::activeModalWidget());
}

PLINTHOR_TEST_WIDGETS(TestFaults)
#include "tst_faults.moc"

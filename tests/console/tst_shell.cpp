// Start-up, the two windows, the preview mirror, the reset and the error wrapper.
#include "runner.h"
#include "support.h"

#include "platform/errors.h"
#include "platform/monitors.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

// Drives the real console window and its scoreboard through button clicks, edits, activations and
// bout starts, then compares the model, the scoreboard and the preview built into the console.
// Nearly every test builds its own Console, where the arrow reaches the console form and the dot
// reaches the helpers, such as the collected errors and the bout timer. The first activation
// creates the scoreboard, so tests activate before they touch it. A later activation outside a
// bout may reset everything, which is why several tests check when that must not happen. Error
// sink and monitor override are shared by the whole program, so a test that replaces one puts it
// back itself.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void consoleIsTheMainWindow();
    void firstActivationWithOneMonitor();
    void firstActivationWithTwoMonitors();
    void toggleWithTwoMonitors();
    void closeKeyOnlyHidesTheScoreboard();
    void startShowsAHiddenScoreboard();
    void previewFollowsAHiddenScoreboard();
    void nothingBeforeTheScoreboardExists();
    void namesReachThePreviewOnlyWithTheNextRefresh();
    void resetClearsTheBout();
    void clearButtonDuringABoutDoesNothing();
    void activationDuringABoutChangesNothing();
    void handlerErrorIsShownAndTheProgramGoesOn();
    void unexpectedExceptionIsShownToo();
    void badDurationOnActivationIsReportedOnce();
    void errorBoxClosingDoesNotResetTheResult();
    void errorBoxOverAnotherWindowLeavesTheConsoleAlone();
    void formCloseFreesTheScoreboard();
    void monitorRemovedHidesTheScoreboard();
    void monitorAddedLaterIsUsedByTheToggle();
};

void TestShell::consoleIsTheMainWindow() {
    Console c;
    QCOMPARE(c->windowTitle(), QStringLiteral("Yönetim Konsolu"));
    QCOMPARE(c->size(), QSize(1212, 779));
    QVERIFY(c->frmScoreboard == nullptr); // created on first need, not before
    QVERIFY(!c.boutTimer().enabled() && !c.tenthsTimer().enabled() && !c.extraTimer().enabled());
}

void TestShell::firstActivationWithOneMonitor() {
    // The monitor tests come in pairs with opposite guards: a run on one screen skips the
    // two-monitor cases and the other way round, so one run never covers both.
    if (twoMonitors()) QSKIP("one-monitor case");
    Console c;
    // Typed before the scoreboard exists. The first activation both creates the window and copies
    // the edits into it, so the name must show without any send click.
    c->redNameEdit->setText(QStringLiteral("ALİ"));
    c.activate();
    QVERIFY(c->frmScoreboard);
    QVERIFY(c.board().isHidden());
    QVERIFY(c.board().windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(c.board().redName->caption(), QStringLiteral("ALİ"));
    // Bands of a window that stays at its designed size.
    QCOMPARE(c.board().bottomBand->height(), 266);
    QCOMPARE(c.board().redBand->height(), 267);
    QCOMPARE(c.board().blueBand->height(), 265);

    // The toggle shows nothing with one monitor, but copies the names.
    c->blueNameEdit->setText(QStringLiteral("VELİ"));
    c.click(c->boardButton);
    QVERIFY(c.board().isHidden());
    QCOMPARE(c.board().blueName->caption(), QStringLiteral("VELİ"));
    QCOMPARE(c->blueName->caption(), QStringLiteral("AO")); // the preview is not refreshed
}

void TestShell::firstActivationWithTwoMonitors() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    QVERIFY(c.board().isVisible());
    // The numbers assume a second monitor of 1920 by 1080 placed to the right of a first one 1280
    // wide. Any other two-monitor layout fails here, not only a wrong placement by the program.
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QVERIFY(c.board().isMaximized());
    // The bands stack without overlap: red covers rows 1 to 360, blue starts at 361 and covers 358
    // rows to 718, and the bottom band runs from 720 for 360 rows to the lower edge at 1080.
    QCOMPARE(c.board().bottomBand->geometry(), QRect(0, 720, 1920, 360));
    QCOMPARE(c.board().redBand->geometry(), QRect(1, 1, 1918, 360));
    QCOMPARE(c.board().blueBand->geometry(), QRect(1, 361, 1918, 358));
    // The first reset draws the clock before the scoreboard exists: it shows the initial text.
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:00"));
    QCOMPARE(c->boutClock->caption(), QStringLiteral("00:00"));
    // The next activation outside a bout draws the chosen duration.
    c.activate();
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("03:00"));
    QCOMPARE(c->boutClock->caption(), QStringLiteral("03:00"));
}

void TestShell::toggleWithTwoMonitors() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    c->redNameEdit->setText(QStringLiteral("AKA KIRMIZI"));
    c.click(c->boardButton);
    QVERIFY(c.board().isHidden());
    // The toggle copies the names even when the click hides the window, so the scoreboard is up to
    // date before it is shown again.
    QCOMPARE(c.board().redName->caption(), QStringLiteral("AKA KIRMIZI"));
    c.click(c->boardButton);
    QVERIFY(c.board().isVisible());
    QVERIFY(c.board().isMaximized());
    // Geometry and band heights are checked again after hiding and showing, since the window must
    // come back maximized on the second monitor and not at its designed size.
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QCOMPARE(c.board().bottomBand->height(), 360);
    QCOMPARE(c.board().redBand->height(), 360);
}

void TestShell::closeKeyOnlyHidesTheScoreboard() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    TfrmScoreboard* before = c->frmScoreboard;
    QVERIFY(!c.board().close()); // the close request is refused: the window only hides
    QVERIFY(c.board().isHidden());
    // The same pointer proves that the window was kept. A close that destroyed it and a later
    // rebuild would also pass the visibility checks below.
    QCOMPARE(c->frmScoreboard, before);
    c.click(c->boardButton);
    QVERIFY(c.board().isVisible());
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
}

void TestShell::startShowsAHiddenScoreboard() {
    Console c;
    c.activate();
    if (twoMonitors()) c.click(c->boardButton);
    QVERIFY(c.board().isHidden());
    // This name is never sent by its own button. The start has to copy it to the scoreboard and
    // then refresh the preview, which is why both captions are compared.
    c->blueNameEdit->setText(QStringLiteral("AO MAVİ"));
    c.startBout();
    QVERIFY(c->mat().bout().boutRunning);
    QCOMPARE(c.board().isVisible(), twoMonitors()); // one monitor: the preview is the scoreboard
    if (twoMonitors()) QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QCOMPARE(c.board().blueName->caption(), QStringLiteral("AO MAVİ"));
    QCOMPARE(c->blueName->caption(), QStringLiteral("AO MAVİ"));
}

void TestShell::previewFollowsAHiddenScoreboard() {
    Console c;
    c.activate();
    if (twoMonitors()) c.click(c->boardButton); // hide it
    QVERIFY(c.board().isHidden());
    // No bout is running in this test; with this box ticked the score buttons still count.
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redWazaari);
    QCOMPARE(c.board().redScore->caption(), QStringLiteral("2"));
    QCOMPARE(c->redScore->caption(), QStringLiteral("2"));
    c.click(c->redSenshu); // senshu to red
    QVERIFY(shown(c.board().redSenshuMark));
    // Asks for the mark's own hidden flag. isVisible would also be false for a shown mark whose
    // window is not on screen, so it could not tell the two cases apart.
    QVERIFY(!c->redSenshuMark->isHidden());
    c.click(c->redVr); // red VR
    QVERIFY(!c->redVrMark->isHidden());
    c.click(c->redHC); // red HC
    QCOMPARE(lampPattern(*c, true), QStringLiteral("11110"));
}

void TestShell::nothingBeforeTheScoreboardExists() {
    Console c;
    // With no scoreboard to copy from, the refresh must leave the preview at its initial texts and
    // must not follow the null pointer.
    c->mat().session().refreshPreview();
    QCOMPARE(c->redScore->caption(), QStringLiteral("0"));
    c->redNameEdit->setText(QStringLiteral("X"));
    // Sending a name is no reason to create the scoreboard: the pointer stays null and the text X
    // goes nowhere.
    c.click(c->redNameSend);
    QVERIFY(c->frmScoreboard == nullptr);
    QCOMPARE(c->redName->caption(), QStringLiteral("..."));
}

void TestShell::namesReachThePreviewOnlyWithTheNextRefresh() {
    Console c;
    c.activate();
    QCOMPARE(c->redName->caption(), QStringLiteral("AKA"));
    c->redNameEdit->setText(QStringLiteral("ZEYNEP"));
    c.click(c->redNameSend);
    QCOMPARE(c.board().redName->caption(), QStringLiteral("ZEYNEP"));
    QCOMPARE(c->redName->caption(), QStringLiteral("AKA"));
    c->editAfterBoutBox->setChecked(true);
    // A blue score has nothing to do with the red name. It is used because scoring refreshes the
    // whole preview, which then picks up the name sent earlier.
    c.click(c->blueYuko);
    QCOMPARE(c->redName->caption(), QStringLiteral("ZEYNEP"));
}

void TestShell::resetClearsTheBout() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redIppon);
    c.click(c->blueYuko);
    c.click(c->blueSenshu);
    c.click(c->blueVr);
    c.click(c->redH);
    c.click(c->declareRedButton);
    c.click(c->extraStartButton);
    c->redNameEdit->setText(QStringLiteral("ALİ"));
    // Changed before the reset to show that durations are read from the boxes and kept, while the
    // names go back to AKA and AO. Two minutes and no seconds give the 120 seconds and the 02:00
    // expected below.
    c->boutMinutesBox->setText(QStringLiteral("02"));
    c.click(c->clearBoardButton);

    QCOMPARE(c->redNameEdit->text(), QStringLiteral("AKA"));
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("AO"));
    QCOMPARE(c.board().redName->caption(), QStringLiteral("AKA"));
    QCOMPARE(c->mat().bout().redPoints + c->mat().bout().bluePoints + c->mat().bout().redPenalty +
                 c->mat().bout().bluePenalty,
             0);
    QVERIFY(!c->mat().bout().redSenshu && !c->mat().bout().blueSenshu);
    QCOMPARE(c->redIppon->caption(), QStringLiteral("Ippon 3 (0)"));
    QCOMPARE(c->mat().bout().boutLeft, 120);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(d->redScore->caption(), QStringLiteral("0"));
        QCOMPARE(d->boutClock->caption(), QStringLiteral("02:00"));
        QCOMPARE(lampPattern(*d, false), QStringLiteral("00000"));
        // The casts give the list a single element type; the marks, the flag and the clock are
        // reached through different pointer types, from which the compiler could not deduce one.
        for (QWidget* w : {static_cast<QWidget*>(d->blueSenshuMark), static_cast<QWidget*>(d->blueVrMark),
                           static_cast<QWidget*>(d->redWinnerFlag), static_cast<QWidget*>(d->extraClock)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    }
    // Left alone: the extra-time button keeps its caption, the correction box stays ticked.
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    QVERIFY(c->editAfterBoutBox->isChecked());
    QVERIFY(c.errors.isEmpty());
}

void TestShell::clearButtonDuringABoutDoesNothing() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->redYuko);
    c->redNameEdit->setText(QStringLiteral("ALİ"));
    c.click(c->clearBoardButton);
    QCOMPARE(c->mat().bout().redPoints, 1);
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("ALİ"));
    // A pause still belongs to the bout, so the clear button must stay without effect and the one
    // point must survive.
    c.click(c->startButton); // paused
    c.click(c->clearBoardButton);
    QCOMPARE(c->mat().bout().redPoints, 1);
}

void TestShell::activationDuringABoutChangesNothing() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->blueWazaari);
    // Outside a bout this same call would clear the score. Here the two points, the running flag
    // and the timer must all come through untouched.
    c.activate();
    QCOMPARE(c->mat().bout().bluePoints, 2);
    QVERIFY(c->mat().bout().boutRunning);
    QVERIFY(c.boutTimer().enabled());
}

void TestShell::handlerErrorIsShownAndTheProgramGoesOn() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redYuko);
    // The second character is the capital letter O, not a zero, so the text looks like 30 but does
    // not parse. The start has to fail on it before it changes any state.
    c->boutSecondsBox->setText(QStringLiteral("3O"));
    c.click(c->startButton);
    QCOMPARE(c.errors, QStringList{QStringLiteral("Maç süresi (saniye): '3O' geçerli bir tam sayı değil")});
    // Nothing was cleared and the clock is at rest.
    QCOMPARE(c->mat().bout().redPoints, 1);
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled());
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    // The program goes on: the next clicks work.
    c.click(c->redYuko);
    QCOMPARE(c->mat().bout().redPoints, 2);
    c->boutSecondsBox->setText(QStringLiteral("30"));
    c.click(c->startButton);
    QVERIFY(c->mat().bout().boutRunning);
    // Still the one error from the failed start: neither the score click nor the second, valid
    // start added another.
    QCOMPARE(c.errors.size(), 1);
}

void TestShell::unexpectedExceptionIsShownToo() {
    QStringList shownErrors;
    platform::setErrorSink([&](const QString& m) { shownErrors << m; });
    bool after = false;
    // The guard must swallow the exception and hand its what() text to the sink. If it let the
    // exception out, the next guarded call would never run and the flag would stay false.
    platform::guard([] { throw std::runtime_error("boom"); });
    platform::guard([&] { after = true; });
    // The sink holds a reference to a local list, so it must be removed before the function ends.
    // It goes before the checks because a failing QCOMPARE returns at once and would skip it.
    platform::setErrorSink({});
    QCOMPARE(shownErrors, QStringList{QStringLiteral("boom")});
    QVERIFY(after);
}

void TestShell::badDurationOnActivationIsReportedOnce() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->blueIppon);
    // An empty box is an invalid number, not zero. The reset it stops must leave the three points
    // alone, so the durations have to be read before anything is cleared.
    c->extraSecondsBox->setText(QString());
    c.activate();
    c.activate(); // given back by the closing error box
    // Three activations with the same bad text give one message. Otherwise each closing box would
    // activate the console, which would open the next box without end.
    c.activate();
    QCOMPARE(c.errors, QStringList{QStringLiteral("Ek süre (saniye): '' geçerli bir tam sayı değil")});
    QCOMPARE(c->mat().bout().bluePoints, 3); // nothing cleared
    c->extraSecondsBox->setText(QStringLiteral("-5"));
    c.activate();
    QCOMPARE(c.errors.size(), 2); // a new text is a new error
    QVERIFY(c.errors.last().contains(QStringLiteral("'-5'")));
    c->extraSecondsBox->setText(QStringLiteral("15"));
    // With valid text the reset goes through at last: the points drop from 3 to 0 and the extra
    // time becomes 15 seconds.
    c.activate();
    QCOMPARE(c->mat().bout().bluePoints, 0);
    QCOMPARE(c->mat().bout().extraLeft, 15);
    QCOMPARE(c.errors.size(), 2);
}

void TestShell::errorBoxClosingDoesNotResetTheResult() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->redIppon);
    c.click(c->endBoutButton, true);
    c->extraSecondsBox->setText(QStringLiteral("x"));
    c.click(c->extraStartButton); // an error box
    QCOMPARE(c.errors.size(), 1);
    // Sent straight to the form as the event that follows a closing box. It must be recognised as
    // such and must not count as the operator returning, or the three points would be lost.
    QEvent given(QEvent::WindowActivate); // handed back as the box closes
    QApplication::sendEvent(c.form.get(), &given);
    QCOMPARE(c->mat().bout().redPoints, 3);
    QCOMPARE(c.board().redScore->caption(), QStringLiteral("3"));
    // Valid again on purpose: with the bad text left in, the next activation could keep the score
    // merely because the reset failed, and the check would prove nothing about the undeclared
    // result.
    c->extraSecondsBox->setText(QStringLiteral("10"));
    QEvent operatorBack(QEvent::WindowActivate); // the operator's own return: nobody declared yet
    QApplication::sendEvent(c.form.get(), &operatorBack);
    QCOMPARE(c->mat().bout().redPoints, 3);
    c.click(c->declareWinnerButton);
    QEvent afterDeclaring(QEvent::WindowActivate); // once declared, the next return resets as before
    QApplication::sendEvent(c.form.get(), &afterDeclaring);
    QCOMPARE(c->mat().bout().redPoints, 0);
}

// A box over the scoreboard gives the activation back to the scoreboard: the console's next
// activation is the operator's own.
void TestShell::errorBoxOverAnotherWindowLeavesTheConsoleAlone() {
    Console c;
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Some platforms ignore the request for an active window. Without one the box has no other
    // window to belong to, so the case cannot be tested.
    if (QApplication::activeWindow() != &other) QSKIP("this platform gives no active window");
    c.activate();
    c.startBout();
    c.click(c->blueYuko);
    c.click(c->endBoutButton, true);
    c->extraSecondsBox->setText(QStringLiteral("x"));
    c.click(c->extraStartButton);
    QCOMPARE(c.errors.size(), 1);
    // The console is asked first and must get a no, because the other window was active when the
    // error came up. That question must not use up the mark, since the next line still expects a
    // yes for the other window.
    QVERIFY(!platform::takeErrorBoxActivation(c.form.get()));
    QVERIFY(platform::takeErrorBoxActivation(&other));
}

void TestShell::formCloseFreesTheScoreboard() {
    Console c;
    c.activate();
    // A QPointer turns null when its object is destroyed, so the check after closing is valid
    // where a plain pointer would dangle.
    QPointer<TfrmScoreboard> board = c->frmScoreboard;
    c.startBout();
    // Closed during the bout: the console asks first, and the operator says yes.
    QTimer::singleShot(0, [] {
        // The question box blocks inside close(), so the answer is queued beforehand and runs in
        // the box's own event loop. If no box is open, the cast gives null and nothing is clicked.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(c->close());
    QVERIFY(board.isNull());
    QVERIFY(!c.boutTimer().enabled());
}

void TestShell::monitorRemovedHidesTheScoreboard() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    c.startBout();
    // The handler gets the rectangle of the lost monitor. This one does not match the scoreboard's
    // place, so the window stays; the next rectangle is exactly where the scoreboard sits, so it
    // hides.
    c->monitorRemoved(QRect(0, 0, 1280, 1024)); // not the scoreboard's
    QVERIFY(c.board().isVisible());
    c->monitorRemoved(QRect(1280, 0, 1920, 1080));
    QVERIFY(c.board().isHidden());
    // The bout and the preview go on.
    c.click(c->redYuko);
    QCOMPARE(c->redScore->caption(), QStringLiteral("1"));
    QVERIFY(c.boutTimer().enabled());
}

void TestShell::monitorAddedLaterIsUsedByTheToggle() {
    if (twoMonitors()) QSKIP("one-monitor case");
    Console c;
    c.activate();
    QVERIFY(c.board().isHidden());
    // Set only after the activation, so the toggle has to read the monitor list anew instead of
    // relying on what was found when the scoreboard was created.
    platform::setMonitorOverride([] { return QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}; });
    c.click(c->boardButton);
    // The override outlives this test, so it is taken back before the first check that could leave
    // the function early.
    platform::setMonitorOverride({});
    QVERIFY(c.board().isVisible());
    // The expected point is the top left corner of the second rectangle in the override.
    QCOMPARE(c.board().pos(), QPoint(1280, 0));
}

// The class with Q_OBJECT lives in this source file and not in a header, so the generated moc file
// has to be included after it; without that the meta-object code is missing at link time.
PLINTHOR_TEST_WIDGETS(TestShell)
#include "tst_shell.moc"

// Start-up, the two windows, the preview mirror, the reset and the error wrapper.
#include "runner.h"
#include "support.h"

#include "platform/errors.h"
#include "platform/monitors.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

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
    QVERIFY(!c.timer1().enabled() && !c.timer2().enabled() && !c.timer3().enabled());
}

void TestShell::firstActivationWithOneMonitor() {
    if (twoMonitors()) QSKIP("one-monitor case");
    Console c;
    c->EditKirmiziSporcu->setText(QStringLiteral("ALİ"));
    c.activate();
    QVERIFY(c->frmScoreboard);
    QVERIFY(c.board().isHidden());
    QVERIFY(c.board().windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(c.board().LabelKirmiziSporcu->caption(), QStringLiteral("ALİ"));
    // Bands of a window that stays at its designed size.
    QCOMPARE(c.board().Panel4->height(), 266);
    QCOMPARE(c.board().Panel2->height(), 267);
    QCOMPARE(c.board().Panel3->height(), 265);

    // The toggle shows nothing with one monitor, but copies the names.
    c->EditMaviSporcu->setText(QStringLiteral("VELİ"));
    c.click(c->BitBtnScoreboard);
    QVERIFY(c.board().isHidden());
    QCOMPARE(c.board().LabelMaviSporcu->caption(), QStringLiteral("VELİ"));
    QCOMPARE(c->LabelMaviSporcu->caption(), QStringLiteral("AO")); // the preview is not refreshed
}

void TestShell::firstActivationWithTwoMonitors() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    QVERIFY(c.board().isVisible());
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QVERIFY(c.board().isMaximized());
    QCOMPARE(c.board().Panel4->geometry(), QRect(0, 720, 1920, 360));
    QCOMPARE(c.board().Panel2->geometry(), QRect(1, 1, 1918, 360));
    QCOMPARE(c.board().Panel3->geometry(), QRect(1, 361, 1918, 358));
    // The first reset draws the clock before the scoreboard exists: it shows the initial text.
    QCOMPARE(c.board().PanelMacSaat->caption(), QStringLiteral("00:00"));
    QCOMPARE(c->PanelMacSaat->caption(), QStringLiteral("00:00"));
    // The next activation outside a bout draws the chosen duration.
    c.activate();
    QCOMPARE(c.board().PanelMacSaat->caption(), QStringLiteral("03:00"));
    QCOMPARE(c->PanelMacSaat->caption(), QStringLiteral("03:00"));
}

void TestShell::toggleWithTwoMonitors() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    c->EditKirmiziSporcu->setText(QStringLiteral("AKA KIRMIZI"));
    c.click(c->BitBtnScoreboard);
    QVERIFY(c.board().isHidden());
    QCOMPARE(c.board().LabelKirmiziSporcu->caption(), QStringLiteral("AKA KIRMIZI"));
    c.click(c->BitBtnScoreboard);
    QVERIFY(c.board().isVisible());
    QVERIFY(c.board().isMaximized());
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QCOMPARE(c.board().Panel4->height(), 360);
    QCOMPARE(c.board().Panel2->height(), 360);
}

void TestShell::closeKeyOnlyHidesTheScoreboard() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    TfrmScoreboard* before = c->frmScoreboard;
    QVERIFY(!c.board().close()); // the close request is refused: the window only hides
    QVERIFY(c.board().isHidden());
    QCOMPARE(c->frmScoreboard, before);
    c.click(c->BitBtnScoreboard);
    QVERIFY(c.board().isVisible());
    QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
}

void TestShell::startShowsAHiddenScoreboard() {
    Console c;
    c.activate();
    if (twoMonitors()) c.click(c->BitBtnScoreboard);
    QVERIFY(c.board().isHidden());
    c->EditMaviSporcu->setText(QStringLiteral("AO MAVİ"));
    c.startBout();
    QVERIFY(c->mat().bout().Mac_DevamEdiyor);
    QCOMPARE(c.board().isVisible(), twoMonitors()); // one monitor: the preview is the scoreboard
    if (twoMonitors()) QCOMPARE(c.board().geometry(), QRect(1280, 0, 1920, 1080));
    QCOMPARE(c.board().LabelMaviSporcu->caption(), QStringLiteral("AO MAVİ"));
    QCOMPARE(c->LabelMaviSporcu->caption(), QStringLiteral("AO MAVİ"));
}

void TestShell::previewFollowsAHiddenScoreboard() {
    Console c;
    c.activate();
    if (twoMonitors()) c.click(c->BitBtnScoreboard); // hide it
    QVERIFY(c.board().isHidden());
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziWazaari);
    QCOMPARE(c.board().PanelKirmiziPuan->caption(), QStringLiteral("2"));
    QCOMPARE(c->PanelKirmiziPuan->caption(), QStringLiteral("2"));
    c.click(c->BitBtn5); // senshu to red
    QVERIFY(shown(c.board().PanelSenshuKirmizi));
    QVERIFY(!c->PanelSenshuKirmizi->isHidden());
    c.click(c->BitBtn6); // red VR
    QVERIFY(!c->PanelKirmiziVR->isHidden());
    c.click(c->BitBtn16); // red HC
    QCOMPARE(lampPattern(*c, true), QStringLiteral("11110"));
}

void TestShell::nothingBeforeTheScoreboardExists() {
    Console c;
    c->mat().session().refreshPreview();
    QCOMPARE(c->PanelKirmiziPuan->caption(), QStringLiteral("0"));
    c->EditKirmiziSporcu->setText(QStringLiteral("X"));
    c.click(c->SpeedButton1);
    QVERIFY(c->frmScoreboard == nullptr);
    QCOMPARE(c->LabelKirmiziSporcu->caption(), QStringLiteral("..."));
}

void TestShell::namesReachThePreviewOnlyWithTheNextRefresh() {
    Console c;
    c.activate();
    QCOMPARE(c->LabelKirmiziSporcu->caption(), QStringLiteral("AKA"));
    c->EditKirmiziSporcu->setText(QStringLiteral("ZEYNEP"));
    c.click(c->SpeedButton1);
    QCOMPARE(c.board().LabelKirmiziSporcu->caption(), QStringLiteral("ZEYNEP"));
    QCOMPARE(c->LabelKirmiziSporcu->caption(), QStringLiteral("AKA"));
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnMaviYuko);
    QCOMPARE(c->LabelKirmiziSporcu->caption(), QStringLiteral("ZEYNEP"));
}

void TestShell::resetClearsTheBout() {
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziIppon);
    c.click(c->BitBtnMaviYuko);
    c.click(c->BitBtn11);
    c.click(c->BitBtn12);
    c.click(c->BitBtn17);
    c.click(c->BitBtn28);
    c.click(c->BitBtnEkSureBaslatDurdur);
    c->EditKirmiziSporcu->setText(QStringLiteral("ALİ"));
    c->ComboBoxMacDakika->setText(QStringLiteral("02"));
    c.click(c->BitBtn1);

    QCOMPARE(c->EditKirmiziSporcu->text(), QStringLiteral("AKA"));
    QCOMPARE(c->EditMaviSporcu->text(), QStringLiteral("AO"));
    QCOMPARE(c.board().LabelKirmiziSporcu->caption(), QStringLiteral("AKA"));
    QCOMPARE(c->mat().bout().Puan_Kirmizi + c->mat().bout().Puan_Mavi + c->mat().bout().Ceza_Kirmizi +
                 c->mat().bout().Ceza_Mavi,
             0);
    QVERIFY(!c->mat().bout().Senshu_Kirmizi && !c->mat().bout().Senshu_Mavi);
    QCOMPARE(c->BitBtnKirmiziIppon->caption(), QStringLiteral("Ippon 3 (0)"));
    QCOMPARE(c->mat().bout().Sure_Mac, 120);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(d->PanelKirmiziPuan->caption(), QStringLiteral("0"));
        QCOMPARE(d->PanelMacSaat->caption(), QStringLiteral("02:00"));
        QCOMPARE(lampPattern(*d, false), QStringLiteral("00000"));
        for (QWidget* w :
             {static_cast<QWidget*>(d->PanelSenshuMavi), static_cast<QWidget*>(d->PanelMaviVR),
              static_cast<QWidget*>(d->PanelGalipKirmizi), static_cast<QWidget*>(d->PanelEkSaat)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    }
    // Left alone: the extra-time button keeps its caption, the correction box stays ticked.
    QCOMPARE(c->BitBtnEkSureBaslatDurdur->caption(), QStringLiteral("DURDUR"));
    QVERIFY(c->ChkSkorDuzenle->isChecked());
    QVERIFY(c.errors.isEmpty());
}

void TestShell::clearButtonDuringABoutDoesNothing() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->BitBtnKirmiziYuko);
    c->EditKirmiziSporcu->setText(QStringLiteral("ALİ"));
    c.click(c->BitBtn1);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 1);
    QCOMPARE(c->EditKirmiziSporcu->text(), QStringLiteral("ALİ"));
    c.click(c->BitBtnBaslatDurdur); // paused
    c.click(c->BitBtn1);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 1);
}

void TestShell::activationDuringABoutChangesNothing() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->BitBtnMaviWazaari);
    c.activate();
    QCOMPARE(c->mat().bout().Puan_Mavi, 2);
    QVERIFY(c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(c.timer1().enabled());
}

void TestShell::handlerErrorIsShownAndTheProgramGoesOn() {
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziYuko);
    c->ComboBoxMacSaniye->setText(QStringLiteral("3O"));
    c.click(c->BitBtnBaslatDurdur);
    QCOMPARE(c.errors, QStringList{QStringLiteral("Maç süresi (saniye): '3O' geçerli bir tam sayı değil")});
    // Nothing was cleared and the clock is at rest.
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 1);
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c.timer1().enabled());
    QCOMPARE(c->BitBtnBaslatDurdur->caption(), QStringLiteral("B A Ş L A T"));
    // The program goes on: the next clicks work.
    c.click(c->BitBtnKirmiziYuko);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 2);
    c->ComboBoxMacSaniye->setText(QStringLiteral("30"));
    c.click(c->BitBtnBaslatDurdur);
    QVERIFY(c->mat().bout().Mac_DevamEdiyor);
    QCOMPARE(c.errors.size(), 1);
}

void TestShell::unexpectedExceptionIsShownToo() {
    QStringList shownErrors;
    platform::setErrorSink([&](const QString& m) { shownErrors << m; });
    bool after = false;
    platform::guard([] { throw std::runtime_error("boom"); });
    platform::guard([&] { after = true; });
    platform::setErrorSink({});
    QCOMPARE(shownErrors, QStringList{QStringLiteral("boom")});
    QVERIFY(after);
}

void TestShell::badDurationOnActivationIsReportedOnce() {
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnMaviIppon);
    c->ComboBoxEkSaniye->setText(QString());
    c.activate();
    c.activate(); // given back by the closing error box
    c.activate();
    QCOMPARE(c.errors, QStringList{QStringLiteral("Ek süre (saniye): '' geçerli bir tam sayı değil")});
    QCOMPARE(c->mat().bout().Puan_Mavi, 3); // nothing cleared
    c->ComboBoxEkSaniye->setText(QStringLiteral("-5"));
    c.activate();
    QCOMPARE(c.errors.size(), 2); // a new text is a new error
    QVERIFY(c.errors.last().contains(QStringLiteral("'-5'")));
    c->ComboBoxEkSaniye->setText(QStringLiteral("15"));
    c.activate();
    QCOMPARE(c->mat().bout().Puan_Mavi, 0);
    QCOMPARE(c->mat().bout().Sure_Ek, 15);
    QCOMPARE(c.errors.size(), 2);
}

void TestShell::errorBoxClosingDoesNotResetTheResult() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->BitBtnKirmiziIppon);
    c.click(c->BitBtn24, true);
    c->ComboBoxEkSaniye->setText(QStringLiteral("x"));
    c.click(c->BitBtnEkSureBaslatDurdur); // an error box
    QCOMPARE(c.errors.size(), 1);
    QEvent given(QEvent::WindowActivate); // handed back as the box closes
    QApplication::sendEvent(c.form.get(), &given);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 3);
    QCOMPARE(c.board().PanelKirmiziPuan->caption(), QStringLiteral("3"));
    c->ComboBoxEkSaniye->setText(QStringLiteral("10"));
    QEvent operatorBack(QEvent::WindowActivate); // the operator's own return: nobody declared yet
    QApplication::sendEvent(c.form.get(), &operatorBack);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 3);
    c.click(c->BitBtn25);
    QEvent afterDeclaring(QEvent::WindowActivate); // once declared, the next return resets as before
    QApplication::sendEvent(c.form.get(), &afterDeclaring);
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 0);
}

// A box over the scoreboard gives the activation back to the scoreboard: the console's next
// activation is the operator's own.
void TestShell::errorBoxOverAnotherWindowLeavesTheConsoleAlone() {
    Console c;
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    if (QApplication::activeWindow() != &other) QSKIP("this platform gives no active window");
    c.activate();
    c.startBout();
    c.click(c->BitBtnMaviYuko);
    c.click(c->BitBtn24, true);
    c->ComboBoxEkSaniye->setText(QStringLiteral("x"));
    c.click(c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(!platform::takeErrorBoxActivation(c.form.get()));
    QVERIFY(platform::takeErrorBoxActivation(&other));
}

void TestShell::formCloseFreesTheScoreboard() {
    Console c;
    c.activate();
    QPointer<TfrmScoreboard> board = c->frmScoreboard;
    c.startBout();
    // Closed during the bout: the console asks first, and the operator says yes.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(c->close());
    QVERIFY(board.isNull());
    QVERIFY(!c.timer1().enabled());
}

void TestShell::monitorRemovedHidesTheScoreboard() {
    if (!twoMonitors()) QSKIP("two-monitor case");
    Console c;
    c.activate();
    c.startBout();
    c->MonitorRemoved(QRect(0, 0, 1280, 1024)); // not the scoreboard's
    QVERIFY(c.board().isVisible());
    c->MonitorRemoved(QRect(1280, 0, 1920, 1080));
    QVERIFY(c.board().isHidden());
    // The bout and the preview go on.
    c.click(c->BitBtnKirmiziYuko);
    QCOMPARE(c->PanelKirmiziPuan->caption(), QStringLiteral("1"));
    QVERIFY(c.timer1().enabled());
}

void TestShell::monitorAddedLaterIsUsedByTheToggle() {
    if (twoMonitors()) QSKIP("one-monitor case");
    Console c;
    c.activate();
    QVERIFY(c.board().isHidden());
    platform::setMonitorOverride([] { return QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}; });
    c.click(c->BitBtnScoreboard);
    platform::setMonitorOverride({});
    QVERIFY(c.board().isVisible());
    QCOMPARE(c.board().pos(), QPoint(1280, 0));
}

PLINTHOR_TEST_WIDGETS(TestShell)
#include "tst_shell.moc"

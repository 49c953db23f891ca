#pragma once
// The operator's console: its controls, the state of the one bout, and every operation.
#include "core/bout.h"
#include "hallSettings.h"
#include "scoreDisplay.h"
#include "vcl/timer.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QRect>
#include <QWidget>

#include <memory>

class TfrmScoreboard;
namespace web {
class BoardServer;
} // namespace web
namespace store {
class Journal;
class ResultsLog;
class StateWriter;
} // namespace store

// The status bar's panels.
enum StatusPanel { kPanelUrun, kPanelSurum, kPanelYapan, kPanelKurum, kPanelSes, kPanelKayit, kPanelWeb };

using core::TPuantaj;
using core::TTaraf;

class TfrmMain : public QWidget, public TScoreDisplay {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // ---- The bout: its state and rules live in the core; the console is its shell ----------
    core::Bout bout;

    TfrmScoreboard* frmScoreboard = nullptr;

    // ---- Controls --------------------------------------------------------------------------
    vcl::Panel* Panel1 = nullptr; // control area
    vcl::StatusBar* StatusBar1 = nullptr;
    vcl::Panel* Panel5 = nullptr; // preview area frame
    vcl::ScrollBox* ScrollBox1 = nullptr;
    vcl::Panel* Panel6 = nullptr; // preview bottom band
    vcl::Panel* Panel7 = nullptr; // preview red band
    vcl::Panel* Panel8 = nullptr; // preview blue band
    vcl::Timer* Timer1 = nullptr;
    vcl::Timer* Timer2 = nullptr;
    vcl::Timer* Timer3 = nullptr;

    vcl::Panel* Panel2 = nullptr; // red name box
    vcl::Label* Label1 = nullptr;
    vcl::SpeedButton* SpeedButton1 = nullptr;
    vcl::Edit* EditKirmiziSporcu = nullptr;
    vcl::Panel* Panel3 = nullptr; // blue name box
    vcl::Label* Label2 = nullptr;
    vcl::SpeedButton* SpeedButton2 = nullptr;
    vcl::Edit* EditMaviSporcu = nullptr;

    vcl::BitBtn* BitBtn5 = nullptr;
    vcl::BitBtn* BitBtnKirmiziYuko = nullptr;
    vcl::BitBtn* BitBtnKirmiziWazaari = nullptr;
    vcl::BitBtn* BitBtnKirmiziIppon = nullptr;
    vcl::BitBtn* BitBtn4 = nullptr;
    vcl::BitBtn* BitBtn13 = nullptr;
    vcl::BitBtn* BitBtn14 = nullptr;
    vcl::BitBtn* BitBtn15 = nullptr;
    vcl::BitBtn* BitBtn16 = nullptr;
    vcl::BitBtn* BitBtn17 = nullptr;
    vcl::BitBtn* BitBtn6 = nullptr;
    vcl::BitBtn* BitBtn11 = nullptr;
    vcl::BitBtn* BitBtnMaviYuko = nullptr;
    vcl::BitBtn* BitBtnMaviWazaari = nullptr;
    vcl::BitBtn* BitBtnMaviIppon = nullptr;
    vcl::BitBtn* BitBtn10 = nullptr;
    vcl::BitBtn* BitBtn18 = nullptr;
    vcl::BitBtn* BitBtn19 = nullptr;
    vcl::BitBtn* BitBtn20 = nullptr;
    vcl::BitBtn* BitBtn21 = nullptr;
    vcl::BitBtn* BitBtn22 = nullptr;
    vcl::BitBtn* BitBtn12 = nullptr;

    vcl::Panel* Panel4 = nullptr; // clock panel
    vcl::Label* Label3 = nullptr;
    vcl::Label* Label4 = nullptr;
    vcl::ComboBox* ComboBoxMacDakika = nullptr;
    vcl::ComboBox* ComboBoxMacSaniye = nullptr;
    vcl::ComboBox* ComboBoxEkDakika = nullptr;
    vcl::ComboBox* ComboBoxEkSaniye = nullptr;
    vcl::BitBtn* BitBtnBaslatDurdur = nullptr;
    vcl::BitBtn* BitBtnEkSureBaslatDurdur = nullptr;
    vcl::BitBtn* BitBtnScoreboard = nullptr;
    vcl::BitBtn* BitBtn24 = nullptr;
    vcl::BitBtn* BitBtn25 = nullptr;
    vcl::BitBtn* BitBtn26 = nullptr;
    vcl::BitBtn* BitBtn27 = nullptr;
    vcl::BitBtn* BitBtn28 = nullptr;
    vcl::BitBtn* BitBtn29 = nullptr;
    vcl::CheckBox* ChkSkorDuzenle = nullptr;
    QWidget* MediaPlayer1 = nullptr; // the hidden player; playing goes through the sound output
    vcl::BitBtn* BitBtn1 = nullptr;

    vcl::Label* Label7 = nullptr; // the preview's red "CEZA"
    vcl::Label* Label8 = nullptr; // the preview's blue "CEZA"

    // ---- Shell and preview ----------------------------------------------------------------
    void FormActivate();
    void FormClose();
    void FormResize();
    void BitBtnScoreboardClick();
    void MoveFormToScreen(QWidget* Form, int ScreenNo);
    void LokalPanelGuncelle() { bout.LokalPanelGuncelle(); }
    void ResetAllThings();
    void BitBtn1Click();
    // A monitor went away: a scoreboard shown on it is hidden, the preview goes on.
    void MonitorRemoved(const QRect& bounds);

    // ---- Scoring: each handler reads Ctrl where the operator's input enters -----------------
    bool IsControlKeyPressed() const;
    bool EditGateOpen() const { return bout.EditGateOpen(); }
    bool Puantaj_EkleCikar(core::Side Taraf, core::Award PuanTipi) {
        return bout.Puantaj_EkleCikar(Taraf, PuanTipi, IsControlKeyPressed());
    }
    void Puantaj_Goster();
    qint32 PuanHesapla(qint32 Puan, qint32 miktar) const {
        return core::Bout::PuanHesapla(Puan, miktar, IsControlKeyPressed());
    }
    void BitBtnKirmiziYukoClick();
    void BitBtnKirmiziWazaariClick();
    void BitBtnKirmiziIpponClick();
    void BitBtnMaviYukoClick();
    void BitBtnMaviWazaariClick();
    void BitBtnMaviIpponClick();

    // ---- Penalties, senshu, VR, winner ----------------------------------------------------
    void BitBtn4Click();
    void BitBtn10Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn15Click();
    void BitBtn16Click();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn21Click();
    void BitBtn22Click();
    void BitBtn5Click();
    void BitBtn11Click();
    void BitBtn6Click();
    void BitBtn12Click();
    void BitBtn25Click();
    void BitBtn28Click();
    void BitBtn29Click();

    // ---- Clocks ---------------------------------------------------------------------------
    static QString Fill0(qint64 Deger, int Basamak) { return core::Fill0(Deger, Basamak); }
    static QString TimeText(qint64 seconds) { return core::TimeText(seconds); }
    void MacSureGoster() { bout.MacSureGoster(); }
    void Timer1Timer() { bout.Timer1Timer(); }
    void Timer2Timer() { bout.Timer2Timer(); }
    void Timer3Timer() { bout.Timer3Timer(); }
    void BitBtnBaslatDurdurClick();
    void BitBtn26Click();
    void BitBtn27Click();
    void BitBtn24Click();
    void BitBtnEkSureBaslatDurdurClick();
    // Bout and extra-time durations in seconds from their boxes; throws on a bad text.
    qint32 MacSuresi() const;
    qint32 EkSuresi() const;

    // ---- Names and sound ------------------------------------------------------------------
    static QChar BuyuKHarf(QChar key) { return core::BuyukHarf(key); }
    void EditKirmiziSporcuKeyPress(QChar& Key);
    void EditMaviSporcuKeyPress(QChar& Key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void PlaySound(const QString& waveFile);
    // Folder of the wave files: "sesler" beside the executable.
    static QString SoundFolder();

    // ---- Kept on disk (formMainKeep.cpp) -----------------------------------------------------
    // From now on every change of the bout is saved in `folder`, and every ended bout and every
    // declared winner is logged there. A bout that was in progress or whose result was not yet
    // declared when the program stopped is brought back first, paused.
    void keepBoutsIn(const QString& folder);
    // Everything the saved state holds: the bout's snapshot and the console's boxes.
    QJsonObject savedState() const;
    // Writes what was handed over to the disk before returning (the program's end, tests).
    void flushSaved();
    // Serves the board to the hall's browsers; the status bar shows the address to type in.
    // False, with why, when the port cannot be had: the console runs on without it.
    bool serveWeb(const QHostAddress& address, quint16 port, QString* why = nullptr);
    web::BoardServer* webServer() const { return m_web.get(); }
    // The monitor the scoreboard goes to (0 is the first in the platform's list).
    void setBoardScreen(int screen) { m_boardScreen = screen; }

    // ---- The hall's settings (formMainSettings.cpp) -------------------------------------------
    // Reads the saved settings and applies them, the command line's values winning for this run.
    void startWithSettings(const hall::Overrides& commandLine);
    // Shows `s` at once: the name, the pictures in both windows and on the web page, the
    // scoreboard on its monitor, the web view on its port. Saves nothing.
    void applySettings(const hall::Settings& s);
    const hall::Settings& settings() const { return m_settings; }
    // The settings dialog (F9, or a double click on the status bar); its Tamam saves and applies.
    void openSettingsDialog();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void createControls();     // formMainLayout.cpp
    void createPreview();      // formMainLayout.cpp
    void bindHandlers();       // formMain.cpp
    void installKeysAndWake(); // formMainKeys.cpp
    void createScoreboard();
    // Shows what the bout now holds: the scoreboard, the preview and the console's buttons.
    void boutChanged();
    void runTimer(core::TimerId id, core::TimerOp op);
    vcl::Timer* timerOf(core::TimerId id) const;
    void noteNoSound();
    void noteDeclareClick();
    void saveBout();
    void saveBout(const core::Snapshot& s);
    void restoreBout(const QJsonObject& state);
    void logResult(const core::Result& r);
    void showKeepingNote(const QString& text);
    void installSettingsHooks();   // formMainSettings.cpp
    bool takeSettingsActivation(); // formMainSettings.cpp
    void settingsChosen(const hall::Settings& chosen);

    QRect m_scoreboardMonitor;      // bounds of the monitor the scoreboard was placed on
    QString m_activationErrorTexts; // duration texts whose error an activation already showed
    bool m_noSoundNoted = false;
    int m_boardScreen = 1;
    // A declare button clicked while the console was not active: the activation that the click
    // brings (the window manager may deliver it after the click) must not wipe what it declared.
    qint64 m_declaredWhileInactiveMs = -1;
    std::unique_ptr<store::StateWriter> m_writer;
    std::unique_ptr<store::ResultsLog> m_log;
    std::unique_ptr<store::Journal> m_journal;
    qint64 m_saveSeq = 0;
    std::unique_ptr<web::BoardServer> m_web;
    core::Snapshot m_lastSaved;
    hall::Settings m_settings;      // in effect
    hall::Settings m_savedSettings; // in the settings file
    QHostAddress m_webBind = QHostAddress::Any;
    qint64 m_settingsClosedMs = -1; // the dialog's closing gives the activation back: no reset
    QJsonObject m_lastSavedBoxes;
};

#pragma once
// The operator's console: its controls and their handlers. The mat holds the bout and does the
// work; each handler is one call into it, and the console shows what the mat then holds.
#include "mat/mat.h"

#include "scoreDisplay.h"

#include <QDateTime>
#include <QHash>
#include <QRect>
#include <QWidget>

class QLabel;
class TfrmScoreboard;
class TfrmList;
class QLabel;

// The status bar's panels.
enum StatusPanel {
    kPanelUrun,
    kPanelSurum,
    kPanelYapan,
    kPanelKurum,
    kPanelSes,
    kPanelKayit,
    kPanelWeb,
    kPanelSalon
};

using core::TPuantaj;
using core::TTaraf;

class TfrmMain : public QWidget, public TScoreDisplay {
    Q_OBJECT
public:
    // Closing during a bout asks the operator first; scripted runs that close on purpose turn
    // it off.
    bool askBeforeClosingABout = true;
    explicit TfrmMain(mat::Mat& mat, QWidget* parent = nullptr);
    ~TfrmMain() override;

    mat::Mat& mat() const { return m_mat; }

    TfrmScoreboard* frmScoreboard = nullptr;
    TfrmList* frmList = nullptr; // made the first time it is asked for

    // ---- Controls --------------------------------------------------------------------------
    vcl::Panel* Panel1 = nullptr; // control area
    vcl::StatusBar* StatusBar1 = nullptr;
    vcl::Panel* Panel5 = nullptr; // preview area frame
    vcl::ScrollBox* ScrollBox1 = nullptr;
    vcl::Panel* Panel6 = nullptr; // preview bottom band
    vcl::Panel* Panel7 = nullptr; // preview red band
    vcl::Panel* Panel8 = nullptr; // preview blue band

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
    vcl::BitBtn* BitBtnMacListesi = nullptr; // "Maç listesi"
    vcl::BitBtn* BitBtnSonrakiMac = nullptr; // "Sonraki maç"

    QLabel* LabelDurum = nullptr; // the state line: what the bout waits for

    vcl::Label* Label7 = nullptr; // the preview's red "CEZA"
    vcl::Label* Label8 = nullptr; // the preview's blue "CEZA"

    // Red across the top of the preview while a file of the mat cannot be written: one line
    // per file. Over the preview, so that nothing else moves.
    QLabel* UnsavedBanner = nullptr;

    // ---- Shell and preview ----------------------------------------------------------------
    void FormActivate();
    void FormClose();
    void FormResize();
    void BitBtnScoreboardClick();
    void MoveFormToScreen(QWidget* Form, int ScreenNo);
    void BitBtn1Click();
    // A monitor went away: a scoreboard shown on it is hidden, the preview goes on.
    void MonitorRemoved(const QRect& bounds);

    // ---- Scoring: Ctrl comes with the click or key, from the button it reached -----------------
    void Puantaj_Goster();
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
    void BitBtnBaslatDurdurClick();
    void BitBtn26Click();
    void BitBtn27Click();
    void BitBtn24Click();
    void BitBtnEkSureBaslatDurdurClick();

    // ---- Names and sound ------------------------------------------------------------------
    void EditKirmiziSporcuKeyPress(QChar& Key);
    void EditMaviSporcuKeyPress(QChar& Key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void PlaySound(const QString& waveFile);
    void prepareCues();

    // ---- The tournament list (formMainList.cpp): between bouts only -------------------------
    void BitBtnMacListesiClick(); // shows the list, asking for its file when there is none
    void BitBtnSonrakiMacClick();
    // A list loaded at start (--list): what it did, in the list window.
    void listLoaded(const mat::Mat::ListLoad& load);
    void showList();

    // ---- The hall's settings (formMainSettings.cpp) -------------------------------------------
    // Reads the saved settings and their pictures and puts them in effect, the command line's
    // values winning for this run.
    void startWithSettings(const hall::Overrides& commandLine);
    // The settings dialog (F9, or a double click on the status bar); its Tamam saves and applies.
    void openSettingsDialog();

    // ---- The console explains itself (formMainHelp.cpp) -----------------------------------
    void showKeyCard(); // F1
    // The state line from what the mat holds now.
    void showState();
    QString stateText() const;

    // For the program's start: a scoreboard made before the console is on the screen (a bout
    // brought back) paints once the console has painted, or half a second after it was made,
    // so that its first paint, the larger of the two, does not keep the operator waiting.
    void paintBoardAfterConsole();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void createControls();     // formMainLayout.cpp
    void createPreview();      // formMainLayout.cpp
    void bindHandlers();       // formMain.cpp
    void installKeysAndWake(); // formMainKeys.cpp
    void createScoreboard();
    void showUnsaved();
    // Whether the scoreboard's monitor is plugged in now.
    bool boardMonitorPresent() const;
    // Shows what the mat now holds: the scoreboard, the preview and the console's buttons.
    void matChanged();
    void showBoardShown();
    void showInputs();
    void showNote(mat::Note which);
    void noteNoSound();
    void noteDeclareClick();
    void installHelp();            // formMainHelp.cpp
    bool closeAllowed();           // formMainHelp.cpp
    void installSettingsHooks();   // formMainSettings.cpp
    bool takeSettingsActivation(); // formMainSettings.cpp
    void showSettings();           // formMainSettings.cpp

    mat::Mat& m_mat;
    QRect m_scoreboardMonitor; // bounds of the monitor the scoreboard was placed on
    bool m_noSoundNoted = false;
    // Why each cue's file cannot be played (empty: it can), read again only when the file
    // changes: a cue on a tick must not wait for the disk.
    struct CueFileCheck {
        QDateTime modified;
        qint64 size = -1;
        QString problem;
    };
    QHash<QString, CueFileCheck> m_cueFileChecks;
    const QString& cueFileProblem(const QString& path);
    // A declare button clicked while the console was not active: the activation that the click
    // brings (the window manager may deliver it after the click) must not wipe what it declared.
    qint64 m_declaredWhileInactiveMs = -1;
    qint64 m_settingsClosedMs = -1; // the dialog's closing gives the activation back: no reset
    QString m_organisationTip;      // the settings' keys, and why a saved picture is missing
    bool m_boardAfterConsole = false;
    bool m_exposed = false; // the console's window was exposed once
    QString m_stateHint;    // a word for the operator over the state line, for a few seconds
    int m_stateHintSerial = 0;
    bool m_closeAsked = false; // the question on closing during a bout is open, or answered yes
    bool m_closeAnswered = false;
    void releaseBoard();
};

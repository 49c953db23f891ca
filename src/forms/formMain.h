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
    kPanelProduct,
    kPanelVersion,
    kPanelMaker,
    kPanelOrganisation,
    kPanelSound,
    kPanelKeeping,
    kPanelWeb,
    kPanelHall
};

using core::AwardCounts;
using core::SideAwards;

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
    widgets::Panel* controlArea = nullptr; // the upper part: names, buttons, clocks
    widgets::StatusBar* statusBar = nullptr;
    widgets::Panel* previewFrame = nullptr; // the lower part: the preview of the board
    widgets::ScrollBox* previewScroll = nullptr;
    widgets::Panel* previewBottomBand = nullptr;
    widgets::Panel* previewRedBand = nullptr;
    widgets::Panel* previewBlueBand = nullptr;

    widgets::Panel* redNameBox = nullptr;
    widgets::Label* redNameCaption = nullptr;
    widgets::SpeedButton* redNameSend = nullptr; // ">": the typed name onto the board
    widgets::Edit* redNameEdit = nullptr;
    widgets::Panel* blueNameBox = nullptr;
    widgets::Label* blueNameCaption = nullptr;
    widgets::SpeedButton* blueNameSend = nullptr;
    widgets::Edit* blueNameEdit = nullptr;

    // The scoring rows, one per side, made from the button table (formMainButtons.cpp).
    widgets::BitBtn* redSenshu = nullptr;
    widgets::BitBtn* redYuko = nullptr;
    widgets::BitBtn* redWazaari = nullptr;
    widgets::BitBtn* redIppon = nullptr;
    widgets::BitBtn* redPenaltyStep = nullptr; // "CEZA": one step up, with Ctrl one down
    widgets::BitBtn* redC1 = nullptr;
    widgets::BitBtn* redC2 = nullptr;
    widgets::BitBtn* redC3 = nullptr;
    widgets::BitBtn* redHC = nullptr;
    widgets::BitBtn* redH = nullptr;
    widgets::BitBtn* redVr = nullptr;
    widgets::BitBtn* blueSenshu = nullptr;
    widgets::BitBtn* blueYuko = nullptr;
    widgets::BitBtn* blueWazaari = nullptr;
    widgets::BitBtn* blueIppon = nullptr;
    widgets::BitBtn* bluePenaltyStep = nullptr;
    widgets::BitBtn* blueC1 = nullptr;
    widgets::BitBtn* blueC2 = nullptr;
    widgets::BitBtn* blueC3 = nullptr;
    widgets::BitBtn* blueHC = nullptr;
    widgets::BitBtn* blueH = nullptr;
    widgets::BitBtn* blueVr = nullptr;

    widgets::Panel* clockPanel = nullptr;
    widgets::Label* boutTimeCaption = nullptr;
    widgets::Label* extraTimeCaption = nullptr;
    widgets::ComboBox* boutMinutesBox = nullptr;
    widgets::ComboBox* boutSecondsBox = nullptr;
    widgets::ComboBox* extraMinutesBox = nullptr;
    widgets::ComboBox* extraSecondsBox = nullptr;
    widgets::BitBtn* startButton = nullptr; // starts, pauses and goes on
    widgets::BitBtn* extraStartButton = nullptr;
    widgets::BitBtn* boardButton = nullptr;   // shows or hides the scoreboard window
    widgets::BitBtn* endBoutButton = nullptr; // with Ctrl only
    widgets::BitBtn* declareWinnerButton = nullptr;
    widgets::BitBtn* plusSecondButton = nullptr;
    widgets::BitBtn* minusSecondButton = nullptr;
    widgets::BitBtn* declareRedButton = nullptr;
    widgets::BitBtn* declareBlueButton = nullptr;
    widgets::CheckBox* editAfterBoutBox = nullptr;
    widgets::BitBtn* clearBoardButton = nullptr;
    widgets::BitBtn* listButton = nullptr;
    widgets::BitBtn* nextBoutButton = nullptr;

    QLabel* stateLine = nullptr; // what the bout waits for

    // Red across the top of the preview while a file of the mat cannot be written: one line
    // per file. Over the preview, so that nothing else moves.
    QLabel* unsavedBanner = nullptr;

    // ---- Shell and preview ----------------------------------------------------------------
    void onActivated();
    void onClosing();
    void layOutPreview();
    void moveToMonitor(QWidget* window, int monitor);
    // A monitor went away: a scoreboard shown on it is hidden, the preview goes on.
    void monitorRemoved(const QRect& bounds);

    // ---- The buttons' handlers: each takes the Ctrl of the click or key that reached it ----
    void showScoreCounts();
    void redYukoClick(bool ctrl);
    void redWazaariClick(bool ctrl);
    void redIpponClick(bool ctrl);
    void blueYukoClick(bool ctrl);
    void blueWazaariClick(bool ctrl);
    void blueIpponClick(bool ctrl);

    // Penalties, senshu, VR, winner.
    void redPenaltyStepClick(bool ctrl);
    void bluePenaltyStepClick(bool ctrl);
    void redC1Click(bool ctrl);
    void redC2Click(bool ctrl);
    void redC3Click(bool ctrl);
    void redHCClick(bool ctrl);
    void redHClick(bool ctrl);
    void blueC1Click(bool ctrl);
    void blueC2Click(bool ctrl);
    void blueC3Click(bool ctrl);
    void blueHCClick(bool ctrl);
    void blueHClick(bool ctrl);
    void redSenshuClick(bool ctrl);
    void blueSenshuClick(bool ctrl);
    void redVrClick(bool ctrl);
    void blueVrClick(bool ctrl);
    void declareWinnerClick(bool ctrl);
    void declareRedClick(bool ctrl);
    void declareBlueClick(bool ctrl);

    // Clocks and the scoreboard.
    void startClick(bool ctrl);
    void plusSecondClick(bool ctrl);
    void minusSecondClick(bool ctrl);
    void endBoutClick(bool ctrl);
    void extraStartClick(bool ctrl);
    void boardClick(bool ctrl);
    void clearBoardClick(bool ctrl);

    // ---- Names and sound ------------------------------------------------------------------
    void nameKeyPress(QChar& key); // either name box: the letter as the board shows it
    void redNameSendClick();
    void blueNameSendClick();
    void playCue(const QString& waveFile);
    void prepareCues();

    // ---- The tournament list (formMainList.cpp): between bouts only -------------------------
    void listClick(bool ctrl); // shows the list, asking for its file when there is none
    void nextBoutClick(bool ctrl);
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

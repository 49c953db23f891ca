#pragma once
// One mat's work, without windows: the bout and its clock, the operator's inputs (the name and
// duration boxes, as values), the saved state, the results log, the web view, the link to the hall's
// broker and the hall's settings.
//
// Every operator action is one call here, with Ctrl as an argument where it matters, and makes
// one change: however many steps of the bout it takes, it gives one snapshot, one save handed
// to the writer and one web publish. The windows follow the signals; what needs the system
// (sound, the screen kept awake, pictures) is done outside on the same signals.
#include "clock.h"
#include "commands.h"
#include "core/bout.h"
#include "draw.h"
#include "hallSettings.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace store {
class Journal;
class Outbox;
struct ResultRecord;
class ResultsLog;
class StateWriter;
} // namespace store
namespace hall {
class MatLink;
} // namespace hall
namespace web {
class BoardServer;
} // namespace web

namespace mat {

// What the operator typed or picked in the boxes, as it stands.
struct Inputs {
    QString red = QStringLiteral("AKA");
    QString blue = QStringLiteral("AO");
    QString boutMinutes = QStringLiteral("03");
    QString boutSeconds = QStringLiteral("00");
    QString extraMinutes = QStringLiteral("00");
    QString extraSeconds = QStringLiteral("10");
    bool operator==(const Inputs&) const = default;
};
enum class Input { Red, Blue, BoutMinutes, BoutSeconds, ExtraMinutes, ExtraSeconds };

// The lines the mat has for the console's status bar.
enum class Note { Organisation, Keeping, Web, Hall };

// The mat's files, in the order their failures are shown: the results first.
enum class Kept { Results, Bout, List, Outbox };
inline constexpr Kept kKeptFiles[] = {Kept::Results, Kept::Bout, Kept::List, Kept::Outbox};
// Its name in the data folder, as the web view's state names it.
const char* keptFileName(Kept which);

// How much work the changes made, for tests and the benchmark.
struct Counts {
    qint64 snapshots = 0;
    qint64 saves = 0; // states handed to the writer
    qint64 publishes = 0;
    bool operator==(const Counts&) const = default;
};

// A duration box pair ("03", "00") in seconds; throws core::ConvertError on a bad text, with
// the box's name, in the program's language.
qint32 duration(const QString& minutes, const QString& seconds, bool extra = false);

// The saved state as the journal and the state writer take it: the compact JSON of
// {"boxes": {...}, "seq": seq, "snapshot": {...}}, byte for byte what QJsonDocument makes of it.
QByteArray savedStateJson(qint64 seq, const core::Snapshot& s, const Inputs& boxes);

class Mat : public QObject {
    Q_OBJECT
public:
    // The mat's clock reads `time` (the machine's monotonic clock when null), which outlives it.
    explicit Mat(TimeSource* time = nullptr, QObject* parent = nullptr);
    ~Mat() override;

    // ---- Reading ----------------------------------------------------------------------------
    const core::Bout& bout() const { return m_bout; }
    // The bout's own clock: it runs as the bout asks and ticks the bout by itself.
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    const Inputs& inputs() const { return m_inputs; }
    QString input(Input which) const;
    // Whether the scoreboard window is to be shown: the windows follow this flag.
    bool boardShown() const { return m_boardShown; }
    qint32 boutDuration() const; // throws core::ConvertError on a bad box
    qint32 extraDuration() const;
    const hall::Settings& settings() const { return m_settings; }
    QString note(Note which) const;
    QString noteTip(Note which) const;
    web::BoardServer* webServer() const { return m_web.get(); }
    // The link to the hall's broker: there with a broker and a mat name set.
    hall::MatLink* hallLink() const { return m_link.get(); }
    // Results logged and not yet in the hall's file, as its receipt says.
    int hallWaiting() const;
    Counts counts() const { return m_counts; }
    // The number of the newest state handed to the journal.
    qint64 savedSeq() const { return m_saveSeq; }
    // What the saved state holds now (the bout's snapshot and the boxes), read back from the
    // bytes the mat saves.
    QJsonObject savedState() const;
    // Whether an activation leaves the declared result on the board: always for a bout of the
    // list, and without a list when the hall's settings say so.
    bool keepsDeclaredResult() const;
    // A bout brought back from the disk, paused where it was and not yet carried on.
    bool restoredPaused() const { return m_restoredPaused; }

    // ---- The operator's inputs --------------------------------------------------------------
    void setInput(Input which, const QString& text);

    // ---- Commands ------------------------------------------------------------------------------
    // One command of the table (commands.h), checked whole before it acts: refused with why,
    // and nothing changed, when it is unknown, not `who`'s to give, badly given or in the
    // bout's way; a bad duration box refuses it too.
    Outcome run(const Command& command, Giver who = Giver::Console);

    // ---- The operator's actions, one change each ---------------------------------------------
    // The console activated by the operator: outside a bout, and not over a result nobody has
    // declared, the board is reset to the boxes. A bad duration is reported once per text.
    // A declared result stays (see keepsDeclaredResult).
    void activate();
    void sendName(core::Side side);        // ">"
    void toggleBoard(bool monitorPresent); // "Scoreboard Aç / Kapa"
    void boardHidden();                    // the window went away by itself
    // The windows made the scoreboard for a display the bout now has; it shows when its
    // monitor is there.
    void boardCreated(bool monitorPresent);
    void clearBoard(); // "Scoreboard Temizle"
    void point(core::Side side, core::Award award, bool ctrl);
    void penaltyStep(core::Side side, bool ctrl); // "CEZA"
    void penalty(core::Side side, qint32 level);  // "C1 >" .. "H"
    void senshu(core::Side side);
    void vr(core::Side side);
    void declareWinner();                 // "GALİBİ İLAN ET"
    void declare(core::Side side);        // "KIRMIZI / MAVİ GALİP İLAN ET"
    void startPause(bool monitorPresent); // start, pause, go on
    void plusSecond();
    void minusSecond();
    void endBout(bool ctrl); // "Maçı Bitir": only with Ctrl
    void extraStartStop();
    void setEditAfterBout(bool on);       // "Maç sonrası skor düzenle"
    void setCard(const core::Card& card); // the tournament list's bout on the mat
    // The preview copies the scoreboard now, as the next operation would.
    void refreshPreview();

    // ---- The tournament list ---------------------------------------------------------------
    const Draw& draw() const { return m_draw; }
    struct ListLoad {
        QString error;                 // for the operator: nothing was changed
        QList<list::Problem> problems; // rows left out; the others loaded
        int added = 0, updated = 0, kept = 0, removed = 0, conflicts = 0;
    };
    // Reads the organiser's file and loads it, over the list there is: results recorded are
    // kept (see mergeDraw). The list is saved before this returns.
    ListLoad loadList(const QString& path);
    // The same with the file already read.
    ListLoad loadList(const list::ReadResult& read, const QString& path);
    // Bout `index` of the list into the boxes and onto the board, between bouts only and never
    // over a result nobody has declared; false with why (for the operator) when it may not.
    // Throws core::ConvertError on a bad extra-time box, as a start does.
    bool loadListBout(int index, QString* why = nullptr);
    bool loadNextBout(QString* why = nullptr); // "Sonraki maç"
    // A conflict settled: the recorded result stays with its names, or the file's row takes
    // its place and the bout waits to be fought (its result stays in results.csv).
    void resolveConflict(int index, bool takeFile);
    // The organiser's file with the results, to `path`; false with why.
    bool exportResults(const QString& path, QString* why = nullptr) const;
    // The next waiting bout of the list, for "next up".
    std::optional<core::NextUp> nextUp() const;

    // ---- Kept on disk ------------------------------------------------------------------------
    // From now on every change is saved in `folder` and every result logged there; a bout that
    // was in progress, or whose result was not declared, when the program stopped comes back.
    void keepBoutsIn(const QString& folder);
    // Writes what was handed over to the disk before returning (the program's end, tests).
    void flushSaved();
    // While a file cannot be written: one line for the operator, with the file's folder and
    // the system's reason; empty while it is written. What failed is kept and tried again
    // every retryInterval() (the bout by its writer) until it is written.
    QString unsaved(Kept which) const { return m_unsaved[int(which)]; }
    // The lines of the files that cannot be written now, results first.
    QStringList unsavedLines() const;
    // Their names, for the web view and the hall.
    QStringList unsavedFiles() const;
    int retryInterval() const { return m_retry.interval(); }
    void setRetryInterval(int milliseconds); // for tests

    // ---- The hall's settings and the web view -------------------------------------------------
    // The saved settings with the command line's values winning for this run.
    void startWithSettings(const hall::Settings& saved, const hall::Overrides& commandLine);
    // Puts `s` in effect at once: the name, the pictures, the web view on its port. Saves nothing.
    void applySettings(const hall::Settings& s);
    // The dialog's choice: saves what the operator changed and applies it; throws with why when
    // the file could not be written or the web view could not have its port.
    void chooseSettings(const hall::Settings& chosen);
    // The pictures as the web page serves them (PNG); the windows' side converts.
    void setPictureConverter(std::function<QByteArray(const QByteArray&)> toPng);
    // False, with why, when the port cannot be had: the mat runs on without the web view.
    bool serveWeb(const QHostAddress& address, quint16 port, QString* why = nullptr);
    // The web view's /state bytes for the bout as it stands: what the broker gets too.
    QByteArray webStateJson() const;

signals:
    // After every change of the bout, once it is handed to the disk and before the web view
    // has it.
    void changed();
    // The boxes' values changed by the mat itself (a restore, "Scoreboard Temizle").
    void inputsChanged();
    void cue(core::Cue cue);
    // A command of the table was done, as given and by whom (after its change).
    void ran(const mat::Command& command, mat::Giver who);
    void noteChanged(mat::Note which);
    // The settings in effect changed: the windows show the pictures and move the scoreboard.
    void settingsApplied();
    // The tournament list or a bout's state in it changed.
    void listChanged();
    // A file of the mat could not be written, or is written again.
    void unsavedChanged();

private:
    class Step;
    void boutChanged();
    void tick(core::TimerId timer);
    void showBoard(bool monitorPresent);
    void save(const core::Snapshot& s);
    void saveInputs();
    void restore(const QJsonObject& state);
    void logResult(const core::Result& r);
    void writeResults();
    void setUnsaved(Kept which, const QString& text);
    void retryUnsaved();
    void setNote(Note which, const QString& text, const QString& tip);
    QByteArray webPng(const hall::Picture& p) const;
    void publish(const core::Snapshot& s);
    void setOnMat(int index);
    void saveDraw();
    void restoreDraw();
    void recordResult(const core::Result& r);
    void applyLink(const hall::Settings& s);
    void openOutbox();
    void showHallNote();
    QByteArray hallPng(const hall::Picture& p, const char* path) const;

    core::Bout m_bout;
    Clock m_clock;
    Inputs m_inputs;
    bool m_boardShown = false;
    QString m_activationErrorTexts; // the boxes whose error an activation already showed
    Counts m_counts;

    std::unique_ptr<store::StateWriter> m_writer;
    std::unique_ptr<store::ResultsLog> m_log;
    std::unique_ptr<store::Journal> m_journal;
    std::vector<store::ResultRecord> m_unlogged; // results not yet in results.csv, oldest first
    QString m_unsaved[4];
    QTimer m_retry;
    qint64 m_saveSeq = 0;
    core::Snapshot m_lastSaved;
    Inputs m_lastSavedInputs;
    bool m_savedOnce = false;
    bool m_restoredPaused = false;

    QString m_folder; // where the bout and the list are kept; empty: nowhere
    Draw m_draw;

    std::unique_ptr<web::BoardServer> m_web;
    QHostAddress m_webBind = QHostAddress::Any;
    hall::Settings m_settings;      // in effect
    hall::Settings m_savedSettings; // in the settings file
    std::function<QByteArray(const QByteArray&)> m_toPng;
    QString m_notes[4];
    QString m_noteTips[4];

    std::unique_ptr<hall::MatLink> m_link;
    std::unique_ptr<store::Outbox> m_outbox; // with the link and a data folder only
    QByteArray m_linkEmblem, m_linkLogo;     // the pictures the link has
};

} // namespace mat

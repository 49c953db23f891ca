#pragma once
// The mat's session: the bout and its clock, the operator's inputs (the name and duration boxes,
// as values), the tournament list, and every operator action, through the command table or one
// call each. It knows nothing of the disk, the web view or the hall: those follow its signals.
//
// Every action makes one change: however many steps of the bout it takes, `changed` is emitted
// once.
#include "clock.h"
#include "commands.h"
#include "core/bout.h"
#include "draw.h"

#include <QJsonObject>
#include <QObject>

#include <optional>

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

// The box `which` of `in`.
const QString& inputOf(const Inputs& in, Input which);
QString& inputOf(Inputs& in, Input which);

// A duration box pair ("03", "00") in seconds; throws core::ConvertError on a bad text, with
// the box's name, in the program's language.
qint32 duration(const QString& minutes, const QString& seconds, bool extra = false);

class Session : public QObject {
    Q_OBJECT
public:
    // The clock reads `time` (the machine's monotonic clock when null), which outlives it.
    explicit Session(TimeSource* time = nullptr, QObject* parent = nullptr);

    // ---- Reading ----------------------------------------------------------------------------
    const core::Bout& bout() const { return m_bout; }
    // The bout's own clock: it runs as the bout asks and ticks the bout by itself.
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    const Inputs& inputs() const { return m_inputs; }
    QString input(Input which) const { return inputOf(m_inputs, which); }
    // Whether the scoreboard window is to be shown: the windows follow this flag.
    bool boardShown() const { return m_boardShown; }
    qint32 boutDuration() const; // throws core::ConvertError on a bad box
    qint32 extraDuration() const;
    // Whether an activation leaves the declared result on the board: always for a bout of the
    // list, and without a list when keepResult is set.
    bool keepsDeclaredResult() const;
    // A bout brought back from the disk, paused where it was and not yet carried on.
    bool restoredPaused() const { return m_restoredPaused; }

    // ---- The hall's rules for the bout --------------------------------------------------------
    void setRules(bool leadRule, bool keepResult);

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
    // kept (see mergeDraw).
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

    // ---- Brought back ------------------------------------------------------------------------
    // A saved bout carried on: its boxes and the bout's snapshot.
    void restore(const Inputs& boxes, const core::Snapshot& snapshot);
    // The list as it was kept, its bout on the mat with it: a bout that was only loaded (not
    // started) is not restored with the bout, so it is loaded again from the list.
    void restoreDraw(const Draw& draw);

signals:
    // After every change of the bout.
    void changed();
    // A box's value set by the operator (setInput).
    void inputEdited();
    // The boxes' values changed by the session itself (a restore, "Scoreboard Temizle").
    void inputsChanged();
    void cue(core::Cue cue);
    // A bout ended, or a winner was declared; before the list records it.
    void result(const core::Result& result);
    // A command of the table was done, as given and by whom (after its change).
    void ran(const mat::Command& command, mat::Giver who);
    // The list changed and is to be kept as it is now; listChanged follows.
    void drawEdited();
    // The tournament list or a bout's state in it changed.
    void listChanged();
    // The list's change reaches what the web view shows (the next bout up).
    void nextUpChanged();

private:
    void boutChanged();
    void tick(core::TimerId timer);
    void showBoard(bool monitorPresent);
    void setOnMat(int index);
    void recordResult(const core::Result& r);

    core::Bout m_bout;
    Clock m_clock;
    Inputs m_inputs;
    bool m_boardShown = false;
    bool m_keepResult = false;
    bool m_restoredPaused = false;
    QString m_activationErrorTexts; // the boxes whose error an activation already showed
    Draw m_draw;
};

} // namespace mat

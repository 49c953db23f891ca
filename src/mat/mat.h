#pragma once
// One mat, wired in one place: the session (the bout, its clock, the boxes, the list, the
// commands), the keeper (the mat's files) and the outputs (the web view, the hall's broker),
// with the hall's settings over them.
//
// One change of the session gives one snapshot: handed to the keeper, then shown to the
// windows (`changed`), then published by the outputs. The windows follow the signals; what
// needs the system (sound, the screen kept awake, pictures) is done outside on the same signals.
#include "hallSettings.h"
#include "keeper.h"
#include "note.h"
#include "outputs.h"
#include "session.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>

namespace mat {

// How much work the changes made, for tests and the benchmark.
struct Counts {
    qint64 snapshots = 0;
    qint64 saves = 0; // states handed to the writer
    qint64 publishes = 0;
    bool operator==(const Counts&) const = default;
};

class Mat : public QObject {
    Q_OBJECT
public:
    // The session's clock reads `time` (the machine's monotonic clock when null), which
    // outlives it; the keeper tries a file again every `retryMs`.
    explicit Mat(TimeSource* time = nullptr, QObject* parent = nullptr, int retryMs = Keeper::kRetryMs);
    ~Mat() override;

    // ---- The parts -----------------------------------------------------------------------------
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    Keeper& keeper() { return m_keeper; }
    const Keeper& keeper() const { return m_keeper; }
    Outputs& outputs() { return m_outputs; }
    const Outputs& outputs() const { return m_outputs; }

    // ---- Reading ----------------------------------------------------------------------------
    const core::Bout& bout() const { return m_session.bout(); }
    Clock& clock() { return m_session.clock(); }
    const Clock& clock() const { return m_session.clock(); }
    const Inputs& inputs() const { return m_session.inputs(); }
    QString input(Input which) const { return m_session.input(which); }
    bool boardShown() const { return m_session.boardShown(); }
    qint32 boutDuration() const { return m_session.boutDuration(); }
    qint32 extraDuration() const { return m_session.extraDuration(); }
    const hall::Settings& settings() const { return m_settings; }
    QString note(Note which) const;
    QString noteTip(Note which) const;
    int hallWaiting() const { return m_keeper.hallWaiting(); }
    Counts counts() const;
    qint64 savedSeq() const { return m_keeper.savedSeq(); }
    QJsonObject savedState() const { return m_keeper.savedState(); }
    bool keepsDeclaredResult() const { return m_session.keepsDeclaredResult(); }
    bool restoredPaused() const { return m_session.restoredPaused(); }

    // ---- The session's inputs and commands (see session.h) ------------------------------------
    // Every operator action is a command given to run(); what the windows tell the mat
    // themselves (a box typed in, an activation, the scoreboard made or gone) comes below.
    void setInput(Input which, const QString& text) { m_session.setInput(which, text); }
    Outcome run(const Command& command, Giver who = Giver::Console) { return m_session.run(command, who); }
    void activate() { m_session.activate(); }
    void boardHidden() { m_session.boardHidden(); }
    void boardCreated(bool monitorPresent) { m_session.boardCreated(monitorPresent); }

    // ---- The tournament list (see session.h) -----------------------------------------------
    const Draw& draw() const { return m_session.draw(); }
    using ListLoad = Session::ListLoad;
    // The list is saved before these return.
    ListLoad loadList(const QString& path) { return m_session.loadList(path); }
    ListLoad loadList(const list::ReadResult& read, const QString& path) {
        return m_session.loadList(read, path);
    }
    bool exportResults(const QString& path, QString* why = nullptr) const {
        return m_session.exportResults(path, why);
    }
    std::optional<core::NextUp> nextUp() const { return m_session.nextUp(); }

    // ---- Kept on disk (see keeper.h) ---------------------------------------------------------
    void keepBoutsIn(const QString& folder) { m_keeper.keepIn(folder); }
    void flushSaved() { m_keeper.flush(); }
    QString unsaved(Kept which) const { return m_keeper.unsaved(which); }
    QStringList unsavedLines() const { return m_keeper.unsavedLines(); }
    QStringList unsavedFiles() const { return m_keeper.unsavedFiles(); }

    // ---- The hall's settings and the web view -------------------------------------------------
    // The saved settings with the command line's values winning for this run.
    void startWithSettings(const hall::Settings& saved, const hall::Overrides& commandLine);
    // Puts `s` in effect at once: the name, the rules, the pictures, the web view on its port,
    // the link. Saves nothing.
    void applySettings(const hall::Settings& s);
    // The dialog's choice: saves what the operator changed and applies it; throws with why when
    // the file could not be written or the web view could not have its port.
    void chooseSettings(const hall::Settings& chosen);
    // The pictures as the web page serves them (PNG); the windows' side converts.
    void setPictureConverter(std::function<QByteArray(const QByteArray&)> toPng) {
        m_outputs.setPictureConverter(std::move(toPng));
    }
    // False, with why, when the port cannot be had: the mat runs on without the web view.
    bool serveWeb(const QHostAddress& address, quint16 port, QString* why = nullptr) {
        return m_outputs.serveWeb(address, port, why);
    }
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
    void boutChanged();
    void publish(const core::Snapshot& s);

    // Made in this order, and taken apart the other way: the keeper writes its last results,
    // and hands them to the link, before the outputs say goodbye.
    Session m_session;
    Outputs m_outputs;
    Keeper m_keeper;
    hall::Settings m_settings;      // in effect
    hall::Settings m_savedSettings; // in the settings file
    Notes m_notes;                  // Note::Organisation
    qint64 m_snapshots = 0;
};

} // namespace mat

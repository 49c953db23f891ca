#pragma once
// The mat's keeper: what a session holds, on disk. Every change saved (the journal first, then
// the state writer), every result logged in results.csv and queued for the hall in the outbox,
// the list kept in list.json; a bout that was in progress, or whose result was not declared,
// brought back at the start; and the files that cannot be written now, tried again until they
// are.
#include "note.h"
#include "session.h"

#include "hall/matLink.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace store {
class Journal;
class Outbox;
struct ResultRecord;
class ResultsLog;
class StateWriter;
} // namespace store

namespace mat {

// The mat's files, in the order their failures are shown: the results first.
enum class Kept { Results, Bout, List, Outbox };
inline constexpr Kept kKeptFiles[] = {Kept::Results, Kept::Bout, Kept::List, Kept::Outbox};
// Its name in the data folder, as the web view's state names it.
const char* keptFileName(Kept which);

// The saved state as the journal and the state writer take it: the compact JSON of
// {"boxes": {...}, "seq": seq, "snapshot": {...}}, byte for byte what QJsonDocument makes of it.
QByteArray savedStateJson(qint64 seq, const core::Snapshot& s, const Inputs& boxes);

class Keeper : public QObject {
    Q_OBJECT
public:
    // How often what could not be written is tried again.
    static constexpr int kRetryMs = 2000;

    // Keeps `session`, which outlives it; nothing until keepIn().
    explicit Keeper(Session& session, int retryMs = kRetryMs, QObject* parent = nullptr);
    // Writes what was handed over, and the results not yet logged (on the terminal at least).
    ~Keeper() override;

    // From now on every change is saved in `folder` and every result logged there; a bout that
    // was in progress, or whose result was not declared, when the program stopped comes back,
    // and the list with it.
    void keepIn(const QString& folder);
    // Whether it keeps: keepIn() was called.
    bool keeping() const { return bool(m_writer); }

    // The session's state with `s`, its snapshot, handed to the journal and the writer: one
    // change, unless it is the state last saved.
    void save(const core::Snapshot& s);
    // Writes what was handed over to the disk before returning (the program's end, tests).
    void flush();
    // The session's state as it is now, saved (a box typed in, the start).
    void saveSession();
    // States handed to the writer, and snapshots the keeper took for them itself.
    qint64 saves() const { return m_saves; }
    qint64 snapshots() const { return m_snapshots; }
    // The number of the newest state handed to the journal.
    qint64 savedSeq() const { return m_saveSeq; }
    // What the saved state holds now (the bout's snapshot and the boxes), read back from the
    // bytes the keeper saves.
    QJsonObject savedState() const;

    // While a file cannot be written: one line for the operator, with the file's folder and
    // the system's reason; empty while it is written. What failed is kept and tried again
    // every retryInterval() (the bout by its writer) until it is written.
    QString unsaved(Kept which) const { return m_unsaved[int(which)]; }
    // The lines of the files that cannot be written now, results first.
    QStringList unsavedLines() const;
    // Their names, for the web view and the hall.
    QStringList unsavedFiles() const;
    int retryInterval() const { return m_retry.interval(); }

    // The hall's outbox: open while there is a link to the hall's broker and a data folder.
    // A link made anew opens it again, and is handed what waits in it.
    void setLinked(bool linked);
    // The hall's file has every result of `folder` up to `seq`.
    void acknowledge(const QString& folder, qint64 seq);
    // Results logged and not yet in the hall's file, as its receipt says.
    int hallWaiting() const;

    // Its line on the status bar (Note::Keeping).
    QString note() const { return m_note.text[int(Note::Keeping)]; }
    QString noteTip() const { return m_note.tip[int(Note::Keeping)]; }

signals:
    // A file could not be written, or is written again.
    void unsavedChanged();
    void noteChanged();
    // Results queued on disk for the hall, to be sent.
    void toSend(const QList<hall::QueuedResult>& results);
    // The number of results waiting for the hall may have changed.
    void waitingChanged();

private:
    void logResult(const core::Result& r);
    void writeResults();
    void saveDraw();
    void restoreDraw();
    void openOutbox();
    void setUnsaved(Kept which, const QString& text);
    void retryUnsaved();
    void setNote(const QString& text);
    void setNote(const QString& text, const QString& tip);

    Session& m_session;
    QString m_folder; // empty: nowhere
    std::unique_ptr<store::StateWriter> m_writer;
    std::unique_ptr<store::ResultsLog> m_log;
    std::unique_ptr<store::Journal> m_journal;
    std::vector<store::ResultRecord> m_unlogged; // results not yet in results.csv, oldest first
    QString m_unsaved[4];
    QTimer m_retry;
    qint64 m_saveSeq = 0;
    qint64 m_saves = 0;
    qint64 m_snapshots = 0;
    core::Snapshot m_lastSaved;
    Inputs m_lastSavedInputs;
    bool m_savedOnce = false;
    bool m_linked = false;
    std::unique_ptr<store::Outbox> m_outbox; // with a link and a data folder only
    Notes m_note;
    // The line that said what was restored, while it still says so (see save()).
    QString m_restoredNote;
    bool m_restoredBout = false; // a bout in progress, else a result nobody had declared
};

} // namespace mat

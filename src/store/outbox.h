#pragma once
// The results on their way to the hall, kept in the data folder (hall-outbox.jsonl) until the
// hall says it has them in its file: a broker down for an hour or one that forgot what it
// acknowledged, a restart or a power cut loses none.
//
// One JSON object per line, appended: first the folder's id, made once at random, and where
// results.csv ended then; then each result as it was logged, with its seq (counting the
// folder's results from 1) and where its line ends in results.csv; and "held through n" marks,
// the hall's receipts ("acked" marks of an older program, the broker's, are not the hall's and
// are read as nothing). A result is appended and synced after its results.csv line and before
// it is sent; the marks are not synced, since a lost one only sends its results again. A power
// cut between the results.csv line and the outbox line is mended when the outbox is opened:
// results.csv lines logged after the last one queued (or, before the first, after where it
// ended when the outbox was made) are queued then. A line cut short by a power cut is skipped.
#include "resultsLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {

class Outbox {
public:
    struct Entry {
        qint64 seq = 0;
        QStringList header;
        QStringList fields;
        ResultsLog::LineEnd csv; // where the line ended in results.csv when it was queued
        bool operator==(const Entry&) const = default;
    };

    explicit Outbox(const QString& folder);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    static constexpr const char* kFileName = "hall-outbox.jsonl";
    QString path() const;

    // Reads the outbox (made, with a new folder id, when there is none) and queues the
    // results.csv lines logged after the last result it holds. False, with why, when the file
    // cannot be made or read; nothing is queued then.
    bool open(QString* why = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    QString folderId() const { return m_folderId; }

    // A line results.csv has just taken (synced), queued with the next seq and synced before
    // this returns. Returns what reached the disk now: this result, after any an earlier call
    // could not write; nothing, with why, when the write failed. A result not written is
    // tried again first by the next call, and the next open() finds it in results.csv.
    QList<Entry> add(const QStringList& header, const QStringList& fields, const ResultsLog::LineEnd& csv,
                     QString* why = nullptr);
    // The results an earlier add() could not write, written now: what reached the disk.
    QList<Entry> retry(QString* why = nullptr);
    bool hasUnwritten() const { return !m_unwritten.isEmpty(); }
    // Every result up to `seq` is in the hall's file.
    void acknowledge(qint64 seq);

    const QList<Entry>& pending() const { return m_pending; }
    qint64 acknowledged() const { return m_acked; }
    // The seq the next result gets.
    qint64 nextSeq() const { return m_lastSeq + 1; }
    // Results queued by open() from results.csv (power cuts, a time without a broker).
    int recovered() const { return m_recovered; }

private:
    bool appendLine(const QByteArray& line, bool sync, QString* why);
    void recover();
    bool compact(QString* why);

    QString m_folder;
    QString m_folderId;
    int m_fd = -1;
    bool m_endsClean = true; // the file ends with a whole line
    qint64 m_lastSeq = 0;
    qint64 m_acked = 0;
    std::optional<Entry> m_last; // the newest result queued, acknowledged or not
    // Where results.csv ended when the outbox was made; none in an older program's outbox.
    std::optional<ResultsLog::LineEnd> m_start;
    QList<Entry> m_pending;
    QList<Entry> m_unwritten; // numbered, not yet on disk
    int m_dropped = 0;        // lines a compaction would leave out
    int m_recovered = 0;
};

} // namespace store

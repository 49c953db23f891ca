#pragma once
// The results log: results.csv in the data folder, one line per ended bout and per declared
// result, appended and never rewritten. UTF-8 with a byte-order mark, comma separated, CRLF
// line ends (RFC 4180), so that spreadsheets open it as it is.
#include "core/types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {

struct ResultRecord {
    enum class Event { End, Declared };

    QDateTime time; // written in local time; the time of writing when not set
    Event event = Event::End;
    QString redName, blueName;
    int redTotal = 0, blueTotal = 0;
    int redYuko = 0, redWazaari = 0, redIppon = 0;
    int blueYuko = 0, blueWazaari = 0, blueIppon = 0;
    // The level as the core counts it: 0 none, 1 C1, 2 C2, 3 C3, 4 HC, 5 H (core::kPenaltyLevels).
    int redPenalty = 0, bluePenalty = 0;
    std::optional<core::Side> senshu;
    std::optional<core::Side> winner; // none: no winner, or not decided
    core::Decision decidedBy = core::Decision::None;
    qint64 durationMs = 0;                       // the bout's length as set
    qint64 timeRunMs = 0;                        // how long the clock ran
    core::EndedBy endedBy = core::EndedBy::None; // not written for a declared result
    // The tournament list's bout, when the bout came from one: 0 and empty otherwise.
    int boutNumber = 0;
    QString category, redClub, blueClub;
};

class ResultsLog {
public:
    explicit ResultsLog(const QString& folder);
    // A log of other columns kept with the same care, e.g. the hall's of every mat.
    ResultsLog(const QString& folder, const QString& fileName, const QStringList& header);

    QString path() const;

    // Appends one line and syncs it to disk before returning, so that a result is never lost
    // once this returns true: log a declared result before clearing the saved bout. False, with
    // why (one line for the status bar), when it could not be written; the same record given
    // again after a failure is never in the file twice.
    // A log whose header is not today's (an older program's) is never rewritten: it is renamed
    // aside and a new log started; setAside() then says where it went.
    bool append(const ResultRecord& record, QString* why = nullptr);
    // One line of this log's own columns; text fields (isText) are guarded against formulas.
    bool appendFields(const QStringList& fields, const QList<bool>& isText, QString* why = nullptr);
    // Where the last append put an older log aside; empty when it did not.
    QString setAside() const { return m_setAside; }
    // Where the last line written ends: the file (device, inode) and its size after the line.
    // Read it right after an append that returned true; end is -1 before the first one.
    struct LineEnd {
        quint64 device = 0, inode = 0;
        qint64 end = -1;
        bool operator==(const LineEnd&) const = default;
    };
    LineEnd lastLineEnd() const { return {m_end.device, m_end.inode, m_end.size}; }

    static QStringList header();
    static QStringList fields(const ResultRecord& record);
    // The fields as the line holds them once unquoted: text guarded against formulas.
    static QStringList writtenFields(const ResultRecord& record);
    // One CSV line without its line end: fields quoted where needed, text made safe from
    // spreadsheet formulas.
    static QByteArray line(const QStringList& fields, const QList<bool>& isText = {});
    static QByteArray recordLine(const ResultRecord& record);

private:
    bool appendLine(const QByteArray& recordLine, QString* why);

    QString m_folder;
    QString m_fileName;
    QStringList m_header;
    QString m_setAside;
    // A line written whose append then failed: tried again, it is not written twice.
    QByteArray m_unsyncedLine;
    // Where this log's last line ended; a file still ending there needs no check for a torn line.
    struct End {
        qint64 size = -1;
        quint64 device = 0, inode = 0;
    } m_end;
};

} // namespace store

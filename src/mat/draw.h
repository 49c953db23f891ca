#pragma once
// The tournament list on this mat: the organiser's rows as read, each bout's state and result,
// and what loading the file again does to them. Kept in list.json beside the saved bout, and
// written back as the organiser's file with the results appended.
#include "core/types.h"
#include "list/boutList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace mat {

enum class BoutState { Waiting, OnMat, Done };

struct BoutResult {
    std::optional<core::Side> winner;
    int redScore = 0, blueScore = 0;
    core::Decision decision = core::Decision::None;
    QString redName, blueName; // as played, which the operator may have corrected
    QDateTime time;
    bool operator==(const BoutResult&) const = default;
};

struct DrawBout {
    list::BoutRow row;
    BoutState state = BoutState::Waiting;
    std::optional<BoutResult> result;
    // The file, loaded again, names other fighters for this bout than when its result was
    // recorded: its row as the file has it now, until the operator decides.
    std::optional<list::BoutRow> conflict;
};

// A row of the organiser's file that could not be used, kept so that their file is written
// back whole.
struct RefusedRow {
    int line = 0;
    int position = 0;   // how many of the file's bouts come before it; they lead the list
    QString reason;     // for the operator; not kept in list.json, so empty after a restart
    QStringList fields; // as read
    bool operator==(const RefusedRow&) const = default;
};

// What the last load did, for the list window.
struct LoadReport {
    int added = 0, updated = 0, kept = 0, removed = 0, conflicts = 0;
    bool operator==(const LoadReport&) const = default;
};

struct Draw {
    QString source; // the file it was last loaded from
    QStringList header;
    QChar separator = QLatin1Char(',');
    list::Encoding encoding = list::Encoding::Utf8;
    bool hasBom = false;
    bool crlf = true;
    list::Columns columns;
    std::vector<DrawBout> bouts;
    std::vector<RefusedRow> refused;    // the last load's, in the file's order
    std::optional<LoadReport> lastLoad; // none in a list saved before the report was kept

    bool isEmpty() const { return bouts.empty(); }
    int find(int number) const; // the index, or -1
    int onMat() const;          // the index, or -1
    int nextWaiting() const;    // the first waiting bout in the list's order, or -1
    bool hasRecorded() const;   // a result, or a bout on the mat

    // What list.json holds. fromJson trusts nothing: anything out of place gives no draw.
    QByteArray toJson() const;
    static std::optional<Draw> fromJson(const QByteArray& bytes, QString* why = nullptr);

    // The organiser's file, every row of it as read (a row that could not be used marked "not
    // read"), with the results as columns after theirs; in the file's own encoding, byte-order
    // mark, separator and line ends, formulas guarded as in results.csv.
    QByteArray exportCsv() const;
    static QStringList resultColumns();
};

// A list as the file gives it, nothing played; `problems` are its rows that could not be used.
Draw drawFromList(const list::BoutList& l, const QString& source, const QList<list::Problem>& problems = {});

struct Merge {
    Draw draw;
    // Added: new in the file; updated: waiting, and following the file; kept: a result (or the
    // bout on the mat) carried over, in the file or not; removed: waiting, gone from the file;
    // conflicts: a result kept beside the file's other names.
    int added = 0, updated = 0, kept = 0, removed = 0, conflicts = 0;
    QString error; // for the operator; the old draw stands when set
};

// The file loaded again over `old`: every recorded result and the bout on the mat are kept
// (matched by bout number) even when the file no longer has them; new rows are added; a
// recorded bout whose names the file changed becomes a conflict. Waiting rows follow the file.
// The counts go into the new draw's lastLoad.
Merge mergeDraw(const Draw& old, const list::BoutList& fresh, const QString& source,
                const QList<list::Problem>& problems = {});

// How a bout of the list shows in the list window: "bekliyor", "minderde", "AKA 7 - 4".
QString stateText(const DrawBout& b);

} // namespace mat

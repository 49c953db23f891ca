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

struct Draw {
    QString source; // the file it was last loaded from
    QStringList header;
    QChar separator = QLatin1Char(',');
    list::Encoding encoding = list::Encoding::Utf8;
    bool hasBom = false;
    bool crlf = true;
    list::Columns columns;
    std::vector<DrawBout> bouts;

    bool isEmpty() const { return bouts.empty(); }
    int find(int number) const; // the index, or -1
    int onMat() const;          // the index, or -1
    int nextWaiting() const;    // the first waiting bout in the list's order, or -1
    bool hasRecorded() const;   // a result, or a bout on the mat

    // What list.json holds. fromJson trusts nothing: anything out of place gives no draw.
    QByteArray toJson() const;
    static std::optional<Draw> fromJson(const QByteArray& bytes, QString* why = nullptr);

    // The organiser's columns, each field as read, with the results as columns after them; in
    // the results log's dialect (UTF-8 with its mark, commas, CR LF, formulas guarded).
    QByteArray exportCsv() const;
    static QStringList resultColumns();
};

// A list as the file gives it, nothing played.
Draw drawFromList(const list::BoutList& l, const QString& source);

struct Merge {
    Draw draw;
    int added = 0, updated = 0, kept = 0, removed = 0, conflicts = 0;
    QString error; // for the operator; the old draw stands when set
};

// The file loaded again over `old`: every recorded result and the bout on the mat are kept
// (matched by bout number) even when the file no longer has them; new rows are added; a
// recorded bout whose names the file changed becomes a conflict. Waiting rows follow the file.
Merge mergeDraw(const Draw& old, const list::BoutList& fresh, const QString& source);

// How a bout of the list shows in the list window: "bekliyor", "minderde", "AKA 7 - 4".
QString stateText(const DrawBout& b);

} // namespace mat

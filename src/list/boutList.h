#pragma once
// The organiser's draw, read from a CSV file as a spreadsheet saves it: which bouts the mat
// runs, in which order, with whom. Qt Core only.
//
// The file is untrusted: anything that is not a bout list gives one message for the operator
// and no list; a row that cannot be used is listed with its line and the rest load. Every field
// is kept as read, so that the organiser's file can be written back with nothing of theirs lost.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace list {

// Bounds on what a file may hold; past them it is refused whole.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxRows = 100'000;
constexpr qint64 kMaxCells = 1'000'000; // the fields of the header and the rows, empty rows not counted

// The largest bout number read from a file.
constexpr int kMaxBoutNumber = 999'999;

enum class Encoding { Utf8, Windows1254 };

// Where the known columns are in the header; -1 for a column the file does not have.
struct Columns {
    int number = -1, category = -1;
    int redName = -1, redClub = -1;
    int blueName = -1, blueClub = -1;
    int duration = -1;
};

struct BoutRow {
    int number = 0;        // the file's, or the row's position among the data rows
    bool numbered = false; // the number is the file's
    // Trimmed, each inner run of white space (a line break too) made one space.
    QString category, redName, redClub, blueName, blueClub;
    std::optional<qint32> durationSeconds; // none: the file gives none
    int line = 0;                          // the physical line the row starts on, from 1
    QStringList fields;                    // every field as read
};

struct BoutList {
    QStringList header; // as read
    QChar separator;
    Encoding encoding = Encoding::Utf8;
    bool hasBom = false;
    bool crlf = false; // the header line ends in CR LF
    Columns columns;
    std::vector<BoutRow> rows; // in the file's order
};

// A row that was left out, and why (for the operator, in Turkish).
struct Problem {
    int line = 0;
    QString reason;
    QStringList fields; // every field as read, so that the row can be written back as it was
    int position = 0;   // how many of the list's rows come before it in the file
};

// Either a list (maybe with problems) or an error (for the operator, in Turkish), never both.
struct ReadResult {
    std::optional<BoutList> list;
    QList<Problem> problems;
    QString error;
};

ReadResult readBoutList(const QByteArray& bytes);
// Reads at most kMaxFileBytes; only a regular file is opened, so a pipe or a device never blocks.
ReadResult readBoutListFile(const QString& path);

QString encodingName(Encoding encoding);

// One line of the file's own dialect, without its line end: fields quoted as RFC 4180 where the
// separator, a quote or a line break is in them; text columns (isText) are guarded against
// spreadsheet formulas as results.csv is.
QString csvLine(const QStringList& fields, QChar separator, const QList<bool>& isText);

} // namespace list

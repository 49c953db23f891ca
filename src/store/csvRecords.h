#pragma once
// Reading back the CSV files this program writes (RFC 4180): results.csv and the hall's file of
// every mat's results. A line ends with CR LF, LF or a lone CR; inside quotes each is part of the
// field. Appended to after a power cut, such a file can end in the middle of a record: that
// record is no record, and the reader says how the bytes end so that the next write can close it.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace store {

struct CsvRecord {
    QStringList fields;        // unquoted
    qint64 start = 0, end = 0; // its bytes, line end included
};

// How the bytes end: after a whole record (or with none at all), or in one that the power cut
// short, outside or inside a quoted field.
enum class CsvEnd { Whole, Cut, CutInQuotes };

struct CsvRecords {
    QList<CsvRecord> records;
    CsvEnd end = CsvEnd::Whole;
};

// The records from `from` on; a byte-order mark there is skipped. A last record without its line
// end is left out, except one that lacks only the LF of its CR LF.
CsvRecords readCsv(const QByteArray& bytes, qint64 from = 0);

} // namespace store

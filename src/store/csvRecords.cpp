/*
 * Splits CSV bytes into records in one pass, with a flag for being inside quotes, and notes where
 * each record lies.
 */
#include "csvRecords.h"

namespace store {

CsvRecords readCsv(const QByteArray& bytes, qint64 from) {
    CsvRecords out;
    if (from < 0) from = 0;
    // Clamped because slicing past the end is not allowed; such a start yields no records and
    // Whole.
    if (QByteArrayView(bytes).sliced(qMin<qint64>(from, bytes.size())).startsWith("\xEF\xBB\xBF")) from += 3;
    CsvRecord rec;
    rec.start = from;
    QByteArray field;
    bool quoted = false;
    for (qint64 i = from; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            // A doubled quote stands for one: "a""b" gives a"b.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rec.fields << QString::fromUtf8(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // Steps onto the LF so that `end` falls after both bytes.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            rec.fields << QString::fromUtf8(field);
            field.clear();
            rec.end = i + 1;
            out.records.append(rec);
            rec = CsvRecord();
            rec.start = i + 1;
        } else {
            field += c;
        }
    }
    // After "a,b\n" the next start equals the size: Whole. After "a,b\nc" it does not: Cut.
    if (rec.start < bytes.size()) out.end = quoted ? CsvEnd::CutInQuotes : CsvEnd::Cut;
    return out;
}

} // namespace store

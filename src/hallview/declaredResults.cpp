/*
 * Cuts the hall's results down to the declarations that stand. The records are parsed for their
 * fields, grouped by mat and data folder and walked in result order to mark the lines to keep. The
 * answer is then copied from the input's own bytes, so parsing never alters a line.
 */
#include "declaredResults.h"

#include "store/csvRecords.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace hall {

QByteArray declaredOnly(const QByteArray& csv) {
    const QList<store::CsvRecord> all = store::readCsv(csv).records;
    if (all.isEmpty()) return csv;
    const QStringList& header = all.first().fields;
    const auto column = [&header](const char* name) { return header.indexOf(QLatin1String(name)); };
    const qsizetype mat = column("Mat"), event = column("Event"), red = column("Red name"),
                    blue = column("Blue name"), bout = column("Bout"), category = column("Category"),
                    folder = column("Mat folder"), seq = column("Mat result");
    QByteArray out = csv.left(all.first().end);
    if (std::min({mat, event, red, blue, bout, category, folder, seq}) < 0) return out;

    // Each mat's data folder in its own order (its numbers), whatever order the broker kept.
    QHash<QString, QList<qsizetype>> byFolder;
    // Index 0 is the header. A record with another field count joins no group, so its kept flag
    // stays false and the look-ups by column below stay in bounds.
    for (qsizetype i = 1; i < all.size(); ++i)
        if (all[i].fields.size() == header.size())
            byFolder[all[i].fields[mat] + QLatin1Char(' ') + all[i].fields[folder]] << i;
    QList<bool> kept(all.size(), false);
    for (QList<qsizetype>& lines : byFolder) {
        // Compared as numbers, so 10 follows 9; equal numbers keep the file's order.
        std::stable_sort(lines.begin(), lines.end(), [&all, seq](qsizetype a, qsizetype b) {
            return all[a].fields[seq].toLongLong() < all[b].fields[seq].toLongLong();
        });
        // The last declaration since the folder's last "end": the bout it is of, while open.
        qsizetype open = -1;
        for (const qsizetype i : lines) {
            const QStringList& f = all[i].fields;
            if (f[event] != QLatin1String("declared")) {
                open = -1;
                continue;
            }
            // Results 1 declared, 2 declared again, 3 end, 4 declared with the same names: 2
            // replaces 1, but 4 stands beside 2 because the end set open back to -1.
            if (open >= 0) {
                const QStringList& o = all[open].fields;
                if (o[bout] == f[bout] && o[category] == f[category] && o[red] == f[red] &&
                    o[blue] == f[blue])
                    kept[open] = false; // declared again: the correction stands
            }
            kept[i] = true;
            open = i;
        }
    }
    for (qsizetype i = 1; i < all.size(); ++i)
        if (kept[i]) out += csv.mid(all[i].start, all[i].end - all[i].start);
    return out;
}

} // namespace hall

// The draw's benchmark: reading a 10,000-row list, as a spreadsheet saves it, in each encoding.
// Prints the median and the slowest of several runs with the target, and the median of the CPU
// time the process spent, which other work on shared cores does not inflate.
//
//   plinthor_list_bench [--quick]
#include "list/boutList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Builds the whole list in memory before any timing starts, so neither generating nor encoding it
// counts in the figures. row() makes one line, draw() puts the header and kRows such lines
// together, and main() encodes that text three ways. Each byte array then goes to
// list::readBoutList several times, and the first wrong result ends the process with 1. The target
// is only printed: a slow median leaves the exit code at 0.
constexpr int kRows = 10'000;

// Names of every shape a draw has: Turkish letters, a comma or a quote inside, a club or none.
QString row(int n, QChar sep) {
    static const QStringList first{"Ayşegül", "İbrahim", "Şükrü",  "Çağla",
                                   "Ömer",    "Işıl",    "Gökhan", "Zeynep"};
    static const QStringList last{"Öztürk", "Yıldız", "Güneş", "Doğan", "Çelik", "Şahin", "Kılıç", "Aydın"};
    static const QStringList clubs{"İzmir BŞB",     "Ağrı GSK",        "",
                                   "Çorum Gençlik", "Kartal \"Spor\"", "Muş, Merkez"};
    // The last name moves on once per eight rows, giving 64 red names: n = 9 is İbrahim Yıldız.
    // Blue's first name is three places further on, so the two sides of a bout never share one.
    const QString red = first[n % 8] + ' ' + last[(n / 8) % 8];
    const QString blue = first[(n + 3) % 8] + ' ' + last[(n / 5) % 8];
    // Same order as the header in draw(); change both together.
    const QStringList fields{QString::number(n + 1),
                             n % 2 ? QStringLiteral("Kumite -60 kg") : QStringLiteral("Kata, Büyükler"),
                             red,
                             clubs[n % clubs.size()],
                             blue,
                             clubs[(n + 1) % clubs.size()],
                             n % 3 ? QStringLiteral("2:00") : QStringLiteral("03:00"),
                             QStringLiteral("tatami %1").arg(n % 4 + 1)};
    QStringList out;
    // Quotes a field only when it must: "Muş, Merkez" is quoted with ',' but left bare with ';'.
    // Inner quotes are doubled, on a copy because replace() changes its string.
    for (const QString& f : fields)
        out << (f.contains(sep) || f.contains(u'"')
                    ? '"' + QString(f).replace(u'"', QStringLiteral("\"\"")) + '"'
                    : f);
    return out.join(sep);
}

QString draw(QChar sep) {
    QString text =
        QStringList{"Maç No", "Kategori", "Kırmızı", "Kırmızı Kulüp", "Mavi", "Mavi Kulüp", "Süre", "Not"}
            .join(sep) +
        QStringLiteral("\r\n");
    for (int n = 0; n < kRows; ++n)
        text += row(n, sep) + QStringLiteral("\r\n");
    return text;
}

// The two encodings differ for these six Turkish letters; the others used here, such as Ö or ç,
// keep their Unicode number as their byte. Any other character above U+00FF would lose its high
// bits.
QByteArray windows1254(const QString& text) {
    static const QHash<char16_t, char> turkish{{u'Ğ', '\xD0'}, {u'İ', '\xDD'}, {u'Ş', '\xDE'},
                                               {u'ğ', '\xF0'}, {u'ı', '\xFD'}, {u'ş', '\xFE'}};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += turkish.value(c.unicode(), char(c.unicode()));
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bool quick = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--quick") {
            quick = true;
        } else {
            std::fprintf(stderr, "plinthor_list_bench: unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    // Odd counts, so the element at size / 2 is the true median: index 10 of 21, or 1 of 3.
    const int runs = quick ? 3 : 21;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The reader gets only the bytes, with no hint of encoding or separator.
    const Case cases[] = {
        {"UTF-8 with BOM, ';'", QByteArray("\xEF\xBB\xBF") + draw(u';').toUtf8()},
        {"Windows-1254, ';'", windows1254(draw(u';'))},
        {"UTF-8, ','", draw(u',').toUtf8()},
    };

    std::printf("\nPLINTHOR bout list benchmark%s: %d runs each\n\n", quick ? " (quick)" : "", runs);
    std::printf("%-48s %10s %10s %10s %10s  %s\n", "", "bytes", "median", "max", "CPU", "target");
    for (const Case& c : cases) {
        std::vector<double> ms, cpuMs;
        for (int n = 0; n < runs; ++n) {
            QElapsedTimer t;
            t.start();
            const std::clock_t cpu = std::clock();
            const list::ReadResult r = list::readBoutList(c.bytes);
            cpuMs.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            // A fast read of the wrong list proves nothing.
            if (!r.list || r.list->rows.size() != size_t(kRows) || !r.problems.isEmpty()) {
                std::fprintf(stderr, "plinthor_list_bench: %s did not read as %d bouts: %s\n", c.what, kRows,
                             qPrintable(r.error));
                return 1;
            }
        }
        // The median and the maximum below are read by position, so both need sorted values.
        std::sort(ms.begin(), ms.end());
        std::sort(cpuMs.begin(), cpuMs.end());
        char what[80];
        std::snprintf(what, sizeof what, "readBoutList, %d rows, %s", kRows, c.what);
        std::printf("%-48s %10lld %7.1f ms %7.1f ms %7.1f ms  %s\n", what,
                    static_cast<long long>(c.bytes.size()), ms[ms.size() / 2], ms.back(),
                    cpuMs[cpuMs.size() / 2], "median < 200 ms");
    }
    return 0;
}

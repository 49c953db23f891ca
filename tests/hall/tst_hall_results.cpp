// The hall's one results file: each result kept once by its key (mat, folder, seq) however often
// it comes, across restarts and a power cut in the middle of a line; its columns taken by name,
// its text guarded against formulas, and a disk that takes nothing.
#include "../store/storeSupport.h"
#include "hallview/declaredResults.h"
#include "hallview/hallResults.h"
#include "i18n/language.h"
#include "runner.h"
#include "store/disk.h"
#include "store/resultsLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using hall::HallResults;
using hall::ResultMessage;
using Outcome = HallResults::Outcome;

namespace {

const QString kFolder = QStringLiteral("0f3a9c4e5b6d7e8f9a0b1c2d3e4f5a6b");

// A whole results.csv line of a mat, in today's columns.
ResultMessage result(const QString& mat, qint64 seq, const QString& red = QStringLiteral("ALİ YILMAZ"),
                     const QString& folder = kFolder) {
    return {mat,
            folder,
            seq,
            store::ResultsLog::header(),
            {QStringLiteral("2026-05-01 10:42:07"),
             QStringLiteral("end"),
             red,
             QStringLiteral("MEHMET ÖZ"),
             QStringLiteral("3"),
             QStringLiteral("1"),
             QStringLiteral("1"),
             QStringLiteral("1"),
             QStringLiteral("0"),
             QStringLiteral("1"),
             QStringLiteral("0"),
             QStringLiteral("0"),
             QStringLiteral("C1"),
             QString(),
             QStringLiteral("AKA"),
             QStringLiteral("AKA"),
             QStringLiteral("Skor"),
             QStringLiteral("02:00"),
             QStringLiteral("01:12.4"),
             QStringLiteral("Süre"),
             QString::number(seq),
             QStringLiteral("Kumite U14"),
             QStringLiteral("ANKARA SK"),
             QStringLiteral("İZMİR SK")}};
}

// The row the hall's file holds for a message in today's columns that needs no guard.
QStringList rowOf(const ResultMessage& r) {
    return QStringList{r.mat} + r.fields + QStringList{r.folder, QString::number(r.seq)};
}

struct Step {
    enum Kind { Keep, Restart, Cut } kind = Keep;
    ResultMessage r;                // Keep
    Outcome expect = Outcome::Kept; // Keep
    QByteArray cutAfter;            // Cut: the file ends right after the last place that holds these
};

Step keep(const ResultMessage& r, Outcome expect) {
    return {Step::Keep, r, expect, {}};
}
Step restart() {
    return {Step::Restart, {}, Outcome::Kept, {}};
}
// A power cut in the middle of writing a line.
Step cutAfter(const QByteArray& bytes) {
    return {Step::Cut, {}, Outcome::Kept, bytes};
}

// The whole rows of the file, as a spreadsheet reads them: the header's number of columns and a
// result's number at the end. A line cut short is not one.
QList<QStringList> wholeRows(const QString& path) {
    QList<QStringList> rows;
    const QList<QStringList> records = storetest::parseCsv(storetest::readAll(path));
    for (qsizetype i = 1; i < records.size(); ++i) {
        bool number = false;
        if (records[i].size() == HallResults::header().size() &&
            records[i].constLast().toLongLong(&number) > 0 && number)
            rows << records[i];
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestHallResults : public QObject {
    Q_OBJECT
private slots:
    // Its messages are checked in English (and in Turkish where said).
    void initTestCase() { i18n::use(QStringLiteral("en")); }
    void cleanupTestCase() { i18n::use(QStringLiteral("tr")); }
    void keptOnceByItsKey_data();
    void keptOnceByItsKey();
    void aFolderThatTakesNothing();
    void aSyncThatFails();
    void declaredOnePerBout_data();
    void declaredOnePerBout();
};

void TestHallResults::keptOnceByItsKey_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<QStringList>>("rows"); // the file's whole rows at the end, in order

    const QString a = QStringLiteral("Tatami_1");
    const ResultMessage a1 = result(a, 1), a2 = result(a, 2), a3 = result(a, 3);
    QTest::newRow("a new key, its line whole")
        << QList<Step>{keep(a1, Outcome::Kept)} << QList<QStringList>{rowOf(a1)};
    QTest::newRow("the same key again, whatever it holds")
        << QList<Step>{keep(a1, Outcome::Kept), keep(result(a, 1, QStringLiteral("BAŞKA")), Outcome::Known)}
        << QList<QStringList>{rowOf(a1)};
    QTest::newRow("the same key after a restart")
        << QList<Step>{keep(a1, Outcome::Kept),  keep(a2, Outcome::Kept),  restart(),
                       keep(a1, Outcome::Known), keep(a2, Outcome::Known), keep(a3, Outcome::Kept)}
        << QList<QStringList>{rowOf(a1), rowOf(a2), rowOf(a3)};

    const ResultMessage b1 = result(QStringLiteral("Tatami_2"), 1);
    QTest::newRow("the same folder and seq from another mat")
        << QList<Step>{keep(a1, Outcome::Kept), keep(b1, Outcome::Kept), restart(), keep(b1, Outcome::Known),
                       keep(a1, Outcome::Known)}
        << QList<QStringList>{rowOf(a1), rowOf(b1)};

    // The power goes while the second line is being written: it is not kept, so it comes again
    // and is kept whole on a line of its own.
    QTest::newRow("a last line cut short") << QList<Step>{keep(a1, Outcome::Kept),  keep(a2, Outcome::Kept),
                                                          cutAfter("İ YIL"),        restart(),
                                                          keep(a2, Outcome::Kept),  restart(),
                                                          keep(a1, Outcome::Known), keep(a2, Outcome::Known)}
                                           << QList<QStringList>{rowOf(a1), rowOf(a2)};
    // Cut inside the key's own number: "…,12" reads as "…,1", which is another result, never kept.
    const ResultMessage a12 = result(a, 12);
    QTest::newRow("a last line cut inside its number") << QList<Step>{keep(a12, Outcome::Kept),
                                                                      cutAfter(kFolder.toLatin1() + ",1"),
                                                                      restart(),
                                                                      keep(a12, Outcome::Kept),
                                                                      restart(),
                                                                      keep(a1, Outcome::Kept),
                                                                      keep(a12, Outcome::Known)}
                                                       << QList<QStringList>{rowOf(a12), rowOf(a1)};
    // Cut between its CR and its LF: the line is whole and kept, and the next one starts on its own.
    QTest::newRow("a last line cut after its number") << QList<Step>{keep(a1, Outcome::Kept),
                                                                     cutAfter(kFolder.toLatin1() + ",1\r"),
                                                                     restart(),
                                                                     keep(a1, Outcome::Known),
                                                                     keep(a2, Outcome::Kept),
                                                                     restart(),
                                                                     keep(a2, Outcome::Known)}
                                                      << QList<QStringList>{rowOf(a1), rowOf(a2)};

    // Where a reader that splits lines fails: the line break is inside a field.
    const QString odd = QStringLiteral("AY, \"KIZ\"\r\nYILDIZ");
    const ResultMessage q1 = result(a, 1, odd), q2 = result(a, 2, odd);
    QTest::newRow("a comma, a quote and a line break")
        << QList<Step>{keep(q1, Outcome::Kept),  keep(q2, Outcome::Kept),  restart(),
                       keep(q1, Outcome::Known), keep(q2, Outcome::Known), keep(a3, Outcome::Kept)}
        << QList<QStringList>{rowOf(q1), rowOf(q2), rowOf(a3)};
    QTest::newRow("a last line cut inside its quotes") << QList<Step>{keep(q1, Outcome::Kept),
                                                                      keep(q2, Outcome::Kept),
                                                                      cutAfter("AY, \"\"KI"),
                                                                      restart(),
                                                                      keep(q2, Outcome::Kept),
                                                                      keep(a3, Outcome::Kept),
                                                                      restart(),
                                                                      keep(q2, Outcome::Known),
                                                                      keep(a3, Outcome::Known)}
                                                       << QList<QStringList>{rowOf(q1), rowOf(q2), rowOf(a3)};

    // A mat of another version: its columns in another order, one the hall does not know, one
    // missing (Category).
    ResultMessage other = a1;
    other.header.clear();
    other.fields.clear();
    const QStringList today = store::ResultsLog::header();
    for (qsizetype i = today.size() - 1; i >= 0; --i) {
        if (today[i] == QLatin1String("Category")) continue;
        other.header << today[i];
        other.fields << a1.fields[i];
        if (i == 5) {
            other.header << QStringLiteral("Red hansoku");
            other.fields << QStringLiteral("never shown");
        }
    }
    QStringList byName = rowOf(a1);
    byName[1 + today.indexOf(QLatin1String("Category"))] = QString();
    QTest::newRow("columns by their names")
        << QList<Step>{keep(other, Outcome::Kept)} << QList<QStringList>{byName};

    // What a spreadsheet would run gets a leading apostrophe; a mat's guard is not doubled.
    ResultMessage formula = result(a, 1, QStringLiteral("=HYPERLINK(\"http://x\")"));
    formula.fields[3] = QStringLiteral("'+1");
    formula.fields[21] = QStringLiteral("@SUM(A1)");
    QStringList guarded = rowOf(formula);
    guarded[3] = QStringLiteral("'=HYPERLINK(\"http://x\")");
    guarded[22] = QStringLiteral("'@SUM(A1)");
    QTest::newRow("a formula guarded")
        << QList<Step>{keep(formula, Outcome::Kept)} << QList<QStringList>{guarded};
    // Two rules at once: a mat's name and a folder id may start with "-", which is guarded in the
    // file, and the key read back after a restart is still the mat's own.
    const ResultMessage dash =
        result(QStringLiteral("-7"), 1, QStringLiteral("ALİ"), QStringLiteral("-f00d"));
    QStringList dashRow = rowOf(dash);
    dashRow.first() = QStringLiteral("'-7");
    dashRow[dashRow.size() - 2] = QStringLiteral("'-f00d");
    QTest::newRow("a key that starts with a minus")
        << QList<Step>{keep(dash, Outcome::Kept), restart(), keep(dash, Outcome::Known)}
        << QList<QStringList>{dashRow};
}

void TestHallResults::keptOnceByItsKey() {
    QFETCH(QList<Step>, steps);
    QFETCH(QList<QStringList>, rows);
    QTemporaryDir dir;
    auto results = std::make_unique<HallResults>(dir.path());
    const QString path = results->path();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const QByteArray where = "step " + QByteArray::number(i + 1);
        switch (s.kind) {
        case Step::Keep: {
            QString why;
            QCOMPARE(results->keep(s.r, &why), s.expect);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            break;
        }
        case Step::Restart:
            results = std::make_unique<HallResults>(dir.path());
            break;
        case Step::Cut: {
            results.reset(); // the power goes with the program
            const QByteArray bytes = storetest::readAll(path);
            const qsizetype at = bytes.lastIndexOf(s.cutAfter);
            QVERIFY2(at > 0, where.constData());
            QVERIFY(QFile::resize(path, at + s.cutAfter.size()));
            break;
        }
        }
    }
    QCOMPARE(wholeRows(path), rows);
    QCOMPARE(results->size(), rows.size());
    QCOMPARE(storetest::parseCsv(storetest::readAll(path)).value(0), HallResults::header());
    // As /results.csv serves it: the header and each result once, nothing a cut left.
    QCOMPARE(storetest::parseCsv(results->csv()), QList<QStringList>{HallResults::header()} + rows);
}

// The disk refuses the line: Failed with why, and the key is not kept, so the next delivery is
// written once the disk takes it.
void TestHallResults::aFolderThatTakesNothing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hall"));
    QVERIFY(QDir().mkpath(folder));
    // Permissions bind "nobody", not root: the folder becomes nobody's, who takes its rights away.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    if (::geteuid() == 0) QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    const QString complaint = storetest::runUnprivileged([&]() -> QString {
        const QByteArray f = QFile::encodeName(folder);
        if (::chmod(f.constData(), 0555) != 0) return QStringLiteral("cannot chmod");
        HallResults results(folder);
        const ResultMessage r = result(QStringLiteral("Tatami_1"), 1);
        QString why;
        if (results.keep(r, &why) != Outcome::Failed)
            return QStringLiteral("kept in a folder that takes nothing");
        if (why.isEmpty()) return QStringLiteral("no reason given");
        if (results.size() != 0) return QStringLiteral("the key was kept");
        if (::chmod(f.constData(), 0755) != 0) return QStringLiteral("cannot chmod back");
        if (results.keep(r, &why) != Outcome::Kept)
            return QStringLiteral("not kept once the disk takes it: ") + why;
        if (results.keep(r) != Outcome::Known) return QStringLiteral("kept twice");
        if (wholeRows(results.path()) != QList<QStringList>{rowOf(r)})
            return QStringLiteral("not in the file once");
        return {};
    });
    if (complaint.startsWith(QLatin1String("skip:"))) QSKIP(qPrintable(complaint));
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
}

// The line is written and its sync fails: not kept, so it is written again when the broker's next
// delivery comes. Two copies in the file, one served; nothing lost.
void TestHallResults::aSyncThatFails() {
    struct FailingSync : store::disk::Ops {
        int failures = 1;
        int fsync(int fd) override {
            if (failures-- > 0) {
                errno = EIO;
                return -1;
            }
            return Ops::fsync(fd);
        }
    } disk;
    QTemporaryDir dir;
    HallResults results(dir.path());
    const ResultMessage a1 = result(QStringLiteral("Tatami_1"), 1),
                        a2 = result(QStringLiteral("Tatami_1"), 2);
    QCOMPARE(results.keep(a1), Outcome::Kept);
    store::disk::setOps(&disk);
    QString why;
    QCOMPARE(results.keep(a2, &why), Outcome::Failed);
    QVERIFY(why.contains(QLatin1String("sync")));
    QCOMPARE(results.keep(a2, &why), Outcome::Kept);
    store::disk::setOps(nullptr);
    QCOMPARE(results.size(), 2);
    QCOMPARE(HallResults(dir.path()).keep(a2), Outcome::Known);
    QCOMPARE(storetest::parseCsv(results.csv()),
             (QList<QStringList>{HallResults::header(), rowOf(a1), rowOf(a2)}));
}

namespace {

// A line of a bout: `event` "end" or "declared", its number ("" without a list) and names.
ResultMessage boutLine(const QString& mat, qint64 seq, const char* event, const QString& bout,
                       const QString& red, const QString& folder = kFolder) {
    ResultMessage r = result(mat, seq, red, folder);
    r.fields[1] = QLatin1String(event);
    r.fields[19] = QLatin1String(event) == QLatin1String("end") ? QStringLiteral("Süre") : QString();
    r.fields[20] = bout;
    return r;
}

} // namespace

using Kept = QList<std::pair<QString, qint64>>; // (mat, its number) of each line, in order
Q_DECLARE_METATYPE(Kept)
Q_DECLARE_METATYPE(QList<ResultMessage>)

void TestHallResults::declaredOnePerBout_data() {
    QTest::addColumn<QList<ResultMessage>>("lines"); // in the order the hall gets them
    QTest::addColumn<Kept>("kept");
    const QString a = QStringLiteral("Tatami_1"), b = QStringLiteral("Tatami_2");
    const QString ali = QStringLiteral("ALİ YILMAZ"), can = QStringLiteral("CAN EREN"),
                  aka = QStringLiteral("AKA");
    QTest::newRow("an end and its declaration")
        << QList<ResultMessage>{boutLine(a, 1, "end", "1", ali), boutLine(a, 2, "declared", "1", ali)}
        << Kept{{a, 2}};
    QTest::newRow("declared again: the correction only")
        << QList<ResultMessage>{boutLine(a, 1, "end", "1", ali), boutLine(a, 2, "declared", "1", ali),
                                boutLine(a, 3, "declared", "1", ali)}
        << Kept{{a, 3}};
    QTest::newRow("two mats between each other")
        << QList<ResultMessage>{boutLine(a, 1, "end", "1", ali), boutLine(b, 1, "end", "1", can),
                                boutLine(b, 2, "declared", "1", can), boutLine(a, 2, "declared", "1", ali),
                                boutLine(a, 3, "declared", "1", ali)}
        << Kept{{b, 2}, {a, 3}};
    // Without a list the numbers are empty and the names the same: an end between is a new bout.
    QTest::newRow("no list, two bouts")
        << QList<ResultMessage>{boutLine(a, 1, "end", "", aka), boutLine(a, 2, "declared", "", aka),
                                boutLine(a, 3, "end", "", aka), boutLine(a, 4, "declared", "", aka)}
        << Kept{{a, 2}, {a, 4}};
    QTest::newRow("declared without an end, the next bout too")
        << QList<ResultMessage>{boutLine(a, 1, "declared", "1", ali), boutLine(a, 2, "declared", "2", can)}
        << Kept{{a, 1}, {a, 2}};
    QTest::newRow("the same number from another data folder")
        << QList<ResultMessage>{boutLine(a, 1, "declared", "1", ali),
                                boutLine(a, 1, "declared", "1", ali,
                                         QStringLiteral("1111aaaa2222bbbb3333cccc4444dddd"))}
        << Kept{{a, 1}, {a, 1}};
    // Delivered out of order: the mat's numbers decide which declaration came last.
    QTest::newRow("the correction delivered first")
        << QList<ResultMessage>{boutLine(a, 3, "declared", "1", ali), boutLine(a, 2, "declared", "1", ali)}
        << Kept{{a, 3}};
    QTest::newRow("ends only") << QList<ResultMessage>{boutLine(a, 1, "end", "1", ali)} << Kept{};
}

// The results for people: one line per bout, the declared result, the bytes as the whole file
// has them (quoting and guards); the whole file itself unchanged by it.
void TestHallResults::declaredOnePerBout() {
    QFETCH(QList<ResultMessage>, lines);
    QFETCH(Kept, kept);
    QTemporaryDir dir;
    HallResults results(dir.path());
    for (ResultMessage r : lines) {
        r.fields[15] = QStringLiteral("=AKA"); // a guard, kept as the whole file has it
        QCOMPARE(results.keep(r), Outcome::Kept);
    }
    const QByteArray whole = results.csv();
    const QByteArray declared = hall::declaredOnly(whole);
    QCOMPARE(results.csv(), whole);
    QVERIFY(declared.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = storetest::parseCsv(declared);
    QCOMPARE(rows.value(0), HallResults::header());
    Kept got;
    const qsizetype last = HallResults::header().size() - 1;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        got.append({rows[i][0], rows[i][last].toLongLong()});
        QCOMPARE(rows[i][2], QStringLiteral("declared"));
        QCOMPARE(rows[i][16], QStringLiteral("'=AKA"));
    }
    QCOMPARE(got, kept);
    // Each line's bytes, line end and all, are a line of the whole file.
    const QList<QByteArray> wholeLines = whole.mid(3).split('\n');
    for (const QByteArray& line : declared.mid(3).split('\n'))
        QVERIFY2(line.isEmpty() || wholeLines.contains(line), line.constData());
}

PLINTHOR_TEST_GUILESS(TestHallResults)
#include "tst_hall_results.moc"

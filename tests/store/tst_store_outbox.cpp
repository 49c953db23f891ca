// The results on their way to the hall: the folder's id made once and kept, seq and
// acknowledgements across a restart, a power cut between results.csv and the outbox mended,
// a torn outbox line skipped, and the file kept small.
#include "runner.h"
#include "store/outbox.h"
#include "store/resultsLog.h"
#include "storeSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace storetest;
using store::Outbox;
using store::ResultRecord;
using store::ResultsLog;

namespace {

const QDateTime kStart(QDate(2026, 5, 1), QTime(10, 0, 0));

ResultRecord record(int n, int secondsIn) {
    ResultRecord r;
    r.time = kStart.addSecs(secondsIn);
    r.event = n % 2 ? ResultRecord::Event::End : ResultRecord::Event::Declared;
    r.redName = QStringLiteral("=KIRMIZI %1").arg(n); // guarded against formulas as written
    r.blueName = QStringLiteral("MAVİ, %1").arg(n);   // quoted as written
    r.redTotal = n;
    return r;
}

// Logs record n in results.csv and, unless the power goes first, queues it in the outbox.
QStringList logLine(ResultsLog& log, Outbox* outbox, int n, int secondsIn) {
    const ResultRecord r = record(n, secondsIn);
    if (!log.append(r)) return {};
    const QStringList fields = ResultsLog::writtenFields(r);
    if (outbox) outbox->add(ResultsLog::header(), fields, log.lastLineEnd());
    return fields;
}

QList<qint64> seqs(const QList<Outbox::Entry>& entries) {
    QList<qint64> out;
    for (const Outbox::Entry& e : entries)
        out.append(e.seq);
    return out;
}

QString csvPath(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("results.csv"));
}

} // namespace

class TestStoreOutbox : public QObject {
    Q_OBJECT
private slots:
    void idMadeOnceAndKept();
    void seqAndAcknowledgementsKept();
    void afterAPowerCut_data();
    void afterAPowerCut();
    void whatWasLoggedBeforeTheHallStaysHome();
    void tornOutboxLineSkipped();
    void keptSmall();
};

void TestStoreOutbox::idMadeOnceAndKept() {
    QTemporaryDir a, b;
    QString id;
    {
        Outbox o(a.path());
        QVERIFY(o.open());
        id = o.folderId();
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        QVERIFY(QFile::exists(a.filePath(QLatin1String(Outbox::kFileName))));
    }
    Outbox again(a.path());
    QVERIFY(again.open());
    QCOMPARE(again.folderId(), id);
    // Another data folder, or this one replaced: another id, and the hall starts another key.
    Outbox other(b.path());
    QVERIFY(other.open());
    QVERIFY(other.folderId() != id);
    QVERIFY(QFile::remove(a.filePath(QLatin1String(Outbox::kFileName))));
    Outbox replaced(a.path());
    QVERIFY(replaced.open());
    QVERIFY(replaced.folderId() != id);
    QCOMPARE(replaced.nextSeq(), 1);
}

void TestStoreOutbox::seqAndAcknowledgementsKept() {
    QTemporaryDir dir;
    QList<QStringList> lines;
    {
        ResultsLog log(dir.path());
        Outbox o(dir.path());
        QVERIFY(o.open());
        for (int n = 1; n <= 3; ++n)
            lines.append(logLine(log, &o, n, n));
        QCOMPARE(seqs(o.pending()), (QList<qint64>{1, 2, 3}));
        o.acknowledge(2);
        QCOMPARE(seqs(o.pending()), QList<qint64>{3});
        o.acknowledge(1); // older news changes nothing
        QCOMPARE(o.acknowledged(), 2);
    }
    Outbox o(dir.path());
    QVERIFY(o.open());
    QCOMPARE(o.recovered(), 0);
    QCOMPARE(seqs(o.pending()), QList<qint64>{3});
    QCOMPARE(o.pending().constFirst().fields, lines[2]);
    QCOMPARE(o.pending().constFirst().header, ResultsLog::header());
    QCOMPARE(lines[2][2], QStringLiteral("'=KIRMIZI 3")); // as results.csv holds it
    QCOMPARE(parseCsv(readAll(csvPath(dir))).value(3), lines[2]);
    QCOMPARE(o.nextSeq(), 4);
    o.acknowledge(3);
    Outbox after(dir.path());
    QVERIFY(after.open());
    QVERIFY(after.pending().isEmpty());
    QCOMPARE(after.nextSeq(), 4);
}

void TestStoreOutbox::afterAPowerCut_data() {
    QTest::addColumn<QString>("between"); // what happened after line 1 was queued
    QTest::addColumn<int>("recovered");
    QTest::newRow("line 2 logged, the power went before the outbox had it") << "cut" << 1;
    QTest::newRow("nothing logged since") << "nothing" << 0;
    QTest::newRow("a line cut short in results.csv") << "torn" << 0;
    QTest::newRow("results.csv set aside and started again with line 2") << "aside" << 1;
    // Another file, so the place is unknown; line 1 is found in it by its fields, and only what
    // follows it is new, though the times alone would take nothing of the same second.
    QTest::newRow("results.csv rewritten whole, line 2 in the same second") << "rewritten" << 1;
    QTest::newRow("an older program's log in its place") << "older" << 0;
}

void TestStoreOutbox::afterAPowerCut() {
    QFETCH(QString, between);
    QFETCH(int, recovered);
    QTemporaryDir dir;
    QStringList line2;
    {
        ResultsLog log(dir.path());
        Outbox o(dir.path());
        QVERIFY(o.open());
        logLine(log, &o, 1, 1);
        o.acknowledge(1);
        if (between == QLatin1String("cut")) {
            line2 = logLine(log, nullptr, 2, 2);
        } else if (between == QLatin1String("torn")) {
            QFile f(csvPath(dir));
            QVERIFY(f.open(QIODevice::Append));
            f.write("2026-05-01 10:00:02,end,\"KIRM");
        } else if (between == QLatin1String("aside")) {
            QVERIFY(QFile::rename(csvPath(dir), csvPath(dir) + QStringLiteral(".old-20260501-100001")));
            ResultsLog fresh(dir.path());
            line2 = logLine(fresh, nullptr, 2, 2);
        } else if (between == QLatin1String("rewritten")) {
            const QByteArray bytes = readAll(csvPath(dir));
            QVERIFY(QFile::remove(csvPath(dir)));
            QVERIFY(writeAll(csvPath(dir), bytes));
            ResultsLog again(dir.path());
            line2 = logLine(again, nullptr, 2, 1);
        } else if (between == QLatin1String("older")) {
            QVERIFY(writeAll(csvPath(dir), "\xEF\xBB\xBFTime,Red,Blue\r\n2026-05-01 10:00:05,A,B\r\n"));
        }
    }
    Outbox o(dir.path());
    QVERIFY(o.open());
    QCOMPARE(o.recovered(), recovered);
    QCOMPARE(o.pending().size(), recovered);
    if (recovered) {
        QCOMPARE(o.pending().constFirst().seq, 2);
        QCOMPARE(o.pending().constFirst().fields, line2);
    }
    // Mended once: the next open finds nothing more.
    Outbox again(dir.path());
    QVERIFY(again.open());
    QCOMPARE(again.recovered(), 0);
    QCOMPARE(again.pending().size(), recovered);
}

// A first outbox in a folder with results: those were logged before the hall, and stay home.
void TestStoreOutbox::whatWasLoggedBeforeTheHallStaysHome() {
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    logLine(log, nullptr, 1, 1);
    logLine(log, nullptr, 2, 2);
    Outbox o(dir.path());
    QVERIFY(o.open());
    QCOMPARE(o.recovered(), 0);
    QVERIFY(o.pending().isEmpty());
    logLine(log, &o, 3, 3);
    QCOMPARE(seqs(o.pending()), QList<qint64>{1});
}

// A line cut short by a power cut (never synced, so never sent) is skipped; the next one goes on
// a line of its own and takes its number.
void TestStoreOutbox::tornOutboxLineSkipped() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Outbox::kFileName));
    {
        ResultsLog log(dir.path());
        Outbox o(dir.path());
        QVERIFY(o.open());
        logLine(log, &o, 1, 1);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(R"({"seq":2,"header":["Time"],"fie)");
    f.close();
    {
        ResultsLog log(dir.path());
        Outbox o(dir.path());
        QVERIFY(o.open());
        QCOMPARE(seqs(o.pending()), QList<qint64>{1});
        logLine(log, &o, 2, 2);
        QCOMPARE(seqs(o.pending()), (QList<qint64>{1, 2}));
    }
    Outbox o(dir.path());
    QVERIFY(o.open());
    QCOMPARE(seqs(o.pending()), (QList<qint64>{1, 2}));
    QCOMPARE(o.recovered(), 0);
}

// Acknowledged results are left out when the outbox is opened again; the newest stays, to number
// the next one and to find where results.csv was.
void TestStoreOutbox::keptSmall() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Outbox::kFileName));
    QString id;
    {
        ResultsLog log(dir.path());
        Outbox o(dir.path());
        QVERIFY(o.open());
        id = o.folderId();
        for (int n = 1; n <= 300; ++n) {
            logLine(log, &o, n, n);
            o.acknowledge(n);
        }
        logLine(log, &o, 301, 301); // not acknowledged
    }
    const qint64 before = QFileInfo(path).size();
    {
        Outbox o(dir.path());
        QVERIFY(o.open());
        QCOMPARE(seqs(o.pending()), QList<qint64>{301});
    }
    QVERIFY2(QFileInfo(path).size() * 50 < before, qPrintable(QString::number(QFileInfo(path).size())));
    ResultsLog log(dir.path());
    logLine(log, nullptr, 302, 302); // the power went before the outbox had it
    Outbox o(dir.path());
    QVERIFY(o.open());
    QCOMPARE(o.folderId(), id);
    QCOMPARE(o.recovered(), 1);
    QCOMPARE(seqs(o.pending()), (QList<qint64>{301, 302}));
}

PLINTHOR_TEST_APPLESS(TestStoreOutbox)
#include "tst_store_outbox.moc"

// The worker that saves the bout: newest state wins, failures are reported once and recovered.
#include "i18n/language.h"
#include "runner.h"
#include "store/boutFile.h"
#include "store/stateWriter.h"
#include "storeSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>
#include <thread>

using namespace storetest;
using Outcome = store::LoadResult::Outcome;

// Hands numbered states to a StateWriter on a temporary folder, waits with flush() or saveNow(),
// and compares what loadState() finds on disk. The hook called after a write shows which states
// were really written and slows the worker down, so that newer states pile up behind it. A plain
// file put in place of the folder makes writes fail, and signal spies count the reports. The spies
// and the hook are set before the first save, since they would miss earlier events.
class TestStoreWriter : public QObject {
    Q_OBJECT
private slots:
    // Its messages are checked in English (and in Turkish where said).
    void initTestCase() { i18n::use(QStringLiteral("en")); }
    void cleanupTestCase() { i18n::use(QStringLiteral("tr")); }
    void savesAndClears();
    void newestWinsDuringASlowWrite_data();
    void newestWinsDuringASlowWrite();
    void unwritableFolderReportedAndRecovered();
    void saveNowSaysWhy();
    void closingWritesWhatWasHandedOver();
    void damagedFileInTheWayIsSetAside();
    void handsOverTheBytesAsTheyAre();
    void refusedBytesLeaveTheLastSave();
};

namespace {

// The number tells states apart, and the Turkish name makes each comparison after loading check
// the UTF-8 round trip too.
QJsonObject numbered(int n) {
    return QJsonObject{{"n", n}, {"redName", QString::fromUtf8("Şükrü")}};
}

// What the worker wrote, in order: n, or -1 for a clear.
struct WriteLog {
    // The hook adds entries while the worker is writing and the test reads them from its own
    // thread, so both go through this lock.
    std::mutex mutex;
    QList<int> written;
    void add(const QByteArray& json) {
        std::lock_guard lock(mutex);
        // A clear arrives as null bytes. isNull() is used rather than isEmpty() because empty
        // bytes that are not null do not mean a clear.
        written << (json.isNull() ? -1 : QJsonDocument::fromJson(json).object().value("n").toInt());
    }
    QList<int> list() {
        std::lock_guard lock(mutex);
        return written;
    }
};

} // namespace

void TestStoreWriter::savesAndClears() {
    QTemporaryDir dir;
    store::StateWriter writer(dir.path());
    writer.save(numbered(1));
    writer.save(numbered(2));
    QVERIFY(writer.flush());
    QCOMPARE(store::loadState(dir.path()).state, numbered(2));
    writer.clear();
    QVERIFY(writer.flush());
    QCOMPARE(store::loadState(dir.path()).outcome, Outcome::Nothing);
    QVERIFY(writer.flush()); // nothing outstanding
    // Two saves and one clear were handed over. A state counts even if a newer one replaced it
    // before it was written; flush() adds nothing.
    QCOMPARE(writer.stats().handedOver, 3);
    QCOMPARE(writer.stats().failed, 0);
}

void TestStoreWriter::newestWinsDuringASlowWrite_data() {
    QTest::addColumn<bool>("endWithClear");
    QTest::newRow("last is a save") << false;
    QTest::newRow("last is a clear") << true;
}

void TestStoreWriter::newestWinsDuringASlowWrite() {
    QFETCH(bool, endWithClear);
    QTemporaryDir dir;
    store::StateWriter writer(dir.path());
    WriteLog log;
    writer.setAfterWriteHook([&](const QByteArray& json) {
        log.add(json);
        // Holding the hook for 150 ms keeps the writer busy, so most of the 300 saves arrive
        // during a write and must replace each other.
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // a slow disk
    });
    constexpr int kSaves = 300;
    for (int n = 1; n <= kSaves; ++n) {
        writer.save(numbered(n));
        // Three pauses of 20 ms spread the saves over time, yet together they stay well below the
        // length of one slow write.
        if (n % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (endWithClear) writer.clear();
    QVERIFY(writer.flush());

    const QList<int> written = log.list();
    QVERIFY2(written.size() <= 5, qPrintable(QString::number(written.size()))); // coalesced, not 300 writes
    QCOMPARE(written.last(), endWithClear ? -1 : kSaves);
    for (qsizetype i = 1; i < written.size(); ++i) {
        // Numbers must rise, and no number may follow a clear, which is handed over last. 1, 200,
        // 300, -1 passes; 300 after -1, or 200 after 300, would mean an old state came back.
        const bool newer = written[i] == -1 || (written[i - 1] != -1 && written[i] > written[i - 1]);
        QVERIFY2(newer, qPrintable(QString("wrote %1 after %2").arg(written[i]).arg(written[i - 1])));
    }
    const store::LoadResult r = store::loadState(dir.path());
    if (endWithClear)
        QCOMPARE(r.outcome, Outcome::Nothing);
    else
        QCOMPARE(r.state, numbered(kSaves));
}

void TestStoreWriter::unwritableFolderReportedAndRecovered() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("PLINTHOR");
    QVERIFY(writeAll(folder, "a file where the folder should be"));
    store::StateWriter writer(folder);
    // A short interval lets several retries fall within the wait of 100 below.
    writer.setRetryInterval(20);
    QSignalSpy failed(&writer, &store::StateWriter::saveFailed);
    QSignalSpy recovered(&writer, &store::StateWriter::saveRecovered);

    for (int n = 1; n <= 5; ++n)
        writer.save(numbered(n));
    QVERIFY(!writer.flush());
    // The report may come after flush() has returned, so the check keeps the event loop running
    // until the signal is there.
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY2(failed[0][0].toString().contains(folder), qPrintable(failed[0][0].toString()));
    writer.save(numbered(6));
    QVERIFY(!writer.flush());
    QTest::qWait(100); // retries go on; still one report for the whole run of failures
    QCOMPARE(failed.size(), 1);
    QCOMPARE(recovered.size(), 0);

    // The folder becomes writable: the retry writes the newest state without a new save.
    QVERIFY(QFile::remove(folder));
    QTRY_COMPARE(recovered.size(), 1);
    QCOMPARE(store::loadState(folder).state, numbered(6));
    QCOMPARE(failed.size(), 1);

    // A second run of failures is a second report.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(writeAll(folder, "in the way again"));
    writer.save(numbered(7));
    QTRY_COMPARE(failed.size(), 2);
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(readAll(folder), QByteArray("in the way again"));
}

void TestStoreWriter::saveNowSaysWhy() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("PLINTHOR");
    store::StateWriter writer(folder);
    QString why;
    QVERIFY2(writer.saveNow(numbered(1), &why), qPrintable(why));
    QCOMPARE(store::loadState(folder).state, numbered(1));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(writeAll(folder, "x"));
    QVERIFY(!writer.saveNow(numbered(2), &why));
    QVERIFY2(why.contains(folder), qPrintable(why));
    QCOMPARE(writer.stats().written, 1);
    // At least one, not exactly one, because the failed state may have been tried again by the
    // time the count is read.
    QVERIFY(writer.stats().failed >= 1);
}

void TestStoreWriter::closingWritesWhatWasHandedOver() {
    QTemporaryDir dir;
    WriteLog log; // outlives the writer, whose closing still writes
    {
        store::StateWriter writer(dir.path());
        writer.setAfterWriteHook([&](const QByteArray& json) {
            log.add(json);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        // No flush() here: leaving the block destroys the writer while it is still slowed by the
        // hook, and its closing must write state 20 before returning.
        for (int n = 1; n <= 20; ++n)
            writer.save(numbered(n));
    } // the program exits right after a change
    QCOMPARE(store::loadState(dir.path()).state, numbered(20));
}

void TestStoreWriter::damagedFileInTheWayIsSetAside() {
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("bout.json"), "torn {\"format\": \"plinth"));
    store::StateWriter writer(dir.path());
    QVERIFY(writer.saveNow(numbered(1)));
    // The unreadable file is kept under a new name with its bytes unchanged, and bout.json is free
    // for the new state.
    const QStringList asides = QDir(dir.path()).entryList({"bout.json.damaged-*"});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(readAll(dir.filePath(asides[0])), QByteArray("torn {\"format\": \"plinth"));
    QCOMPARE(store::loadState(dir.path()).state, numbered(1));
}

void TestStoreWriter::handsOverTheBytesAsTheyAre() {
    // Not the order nor the spacing QJsonDocument writes: bytes parsed and written again would
    // not stay as they are.
    const QByteArray first("{ \"n\": 1, \"a\": \"\u015e\u00fckr\u00fc\" }");
    const QByteArray second = QJsonDocument(numbered(2)).toJson(QJsonDocument::Compact);
    QTemporaryDir dir;
    store::StateWriter writer(dir.path());
    std::mutex mutex;
    QList<QByteArray> seen;
    writer.setAfterWriteHook([&](const QByteArray& json) {
        std::lock_guard lock(mutex);
        seen << json;
    });
    // Copies of a QByteArray share their data, so the loop still passes the caller's own buffer,
    // which the pointer comparison at the end relies on.
    for (const QByteArray& bytes : {first, second}) {
        QString why;
        QVERIFY2(writer.saveNow(bytes, &why), qPrintable(why));
        const QByteArray file = readAll(dir.filePath("bout.json"));
        QVERIFY2(file.contains(bytes), file.constData());
        QCOMPARE(store::loadState(dir.path()).state, QJsonDocument::fromJson(bytes).object());
    }
    writer.clear();
    QVERIFY(writer.flush());
    QCOMPARE(store::loadState(dir.path()).outcome, Outcome::Nothing);
    std::lock_guard lock(mutex);
    QCOMPARE(seen, (QList<QByteArray>{first, second, QByteArray()}));
    // Needed besides the list comparison, because Qt treats null and empty byte arrays as equal
    // and only isNull() tells a clear apart.
    QVERIFY(seen[2].isNull());
    QCOMPARE(seen[1].constData(), second.constData()); // shared with the caller, not copied
}

void TestStoreWriter::refusedBytesLeaveTheLastSave() {
    QTemporaryDir dir;
    store::StateWriter writer(dir.path());
    writer.setRetryInterval(20);
    QSignalSpy failed(&writer, &store::StateWriter::saveFailed);
    QSignalSpy recovered(&writer, &store::StateWriter::saveRecovered);
    // A good state first, so that there is something on disk for the refused ones to damage.
    QVERIFY(writer.saveNow(numbered(1)));

    // Empty bytes and "null" are states that are not objects, never a clear.
    for (const QByteArray& bad : {QByteArray(), QByteArray(""), QByteArray("null"), QByteArray("{}{}")}) {
        writer.save(bad);
        QVERIFY(!writer.flush());
        QCOMPARE(store::loadState(dir.path()).state, numbered(1));
    }
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY2(failed[0][0].toString().contains("not a JSON object"), qPrintable(failed[0][0].toString()));
    // Neither a temporary file nor a set-aside copy may be left by the refusals.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"bout.json"});

    // A valid state ends the run of failures, replaces the refused one still waiting, and brings
    // the single recovery signal.
    QVERIFY(writer.saveNow(numbered(2)));
    QTRY_COMPARE(recovered.size(), 1);
    QCOMPARE(store::loadState(dir.path()).state, numbered(2));
}

PLINTHOR_TEST_GUILESS(TestStoreWriter)
#include "tst_store_writer.moc"

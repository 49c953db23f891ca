// The keeper with a session and no outputs: a bout kept and brought back by another keeper on
// the same folder, a result logged and queued for the hall until its receipt, and a file the
// disk refuses tried again until it is written, without losing or doubling a result.
#include "../fakeTime.h"
#include "mat/keeper.h"
#include "runner.h"
#include "store/disk.h"
#include "store/resultsLog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using core::Award;
using core::Side;

namespace {

// The system's steps, with those on one file (by its name) failing while set.
class RefusingDisk : public store::disk::Ops {
public:
    QString refused; // a file's name; empty: nothing fails

    int open(const char* path, int flags, mode_t mode) override {
        if (hits(path)) return fail();
        return Ops::open(path, flags, mode);
    }
    int rename(const char* from, const char* to) override {
        if (hits(to)) return fail();
        return Ops::rename(from, to);
    }

private:
    bool hits(const QString& path) const {
        return !refused.isEmpty() && path.endsWith(QLatin1Char('/') + refused);
    }
    static int fail() {
        errno = EACCES;
        return -1;
    }
};

QStringList resultLines(const QString& folder) {
    QFile f(folder + QStringLiteral("/results.csv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst(); // the header
    return lines;
}

// A session kept by a keeper, wired as the mat wires them: each change saved.
struct Kept {
    FakeTime& time;
    mat::Session session{&time};
    mat::Keeper keeper;
    Kept(FakeTime& t, int retryMs = mat::Keeper::kRetryMs)
        : time(t)
        , keeper(session, retryMs) {
        QObject::connect(&session, &mat::Session::changed,
                         [this] { keeper.save(session.bout().snapshot()); });
    }
    // A bout of 5 s won by blue's waza-ari, declared.
    void playBout() {
        session.setInput(mat::Input::BoutMinutes, QStringLiteral("00"));
        session.setInput(mat::Input::BoutSeconds, QStringLiteral("05"));
        session.startPause(false);
        session.point(Side::Blue, Award::Wazaari, false);
        time.pass(5000);
        session.declareWinner();
    }
};

} // namespace

class TestKeeper : public QObject {
    Q_OBJECT
private slots:
    void boutKeptAndBroughtBack();
    void undeclaredResultBroughtBackUntilDeclared();
    void resultQueuedForTheHallUntilItsReceipt();
    void refusedFileTriedAgainUntilWritten();
};

// Every change reaches the journal; another keeper on the folder brings the bout back, paused,
// with its boxes, and says so.
void TestKeeper::boutKeptAndBroughtBack() {
    QTemporaryDir dir;
    FakeTime time;
    qint64 seq = 0;
    {
        Kept a(time);
        QVERIFY(!a.keeper.keeping());
        a.keeper.keepIn(dir.path());
        QVERIFY(a.keeper.keeping());
        const qint64 start = a.keeper.savedSeq();
        a.session.setInput(mat::Input::Red, QStringLiteral("ALİ"));
        QCOMPARE(a.keeper.savedSeq(), start + 1);
        a.session.activate();
        a.session.startPause(false);
        a.session.point(Side::Red, Award::Yuko, false);
        time.pass(2000);
        QVERIFY(a.keeper.savedSeq() >= start + 5);
        // The same state again is not a change.
        const qint64 saves = a.keeper.saves();
        a.keeper.save(a.session.bout().snapshot());
        QCOMPARE(a.keeper.saves(), saves);
        QCOMPARE(a.keeper.savedState().value("boxes").toObject().value("red").toString(),
                 QStringLiteral("ALİ"));
        a.keeper.flush();
        seq = a.keeper.savedSeq();
    }
    Kept b(time);
    QSignalSpy note(&b.keeper, &mat::Keeper::noteChanged);
    b.keeper.keepIn(dir.path());
    QVERIFY(b.session.restoredPaused());
    QCOMPARE(b.session.input(mat::Input::Red), QStringLiteral("ALİ"));
    QCOMPARE(b.session.bout().redPoints, 1);
    QCOMPARE(b.session.bout().boutLeft, 178);
    QVERIFY(b.keeper.savedSeq() > seq);
    QVERIFY(note.count() >= 1);
    QVERIFY2(b.keeper.note().contains(QStringLiteral("Kesilen maç geri yüklendi")),
             qPrintable(b.keeper.note()));
    QVERIFY(b.keeper.unsavedLines().isEmpty());
    // The line stays while the bout waits paused, and goes once it is carried on.
    QVERIFY(b.session.run({QStringLiteral("vr"), {{QStringLiteral("side"), QStringLiteral("red")}}}).done);
    QVERIFY(b.keeper.note().contains(QStringLiteral("Kesilen maç geri yüklendi")));
    QVERIFY(b.session.run({QStringLiteral("startPause"), {{QStringLiteral("monitor"), false}}}).done);
    QCOMPARE(b.keeper.note(), QString());
}

// A result nobody declared comes back with its line, which stays until the result is declared.
void TestKeeper::undeclaredResultBroughtBackUntilDeclared() {
    QTemporaryDir dir;
    FakeTime time;
    {
        Kept a(time);
        a.keeper.keepIn(dir.path());
        a.session.setInput(mat::Input::BoutMinutes, QStringLiteral("00"));
        a.session.setInput(mat::Input::BoutSeconds, QStringLiteral("02"));
        QVERIFY(a.session.run({QStringLiteral("startPause"), {{QStringLiteral("monitor"), false}}}).done);
        time.pass(2000);
        a.keeper.flush();
    }
    Kept b(time);
    b.keeper.keepIn(dir.path());
    QVERIFY2(b.keeper.note().contains(QStringLiteral("Bildirilmemiş sonuç geri yüklendi")),
             qPrintable(b.keeper.note()));
    QVERIFY(b.session.run({QStringLiteral("vr"), {{QStringLiteral("side"), QStringLiteral("blue")}}}).done);
    QVERIFY(!b.keeper.note().isEmpty());
    QVERIFY(
        b.session.run({QStringLiteral("declare"), {{QStringLiteral("side"), QStringLiteral("blue")}}}).done);
    QCOMPARE(b.keeper.note(), QString());
}

// A result goes to results.csv, then to the outbox while linked, and is handed to be sent; it
// waits until the hall's receipt names its folder and number.
void TestKeeper::resultQueuedForTheHallUntilItsReceipt() {
    QTemporaryDir dir;
    FakeTime time;
    Kept k(time);
    QList<QList<hall::QueuedResult>> sent;
    connect(&k.keeper, &mat::Keeper::toSend, this,
            [&](const QList<hall::QueuedResult>& results) { sent << results; });
    QSignalSpy waiting(&k.keeper, &mat::Keeper::waitingChanged);
    k.keeper.keepIn(dir.path());
    k.keeper.setLinked(true);
    QCOMPARE(sent.size(), 1); // what waited: nothing
    QVERIFY(sent[0].isEmpty());
    k.playBout();
    QCOMPARE(resultLines(dir.path()).size(), 2); // the end, then the declaration
    QCOMPARE(sent.size(), 3);
    const hall::QueuedResult declared = sent[2].value(0);
    QCOMPARE(declared.seq, 2);
    QCOMPARE(declared.header, store::ResultsLog::header());
    QVERIFY(!declared.folder.isEmpty());
    QCOMPARE(k.keeper.hallWaiting(), 2);
    QVERIFY(waiting.count() >= 2);

    waiting.clear();
    k.keeper.acknowledge(QStringLiteral("another folder"), 2);
    QCOMPARE(k.keeper.hallWaiting(), 2);
    QCOMPARE(waiting.count(), 0);
    k.keeper.acknowledge(declared.folder, 1);
    QCOMPARE(k.keeper.hallWaiting(), 1);
    QCOMPARE(waiting.count(), 1);

    // A link made anew is handed what still waits; without a link nothing is queued.
    k.keeper.setLinked(true);
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[3].size(), 1);
    QCOMPARE(sent[3][0].seq, 2);
    k.keeper.setLinked(false);
    QCOMPARE(k.keeper.hallWaiting(), 0);
    k.session.activate();
    k.playBout();
    QCOMPARE(resultLines(dir.path()).size(), 4);
    QCOMPARE(sent.size(), 4);
}

// The disk refuses results.csv: one line says so, results.csv is named in the unsaved files,
// and the result is written once when the disk takes it again.
void TestKeeper::refusedFileTriedAgainUntilWritten() {
    QTemporaryDir dir;
    RefusingDisk disk;
    store::disk::setOps(&disk);
    const auto putBack = qScopeGuard([] { store::disk::setOps(nullptr); });
    FakeTime time;
    Kept k(time, 20);
    QCOMPARE(k.keeper.retryInterval(), 20);
    k.keeper.keepIn(dir.path());
    QSignalSpy unsaved(&k.keeper, &mat::Keeper::unsavedChanged);
    disk.refused = QStringLiteral("results.csv");
    k.playBout();
    const QString line = k.keeper.unsaved(mat::Kept::Results);
    QVERIFY2(line.contains(QDir::toNativeSeparators(dir.path())), qPrintable(line));
    QCOMPARE(k.keeper.unsavedLines(), QStringList{line});
    QCOMPARE(k.keeper.unsavedFiles(), QStringList{QStringLiteral("results.csv")});
    QCOMPARE(k.keeper.note(), line);
    QCOMPARE(unsaved.count(), 1);
    QTest::qWait(200);
    QVERIFY(resultLines(dir.path()).isEmpty());
    QCOMPARE(unsaved.count(), 1);

    disk.refused.clear();
    QTRY_VERIFY(k.keeper.unsavedLines().isEmpty());
    QCOMPARE(unsaved.count(), 2);
    QVERIFY(k.keeper.note().isEmpty());
    // Both, once each, in the order they came.
    const QStringList lines = resultLines(dir.path());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].section(QLatin1Char(','), 1, 1), QStringLiteral("end"));
    QCOMPARE(lines[1].section(QLatin1Char(','), 1, 1), QStringLiteral("declared"));
}

PLINTHOR_TEST_GUILESS(TestKeeper)
#include "tst_keeper.moc"

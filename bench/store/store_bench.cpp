// The storage layer's benchmark: what a save costs the GUI thread (the snapshot, the saved state's
// bytes as the mat writes them, the journal's write and the hand-over, with the bytes made the
// old way through QJsonObject and QJsonDocument beside them, and the web view's state both ways),
// what a write costs the disk, how far the disk lags behind a bout's last second (ten saves a
// second), and what logging a result and reading the saved bout cost. Prints one table, each
// figure with its target.
//
//   plinthor_store_bench [--quick] [--folder DIR]
//
// By default it writes in a temporary folder beside the program's data folder, so that the
// figures are those of the disk the program uses (/tmp may be in memory).
#include "core/bout.h"
#include "mat/mat.h"
#include "store/boutFile.h"
#include "store/folder.h"
#include "store/journal.h"
#include "store/jsonCheck.h"
#include "store/resultsLog.h"
#include "store/stateWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A bout in its last seconds, as the mat saves it: the snapshot, the boxes and the sequence
// number that orders the save against the journal.
struct Console {
    core::Bout bout;
    mat::Inputs boxes;
    qint64 seq = 0;

    Console() {
        boxes.red = QString::fromUtf8("Ayşegül Çağlayan Öztürk");
        boxes.blue = QString::fromUtf8("İbrahim Şükrü Güneş");
        bout.markDisplayCreated();
        bout.resetAll(boxes.red, boxes.blue, 180, 10);
        bout.start(180);
        bout.point(core::Side::Red, core::Award::Wazaari, false);
        bout.point(core::Side::Blue, core::Award::Yuko, false);
        bout.penalty(core::Side::Blue, 2);
        bout.senshu(core::Side::Red);
    }
    // One change: a tick of the bout clock.
    void tick() {
        bout.boutTick();
        if (bout.boutLeft < 10) bout.boutLeft = 170; // stays an ordinary tick
    }
    // The state's bytes as the mat hands them over after a change.
    QByteArray next() {
        tick();
        return mat::savedStateJson(++seq, bout.snapshot(), boxes);
    }
    // The same state as an object, as the mat built it before it wrote the bytes itself; the
    // snapshot's object is the one its bytes hold, made before the clock starts.
    QJsonObject object(qint64 n, const QJsonObject& snapshot) const {
        const QJsonObject b{{"red", boxes.red},
                            {"blue", boxes.blue},
                            {"boutMinutes", boxes.boutMinutes},
                            {"boutSeconds", boxes.boutSeconds},
                            {"extraMinutes", boxes.extraMinutes},
                            {"extraSeconds", boxes.extraSeconds}};
        return {{"seq", n}, {"snapshot", snapshot}, {"boxes", b}};
    }
};

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

struct Summary {
    double p50 = 0, p99 = 0, max = 0;
};

Summary summarise(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = v.back();
    return s;
}

void row(const char* what, const Summary& s, const char* unit, const char* target) {
    std::printf("%-44s %10.3f %10.3f %10.3f %-3s  %s\n", what, s.p50, s.p99, s.max, unit, target);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    bool quick = false;
    QString base;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--quick") {
            quick = true;
        } else if (args[i] == "--folder" && i + 1 < args.size()) {
            base = args[++i];
        } else {
            std::fprintf(stderr, "plinthor_store_bench: unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (base.isEmpty()) base = QFileInfo(store::dataFolder()).absolutePath();
    QDir().mkpath(base);
    QTemporaryDir dir(QDir(base).filePath("plinthor-store-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "plinthor_store_bench: cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString folder = dir.path();
    const int writes = quick ? 20 : 300;
    const int burstSeconds = quick ? 1 : 10;

    std::printf("\nPLINTHOR storage benchmark%s, in %s\n\n", quick ? " (quick)" : "", qPrintable(folder));
    std::printf("%-44s %10s %10s %10s %-3s  %s\n", "", "p50", "p99", "max", "", "target");

    // One synchronous write of the saved bout, as the worker does it: the check of the bytes,
    // the envelope around them, write, sync and rename.
    Console console;
    std::vector<double> writeMs;
    for (int n = 0; n < writes; ++n) {
        const QByteArray state = console.next();
        QElapsedTimer t;
        t.start();
        QString why;
        if (!store::writeStateJson(folder, state, &why)) {
            std::fprintf(stderr, "plinthor_store_bench: %s\n", qPrintable(why));
            return 1;
        }
        writeMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    row("write of bout.json (worker thread)", summarise(writeMs), "ms",
        "< 100 ms (a tick; slower is coalesced)");
    {
        const QByteArray state = console.next();
        std::vector<double> checkUs;
        bool sink = true;
        for (int n = 0; n < writes * 10; ++n) {
            QElapsedTimer t;
            t.start();
            sink = store::isJsonObject(state) && sink;
            checkUs.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        if (!sink) return 1;
        char what[64];
        std::snprintf(what, sizeof what, "  of which the check of its %lld bytes",
                      static_cast<long long>(state.size()));
        row(what, summarise(checkUs), "us", "part of the write");
    }

    // The last second of a bout for burstSeconds: a save every 100 ms, made as the mat makes it.
    // What the GUI thread pays per save, and how old the newest state on disk is when a write
    // ends. The old way's bytes and the web view's state are timed beside it, off the path.
    {
        // The journal where the program keeps it: in memory under a desktop's runtime folder.
        store::Journal journal(folder, store::Journal::memoryFolder());
        store::Journal fileJournal(folder);
        store::StateWriter writer(folder);
        QElapsedTimer clock;
        clock.start();
        std::mutex mutex;
        std::map<qint64, qint64> handedNs; // by seq
        std::vector<double> lagMs;
        writer.setAfterWriteHook([&](const QByteArray& json) {
            const qint64 seq = QJsonDocument::fromJson(json).object().value("seq").toInteger();
            std::lock_guard lock(mutex);
            lagMs.push_back(double(clock.nsecsElapsed() - handedNs[seq]) / 1e6);
        });
        std::vector<double> snapshotUs, bytesUs, journalUs, saveUs, totalUs, oldBytesUs, webUs, oldWebUs,
            fileJournalUs;
        const int ticks = burstSeconds * 10;
        for (int n = 0; n < ticks; ++n) {
            console.tick();
            const qint64 seq = ++console.seq;
            const qint64 t0 = clock.nsecsElapsed();
            const core::Snapshot s = console.bout.snapshot();
            const qint64 t1 = clock.nsecsElapsed();
            QByteArray bytes = mat::savedStateJson(seq, s, console.boxes);
            const qint64 t2 = clock.nsecsElapsed();
            journal.write(seq, bytes);
            const qint64 t3 = clock.nsecsElapsed();
            {
                std::lock_guard lock(mutex);
                handedNs[seq] = t3;
            }
            const qint64 t4 = clock.nsecsElapsed();
            writer.save(bytes);
            const qint64 t5 = clock.nsecsElapsed();
            snapshotUs.push_back(double(t1 - t0) / 1e3);
            bytesUs.push_back(double(t2 - t1) / 1e3);
            journalUs.push_back(double(t3 - t2) / 1e3);
            saveUs.push_back(double(t5 - t4) / 1e3);
            totalUs.push_back(double(t5 - t4 + t3 - t0) / 1e3);

            // Qt's way is timed from the objects the bytes hold, read before its clock starts.
            const QJsonObject snapshotObject = QJsonDocument::fromJson(s.toJsonBytes()).object();
            const QJsonObject webObject = QJsonDocument::fromJson(core::webStateJson(s)).object();
            const qint64 u0 = clock.nsecsElapsed();
            const QByteArray old = compact(console.object(seq, snapshotObject));
            const qint64 u1 = clock.nsecsElapsed();
            const QByteArray web = core::webStateJson(s);
            const qint64 u2 = clock.nsecsElapsed();
            const QByteArray oldWeb = compact(webObject);
            const qint64 u3 = clock.nsecsElapsed();
            fileJournal.write(seq, bytes);
            fileJournalUs.push_back(double(clock.nsecsElapsed() - u3) / 1e3);
            oldBytesUs.push_back(double(u1 - u0) / 1e3);
            webUs.push_back(double(u2 - u1) / 1e3);
            oldWebUs.push_back(double(u3 - u2) / 1e3);
            if (old != bytes || oldWeb != web) {
                std::fprintf(stderr, "plinthor_store_bench: the bytes differ from QJsonDocument's\n");
                return 1;
            }
            std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
        }
        writer.flush();
        row("the mat's save, 10 a second: snapshot()", summarise(snapshotUs), "us", "");
        row("  the state's bytes (mat::savedStateJson)", summarise(bytesUs), "us", "");
        row(journal.inMemory() ? "  the journal's write, in memory" : "  the journal's write, bout.journal",
            summarise(journalUs), "us", "");
        row("  save(bytes): the hand-over", summarise(saveUs), "us", "");
        row("  GUI thread in all", summarise(totalUs), "us", "p99 < 100 us, max < 2 ms (a frame: 16 ms)");
        row("the same bytes by QJsonObject, QJsonDocument", summarise(oldBytesUs), "us", "comparison");
        row("the journal's write to bout.journal", summarise(fileJournalUs), "us", "comparison");
        row("the web view's state (core::webStateJson)", summarise(webUs), "us", "");
        row("  the same by QJsonObject, QJsonDocument", summarise(oldWebUs), "us", "comparison");
        std::lock_guard lock(mutex);
        row("hand-over to on disk, 10 saves a second", summarise(lagMs), "ms", "< 200 ms (two ticks)");
        const auto stats = writer.stats();
        std::printf("%-44s %10lld of %lld saves written, %lld failed\n", "  writes at 10 a second",
                    static_cast<long long>(stats.written), static_cast<long long>(stats.handedOver),
                    static_cast<long long>(stats.failed));
    }

    // A burst as fast as the GUI thread can hand over: coalescing keeps the disk to a few writes.
    {
        store::StateWriter writer(folder);
        std::vector<double> saveUs;
        const int burst = quick ? 200 : 5000;
        qint64 last = 0;
        for (int n = 0; n < burst; ++n) {
            QByteArray bytes = console.next();
            last = console.seq;
            QElapsedTimer t;
            t.start();
            writer.save(std::move(bytes));
            saveUs.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        QElapsedTimer t;
        t.start();
        writer.flush();
        const double flushMs = double(t.nsecsElapsed()) / 1e6;
        if (store::loadState(folder).state.value("seq").toInteger() != last) {
            std::fprintf(stderr, "plinthor_store_bench: the newest state is not the one on disk\n");
            return 1;
        }
        row("save(bytes) on the GUI thread, back to back", summarise(saveUs), "us",
            "p99 < 100 us, max < 2 ms");
        const auto stats = writer.stats();
        std::printf("%-44s %10lld of %lld saves written; flush() %.1f ms\n", "  writes in the burst",
                    static_cast<long long>(stats.written), static_cast<long long>(stats.handedOver), flushMs);
    }

    // Reading the saved bout at start-up.
    std::vector<double> loadMs;
    for (int n = 0; n < writes; ++n) {
        QElapsedTimer t;
        t.start();
        const store::LoadResult r = store::loadState(folder);
        loadMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r.outcome != store::LoadResult::Outcome::Loaded) {
            std::fprintf(stderr, "plinthor_store_bench: the saved bout did not load\n");
            return 1;
        }
    }
    row("loadState()", summarise(loadMs), "ms", "< 50 ms (start-up)");

    // A line in the results log, synced before append() returns.
    {
        store::ResultsLog log(folder);
        std::vector<double> appendMs;
        store::ResultRecord r;
        r.time = QDateTime::currentDateTime();
        r.redName = QString::fromUtf8("Ayşegül Çağlayan, \"Kartal\"");
        r.blueName = QString::fromUtf8("İbrahim Şükrü Güneş");
        r.durationMs = 120000;
        r.timeRunMs = 120000;
        for (int n = 0; n < writes; ++n) {
            r.redTotal = n;
            QElapsedTimer t;
            t.start();
            QString why;
            if (!log.append(r, &why)) {
                std::fprintf(stderr, "plinthor_store_bench: %s\n", qPrintable(why));
                return 1;
            }
            appendMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        row("ResultsLog::append() (GUI thread, bout end)", summarise(appendMs), "ms",
            "< 100 ms (once a bout)");
        std::printf("%-44s %10lld bytes after %d lines\n", "  results.csv",
                    static_cast<long long>(QFileInfo(log.path()).size()), writes);
    }
    std::printf("\n");
    return 0;
}

// A power cut after every step the store takes during a day with a list and a hall: the disk as
// the cut can leave it (see powerCut.h), and the restore the program runs at start, on it.
// Nothing damaged is used, the bout that comes back is the last one the writer had on disk or
// newer, every result line the log had on disk is there whole, the list is one the mat saved and
// no older than the one on the disk, every result reaches the hall exactly once, and the
// program starts and logs on.
#include "powerCut.h"
#include "runner.h"
#include "storeSupport.h"

#include "../fakeTime.h"
#include "hall/matLink.h"
#include "mat/mat.h"
#include "store/boutFile.h"
#include "store/csvRecords.h"
#include "store/disk.h"
#include "store/journal.h"
#include "store/outbox.h"
#include "store/resultsLog.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

using core::Award;
using core::Side;
using powercut::Plant;
using powercut::Step;
using Kind = powercut::Step::Kind;

Q_DECLARE_METATYPE(powercut::Plant)

namespace {

// Below the recorded folder, so that the folders above the data are made during the recording.
const QString kData = QStringLiteral("deeper/PLINTHOR");

// tmpfs when there is one: the restores sync, and a real disk would make them slow.
QString scratchTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/tst_store_powercut-XXXXXX");
}

// A mat on a time of the test's own.
struct Rig {
    FakeTime time;
    mat::Mat m{&time};
    // A second of the running bout: one tick of its clock.
    void tick() { time.pass(1000); }
};

// What a mat brings back from a data folder, as the program starts on it.
struct Restored {
    core::Snapshot snapshot;
    mat::Inputs inputs;
    qint64 seq = -1; // of the state it came back with
    bool operator==(const Restored&) const = default;
};

Restored restoreIn(const QString& folder) {
    mat::Mat m;
    m.keepBoutsIn(folder);
    // keepBoutsIn saves what it restored at once, under the next number.
    return {m.bout().snapshot(), m.inputs(), m.savedSeq() - 1};
}

// The bout as the operator played it, recorded.
struct Recording {
    std::vector<Step> steps;
    QMap<qint64, QJsonObject> handed; // every state handed to the journal and the writer
    QList<QByteArray> lists;          // every list.json the mat saved, in order
    QString problem;                  // the drive did not go as planned
};

// The mat's outbox as its bytes say: the folder id and each result queued, by seq.
struct Queued {
    QString folder;
    QMap<qint64, QStringList> results;
};
Queued queuedIn(const QByteArray& outbox) {
    Queued q;
    const QList<QByteArray> lines = outbox.split('\n');
    q.folder = QJsonDocument::fromJson(lines.value(0)).object().value(QStringLiteral("folder")).toString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        const qint64 seq = o.value(QStringLiteral("seq")).toInteger(0);
        if (seq < 1) continue;
        QStringList fields;
        for (const QJsonValue& v : o.value(QStringLiteral("fields")).toArray())
            fields << v.toString();
        q.results[seq] = fields;
    }
    return q;
}

// A list of three bouts, as the organiser's spreadsheet gives it.
const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;CAN ŞEN;BURSA SK;CEM ÖZ;ANKARA SK;\r\n"
                         "13;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n";

Recording record(const QString& root, Plant plant) {
    Recording out;
    const QString listCsv = QFileInfo(root).dir().filePath(QStringLiteral("list.csv"));
    if (!storetest::writeAll(listCsv, kList)) out.problem = QStringLiteral("cannot write the list");
    powercut::Recorder rec(root, plant, kData);
    store::disk::setOps(&rec);
    {
        Rig r;
        // Linked to a hall whose broker is not there: every result waits in the outbox.
        hall::Settings linked;
        linked.brokerHost = QStringLiteral("127.0.0.1");
        linked.brokerPort = 1;
        linked.matName = QStringLiteral("Tatami_1");
        r.m.applySettings(linked);
        const QString data = root + QLatin1Char('/') + kData;
        qint64 saves = 0;
        QByteArray logged, listed, queued;
        // One action of the operator. What it logged is marked as on the disk once it returns
        // (the writer held meanwhile, so that nothing it does comes first); with `flush`, the
        // state the writer has on disk once it says so.
        const auto act = [&](const std::function<void()>& action, bool flush) {
            const int failed = rec.failedSyncs();
            rec.hold(true);
            action();
            const QByteArray log = storetest::readAll(data + QStringLiteral("/results.csv"));
            if (log != logged && rec.failedSyncs() == failed) rec.mark(QStringLiteral("results"), 0, log);
            logged = log;
            // A list saved, and results queued for the hall (what the link may have sent by now).
            const QByteArray list = storetest::readAll(data + QStringLiteral("/list.json"));
            if (list != listed) {
                rec.mark(QStringLiteral("list"), out.lists.size(), list);
                out.lists << list;
            }
            listed = list;
            const QByteArray box = storetest::readAll(data + QLatin1Char('/') + store::Outbox::kFileName);
            if (box != queued) rec.mark(QStringLiteral("queued"), 0, box);
            queued = box;
            rec.hold(false);
            const qint64 made = r.m.counts().saves - saves;
            saves = r.m.counts().saves;
            if (made > 1) out.problem = QStringLiteral("an action made %1 saves").arg(made);
            if (made == 1) out.handed[r.m.savedSeq()] = r.m.savedState();
            if (flush) {
                r.m.flushSaved();
                rec.mark(QStringLiteral("bout"), r.m.savedSeq());
            }
        };
        const auto type = [&](mat::Input box, const char* text, bool flush) {
            act([&] { r.m.setInput(box, QString::fromUtf8(text)); }, flush);
        };

        act([&] { r.m.keepBoutsIn(data); }, true);
        act([&] { r.m.activate(); }, true);
        act([&] { r.m.loadList(listCsv); }, true);
        act([&] { r.m.session().loadNextBout(nullptr); }, true);
        type(mat::Input::Red, "AYŞE YILMAZ", false);
        type(mat::Input::Blue, "ZEYNEP ÇİFTÇİ", true);
        type(mat::Input::BoutMinutes, "00", false);
        type(mat::Input::BoutSeconds, "05", true);
        act([&] { r.m.session().startPause(true); }, true);
        act([&] { r.m.session().point(Side::Red, Award::Wazaari, false); }, false);
        act([&] { r.m.session().point(Side::Blue, Award::Yuko, false); }, true);
        act([&] { r.m.session().penaltyStep(Side::Blue, false); }, true);
        for (int n = 0; n < 3; ++n)
            act([&] { r.tick(); }, false); // a burst: the writer takes the newest
        act([&] { r.m.session().endBout(true); }, true);
        act([&] { r.m.session().declareWinner(); }, true);
        // The hall's receipt for the first result: the hall has it, whatever the mat's disk does.
        const QString folder = queuedIn(queued).folder;
        rec.mark(QStringLiteral("held"), 1);
        act([&] { emit r.m.outputs().link()->acknowledged(folder, 1); }, false);
        act([&] { r.m.session().clearBoard(); }, true);
        type(mat::Input::Red, "ALİ KARTAL", false);
        type(mat::Input::Blue, "CAN DEMİR", true);
        act([&] { r.m.session().startPause(true); }, false);
        act([&] { r.m.session().point(Side::Red, Award::Ippon, false); }, false);
        // The disk fills as the bout ends: that result's line fails; the mat keeps it and writes it
        // again ahead of the next one, so both reach results.csv and the hall's outbox.
        rec.failNextSync(QStringLiteral("results.csv"), ENOSPC);
        act([&] { r.m.session().endBout(true); }, true);
        if (r.m.unsaved(mat::Kept::Results).isEmpty() ||
            !r.m.note(mat::Note::Keeping).contains(QStringLiteral("results.csv")))
            out.problem = QStringLiteral("the full disk went unnoticed: ") + r.m.note(mat::Note::Keeping);
        act([&] { r.m.session().declare(Side::Blue); }, true);
        if (rec.failedSyncs() != 1) out.problem = QStringLiteral("the disk never filled");
        if (queuedIn(queued).results.size() != 4)
            out.problem =
                QStringLiteral("%1 results queued for the hall, not 4").arg(queuedIn(queued).results.size());
        if (out.lists.size() < 3)
            out.problem = QStringLiteral("the list was saved %1 times").arg(out.lists.size());
    }
    store::disk::setOps(nullptr);
    out.steps = rec.steps();
    if (!rec.unsupported().isEmpty()) out.problem = rec.unsupported();
    return out;
}

bool handedOver(const QByteArray& boutJson, const QMap<qint64, QJsonObject>& handed) {
    const QJsonObject file = QJsonDocument::fromJson(boutJson).object();
    const QJsonObject state = file.value(QStringLiteral("state")).toObject();
    const qint64 seq = state.value(QStringLiteral("seq")).toInteger(-1);
    return file.value(QStringLiteral("format")) == QStringLiteral("plinthor-bout") &&
           file.value(QStringLiteral("version")) == 1 && handed.contains(seq) && handed[seq] == state;
}

// Written after the restore, as the next bout's line would be.
store::ResultRecord nextLine() {
    store::ResultRecord r;
    r.time = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
    r.event = store::ResultRecord::Event::End;
    r.redName = QStringLiteral("SONRAKİ");
    r.blueName = QStringLiteral("MAÇ");
    r.redTotal = 1;
    r.endedBy = core::EndedBy::Clock;
    return r;
}

struct Outcome {
    qint64 seq = -1;
    QString problem;
};

// The folder a cut left (but its log), written to `at` and restored by a mat as the program
// starts: what came back, or what went wrong.
Outcome restoreAndCheck(const powercut::Folder& cut, const QString& at,
                        const QMap<qint64, Restored>& expected, const QMap<qint64, QJsonObject>& handed) {
    if (!cut.writeTo(at)) return {-1, QStringLiteral("cannot write the folder")};
    const QString data = at + QLatin1Char('/') + kData;
    const QString boutJson = kData + QStringLiteral("/bout.json");
    Restored got;
    try {
        got = restoreIn(data);
    } catch (...) {
        return {-1, QStringLiteral("the restore threw")};
    }
    const qint64 seq = got.seq;
    if (!expected.contains(seq))
        return {seq, QStringLiteral("it came back with state %1, never handed over").arg(seq)};
    if (got != expected[seq])
        return {
            seq,
            QStringLiteral("it came back with a bout that is not state %1 as it was handed over").arg(seq)};

    // A damaged bout.json is set aside whole, a good one is not; nothing else is touched.
    const QStringList aside = QDir(data).entryList({QStringLiteral("bout.json.damaged-*")}, QDir::Files);
    if (cut.files.contains(boutJson)) {
        const QByteArray old = cut.files[boutJson];
        const bool good = handedOver(old, handed);
        if (good && !aside.isEmpty()) return {seq, QStringLiteral("a good bout.json was set aside")};
        if (!good && (aside.size() != 1 || storetest::readAll(data + QLatin1Char('/') + aside[0]) != old))
            return {seq,
                    QStringLiteral("a damaged bout.json (%1 bytes) was not set aside whole").arg(old.size())};
    } else if (!aside.isEmpty()) {
        return {seq, QStringLiteral("something was set aside from nothing")};
    }
    for (auto it = cut.files.begin(); it != cut.files.end(); ++it) {
        const QString name = it.key().mid(kData.size() + 1);
        if (name == QLatin1String("bout.json") || name == QLatin1String("bout.journal")) continue;
        if (storetest::readAll(at + QLatin1Char('/') + it.key()) != it.value())
            return {seq, QStringLiteral("%1 was changed").arg(it.key())};
    }

    // The program goes on: the bout it came back with saved again, under the next number.
    const store::LoadResult saved = store::loadState(data);
    if (saved.outcome != store::LoadResult::Outcome::Loaded ||
        saved.state.value(QStringLiteral("seq")).toInteger() != seq + 1)
        return {seq, QStringLiteral("the bout it came back with was not saved again")};

    return {seq, {}};
}

// The log a cut left, alone in `at`, and a line logged after it: what went wrong, or nothing.
// The next line stands on a line of its own after whatever the cut left.
QString logAfter(const std::optional<QByteArray>& cut, const QString& at) {
    if (!QDir().mkpath(at) || (cut && !storetest::writeAll(at + QStringLiteral("/results.csv"), *cut)))
        return QStringLiteral("cannot write the log");
    const QByteArray before = cut.value_or(QByteArray());
    store::ResultsLog log(at);
    QString why;
    if (!log.append(nextLine(), &why)) return QStringLiteral("cannot log after the restore: ") + why;
    const QByteArray after = storetest::readAll(at + QStringLiteral("/results.csv"));
    // A log whose first line is not the header (a line cut short over zeros) is set aside whole
    // and a new one started; any other is only added to.
    const QStringList old = QDir(at).entryList({QStringLiteral("results.csv.old-*")}, QDir::Files);
    if (!after.startsWith(before) &&
        (old.size() != 1 || storetest::readAll(at + QLatin1Char('/') + old[0]) != before))
        return QStringLiteral("the log was rewritten");
    if (!after.endsWith('\n' + store::ResultsLog::recordLine(nextLine()) + "\r\n"))
        return QStringLiteral("the next line does not stand on a line of its own");
    const QList<QStringList> rows = storetest::parseCsv(after);
    if (rows.size() < 2 || rows.last() != store::ResultsLog::fields(nextLine()))
        return QStringLiteral("the next line does not read back");
    return {};
}

// The list a cut left, alone in `at`, restored by a mat: what went wrong, or nothing.
QString listAfter(const QByteArray& cut, const QString& at) {
    if (!QDir().mkpath(at) || !storetest::writeAll(at + QStringLiteral("/list.json"), cut))
        return QStringLiteral("cannot write the list");
    mat::Mat m;
    m.keepBoutsIn(at);
    if (!QDir(at).entryList({QStringLiteral("list.json.damaged-*")}, QDir::Files).isEmpty())
        return QStringLiteral("list.json was set aside as damaged");
    if (m.draw().bouts.size() != 3) return QStringLiteral("the list did not come back");
    return {};
}

// What the hall gets of the results a cut left: the outbox opened on them (as the mat does at
// start) and sent, after what the mat may have sent before the cut (`sent`, the outbox's bytes
// then) and what the hall said it had (`held`). Every whole line of results.csv reaches the
// hall, under one key only, and no key is given to two results. `unqueued`: lines the log
// reported as not written, which the hall may never get.
QString hallAfter(const std::optional<QByteArray>& log, const std::optional<QByteArray>& outbox,
                  const QByteArray& sent, qint64 held, const QList<QStringList>& unqueued,
                  const QString& at) {
    if (!QDir().mkpath(at) || (log && !storetest::writeAll(at + QStringLiteral("/results.csv"), *log)) ||
        (outbox && !storetest::writeAll(at + QLatin1Char('/') + store::Outbox::kFileName, *outbox)))
        return QStringLiteral("cannot write the folder");
    const Queued before = queuedIn(sent);
    store::Outbox o(at);
    QString why;
    if (!o.open(&why)) return QStringLiteral("the outbox does not open: ") + why;
    QMap<QStringList, qint64> pending;
    for (const store::Outbox::Entry& e : o.pending()) {
        const bool sameFolder = o.folderId() == before.folder;
        if (sameFolder && before.results.contains(e.seq) && before.results[e.seq] != e.fields)
            return QStringLiteral("seq %1 queued for another result than the one that may be at the hall")
                .arg(e.seq);
        const qint64 first = before.results.key(e.fields, 0);
        if (first > 0 && !(sameFolder && first == e.seq))
            return QStringLiteral("result %1 queued again under a new key: the hall keeps it twice")
                .arg(first);
        if (pending.contains(e.fields)) return QStringLiteral("a result queued twice");
        pending.insert(e.fields, e.seq);
    }
    if (!log) return {};
    const qsizetype eol = log->indexOf('\n');
    if (eol < 0) return {};
    for (const store::CsvRecord& r : store::readCsv(*log, eol + 1).records) {
        if (r.fields.size() != store::ResultsLog::header().size() || unqueued.contains(r.fields)) continue;
        const qint64 seq = before.results.key(r.fields, 0);
        const bool atTheHall = seq > 0 && seq <= held;
        if (!atTheHall && !pending.contains(r.fields))
            return QStringLiteral("the result of %1 never reaches the hall").arg(r.fields.value(2));
    }
    return {};
}

struct Tally {
    int cuts = 0;     // cut points
    int variants = 0; // ways the cut left the disk, tried
    int folders = 0;  // different folders among them
    int restores = 0; // restores run: one for each folder the restore reads differently
    int logs = 0;     // lines logged after the cut: one for each different log
    int halls = 0;    // outboxes opened: one for each different log, outbox and what the hall had
};

// Cuts the power after every step of `r`, in every variant; the first problem, or nothing.
QString cutEverywhere(const Recording& r, const QString& scratch, Tally* tally) {
    // What a mat brings back from each state handed over, alone in bout.json; 0: from nothing.
    QMap<qint64, Restored> expected;
    QMap<qint64, QJsonObject> states = r.handed;
    states.insert(0, {});
    for (auto it = states.begin(); it != states.end(); ++it) {
        const QString ref = scratch + QStringLiteral("/reference-%1").arg(it.key());
        if (it.key() > 0 && !store::writeState(ref, it.value()))
            return QStringLiteral("cannot write a reference");
        expected[it.key()] = restoreIn(ref);
        if (expected[it.key()].seq != it.key())
            return QStringLiteral("state %1 does not come back alone").arg(it.key());
    }

    powercut::Disk disk(r.steps);
    // The restore reads everything in the folder but the log, and the journal only through
    // store::Journal::read: it runs once for each folder it reads differently (journals that read
    // as the same entry, or as none, are the same to it). The log is tried alone, once for each
    // content.
    QHash<QByteArray, Outcome> outcomes;
    QHash<QByteArray, QString> logs;
    QHash<QByteArray, QByteArray> journals; // bytes: what Journal::read makes of them
    const QString journal = kData + QStringLiteral("/bout.journal");
    const auto readAs = [&](const QByteArray& bytes) {
        auto it = journals.find(bytes);
        if (it == journals.end()) {
            const QString at = scratch + QStringLiteral("/journal");
            QDir().mkpath(at);
            storetest::writeAll(at + QStringLiteral("/bout.journal"), bytes);
            const std::optional<store::Journal::Entry> entry = store::Journal::read(at);
            it = journals.insert(bytes, entry ? QByteArray::number(entry->seq) + ' ' +
                                                    QJsonDocument(entry->state).toJson(QJsonDocument::Compact)
                                              : QByteArray("not read"));
        }
        return *it;
    };
    qint64 syncedSeq = 0; // the newest state the writer said was on the disk
    QByteArray syncedLog; // the log as it was when its last line was on the disk
    int syncedList = -1;  // the newest list the mat had saved
    QByteArray sent;      // the outbox when the last result queued was handed to the link
    qint64 held = 0;      // what the hall said it had
    const QString results = kData + QStringLiteral("/results.csv");
    const QString listJson = kData + QStringLiteral("/list.json");
    const QString outboxFile = kData + QLatin1Char('/') + store::Outbox::kFileName;
    // The lines the log reported as not written: never queued for the hall.
    QList<QStringList> unqueued;
    {
        QByteArray finalLog, finalBox;
        for (const Step& s : r.steps) {
            if (s.kind == Kind::Mark && s.name == QLatin1String("results")) finalLog = s.bytes;
            if (s.kind == Kind::Mark && s.name == QLatin1String("queued")) finalBox = s.bytes;
        }
        const Queued q = queuedIn(finalBox);
        const qsizetype eol = finalLog.indexOf('\n');
        for (const store::CsvRecord& rec : store::readCsv(finalLog, eol + 1).records)
            if (!q.results.values().contains(rec.fields)) unqueued << rec.fields;
    }
    QHash<QByteArray, QString> lists, halls;
    for (int k = 0; k <= int(r.steps.size()); ++k) {
        disk.cutAt(k);
        if (k > 0 && r.steps[size_t(k - 1)].kind == Kind::Mark) {
            const Step& m = r.steps[size_t(k - 1)];
            if (m.name == QLatin1String("bout")) syncedSeq = m.at;
            if (m.name == QLatin1String("results")) syncedLog = m.bytes;
            if (m.name == QLatin1String("list")) syncedList = int(m.at);
            if (m.name == QLatin1String("queued")) sent = m.bytes;
            if (m.name == QLatin1String("held")) held = m.at;
        }
        ++tally->cuts;
        QRandomGenerator random(quint32(k) * 2654435761u + 20261217u);
        QSet<QByteArray> seen;
        for (const powercut::Variant& v : disk.variants(random)) {
            ++tally->variants;
            const powercut::Folder f = disk.build(v);
            const QByteArray key = f.key();
            if (seen.contains(key)) continue;
            seen.insert(key);
            ++tally->folders;
            const QString where =
                QStringLiteral("power cut after step %1 of %2, %3").arg(k).arg(r.steps.size()).arg(v.name);
            if (!f.files.value(results).startsWith(syncedLog))
                return QStringLiteral("%1: a result line on the disk was lost or damaged").arg(where);
            powercut::Folder rest = f;
            const std::optional<QByteArray> log =
                rest.files.contains(results) ? std::optional(rest.files.take(results)) : std::nullopt;
            // The list and the outbox are tried apart from the bout, each once for each content.
            const std::optional<QByteArray> list =
                rest.files.contains(listJson) ? std::optional(rest.files.take(listJson)) : std::nullopt;
            const std::optional<QByteArray> outbox =
                rest.files.contains(outboxFile) ? std::optional(rest.files.take(outboxFile)) : std::nullopt;
            if (list) {
                const int version = int(r.lists.indexOf(*list));
                if (version < 0) return QStringLiteral("%1: list.json is no list the mat saved").arg(where);
                if (version < syncedList)
                    return QStringLiteral("%1: list.json went back to an older one").arg(where);
                auto listed = lists.find(*list);
                if (listed == lists.end()) {
                    const QString at = scratch + QStringLiteral("/list-%1").arg(lists.size());
                    listed = lists.insert(*list, listAfter(*list, at));
                    QDir(at).removeRecursively();
                }
                if (!listed->isEmpty()) return QStringLiteral("%1: %2").arg(where, *listed);
            } else if (syncedList >= 0) {
                return QStringLiteral("%1: list.json on the disk was lost").arg(where);
            }
            const QByteArray hallKey = (log ? QByteArray("+") + *log : QByteArray("-")) + '\0' +
                                       (outbox ? QByteArray("+") + *outbox : QByteArray("-")) + '\0' + sent +
                                       '\0' + QByteArray::number(held);
            auto hallIt = halls.find(hallKey);
            if (hallIt == halls.end()) {
                const QString at = scratch + QStringLiteral("/hall-%1").arg(tally->halls++);
                hallIt = halls.insert(hallKey, hallAfter(log, outbox, sent, held, unqueued, at));
                QDir(at).removeRecursively();
            }
            if (!hallIt->isEmpty()) return QStringLiteral("%1: %2").arg(where, *hallIt);
            powercut::Folder read = rest;
            if (read.files.contains(journal)) read.files[journal] = readAs(read.files[journal]);
            auto it = outcomes.find(read.key());
            if (it == outcomes.end()) {
                const QString at = scratch + QStringLiteral("/cut-%1").arg(tally->restores++);
                it = outcomes.insert(read.key(), restoreAndCheck(rest, at, expected, r.handed));
                QDir(at).removeRecursively();
            }
            if (!it->problem.isEmpty()) return QStringLiteral("%1: %2").arg(where, it->problem);
            const QByteArray logKey = log ? QByteArray("+") + *log : QByteArray("-");
            auto logged = logs.find(logKey);
            if (logged == logs.end()) {
                const QString at = scratch + QStringLiteral("/log-%1").arg(tally->logs++);
                logged = logs.insert(logKey, logAfter(log, at));
                QDir(at).removeRecursively();
            }
            if (!logged->isEmpty()) return QStringLiteral("%1: %2").arg(where, *logged);
            if (it->seq < syncedSeq)
                return QStringLiteral("%1: came back with state %2, but state %3 was on the disk")
                    .arg(where)
                    .arg(it->seq)
                    .arg(syncedSeq);
        }
    }
    return {};
}

// Steps for the model's own cases.
Step made(const QString& name, int file) {
    return Step(Kind::Create, name, {}, file);
}
Step linked(const QString& name, int file) {
    return Step(Kind::Link, name, {}, file);
}
Step folderMade(const QString& name) {
    return Step(Kind::Mkdir, name);
}
Step renamed(const QString& from, const QString& to) {
    return Step(Kind::Rename, from, to);
}
Step written(int file, qint64 at, const QByteArray& bytes) {
    return Step(Kind::Write, {}, {}, file, at, bytes);
}
Step synced(int file) {
    return Step(Kind::Sync, {}, {}, file);
}
Step folderSynced(const QString& name) {
    return Step(Kind::SyncFolder, name);
}

// Every content `name` can have after the steps, over all the variants; "-" when it is not there.
QSet<QByteArray> outcomesOf(const std::vector<Step>& steps, const QString& name) {
    powercut::Disk disk(steps);
    disk.cutAt(int(steps.size()));
    QRandomGenerator random(7);
    QSet<QByteArray> out;
    for (const powercut::Variant& v : disk.variants(random, 64)) {
        const powercut::Folder f = disk.build(v);
        out.insert(f.files.contains(name) ? f.files[name] : QByteArray("-"));
    }
    return out;
}

QString shown(const QSet<QByteArray>& set) {
    QStringList items;
    for (const QByteArray& b : set)
        items << QString::fromLatin1(b.toPercentEncoding("-"));
    items.sort();
    return items.join(QStringLiteral(", "));
}

} // namespace

class TestStorePowerCut : public QObject {
    Q_OBJECT
private slots:
    void modelKeepsWhatWasSynced();
    void storeStepsInOrder();
    void journalCutShort_data();
    void journalCutShort();
    void lineAfterAFailedSync_data();
    void lineAfterAFailedSync();
    void cutAfterEveryStep_data();
    void cutAfterEveryStep();
};

// The model against cases worked out by hand: what may survive, and what may not.
void TestStorePowerCut::modelKeepsWhatWasSynced() {
    const QByteArray gone("-");
    // A file "a" that holds "old" for good: the start of several cases.
    const std::vector<Step> old{made("a", 0), written(0, 0, "old"), synced(0), folderSynced({})};
    const auto with = [&](std::vector<Step> more) {
        std::vector<Step> all = old;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString file;
        QList<QByteArray> possible, impossible;
        QByteArray tornFrom; // some cut-short prefix of it must be possible
    };
    const Case cases[] = {
        {"written, not synced",
         {made("a", 0), folderSynced({}), written(0, 0, "new")},
         "a",
         {"", "new"},
         {gone},
         "new"},
        {"written and synced",
         {made("a", 0), folderSynced({}), written(0, 0, "new"), synced(0)},
         "a",
         {"new"},
         {"", gone},
         {}},
        {"synced but its name not yet",
         {made("a", 0), written(0, 0, "new"), synced(0)},
         "a",
         {gone, "new"},
         {""},
         {}},
        {"renamed over, folder not synced",
         with({made({}, 1), written(1, 0, "new"), synced(1), linked("a.tmp", 1), renamed("a.tmp", "a")}),
         "a",
         {"old", "new"},
         {"", gone},
         {}},
        {"renamed over, folder synced",
         with({made({}, 1), written(1, 0, "new"), synced(1), linked("a.tmp", 1), renamed("a.tmp", "a"),
               folderSynced({})}),
         "a",
         {"new"},
         {"old", "", gone},
         {}},
        // The sync and the rename point different ways: the name is durable, the data is not.
        {"renamed over before its data was synced",
         with({made({}, 1), written(1, 0, "new"), linked("a.tmp", 1), renamed("a.tmp", "a"),
               folderSynced({})}),
         "a",
         {"", "new"},
         {"old", gone},
         {}},
        {"in a new folder whose name is not synced",
         {folderMade("d"), made("d/a", 0), written(0, 0, "x"), synced(0), folderSynced("d")},
         "d/a",
         {gone, "x"},
         {""},
         {}},
        {"in a new folder whose name is synced",
         {folderMade("d"), folderSynced({}), made("d/a", 0), written(0, 0, "x"), synced(0),
          folderSynced("d")},
         "d/a",
         {"x"},
         {gone, ""},
         {}},
        {"written over, in any order",
         {made("a", 0), folderSynced({}), written(0, 0, "AAAA"), written(0, 0, "BB")},
         "a",
         {"", "AAAA", "BB", "BBAA"},
         {gone},
         {}},
        {"appended without the write before",
         {made("a", 0), folderSynced({}), written(0, 0, "abc"), written(0, 3, "def")},
         "a",
         {"", "abc", "abcdef", QByteArray("\0\0\0def", 6)},
         {gone},
         {}},
        {"synced, then written again", with({written(0, 0, "NEW")}), "a", {"old", "NEW"}, {"", gone}, "NEW"},
    };
    for (const Case& c : cases) {
        const QSet<QByteArray> got = outcomesOf(c.steps, c.file);
        for (const QByteArray& p : c.possible)
            QVERIFY2(got.contains(p),
                     qPrintable(QStringLiteral("%1: \"%2\" missing from %3")
                                    .arg(QLatin1String(c.name), QString::fromLatin1(p), shown(got))));
        for (const QByteArray& p : c.impossible)
            QVERIFY2(!got.contains(p),
                     qPrintable(QStringLiteral("%1: \"%2\" in %3")
                                    .arg(QLatin1String(c.name), QString::fromLatin1(p), shown(got))));
        if (!c.tornFrom.isEmpty()) {
            const bool torn = std::any_of(got.begin(), got.end(), [&](const QByteArray& b) {
                for (qsizetype n = 1; n < c.tornFrom.size(); ++n)
                    if (b.startsWith(c.tornFrom.left(n)) && !b.startsWith(c.tornFrom)) return true;
                return false;
            });
            QVERIFY2(torn,
                     qPrintable(
                         QStringLiteral("%1: never cut short in %2").arg(QLatin1String(c.name), shown(got))));
        }
    }
}

// The store's own steps, as the recorder sees them: data synced before its name is made
// durable, and the folder synced after.
void TestStorePowerCut::storeStepsInOrder() {
    QTemporaryDir dir(scratchTemplate());
    QVERIFY(dir.isValid());
    powercut::Recorder rec(dir.path());
    store::disk::setOps(&rec);
    const QString data = dir.filePath(QStringLiteral("a/b"));
    QString why;
    const bool made = store::disk::ensureFolder(data, &why);
    const bool savedOnce = store::writeState(data, QJsonObject{{QStringLiteral("seq"), 1}}, &why);
    const bool savedTwice = store::writeState(data, QJsonObject{{QStringLiteral("seq"), 2}}, &why);
    store::ResultsLog log(data);
    const bool loggedOnce = log.append(nextLine(), &why);
    const bool loggedTwice = log.append(nextLine(), &why);
    {
        store::Journal journal(data);
        journal.write(3, "{}");
    }
    store::disk::setOps(nullptr);
    QVERIFY2(made && savedOnce && savedTwice && loggedOnce && loggedTwice, qPrintable(why));
    QVERIFY2(rec.unsupported().isEmpty(), qPrintable(rec.unsupported()));

    QStringList got;
    for (const Step& s : rec.steps()) {
        static const char* const kinds[] = {"create", "link", "mkdir",       "rename", "unlink",
                                            "write",  "sync", "sync folder", "mark"};
        QString name = s.kind == Kind::Rename ? s.to : s.name;
        // The new file's name is random; a file made without one shows as "new".
        name.replace(QRegularExpression(QStringLiteral("bout\\.json\\.\\w{6}$")),
                     QStringLiteral("bout.json.tmp"));
        if (s.kind == Kind::Create && name.isEmpty()) name = QStringLiteral("new");
        got << QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(s.kind)]), name).trimmed();
    }
    // A file made without a name (O_TMPFILE) is named once whole; where there is none, it is made
    // with its temporary name.
    const bool unnamed = got.contains(QStringLiteral("create new"));
    const QString made1 = unnamed ? QStringLiteral("create new") : QStringLiteral("create a/b/bout.json.tmp");
    const QStringList save{made1, QStringLiteral("write"),
                           unnamed ? QStringLiteral("sync") : QStringLiteral("sync a/b/bout.json.tmp")};
    QStringList expected{QStringLiteral("mkdir a"), QStringLiteral("mkdir a/b"),
                         QStringLiteral("sync folder"), QStringLiteral("sync folder a")};
    for (int n = 0; n < 2; ++n) {
        expected << save;
        if (unnamed) expected << QStringLiteral("link a/b/bout.json.tmp");
        expected << QStringLiteral("rename a/b/bout.json") << QStringLiteral("sync folder a/b");
    }
    // The log's first line: the file is new, so the folder is synced after; the next line is
    // synced alone.
    expected << QStringLiteral("create a/b/results.csv") << QStringLiteral("write")
             << QStringLiteral("sync a/b/results.csv") << QStringLiteral("sync folder a/b")
             << QStringLiteral("write") << QStringLiteral("sync a/b/results.csv");
    // The journal is never synced: bout.json is the durable copy.
    expected << QStringLiteral("create a/b/bout.journal") << QStringLiteral("write");
    QCOMPARE(got, expected);
}

void TestStorePowerCut::journalCutShort_data() {
    QTest::addColumn<qint64>("saved");    // the state in bout.json
    QTest::addColumn<qint64>("whole");    // the journal's entry, whole
    QTest::addColumn<qint64>("over");     // a newer entry written over it and cut short...
    QTest::addColumn<QByteArray>("kept"); // ...after this much of it: its header up to here
    QTest::addColumn<qint64>("back");     // the state the mat comes back with
    QTest::newRow("whole and newer than the save") << 3LL << 5LL << 0LL << QByteArray() << 5LL;
    QTest::newRow("whole and older than the save") << 5LL << 3LL << 0LL << QByteArray() << 5LL;
    // The journal's number is newer than the save's, its checksum holds, and its state is older.
    QTest::newRow("cut short in its number")
        << 4LL << 3LL << 5LL << QByteArray("PLINTHOR-JOURNAL 2 5") << 4LL;
    QTest::newRow("cut short in its state") << 4LL << 3LL << 5LL << QByteArray("\"snapshot\"") << 4LL;
}

// A journal a power cut left whole or cut short, beside a synced save: the newer whole state
// comes back, never an entry put together from two.
void TestStorePowerCut::journalCutShort() {
    QFETCH(qint64, saved);
    QFETCH(qint64, whole);
    QFETCH(qint64, over);
    QFETCH(QByteArray, kept);
    QFETCH(qint64, back);
    QTemporaryDir dir(scratchTemplate());
    QVERIFY(dir.isValid());
    // A mat's states 1 to 6, and the journal's bytes after each.
    const QString play = dir.filePath(QStringLiteral("play"));
    const QString journal = play + QStringLiteral("/bout.journal");
    QMap<qint64, QJsonObject> states;
    QMap<qint64, QByteArray> entries;
    {
        Rig r;
        const std::function<void()> actions[] = {
            [&] { r.m.keepBoutsIn(play); },
            [&] { r.m.activate(); },
            [&] { r.m.session().startPause(true); },
            [&] { r.m.session().point(Side::Red, Award::Wazaari, false); },
            [&] { r.m.session().point(Side::Blue, Award::Yuko, false); },
            [&] { r.m.session().startPause(true); },
        };
        for (const auto& action : actions) {
            action();
            states[r.m.savedSeq()] = r.m.savedState();
            entries[r.m.savedSeq()] = storetest::readAll(journal);
        }
    }
    QCOMPARE(states.lastKey(), 6);

    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(store::writeState(data, states[saved]));
    QByteArray bytes = entries[whole];
    if (over) {
        const QByteArray newer = entries[over];
        const qsizetype cut = newer.indexOf(kept) + kept.size();
        QVERIFY(cut >= kept.size());
        bytes = newer.left(cut) + bytes.mid(cut);
    }
    QVERIFY(storetest::writeAll(data + QStringLiteral("/bout.journal"), bytes));

    const QString alone = dir.filePath(QStringLiteral("alone"));
    QVERIFY(store::writeState(alone, states[back]));
    const Restored expected = restoreIn(alone);
    QCOMPARE(expected.seq, back);
    const Restored got = restoreIn(data);
    QCOMPARE(got.seq, back);
    QVERIFY(got == expected);
}

void TestStorePowerCut::lineAfterAFailedSync_data() {
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<bool>("caught");
    QTest::newRow("the log as it is") << Plant::None << false;
    QTest::newRow("no folder sync after the run's first line") << Plant::ResultsFolderSync << true;
}

// A run made the log and failed to sync its line (a full disk); the next run's first line is on
// the disk when it says so, name and all, with no save of the bout to sync the folder for it.
void TestStorePowerCut::lineAfterAFailedSync() {
    QFETCH(Plant, plant);
    QFETCH(bool, caught);
    QTemporaryDir dir(scratchTemplate());
    QVERIFY(dir.isValid());
    powercut::Recorder rec(dir.path(), plant, QString());
    store::disk::setOps(&rec);
    rec.failNextSync(QStringLiteral("results.csv"), ENOSPC);
    const bool first = store::ResultsLog(dir.path()).append(nextLine());
    const bool second = store::ResultsLog(dir.path()).append(nextLine());
    rec.mark(QStringLiteral("results"), 0, storetest::readAll(dir.filePath(QStringLiteral("results.csv"))));
    store::disk::setOps(nullptr);
    QVERIFY(!first && second);

    const std::vector<Step> steps = rec.steps();
    powercut::Disk disk(steps);
    QByteArray synced;
    QString lost;
    int variants = 0;
    for (int k = 0; k <= int(steps.size()) && lost.isEmpty(); ++k) {
        disk.cutAt(k);
        if (k > 0 && steps[size_t(k - 1)].kind == Kind::Mark) synced = steps[size_t(k - 1)].bytes;
        QRandomGenerator random(quint32(k) + 1);
        for (const powercut::Variant& v : disk.variants(random)) {
            ++variants;
            const powercut::Folder f = disk.build(v);
            if (!f.files.value(QStringLiteral("results.csv")).startsWith(synced)) {
                lost = QStringLiteral("cut after step %1 of %2, %3").arg(k).arg(steps.size()).arg(v.name);
                break;
            }
        }
    }
    QVERIFY(variants > 0);
    if (caught)
        QVERIFY2(!lost.isEmpty(), "the planted fault went unnoticed");
    else
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("the line on the disk was lost: ") + lost));
}

void TestStorePowerCut::cutAfterEveryStep_data() {
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<bool>("caught");
    QTest::newRow("the store as it is") << Plant::None << false;
    // Each fault planted must be caught, or the test could not catch it in the store.
    QTest::newRow("no data sync before the rename") << Plant::DataSyncBeforeRename << true;
    QTest::newRow("no folder sync after the rename") << Plant::FolderSyncAfterRename << true;
    QTest::newRow("no sync of a result line") << Plant::ResultsSync << true;
    QTest::newRow("no folder sync after the log's first line") << Plant::ResultsFolderSync << true;
    QTest::newRow("no sync of the new folders above the data") << Plant::NewFolderSync << true;
    QTest::newRow("no sync of an outbox line") << Plant::OutboxSync << true;
}

void TestStorePowerCut::cutAfterEveryStep() {
    QFETCH(Plant, plant);
    QFETCH(bool, caught);
    QTemporaryDir dir(scratchTemplate());
    QVERIFY(dir.isValid());
    const QString live = dir.filePath(QStringLiteral("live"));
    QVERIFY(QDir().mkpath(live));
    const Recording r = record(live, plant);
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QVERIFY(r.handed.size() >= 20);
    QVERIFY(!r.handed.contains(0));

    Tally tally;
    const QString problem = cutEverywhere(r, dir.filePath(QStringLiteral("cuts")), &tally);
    if (caught) {
        QVERIFY2(!problem.isEmpty(), "the planted fault went unnoticed");
        qInfo("caught: %s", qPrintable(problem));
        return;
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qInfo("%d steps, %d states handed over: %d cut points, %d variants tried, %d different folders, "
          "%d restores run, %d logs written on, %d outboxes opened",
          int(r.steps.size()), int(r.handed.size()), tally.cuts, tally.variants, tally.folders,
          tally.restores, tally.logs, tally.halls);
}

PLINTHOR_TEST_GUILESS(TestStorePowerCut)
#include "tst_store_powercut.moc"

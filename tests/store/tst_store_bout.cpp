// The saved bout on disk: the round trip, damaged files set aside intact, and the folder.
#include "i18n/language.h"
#include "runner.h"
#include "store/boutFile.h"
#include "store/folder.h"
#include "store/journal.h"
#include "storeSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;
using Outcome = store::LoadResult::Outcome;

class TestStoreBout : public QObject {
    Q_OBJECT
private slots:
    // Its messages are checked in English (and in Turkish where said).
    void initTestCase() { i18n::use(QStringLiteral("en")); }
    void cleanupTestCase() { i18n::use(QStringLiteral("tr")); }
    void dataFolderFollowsXdg();
    void roundTrip();
    void clearedLeavesNothing();
    void invisibleMarkAtTheStartOfATextKept_data();
    void invisibleMarkAtTheStartOfATextKept();
    void stateBytesSplicedAsTheyAre_data();
    void stateBytesSplicedAsTheyAre();
    void damaged_data();
    void damaged();
    void setAsideNamesNeverCollide();
    void killedWhileSavingLeavesOldOrNew();
    void damagedFileIsNotWrittenOver();
    void rejectedByTheProgramIsSetAside();
    void unreadableFileIsSetAside();
    void unmovableFileIsKept();
    void readOnlyFolderKeepsTheOldSave();
    void folderInPlaceOfTheFolder();
    void journalVersions_data();
    void journalVersions();
    void journalMemoryOnlyWhenPrivateAndInMemory_data();
    void journalMemoryOnlyWhenPrivateAndInMemory();
    void journalInMemory();
};

namespace {

// A folder in memory (tmpfs), as a desktop's runtime folder is.
bool inMemory(const QString& folder) {
    struct statfs fs {};
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_type == 0x01021994;
}

QJsonObject sampleState() {
    QJsonObject core;
    core.insert("redScore", 3);
    core.insert("blueScore", 1);
    core.insert("remainingMs", 61234);
    core.insert("penalties", QJsonArray{1, 4});
    QJsonObject state;
    state.insert("core", core);
    state.insert("redName", QString::fromUtf8("Ayşe Çağlar, \"Kartal\""));
    state.insert("blueName", QString::fromUtf8("İsmail Öğüt\nikinci satır"));
    state.insert("duration", "2:00");
    return state;
}

QByteArray envelope(const QJsonValue& format, const QJsonValue& version,
                    const std::optional<QJsonValue>& state) {
    QJsonObject o;
    o.insert("format", format);
    o.insert("version", version);
    o.insert("saved", "2026-12-17T04:35:12+03:00");
    if (state) o.insert("state", *state);
    return QJsonDocument(o).toJson();
}

QString statePath(const QTemporaryDir& dir) {
    return dir.filePath("bout.json");
}

} // namespace

void TestStoreBout::dataFolderFollowsXdg() {
    QTemporaryDir xdg;
    QVERIFY(xdg.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path()));
    QCoreApplication::setApplicationName("PLINTHOR");
    const QString folder = store::dataFolder();
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(folder, QDir(xdg.path()).filePath("PLINTHOR"));
}

void TestStoreBout::roundTrip() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("deeper/PLINTHOR"); // created on the first save
    QCOMPARE(store::loadState(folder).outcome, Outcome::Nothing);
    QString why;
    QVERIFY2(store::writeState(folder, sampleState(), &why), qPrintable(why));
    const store::LoadResult loaded = store::loadState(folder);
    QCOMPARE(loaded.outcome, Outcome::Loaded);
    QCOMPARE(loaded.state, sampleState());
    QVERIFY(loaded.message.isEmpty());

    const QJsonObject envelope = QJsonDocument::fromJson(readAll(folder + "/bout.json")).object();
    QCOMPARE(envelope.value("format").toString(), QString("plinthor-bout"));
    QCOMPARE(envelope.value("version").toInt(), 1);
    QVERIFY(QDateTime::fromString(envelope.value("saved").toString(), Qt::ISODate).isValid());

    // A newer save replaces the older whole, and leaves no temporary file behind.
    QJsonObject newer = sampleState();
    newer.insert("duration", "3:00");
    QVERIFY(store::writeState(folder, newer));
    QCOMPARE(store::loadState(folder).state, newer);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"bout.json"});
}

void TestStoreBout::clearedLeavesNothing() {
    QTemporaryDir dir;
    QVERIFY(store::writeState(dir.path(), sampleState()));
    QVERIFY(store::clearState(dir.path()));
    const store::LoadResult r = store::loadState(dir.path());
    QCOMPARE(r.outcome, Outcome::Nothing);
    QVERIFY(r.state.isEmpty());
    QVERIFY(r.message.isEmpty());
    // A cleared save is a good file: kept in place, nothing set aside.
    QVERIFY(QFileInfo::exists(statePath(dir)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    QVERIFY(!store::writeState(dir.path(), QJsonValue(QJsonArray{1})));
}

// A name pasted with a U+FEFF (zero-width no-break space) in front comes back with it, from the
// saved bout and from the journal alike; Qt's reader alone drops it.
void TestStoreBout::invisibleMarkAtTheStartOfATextKept_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("journal");
    const QString mark(QChar(0xFEFF));
    for (const bool journal : {false, true}) {
        const char* where = journal ? "journal" : "bout.json";
        QTest::addRow("%s: in front", where) << mark + QStringLiteral("Kaan") << journal;
        QTest::addRow("%s: alone", where) << mark << journal;
        QTest::addRow("%s: twice in front", where) << mark + mark + QStringLiteral("Ali") << journal;
        QTest::addRow("%s: inside", where) << QStringLiteral("Ka") + mark + QStringLiteral("an") << journal;
    }
}

void TestStoreBout::invisibleMarkAtTheStartOfATextKept() {
    QFETCH(QString, name);
    QFETCH(bool, journal);
    QTemporaryDir dir;
    const QJsonObject state{{"boxes", QJsonObject{{"red", name}}}, {"seq", 3}};
    const QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    QJsonObject loaded;
    if (journal) {
        QVERIFY(store::Journal(dir.path()).write(3, bytes));
        const auto entry = store::Journal::read(dir.path());
        QVERIFY(entry);
        loaded = entry->state;
    } else {
        QVERIFY(store::writeStateJson(dir.path(), bytes));
        const store::LoadResult r = store::loadState(dir.path());
        QCOMPARE(r.outcome, Outcome::Loaded);
        loaded = r.state;
    }
    QCOMPARE(loaded.value("boxes").toObject().value("red").toString(), name);
    QCOMPARE(loaded, state);
}

void TestStoreBout::stateBytesSplicedAsTheyAre_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("taken");
    const QByteArray compact = QJsonDocument(sampleState()).toJson(QJsonDocument::Compact);
    QTest::newRow("as the journal gets it") << compact << true;
    // Neither the order nor the spacing QJsonDocument writes: kept as they are.
    QTest::newRow("spaced, keys unsorted")
        << QByteArray("{ \"b\" : 1, \"a\" : [true, null, -0.5e3] }\n") << true;
    QTest::newRow("escapes and Turkish letters")
        << QByteArray("{\"name\":\"Ali \\\"Kartal\\\"\\n\xC4\xB0\xC5\x9F\\u0130\"}") << true;
    QTest::newRow("nothing") << QByteArray() << false;
    // The JSON of a clear, but handed over as a state: refused, never taken for a clear.
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("array") << QByteArray("[1]") << false;
    QTest::newRow("torn") << compact.left(compact.size() / 2) << false;
    QTest::newRow("two objects") << QByteArray("{}{}") << false;
    QTest::newRow("unescaped quote in a name") << QByteArray("{\"name\":\"Ali \"Kartal\"\"}") << false;
}

void TestStoreBout::stateBytesSplicedAsTheyAre() {
    QFETCH(QByteArray, state);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(store::writeState(dir.path(), sampleState()));
    QString why;
    QCOMPARE(store::writeStateJson(dir.path(), state, &why), taken);
    const QByteArray file = readAll(statePath(dir));
    const store::LoadResult loaded = store::loadState(dir.path());
    QCOMPARE(loaded.outcome, Outcome::Loaded);
    if (taken) {
        QVERIFY2(file.contains(state), file.constData());
        QCOMPARE(loaded.state, QJsonDocument::fromJson(state).object());
        const QJsonObject envelope = QJsonDocument::fromJson(file).object();
        QCOMPARE(envelope.value("format").toString(), QString("plinthor-bout"));
        QCOMPARE(envelope.value("version").toInt(), 1);
        QVERIFY(QDateTime::fromString(envelope.value("saved").toString(), Qt::ISODate).isValid());
    } else {
        QVERIFY2(why.contains("not a JSON object"), qPrintable(why));
        QString whyTr;
        i18n::use(QStringLiteral("tr"));
        const bool takenInTurkish = store::writeStateJson(dir.path(), state, &whyTr);
        i18n::use(QStringLiteral("en"));
        QVERIFY(!takenInTurkish);
        QVERIFY2(whyTr.contains(QStringLiteral("bir JSON nesnesi değil")), qPrintable(whyTr));
        QCOMPARE(loaded.state, sampleState()); // the last good save is kept
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"bout.json"});
}

void TestStoreBout::damaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = envelope("plinthor-bout", 1, QJsonValue(sampleState()));
    QByteArray random(700, '\0');
    QRandomGenerator gen(20261217);
    for (char& c : random)
        c = char(gen.bounded(256));
    const QJsonValue array(QJsonArray{1, 2}), text("bout"), number(7);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("cut before the last brace") << good.left(good.lastIndexOf('}'));
    QTest::newRow("random bytes") << random;
    QTest::newRow("nul bytes") << QByteArray(64, '\0');
    QTest::newRow("JSON array") << QByteArray("[1, 2, 3]");
    QTest::newRow("deeply nested") << QByteArray(200000, '[');
    QTest::newRow("larger than any bout") << QByteArray(17 * 1024 * 1024, ' ');
    QTest::newRow("JSON, not the envelope") << QByteArray(R"({"redScore": 3, "blueScore": 1})");
    QTest::newRow("another format") << envelope("some-other-program", 1, QJsonValue(sampleState()));
    QTest::newRow("newer version") << envelope("plinthor-bout", 2, QJsonValue(sampleState()));
    QTest::newRow("version as text") << envelope("plinthor-bout", "1", QJsonValue(sampleState()));
    QTest::newRow("no state") << envelope("plinthor-bout", 1, std::nullopt);
    QTest::newRow("state an array") << envelope("plinthor-bout", 1, array);
    QTest::newRow("state a text") << envelope("plinthor-bout", 1, text);
    QTest::newRow("state a number") << envelope("plinthor-bout", 1, number);
    // The marker of a folder in place of the file.
    QTest::newRow("folder in place of the file") << QByteArray("<folder>");
}

void TestStoreBout::damaged() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = statePath(dir);
    const bool folder = bytes == "<folder>";
    if (folder) {
        QVERIFY(QDir().mkpath(path));
        bytes = "inside the folder";
        QVERIFY(writeAll(path + "/note.txt", bytes));
    } else {
        QVERIFY(writeAll(path, bytes));
    }

    const store::LoadResult r = store::loadState(dir.path());
    QCOMPARE(r.outcome, Outcome::SetAside);
    QVERIFY(r.state.isEmpty());
    static const QRegularExpression name("^bout\\.json\\.damaged-\\d{8}-\\d{6}(-\\d+)?$");
    QVERIFY2(name.match(QFileInfo(r.setAsidePath).fileName()).hasMatch(), qPrintable(r.setAsidePath));
    QCOMPARE(QFileInfo(r.setAsidePath).absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY2(r.message.contains(r.setAsidePath) && !r.message.contains('\n'), qPrintable(r.message));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readAll(folder ? r.setAsidePath + "/note.txt" : r.setAsidePath), bytes);

    // A clean start: nothing to restore, and saving works again.
    QCOMPARE(store::loadState(dir.path()).outcome, Outcome::Nothing);
    QVERIFY(store::writeState(dir.path(), sampleState()));
    QCOMPARE(store::loadState(dir.path()).outcome, Outcome::Loaded);
    QCOMPARE(readAll(folder ? r.setAsidePath + "/note.txt" : r.setAsidePath), bytes);
}

void TestStoreBout::setAsideNamesNeverCollide() {
    QTemporaryDir dir;
    // Take the plain names of this second and the next two, so the counter must be used.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = 0; s < 3; ++s) {
        taken << statePath(dir) + ".damaged-" + now.addSecs(s).toString("yyyyMMdd-HHmmss");
        QVERIFY(writeAll(taken.last(), "older " + QByteArray::number(s)));
    }
    QStringList asides;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(writeAll(statePath(dir), "damaged " + QByteArray::number(i)));
        const store::LoadResult r = store::loadState(dir.path());
        QCOMPARE(r.outcome, Outcome::SetAside);
        QVERIFY2(!taken.contains(r.setAsidePath) && !asides.contains(r.setAsidePath),
                 qPrintable(r.setAsidePath));
        asides << r.setAsidePath;
    }
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(readAll(asides[i]), "damaged " + QByteArray::number(i));
        QCOMPARE(readAll(taken[i]), "older " + QByteArray::number(i));
    }
}

void TestStoreBout::killedWhileSavingLeavesOldOrNew() {
    // A process killed at any moment of a save leaves a whole save behind, never a torn one.
    QTemporaryDir dir;
    QRandomGenerator gen(1217);
    int last = 0;
    QJsonObject first = sampleState();
    first.insert("n", 0);
    QVERIFY(store::writeState(dir.path(), first));
    // The last round lets the child run long enough to finish saves even on a busy machine.
    for (int round = 0; round < 16; ++round) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives a test that died
            QElapsedTimer alive;
            alive.start();
            for (int n = last + 1; alive.elapsed() < 10000; ++n) {
                QJsonObject state = sampleState();
                state.insert("n", n);
                store::writeState(dir.path(), state);
            }
            ::_exit(0);
        }
        ::usleep(round == 15 ? 1'000'000 : 2000 + gen.bounded(60000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const store::LoadResult r = store::loadState(dir.path());
        QVERIFY2(r.outcome == Outcome::Loaded, qPrintable(r.message));
        const int n = r.state.value("n").toInt();
        QVERIFY(n >= last); // never older than what the previous round left
        last = n;
    }
    QVERIFY(last > 0);
}

void TestStoreBout::damagedFileIsNotWrittenOver() {
    // Saving without loading first (or after a failed set-aside): what is in the way is kept.
    QTemporaryDir dir;
    QVERIFY(writeAll(statePath(dir), "{\"not\": \"a bout\"}"));
    QVERIFY(store::writeState(dir.path(), sampleState()));
    const QStringList asides = QDir(dir.path()).entryList({"bout.json.damaged-*"});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(readAll(dir.filePath(asides[0])), QByteArray("{\"not\": \"a bout\"}"));
    QCOMPARE(store::loadState(dir.path()).state, sampleState());
}

void TestStoreBout::rejectedByTheProgramIsSetAside() {
    // A good file whose state the program cannot restore is kept aside, not saved over.
    QTemporaryDir dir;
    QVERIFY(store::writeState(dir.path(), sampleState()));
    const QByteArray bytes = readAll(statePath(dir));
    const store::LoadResult r = store::setStateAside(dir.path(), "it holds an impossible score");
    QCOMPARE(r.outcome, Outcome::SetAside);
    QVERIFY2(r.message.contains("it holds an impossible score") && r.message.contains(r.setAsidePath),
             qPrintable(r.message));
    QCOMPARE(readAll(r.setAsidePath), bytes);
    QVERIFY(store::writeState(dir.path(), QJsonObject{{"fresh", true}}));
    QCOMPARE(readAll(r.setAsidePath), bytes);
    QCOMPARE(store::setStateAside(dir.filePath("none"), "x").outcome, Outcome::Nothing);
}

namespace {

// A folder that "nobody" can pass through; files in it keep root as their owner.
QString sharedFolder(const QTemporaryDir& base, const QString& name, mode_t mode) {
    ::chmod(QFile::encodeName(base.path()).constData(), 0755);
    const QString folder = base.filePath(name);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    return folder;
}

void skipOrFail(const QString& complaint) {
    if (complaint.startsWith("skip: ")) QSKIP(qPrintable(complaint));
}

} // namespace

void TestStoreBout::unreadableFileIsSetAside() {
    QTemporaryDir base;
    const QString folder = sharedFolder(base, "data", 0777);
    const QByteArray good = envelope("plinthor-bout", 1, QJsonValue(sampleState()));
    QVERIFY(writeAll(folder + "/bout.json", good));
    ::chmod(QFile::encodeName(folder + "/bout.json").constData(), 0);

    const QString complaint = runUnprivileged([&]() -> QString {
        const store::LoadResult r = store::loadState(folder);
        if (r.outcome != Outcome::SetAside) return "not set aside: " + r.message;
        if (!r.message.contains(r.setAsidePath)) return "the message does not say where: " + r.message;
        return {};
    });
    skipOrFail(complaint);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    const QStringList asides = QDir(folder).entryList({"bout.json.damaged-*"});
    QCOMPARE(asides.size(), 1);
    QCOMPARE(readAll(folder + "/" + asides[0]), good); // read back as root
    QVERIFY(!QFileInfo::exists(folder + "/bout.json"));
}

void TestStoreBout::unmovableFileIsKept() {
    // Unreadable, in a folder that cannot be written: it can neither be used nor moved, so it
    // stays, and saving refuses to replace it.
    QTemporaryDir base;
    const QString folder = sharedFolder(base, "data", 0777);
    const QByteArray bytes = "maybe the only copy of a bout";
    QVERIFY(writeAll(folder + "/bout.json", bytes));
    ::chmod(QFile::encodeName(folder + "/bout.json").constData(), 0);
    ::chmod(QFile::encodeName(folder).constData(), 0555);

    const QString complaint = runUnprivileged([&]() -> QString {
        const store::LoadResult r = store::loadState(folder);
        if (r.outcome != Outcome::CouldNotSetAside) return "outcome " + QString::number(int(r.outcome));
        if (!r.setAsidePath.isEmpty() || r.message.isEmpty() || r.message.contains('\n'))
            return "message: " + r.message;
        QString why;
        if (store::writeState(folder, sampleState(), &why)) return "saved over it";
        if (!why.contains("bout.json")) return "why: " + why;
        return {};
    });
    skipOrFail(complaint);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    QCOMPARE(readAll(folder + "/bout.json"), bytes);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"bout.json"});
}

void TestStoreBout::readOnlyFolderKeepsTheOldSave() {
    QTemporaryDir base;
    const QString folder = sharedFolder(base, "data", 0755);
    QVERIFY(store::writeState(folder, sampleState()));
    const QByteArray before = readAll(folder + "/bout.json");

    const QString complaint = runUnprivileged([&]() -> QString {
        QString why;
        if (store::writeState(folder, QJsonObject{{"newer", true}}, &why))
            return "saved in a read-only folder";
        if (why.isEmpty()) return "no reason given";
        if (store::clearState(folder)) return "cleared in a read-only folder";
        const store::LoadResult r = store::loadState(folder);
        if (r.outcome != Outcome::Loaded || r.state != sampleState()) return "the old save is not there";
        return {};
    });
    skipOrFail(complaint);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    QCOMPARE(readAll(folder + "/bout.json"), before);
}

void TestStoreBout::folderInPlaceOfTheFolder() {
    // A file where the data folder should be: nothing loads, nothing saves, nothing crashes.
    QTemporaryDir dir;
    const QString folder = dir.filePath("PLINTHOR");
    QVERIFY(writeAll(folder, "a file"));
    QCOMPARE(store::loadState(folder).outcome, Outcome::Nothing);
    QString why;
    QVERIFY(!store::writeState(folder, sampleState(), &why));
    QVERIFY2(why.contains(folder), qPrintable(why));
    QVERIFY(!store::clearState(folder));
    QCOMPARE(readAll(folder), QByteArray("a file"));
    QVERIFY(!store::writeState(QString(), sampleState(), &why));
    QCOMPARE(store::loadState(QString()).outcome, Outcome::Nothing);
}

PLINTHOR_TEST_GUILESS(TestStoreBout)
// The journal as this program writes it, and as the one before wrote it; any byte changed in
// the state is caught by the checksum of its own version.
void TestStoreBout::journalVersions_data() {
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<bool>("crc32"); // the checksum written: CRC-32, or the 16-bit one of version 1
    QTest::addColumn<int>("flip");   // a byte of the state changed, or -1
    QTest::addColumn<bool>("readBack");
    QTest::newRow("version 2") << QByteArray("PLINTHOR-JOURNAL 2") << true << -1 << true;
    QTest::newRow("version 1") << QByteArray("PLINTHOR-JOURNAL 1") << false << -1 << true;
    QTest::newRow("version 2, a byte changed") << QByteArray("PLINTHOR-JOURNAL 2") << true << 7 << false;
    QTest::newRow("version 1, a byte changed") << QByteArray("PLINTHOR-JOURNAL 1") << false << 7 << false;
    // The versions' checksums never stand for each other.
    QTest::newRow("version 1 with a CRC-32") << QByteArray("PLINTHOR-JOURNAL 1") << true << -1 << false;
    QTest::newRow("version 2 with a 16-bit sum") << QByteArray("PLINTHOR-JOURNAL 2") << false << -1 << false;
    QTest::newRow("another version") << QByteArray("PLINTHOR-JOURNAL 3") << true << -1 << false;
}

void TestStoreBout::journalVersions() {
    QFETCH(QByteArray, magic);
    QFETCH(bool, crc32);
    QFETCH(int, flip);
    QFETCH(bool, readBack);
    QTemporaryDir dir;
    const QByteArray state = R"({"seq":7,"snapshot":{"red":1}})";
    // This program's own entry, for its CRC-32.
    {
        store::Journal j(dir.path());
        QVERIFY(j.write(7, state));
    }
    const QByteArray written = storetest::readAll(store::Journal::path(dir.path()));
    const QList<QByteArray> head = written.left(written.indexOf('\n')).split(' ');
    QCOMPARE(head.value(1), QByteArray("2"));
    const QByteArray sum = crc32 ? head.value(4) : QByteArray::number(qChecksum(state));
    QByteArray body = state;
    if (flip >= 0) body[flip] = body[flip] == '7' ? '8' : '7';
    const QByteArray bytes = magic + " 7 " + QByteArray::number(state.size()) + ' ' + sum + '\n' + body;
    QVERIFY(storetest::writeAll(store::Journal::path(dir.path()), bytes));
    const auto entry = store::Journal::read(dir.path());
    QCOMPARE(entry.has_value(), readBack);
    if (readBack) {
        QCOMPARE(entry->seq, 7);
        QCOMPARE(QJsonDocument(entry->state).toJson(QJsonDocument::Compact), state);
    }
}

// The runtime folder holds the journal only when nobody else can read it and it is in memory.
void TestStoreBout::journalMemoryOnlyWhenPrivateAndInMemory_data() {
    QTest::addColumn<QString>("runtime"); // "-" for unset; "memory" and "disk" for a new folder there
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("in memory, 0700") << "memory" << 0700 << true;
    QTest::newRow("in memory, 0755") << "memory" << 0755 << false;
    QTest::newRow("on disk, 0700") << "disk" << 0700 << false;
    QTest::newRow("a file in memory") << "file" << 0600 << false;
    QTest::newRow("relative") << "plinthor-runtime" << 0 << false;
    QTest::newRow("unset") << "-" << 0 << false;
}

void TestStoreBout::journalMemoryOnlyWhenPrivateAndInMemory() {
    QFETCH(QString, runtime);
    QFETCH(int, mode);
    QFETCH(bool, used);
    if (!inMemory(QStringLiteral("/dev/shm"))) QSKIP("/dev/shm is not in memory here");
    QTemporaryDir shm(QStringLiteral("/dev/shm/plinthor-test-XXXXXX"));
    QTemporaryDir disk(QDir::currentPath() + QStringLiteral("/runtime-XXXXXX"));
    if (runtime == QLatin1String("disk") && inMemory(disk.path()))
        QSKIP("the build folder is in memory here");
    QString folder = runtime;
    if (runtime == QLatin1String("memory")) folder = shm.path();
    if (runtime == QLatin1String("disk")) folder = disk.path();
    if (runtime == QLatin1String("file")) {
        folder = shm.filePath(QStringLiteral("runtime"));
        QVERIFY(writeAll(folder, "x"));
    }
    if (mode) QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    if (runtime == QLatin1String("-"))
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    const QString memory = store::Journal::memoryFolder();
    qputenv("XDG_RUNTIME_DIR", before);
    QCOMPARE(memory, used ? folder + QStringLiteral("/plinthor") : QString());
}

// The journal in memory: two files written in turn, so that a copy cut short by a kill leaves the
// entry before it whole; a restart writes over the older one; an entry larger than the files
// grows them; and a data folder made again does not find the journal of the one removed.
void TestStoreBout::journalInMemory() {
    if (!inMemory(QStringLiteral("/dev/shm"))) QSKIP("/dev/shm is not in memory here");
    QTemporaryDir shm(QStringLiteral("/dev/shm/plinthor-test-XXXXXX"));
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString memory = shm.filePath(QStringLiteral("plinthor"));
    const auto state = [](qint64 seq, const QString& name = QStringLiteral("Ali")) {
        return QJsonDocument(QJsonObject{{"boxes", QJsonObject{{"red", name}}}, {"seq", seq}})
            .toJson(QJsonDocument::Compact);
    };
    const auto seqs = [&] {
        QList<qint64> all;
        for (const store::Journal::Entry& e : store::Journal::entries(data, memory))
            all << e.seq;
        return all;
    };
    {
        store::Journal j(data, memory);
        QVERIFY(j.inMemory());
        QVERIFY(j.write(1, state(1)));
        QVERIFY(j.write(2, state(2)));
    }
    QVERIFY(!QFileInfo::exists(store::Journal::path(data)));
    QCOMPARE(seqs(), (QList<qint64>{2, 1}));
    QCOMPARE(QJsonDocument(store::Journal::read(data, memory)->state).toJson(QJsonDocument::Compact),
             state(2));
    // Read without the memory folder, the data folder has no journal.
    QVERIFY(!store::Journal::read(data));

    // Killed in the middle of the copy of entry 2: entry 1 is read.
    const QStringList files = store::Journal::memoryPaths(data, memory);
    QCOMPARE(files.size(), 2);
    const QString newest = store::Journal::parse(readAll(files[0]))->seq == 2 ? files[0] : files[1];
    QByteArray torn = readAll(newest);
    torn[torn.indexOf("Ali") + 1] = 'x';
    QVERIFY(writeAll(newest, torn));
    QCOMPARE(seqs(), (QList<qint64>{1}));

    // Restarts write over the torn entry, then over the older one: the newest stays whole.
    {
        store::Journal j(data, memory);
        QVERIFY(j.write(3, state(3)));
        QCOMPARE(seqs(), (QList<qint64>{3, 1}));
        QVERIFY(j.write(4, state(4)));
        QCOMPARE(seqs(), (QList<qint64>{4, 3}));
    }
    {
        store::Journal j(data, memory);
        QVERIFY(j.write(5, state(5)));
        QCOMPARE(seqs(), (QList<qint64>{5, 4}));
        // Larger than a file in memory: it grows, and what comes after reads back too.
        const QString longName(300 * 1024, QChar(0x15f));
        QVERIFY(j.write(6, state(6, longName)));
        QCOMPARE(store::Journal::read(data, memory)->state.value("boxes").toObject().value("red").toString(),
                 longName);
        QVERIFY(j.write(7, state(7)));
        QCOMPARE(seqs(), (QList<qint64>{7, 6}));
        QVERIFY(j.inMemory());
    }
    QVERIFY(!QFileInfo::exists(store::Journal::path(data)));

    // The data folder removed and made again: the journal in memory was the old folder's.
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(QDir().mkpath(data));
    QVERIFY(store::Journal::memoryPaths(data, memory) != files);
    QCOMPARE(seqs(), QList<qint64>{});
}

#include "tst_store_bout.moc"

// The program killed (SIGKILL) at random moments of scripted bouts comes back, after a restart
// on the same data folder, with what it last showed: names, scores, lamps, marks and clock. An
// action is journaled before it is shown, so a kill between the two brings back that action.
#include "runner.h"
#include "support.h"

#include "store/journal.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The driver with `args`, killed (SIGKILL) `afterMs` after it first printed `upMarker`: a busy
// machine may take a while to start it. Everything it printed.
QByteArray runAndKill(const QStringList& args, const QByteArray& upMarker, qint64 afterMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(PLINTHOR_KEEP_DRIVER), args);
    if (!p.waitForStarted()) return {};
    QByteArray out;
    for (int wait = 0; wait < 500 && !out.contains(upMarker); ++wait) {
        p.waitForReadyRead(20);
        out += p.readAllStandardOutput();
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < afterMs) {
        p.waitForReadyRead(20);
        out += p.readAllStandardOutput();
    }
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    return out + p.readAllStandardOutput();
}

} // namespace

class TestKill : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMoments_data();
    void killedAtRandomMoments();
    void listKeptThroughKills();
};

// The journal in the data folder, and in memory as on a desktop, whose runtime folder is there.
void TestKill::killedAtRandomMoments_data() {
    QTest::addColumn<bool>("memory");
    QTest::newRow("journal in the data folder") << false;
    QTest::newRow("journal in memory") << true;
}

void TestKill::killedAtRandomMoments() {
    QFETCH(bool, memory);
    QTemporaryDir runtime(QStringLiteral("/dev/shm/plinthor-test-XXXXXX"));
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const auto putBack = qScopeGuard([&runtimeBefore] { qputenv("XDG_RUNTIME_DIR", runtimeBefore); });
    if (memory) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString memoryFolder = store::Journal::memoryFolder();
    if (memory && memoryFolder.isEmpty()) QSKIP("no folder in memory here");
    QCOMPARE(memoryFolder.isEmpty(), !memory);
    const int kills = qEnvironmentVariableIntValue("PLINTHOR_KILLS") > 0
                          ? qEnvironmentVariableIntValue("PLINTHOR_KILLS")
                          : 24;
    QTemporaryDir dir;
    QRandomGenerator gen(20261217);
    int restored = 0;
    int aheadOfShown = 0;
    for (int k = 0; k < kills; ++k) {
        const QByteArray out = runAndKill({dir.path(), QString::number(k + 1)}, "SHOWN ", gen.bounded(2500));
        QJsonObject last;
        for (const QByteArray& l : out.split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(l.mid(6)).object();
            if (l.startsWith("SHOWN ") && o.contains(QStringLiteral("view"))) last = o;
        }
        QVERIFY2(!last.isEmpty(), "the program showed nothing before it was killed");

        const auto journal = store::Journal::read(dir.path(), memoryFolder);
        QVERIFY2(journal, "the journal did not survive the kill");
        const qint64 shownSeq = last.value(QStringLiteral("seq")).toInteger(-1);
        QVERIFY2(journal->seq >= shownSeq, "a state the program showed is missing from its journal");
        // Killed after an action was journaled and before it was shown: that action comes back.
        QJsonObject board = last.value(QStringLiteral("view")).toObject();
        bool restore = last.value(QStringLiteral("restore")).toBool();
        if (journal->seq > shownSeq) {
            const auto saved =
                core::Snapshot::fromJson(journal->state.value(QStringLiteral("snapshot")).toObject());
            QVERIFY(saved);
            board = QJsonDocument::fromJson(saved->toJsonBytes())
                        .object()
                        .value(QStringLiteral("board"))
                        .toObject();
            restore = saved->worthRestoring();
            ++aheadOfShown;
        }

        Console c;
        c->mat().keepBoutsIn(dir.path());
        if (restore) {
            ++restored;
            QJsonObject s = QJsonDocument::fromJson(core::Snapshot().toJsonBytes()).object();
            s[QStringLiteral("board")] = board;
            auto parsed = core::Snapshot::fromJson(s);
            QVERIFY(parsed);
            core::View view = parsed->board;
            view.clockColour = core::Colour::White; // paused
            QCOMPARE(shownView(c.board()), view);
            QVERIFY(c->mat().bout().boutRunning || c->mat().bout().resultPending());
        } else {
            QVERIFY(!c->mat().bout().boutRunning && !c->mat().bout().resultPending());
        }
    }
    qInfo("%d kills, %d of them with a bout or an undeclared result to bring back, %d between "
          "journaling an action and showing it",
          kills, restored, aheadOfShown);
    QVERIFY(restored > 0);
    QCOMPARE(QFileInfo::exists(store::Journal::path(dir.path())), !memory);
}

// A day's list played by the script: after every kill the restarted program has the list with
// every bout it had shown as done still done, and loading the file again at start keeps them.
void TestKill::listKeptThroughKills() {
    const int kills = qEnvironmentVariableIntValue("PLINTHOR_KILLS") > 0
                          ? qEnvironmentVariableIntValue("PLINTHOR_KILLS") / 2
                          : 12;
    QTemporaryDir dir;
    const QString listFile = dir.filePath("draw.csv");
    {
        QByteArray csv = "Maç No;Kategori;Kırmızı;Mavi;Süre\n";
        for (int i = 1; i <= 80; ++i)
            csv += QByteArray::number(i) + ";-60 KG;KIRMIZI " + QByteArray::number(i) + ";MAVİ " +
                   QByteArray::number(i) + ";0:02\n";
        QFile f(listFile);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size());
    }
    const QString data = dir.filePath("data");
    QRandomGenerator gen(17122026);
    QSet<int> doneEver;
    for (int k = 0; k < kills; ++k) {
        const QByteArray out =
            runAndKill({data, QString::number(k + 100), listFile}, "LIST ", 500 + gen.bounded(3000));
        QVERIFY2(out.contains("LIST "), "the program never showed its list");
        QSet<int> shownDone;
        for (const QByteArray& l : out.split('\n')) {
            if (!l.startsWith("LIST ")) continue;
            const QJsonDocument doc = QJsonDocument::fromJson(l.mid(5));
            if (!doc.isArray()) continue; // a line cut by the kill
            for (const QJsonValue& v : doc.array())
                if (v[QStringLiteral("done")].toBool()) shownDone.insert(v[QStringLiteral("number")].toInt());
        }
        // Done stays done, across every kill so far.
        QVERIFY(shownDone.contains(doneEver));
        doneEver = shownDone;

        Console c;
        c->mat().keepBoutsIn(data);
        QCOMPARE(c->mat().draw().bouts.size(), size_t(80));
        QSet<int> restoredDone;
        for (const mat::DrawBout& b : c->mat().draw().bouts)
            if (b.state == mat::BoutState::Done) restoredDone.insert(b.row.number);
        QVERIFY2(restoredDone.contains(shownDone),
                 qPrintable(QStringLiteral("kill %1: %2 shown done, %3 back")
                                .arg(k)
                                .arg(shownDone.size())
                                .arg(restoredDone.size())));
        // A bout on the mat comes back with it, whether it was fought or only called.
        const int onMat = c->mat().draw().onMat();
        if (onMat >= 0)
            QCOMPARE(c->mat().bout().card().number, c->mat().draw().bouts[size_t(onMat)].row.number);
        doneEver = restoredDone;
    }
    qInfo("%d kills, %d bouts of the list done at the end", kills, int(doneEver.size()));
    QVERIFY(!doneEver.isEmpty());
}

PLINTHOR_TEST_WIDGETS(TestKill)
#include "tst_kill.moc"

// The program killed (SIGKILL) at random moments of scripted bouts comes back, after a restart
// on the same data folder, with what it last showed: names, scores, lamps, marks and clock. An
// action is journaled before it is shown, so a kill between the two brings back that action.
#include "support.h"

#include "store/journal.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>

class TestKill : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMoments();
};

void TestKill::killedAtRandomMoments() {
    const int kills = qEnvironmentVariableIntValue("PLINTHOR_KILLS") > 0
                          ? qEnvironmentVariableIntValue("PLINTHOR_KILLS")
                          : 24;
    QTemporaryDir dir;
    QRandomGenerator gen(20261217);
    int restored = 0;
    int aheadOfShown = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(PLINTHOR_KEEP_DRIVER), {dir.path(), QString::number(k + 1)});
        QVERIFY(p.waitForStarted());
        QByteArray out;
        // Killed only once it is up: a busy machine may take a while to start it.
        for (int wait = 0; wait < 500 && !out.contains("SHOWN "); ++wait) {
            p.waitForReadyRead(20);
            out += p.readAllStandardOutput();
        }
        QElapsedTimer t;
        t.start();
        const qint64 at = gen.bounded(2500);
        while (t.elapsed() < at) {
            p.waitForReadyRead(20);
            out += p.readAllStandardOutput();
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished());
        out += p.readAllStandardOutput();
        QJsonObject last;
        for (const QByteArray& l : out.split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(l.mid(6)).object();
            if (l.startsWith("SHOWN ") && o.contains(QStringLiteral("view"))) last = o;
        }
        QVERIFY2(!last.isEmpty(), "the program showed nothing before it was killed");

        const auto journal = store::Journal::read(dir.path());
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
            board = saved->toJson().value(QStringLiteral("board")).toObject();
            restore = saved->worthRestoring();
            ++aheadOfShown;
        }

        Console c;
        c->mat().keepBoutsIn(dir.path());
        if (restore) {
            ++restored;
            QJsonObject s = core::Snapshot().toJson();
            s[QStringLiteral("board")] = board;
            auto parsed = core::Snapshot::fromJson(s);
            QVERIFY(parsed);
            core::View view = parsed->board;
            view.clockColour = core::Colour::White; // paused
            QCOMPARE(shownView(c.board()), view);
            QVERIFY(c->mat().bout().Mac_DevamEdiyor || c->mat().bout().resultPending());
        } else {
            QVERIFY(!c->mat().bout().Mac_DevamEdiyor && !c->mat().bout().resultPending());
        }
    }
    qInfo("%d kills, %d of them with a bout or an undeclared result to bring back, %d between "
          "journaling an action and showing it",
          kills, restored, aheadOfShown);
    QVERIFY(restored > 0);
}

QTEST_MAIN(TestKill)
#include "tst_kill.moc"

// The program killed (SIGKILL) at random moments of scripted bouts comes back, after a restart
// on the same data folder, with what it last showed: names, scores, lamps, marks and clock.
#include "support.h"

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
        const QList<QByteArray> lines = out.split('\n');
        QJsonObject last;
        for (const QByteArray& l : lines)
            if (l.startsWith("SHOWN ")) last = QJsonDocument::fromJson(l.mid(6)).object();
        QVERIFY2(!last.isEmpty(), "the program showed nothing before it was killed");

        Console c;
        c->mat().keepBoutsIn(dir.path());
        if (last.value(QStringLiteral("restore")).toBool()) {
            ++restored;
            core::Snapshot expected;
            QJsonObject s = expected.toJson();
            s[QStringLiteral("board")] = last.value(QStringLiteral("view"));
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
    qInfo("%d kills, %d of them with a bout or an undeclared result to bring back", kills, restored);
    QVERIFY(restored > 0);
}

QTEST_MAIN(TestKill)
#include "tst_kill.moc"

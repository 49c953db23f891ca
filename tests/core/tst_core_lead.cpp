// The 8-point rule: where the hall turns it on, a lead of eight stops the bout as time-up does,
// and the result waits for its declaration; off, the bout runs on as before.
#include "rig.h"
#include "runner.h"

#include <QJsonDocument>
#include <QTest>

class TestCoreLead : public QObject {
    Q_OBJECT
private slots:
    void lead_data();
    void lead();
    void endedBoutIsLoggedAsLead();
};

void TestCoreLead::lead_data() {
    QTest::addColumn<bool>("rule");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("ends");
    QTest::newRow("off: a lead of eight") << false << false << "r3 r3 r2" << false;
    QTest::newRow("on: a lead of seven") << true << false << "r3 r3 r1" << false;
    QTest::newRow("on: a lead of eight") << true << false << "r3 r3 r2" << true;
    QTest::newRow("on: blue leads by nine") << true << false << "r1 b3 b3 b2 b2" << true;
    QTest::newRow("on: while paused") << true << true << "b3 b3 b2" << true;
    // A point taken back can make the lead too: the score is what it is.
    QTest::newRow("on: the other side's point taken back") << true << false << "b1 r3 r3 r2 ~b1" << true;
    QTest::newRow("on: eight points, the other side scoring too")
        << true << false << "b3 r3 r3 r2 b1" << false;
}

void TestCoreLead::lead() {
    QFETCH(bool, rule);
    QFETCH(bool, paused);
    QFETCH(QString, script);
    QFETCH(bool, ends);
    Rig r;
    r.b.setLeadRule(rule);
    r.start(120);
    r.ticks(30);
    if (paused) r.b.pauseOrGoOn();
    // Step by step: the bout ends at the point that makes the lead, never before.
    const QStringList steps = script.split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        r.score(steps[i]);
        QVERIFY2(r.b.boutRunning, qPrintable(steps[i]));
    }
    r.clear();
    r.score(steps.last());
    QCOMPARE(!r.b.boutRunning, ends);
    QCOMPARE(r.b.resultPending(), ends);
    if (!ends) {
        QVERIFY(r.cues.isEmpty());
        return;
    }
    // Stopped where it stood, in white, with time-up's double buzzer; nothing declared yet.
    QCOMPARE(r.b.board().clock, QStringLiteral("01:30"));
    QCOMPARE(r.b.board().clockColour, core::Colour::White);
    QCOMPARE(r.cues, QStringList{QStringLiteral("buzzertwice.wav")});
    QVERIFY(r.timers.contains(QStringLiteral("Mac stop")));
    QVERIFY(!r.b.board().red.winner && !r.b.board().blue.winner);
    // The next point does not end it again.
    r.clear();
    r.score(QStringLiteral("r1"));
    QVERIFY(!r.cues.contains(QStringLiteral("buzzertwice.wav")));
}

void TestCoreLead::endedBoutIsLoggedAsLead() {
    Rig r;
    QList<core::Result> results;
    r.b.onResult = [&](const core::Result& res) { results << res; };
    r.b.setLeadRule(true);
    r.start(90);
    r.ticks(10);
    r.score(QStringLiteral("r3 r3 r3"));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].endedBy, core::EndedBy::Lead);
    QCOMPARE(core::endedByName(results[0].endedBy), QStringLiteral("lead"));
    QCOMPARE(results[0].timeRunMs, 10'000);
    // Declared as at time-up: by the score.
    r.b.declareWinner();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[1].winner, std::optional<core::Side>(core::Side::Red));
    QCOMPARE(results[1].decision, core::Decision::Score);
    // The saved bout remembers how it ended.
    const auto back =
        core::Snapshot::fromJson(QJsonDocument::fromJson(r.b.snapshot().toJsonBytes()).object());
    QVERIFY(back);
    QCOMPARE(back->endedBy, core::EndedBy::Lead);
}

PLINTHOR_TEST_GUILESS(TestCoreLead)
#include "tst_core_lead.moc"

// The mat's own time: the deadline timer's arithmetic, a bout run by the mat's clock alone, and
// an error inside a tick kept from Qt.
#include "../fakeTime.h"
#include "core/convert.h"
#include "mat/clock.h"
#include "mat/session.h"
#include "runner.h"

#include <QTest>
#include <QThread>

using core::TimerId;

namespace {
constexpr qint64 ms = 1'000'000;
}

class TestMatClock : public QObject {
    Q_OBJECT
private slots:
    void pauseKeepsTheLatenessOfADueTick();
    void timerTicksFallOnDeadlines();
    void theMatRunsABoutOnItsOwnClock();
    void aJumpWaitsForTheEventLoop();
    void anErrorInATickStopsNothing();
};

// A pause that comes while a tick is due but not yet delivered keeps that lateness: resuming
// delivers the tick at once, and the bout loses no running time to the pause.
void TestMatClock::pauseKeepsTheLatenessOfADueTick() {
    FakeTime time;
    mat::DeadlineTimer t(1000, &time);
    t.setEnabled(true);
    QCOMPARE(t.nextDeadline(), 1000 * ms);
    time.jump(1003);
    t.pause();
    QVERIFY(t.hasPausedRest());
    QCOMPARE(t.pausedRest(), -3 * ms);
    time.jump(5000 - 1003);
    t.resume();
    QVERIFY(!t.hasPausedRest());
    QCOMPARE(t.nextDeadline(), 4997 * ms); // due at once; 1000 ms of running time lie behind it
}

// Each deadline is the previous one plus the period, whenever the tick is delivered.
void TestMatClock::timerTicksFallOnDeadlines() {
    mat::DeadlineTimer t(20, mat::TimeSource::steady());
    QList<qint64> deadlines, delivered;
    t.onTimer = [&] {
        delivered << t.now();
        deadlines << t.nextDeadline();
        if (deadlines.size() == 3) QThread::msleep(35); // a busy moment must not shift later ticks
        if (deadlines.size() == 8) t.setEnabled(false);
    };
    t.setEnabled(true);
    const qint64 first = t.nextDeadline();
    QTRY_COMPARE_WITH_TIMEOUT(deadlines.size(), 8, 5000);
    for (int i = 0; i < deadlines.size(); ++i) {
        QCOMPARE(deadlines[i], first + (i + 1) * 20'000'000LL);
        QVERIFY2(delivered[i] >= first + i * 20'000'000LL, "a tick came before its deadline");
    }
}

// Nothing but time: the seconds, the tenths of the last one from its tick on, the end, and a
// pause in the middle that keeps the rest of its second.
void TestMatClock::theMatRunsABoutOnItsOwnClock() {
    FakeTime time;
    mat::Session m(&time);
    m.activate();
    m.setInput(mat::Input::BoutMinutes, QStringLiteral("00"));
    m.setInput(mat::Input::BoutSeconds, QStringLiteral("03"));
    m.startPause(true);
    const mat::DeadlineTimer& second = m.clock().timer(TimerId::Bout);
    const mat::DeadlineTimer& tenth = m.clock().timer(TimerId::Tenths);
    QCOMPARE(second.nextDeadline(), 1000 * ms);
    time.pass(999);
    QCOMPARE(m.bout().boutLeft, 3);
    time.pass(601);
    QCOMPARE(m.bout().boutLeft, 2);
    QCOMPARE(second.nextDeadline(), 2000 * ms);
    m.startPause(true); // paused 600 ms into the second
    QCOMPARE(second.pausedRest(), 400 * ms);
    time.pass(5000);
    QCOMPARE(m.bout().boutLeft, 2);
    m.startPause(true);
    time.pass(399);
    QCOMPARE(m.bout().boutLeft, 2);
    QVERIFY(!tenth.enabled());
    time.pass(1);
    QCOMPARE(m.bout().boutLeft, 1);
    QVERIFY(tenth.enabled());
    QCOMPARE(tenth.nextDeadline(), time.now() + 100 * ms);
    time.pass(300);
    QCOMPARE(m.bout().tenthsLeft, 7);
    QCOMPARE(m.bout().board().clock, QStringLiteral("00:00.7"));
    time.pass(700);
    QVERIFY(!m.bout().boutRunning);
    QCOMPARE(m.bout().board().clock, QStringLiteral("00:00.0"));
    QVERIFY(!second.enabled() && !tenth.enabled());
}

// A jump moves the time only: the tick due waits for the event loop, and comes once.
void TestMatClock::aJumpWaitsForTheEventLoop() {
    FakeTime time;
    mat::Session m(&time);
    m.activate();
    m.startPause(true);
    time.jump(1500);
    QCOMPARE(m.bout().boutLeft, 180);
    QTRY_COMPARE(m.bout().boutLeft, 179);
    QTest::qWait(50);
    QCOMPARE(m.bout().boutLeft, 179);
    QCOMPARE(m.clock().timer(TimerId::Bout).nextDeadline(), 2000 * ms);
}

// Qt never sees an exception from a tick: the guard has it, and the clock ticks on.
void TestMatClock::anErrorInATickStopsNothing() {
    FakeTime time;
    mat::Clock clock(&time);
    int ticks = 0;
    clock.onTick = [&](TimerId) {
        if (++ticks == 1) throw core::Error(QStringLiteral("damaged"));
    };
    clock.run(TimerId::Extra, core::TimerOp::Start);
    time.pass(2000);
    QCOMPARE(ticks, 2);

    QStringList guarded;
    clock.setGuard([&](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const core::Error& e) {
            guarded << e.message();
        }
    });
    ticks = 0;
    time.pass(1000);
    QCOMPARE(guarded, QStringList{QStringLiteral("damaged")});
    clock.stop();
    time.pass(1000);
    QCOMPARE(ticks, 1);
}

PLINTHOR_TEST_GUILESS(TestMatClock)
#include "tst_mat_clock.moc"

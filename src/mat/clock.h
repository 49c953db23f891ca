#pragma once
// The mat's own time: periodic timers whose ticks fall on deadlines of a monotonic time source,
// and the bout's three clocks made of them.
#include "core/types.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace mat {

// Where the timers read the time, in monotonic nanoseconds. steady() is the machine's clock; a
// test passes a source of its own whose time moves only when the test moves it.
class TimeSource : public QObject {
    Q_OBJECT
public:
    virtual qint64 now() const;
    static TimeSource* steady();

signals:
    // The time jumped forward: every timer on this source delivers at once a tick that fell due.
    void moved();
};

// A periodic timer whose ticks fall on deadlines (each deadline is the previous one plus the
// interval), so a late tick never pushes the following ones back. A paused timer remembers the
// rest of its running period and goes on with it when resumed.
class DeadlineTimer : public QObject {
    Q_OBJECT
public:
    DeadlineTimer(int intervalMs, TimeSource* time, QObject* parent = nullptr);

    int interval() const { return m_intervalMs; }
    bool enabled() const { return m_enabled; }
    qint64 now() const { return m_time->now(); }

    // Enabling a disabled timer starts a full period; enabling an enabled one changes nothing.
    // Disabling forgets any remembered rest.
    void setEnabled(bool on);
    // Stops, remembering how much of the running period was left.
    void pause();
    // Starts again with the remembered rest (a full period if there is none).
    void resume();

    // Time of the next tick, valid while enabled.
    qint64 nextDeadline() const { return m_deadline; }
    // Whether pause() remembered a rest that resume() will go on with.
    bool hasPausedRest() const { return m_hasRest; }
    // That rest, or -1. It is negative when a tick was due but not yet delivered at the pause:
    // resuming then delivers it at once and keeps the later deadlines where they belong.
    qint64 pausedRest() const { return m_hasRest ? m_rest : -1; }

    std::function<void()> onTimer;

private:
    void startWith(qint64 firstDelayNs);
    void schedule();
    void fire();

    int m_intervalMs;
    TimeSource* m_time;
    bool m_enabled = false;
    qint64 m_deadline = 0;
    qint64 m_rest = 0;
    bool m_hasRest = false;
    QTimer m_timer;
};

// The bout's three clocks (its seconds, the tenths of its last second, the extra time), run as
// the bout asks. Each tick goes to `onTick` through the guard, which keeps an error inside a
// tick from reaching Qt.
class Clock {
public:
    using Guard = std::function<void(const std::function<void()>&)>;

    explicit Clock(TimeSource* time);

    void run(core::TimerId id, core::TimerOp op);
    // All three stop where they stand (the program ends): nothing ticks any more.
    void stop();

    DeadlineTimer& timer(core::TimerId id);
    const DeadlineTimer& timer(core::TimerId id) const;
    TimeSource* time() const { return m_time; }

    // The program's way with an error inside a handler (the console shows it in a box); by
    // default it is written to the error output.
    void setGuard(Guard guard);
    std::function<void(core::TimerId)> onTick;

private:
    TimeSource* m_time;
    DeadlineTimer m_second, m_tenth, m_extra;
    Guard m_guard;
};

} // namespace mat

#pragma once
// A periodic timer whose ticks fall on deadlines of a monotonic clock (each deadline is the
// previous one plus the interval), so a late tick never pushes the following ones back.
// A paused timer remembers the rest of its running period and goes on with it when resumed.
#include <QObject>
#include <QTimer>

#include <functional>

namespace vcl {

class Timer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // monotonic nanoseconds

    explicit Timer(int intervalMs, QObject* parent = nullptr);

    int interval() const { return m_intervalMs; }
    bool enabled() const { return m_enabled; }

    // Enabling a disabled timer starts a full period; enabling an enabled one changes nothing.
    // Disabling forgets any remembered rest.
    void setEnabled(bool on);
    // Stops, remembering how much of the running period was left.
    void pause();
    // Starts again with the remembered rest (a full period if there is none).
    void resume();

    // Monotonic time of the next tick, valid while enabled.
    qint64 nextDeadline() const { return m_deadline; }
    // Whether pause() remembered a rest that resume() will go on with.
    bool hasPausedRest() const { return m_hasRest; }
    // That rest, or -1. It is negative when a tick was due but not yet delivered at the pause:
    // resuming then delivers it at once and keeps the later deadlines where they belong.
    qint64 pausedRest() const { return m_hasRest ? m_rest : -1; }

    std::function<void()> onTimer;

    // Tests replace the clock to check the arithmetic without waiting.
    static void setClock(Clock clock);
    static qint64 now();

private:
    void startWith(qint64 firstDelayNs);
    void schedule();
    void fire();

    int m_intervalMs;
    bool m_enabled = false;
    qint64 m_deadline = 0;
    qint64 m_rest = 0;
    bool m_hasRest = false;
    QTimer m_timer;
};

} // namespace vcl

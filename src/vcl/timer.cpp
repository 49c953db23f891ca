#include "timer.h"

#include <QElapsedTimer>

#ifdef Q_OS_LINUX
#include <time.h>
#endif

namespace vcl {
namespace {

qint64 steadyNow() {
    static QElapsedTimer base = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return base.nsecsElapsed();
}

Timer::Clock& clockFn() {
    static Timer::Clock fn = steadyNow;
    return fn;
}

constexpr qint64 kMs = 1'000'000;
#ifdef Q_OS_LINUX
constexpr qint64 kEarly = kMs;
#endif

} // namespace

Timer::Timer(int intervalMs, QObject* parent)
    : QObject(parent)
    , m_intervalMs(intervalMs) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setClock(Clock clock) {
    clockFn() = clock ? std::move(clock) : Clock(steadyNow);
}

qint64 Timer::now() {
    return clockFn()();
}

void Timer::setEnabled(bool on) {
    m_hasRest = false;
    if (on == m_enabled) return;
    if (on) {
        startWith(qint64(m_intervalMs) * kMs);
    } else {
        m_enabled = false;
        m_timer.stop();
    }
}

void Timer::pause() {
    if (!m_enabled) return;
    // Not bounded below: the lateness of a tick that is due but not yet delivered stays part
    // of the running time, or every such pause would lose it from the bout.
    m_rest = qMin<qint64>(m_deadline - now(), qint64(m_intervalMs) * kMs);
    m_hasRest = true;
    m_enabled = false;
    m_timer.stop();
}

void Timer::resume() {
    if (m_enabled) return;
    const qint64 first = m_hasRest ? m_rest : qint64(m_intervalMs) * kMs;
    m_hasRest = false;
    startWith(first);
}

void Timer::startWith(qint64 firstDelayNs) {
    m_enabled = true;
    m_deadline = now() + firstDelayNs;
    schedule();
}

void Timer::schedule() {
    const qint64 wait = m_deadline - now();
#ifdef Q_OS_LINUX
    // A millisecond early, as the millisecond timer may wake up to one late: fire() sleeps the
    // rest, so a tick is neither early nor up to a rounded-up millisecond late.
    m_timer.start(wait <= kEarly ? 0 : int((wait - kEarly) / kMs));
#else
    // Round up: a tick must never come before its deadline.
    m_timer.start(wait <= 0 ? 0 : int((wait + kMs - 1) / kMs));
#endif
}

void Timer::fire() {
    if (!m_enabled) return;
    qint64 remaining = m_deadline - now();
#ifdef Q_OS_LINUX
    if (remaining > 0 && remaining <= 2 * kEarly) { // the last fraction of the wait, slept exactly
        const timespec rest{0, long(remaining)};
        nanosleep(&rest, nullptr);
        remaining = m_deadline - now();
    }
#endif
    if (remaining > 0) { // woken early by the coarse millisecond timer
        schedule();
        return;
    }
    m_deadline += qint64(m_intervalMs) * kMs;
    schedule();
    if (onTimer) onTimer(); // may disable or pause this timer
}

} // namespace vcl

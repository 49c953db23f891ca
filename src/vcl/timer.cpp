#include "timer.h"

#include <QElapsedTimer>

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

} // namespace

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent), m_intervalMs(intervalMs) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setClock(Clock clock) { clockFn() = clock ? std::move(clock) : Clock(steadyNow); }

qint64 Timer::now() { return clockFn()(); }

void Timer::setEnabled(bool on) {
    m_rest = -1;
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
    m_rest = qBound<qint64>(0, m_deadline - now(), qint64(m_intervalMs) * kMs);
    m_enabled = false;
    m_timer.stop();
}

void Timer::resume() {
    if (m_enabled) return;
    const qint64 first = m_rest >= 0 ? m_rest : qint64(m_intervalMs) * kMs;
    m_rest = -1;
    startWith(first);
}

void Timer::startWith(qint64 firstDelayNs) {
    m_enabled = true;
    m_deadline = now() + firstDelayNs;
    schedule();
}

void Timer::schedule() {
    const qint64 wait = m_deadline - now();
    // Round up: a tick must never come before its deadline.
    m_timer.start(wait <= 0 ? 0 : int((wait + kMs - 1) / kMs));
}

void Timer::fire() {
    if (!m_enabled) return;
    const qint64 remaining = m_deadline - now();
    if (remaining > 0) { // woken early by the coarse millisecond timer
        schedule();
        return;
    }
    m_deadline += qint64(m_intervalMs) * kMs;
    schedule();
    if (onTimer) onTimer(); // may disable or pause this timer
}

} // namespace vcl

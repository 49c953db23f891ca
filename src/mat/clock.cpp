#include "clock.h"

#include <QElapsedTimer>

#include <cstdio>
#include <exception>

#ifdef Q_OS_LINUX
#include <time.h>
#endif

namespace mat {
namespace {

qint64 steadyNow() {
    static QElapsedTimer base = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return base.nsecsElapsed();
}

constexpr qint64 kMs = 1'000'000;
#ifdef Q_OS_LINUX
constexpr qint64 kEarly = kMs;
#endif

} // namespace

qint64 TimeSource::now() const {
    return steadyNow();
}

TimeSource* TimeSource::steady() {
    static TimeSource source;
    return &source;
}

DeadlineTimer::DeadlineTimer(int intervalMs, TimeSource* time, QObject* parent)
    : QObject(parent)
    , m_intervalMs(intervalMs)
    , m_time(time) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DeadlineTimer::fire);
    // A jump of the time delivers what fell due at once, as a timer woken on time would.
    connect(m_time, &TimeSource::moved, this, [this] {
        if (m_enabled && m_deadline <= now()) fire();
    });
}

void DeadlineTimer::setEnabled(bool on) {
    m_hasRest = false;
    if (on == m_enabled) return;
    if (on) {
        startWith(qint64(m_intervalMs) * kMs);
    } else {
        m_enabled = false;
        m_timer.stop();
    }
}

void DeadlineTimer::pause() {
    if (!m_enabled) return;
    // Not bounded below: the lateness of a tick that is due but not yet delivered stays part
    // of the running time, or every such pause would lose it from the bout.
    m_rest = qMin<qint64>(m_deadline - now(), qint64(m_intervalMs) * kMs);
    m_hasRest = true;
    m_enabled = false;
    m_timer.stop();
}

void DeadlineTimer::resume() {
    if (m_enabled) return;
    const qint64 first = m_hasRest ? m_rest : qint64(m_intervalMs) * kMs;
    m_hasRest = false;
    startWith(first);
}

void DeadlineTimer::startWith(qint64 firstDelayNs) {
    m_enabled = true;
    m_deadline = now() + firstDelayNs;
    schedule();
}

void DeadlineTimer::schedule() {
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

void DeadlineTimer::fire() {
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

Clock::Clock(TimeSource* time)
    : m_time(time ? time : TimeSource::steady())
    , m_second(core::kSecondMs, m_time)
    , m_tenth(core::kTenthMs, m_time)
    , m_extra(core::kSecondMs, m_time) {
    for (const core::TimerId id : {core::TimerId::Bout, core::TimerId::Tenths, core::TimerId::Extra})
        timer(id).onTimer = [this, id] {
            m_guard([this, id] {
                if (onTick) onTick(id);
            });
        };
    setGuard({});
}

void Clock::setGuard(Guard guard) {
    if (guard) {
        m_guard = std::move(guard);
        return;
    }
    // Qt must never see an exception: one that ends a tick is told, and the clock goes on.
    m_guard = [](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "plinthor: a tick failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "plinthor: a tick failed with an unknown exception\n");
        }
    };
}

DeadlineTimer& Clock::timer(core::TimerId id) {
    switch (id) {
    case core::TimerId::Bout:
        return m_second;
    case core::TimerId::Tenths:
        return m_tenth;
    case core::TimerId::Extra:
        break;
    }
    return m_extra;
}

const DeadlineTimer& Clock::timer(core::TimerId id) const {
    return const_cast<Clock*>(this)->timer(id);
}

void Clock::run(core::TimerId id, core::TimerOp op) {
    DeadlineTimer& t = timer(id);
    switch (op) {
    case core::TimerOp::Start:
        t.setEnabled(true);
        return;
    case core::TimerOp::Stop:
        t.setEnabled(false);
        return;
    case core::TimerOp::Pause:
        t.pause();
        return;
    case core::TimerOp::Resume:
        break;
    }
    t.resume();
}

void Clock::stop() {
    for (const core::TimerId id : {core::TimerId::Bout, core::TimerId::Tenths, core::TimerId::Extra})
        timer(id).setEnabled(false);
}

} // namespace mat

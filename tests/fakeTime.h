#pragma once
// A time source of the test's own for a mat's clock: real time never moves it. pass() lets time
// go by and delivers every tick that falls due on the way, at its moment and in order; jump()
// only moves the time, as a busy machine does, and the ticks due wait for the event loop.
#include "mat/clock.h"

#include <algorithm>

class FakeTime : public mat::TimeSource {
public:
    qint64 now() const override { return m_real ? steady()->now() : m_now; }

    void pass(qint64 ms) {
        const qint64 end = m_now + ms * kMs;
        while (m_now < end) {
            m_now = std::min(end, m_now + kMs); // no interval is shorter than a millisecond
            emit moved();
        }
    }
    void jump(qint64 ms) { m_now += ms * kMs; }
    // The machine's clock from now on (a test that needs the real event loop's ticks).
    void useRealTime(bool real) { m_real = real; }

private:
    static constexpr qint64 kMs = 1'000'000;
    qint64 m_now = 0;
    bool m_real = false;
};

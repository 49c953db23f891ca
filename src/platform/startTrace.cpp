#include "startTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The steady clock is CLOCK_MONOTONIC on Linux, as the tracer's.
long long monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The origin, or -1 when tracing is off; read once.
long long origin() {
    static const long long t0 = [] {
        const char* v = std::getenv("PLINTHOR_TRACE_START");
        if (!v) return -1LL;
        char* end = nullptr;
        const long long given = std::strtoll(v, &end, 10);
        return end != v && *end == 0 && given > 0 ? given : monotonicNs();
    }();
    return t0;
}

} // namespace

void traceStart(const char* step) {
    const long long t0 = origin();
    if (t0 < 0) return;
    std::fprintf(stderr, "trace %.1f %s\n", double(monotonicNs() - t0) / 1e6, step);
}

} // namespace platform

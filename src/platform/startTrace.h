#pragma once
// Start-up, step by step: with PLINTHOR_TRACE_START set, each step prints its time on standard
// error as "trace <ms> <step>". The value is the monotonic time in nanoseconds at which the
// process was started (the tracer's clock_gettime(CLOCK_MONOTONIC) just before it), so that
// the times count from the exec; any other value counts from the first step.
namespace platform {

void traceStart(const char* step);

} // namespace platform

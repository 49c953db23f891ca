// The crash reporter where the C library cannot walk the stack: the same calls, no report.
#include "crash.h"

namespace platform {

void installCrashHandlers() {}

void trackInputForCrashReports() {}

void writeCrashReport(int, int, const void*) {}

} // namespace platform

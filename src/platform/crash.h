#pragma once
// A crash at the table must leave a trace someone can act on afterwards: what went wrong,
// what the operator did last and the call stack, written to standard error.
#include <QtGlobal>

namespace platform {

// Installs the handlers for fatal signals, for exceptions nothing caught and for Qt's fatal
// messages (with the message handler that prints Qt's warnings). Call first thing in main().
void installCrashHandlers();

// Remembers the operator's input events (clicks, keys, activations, close requests) so that
// a crash report can name the last one. Call once the application object exists.
void trackInputForCrashReports();

// Writes the report of fatal signal `sig` at `address` to `fd`. Safe inside a signal handler.
void writeCrashReport(int fd, int sig, const void* address);

} // namespace platform

#include "crash.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <initializer_list>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

namespace platform {
namespace {

// What the report needs, kept as plain bytes: a signal handler may read memory, not build it.
char g_lastInput[192] = "none";
timespec g_start{};

// write() is safe in a signal handler; stdio is not.
void put(int fd, const char* s) {
    size_t left = std::strlen(s);
    while (left > 0) {
        const ssize_t n = ::write(fd, s, left);
        if (n <= 0) return;
        s += n;
        left -= size_t(n);
    }
}

void putNumber(int fd, unsigned long long v, unsigned base) {
    char digits[24];
    int i = int(sizeof digits) - 1;
    digits[i] = '\0';
    do {
        digits[--i] = "0123456789abcdef"[v % base];
        v /= base;
    } while (v != 0 && i > 0);
    if (base == 16) put(fd, "0x");
    put(fd, digits + i);
}

// One frame of the call stack: module, symbol and offset, as backtrace_symbols_fd() writes them,
// but looked up at the byte before the return address: a call that never returns (abort) is
// the last instruction of its function, and its return address already belongs to the next.
void putFrame(int fd, void* pc) {
    const auto at = reinterpret_cast<uintptr_t>(pc) - 1;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(at), &info) != 0 && info.dli_fname) {
        put(fd, info.dli_fname);
        if (info.dli_sname && info.dli_saddr) {
            put(fd, "(");
            put(fd, info.dli_sname);
            put(fd, "+");
            putNumber(fd, at + 1 - reinterpret_cast<uintptr_t>(info.dli_saddr), 16);
        } else {
            put(fd, "(+");
            putNumber(fd, at + 1 - reinterpret_cast<uintptr_t>(info.dli_fbase), 16);
        }
        put(fd, ")");
    }
    put(fd, "[");
    putNumber(fd, at + 1, 16);
    put(fd, "]\n");
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "segmentation fault";
    case SIGBUS:
        return "bus error";
    case SIGILL:
        return "illegal instruction";
    case SIGFPE:
        return "arithmetic error";
    case SIGABRT:
        return "abort";
    default:
        return "fatal signal";
    }
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    writeCrashReport(STDERR_FILENO, sig, info ? info->si_addr : nullptr);
    // The handler was reset on entry: the signal now ends the program as it would have.
    std::raise(sig);
}

[[noreturn]] void onTerminate() {
    std::fputs("plinthor: fatal error: ", stderr);
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "uncaught exception: %s\n", x.what());
        } catch (...) {
            std::fputs("uncaught exception of an unknown type\n", stderr);
        }
    } else {
        std::fputs("terminate called without an exception\n", stderr);
    }
    std::fflush(stderr);
    std::abort(); // the abort's report carries the call stack
}

void onQtMessage(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type == QtDebugMsg) return;
    const char* level = type == QtFatalMsg      ? "fatal"
                        : type == QtCriticalMsg ? "critical"
                        : type == QtWarningMsg  ? "warning"
                                                : "info";
    std::fprintf(stderr, "plinthor: %s: %s", level, qPrintable(msg));
    if (ctx.file) std::fprintf(stderr, " (%s:%d)", ctx.file, ctx.line);
    std::fputc('\n', stderr);
    std::fflush(stderr); // after a fatal message Qt aborts, and the abort's report follows
}

// Notes the operator's last input event; it passes every event on untouched.
class InputTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const char* kind = nullptr;
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            kind = "click";
            break;
        case QEvent::KeyPress:
            kind = "key press";
            break;
        case QEvent::Close:
            kind = "close request";
            break;
        case QEvent::WindowActivate:
            kind = "activation";
            break;
        default:
            return false;
        }
        const QByteArray text =
            QByteArray(kind) + " on " + o->metaObject()->className() + " '" + o->objectName().toUtf8() + "'";
        const size_t n = qMin(size_t(text.size()), sizeof g_lastInput - 1);
        std::memcpy(g_lastInput, text.constData(), n);
        g_lastInput[n] = '\0';
        return false;
    }
};

} // namespace

void writeCrashReport(int fd, int sig, const void* address) {
    put(fd, "plinthor: fatal error: ");
    put(fd, signalName(sig));
    put(fd, " (signal ");
    putNumber(fd, unsigned(sig), 10);
    put(fd, ")");
    if (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE) {
        put(fd, " at address ");
        putNumber(fd, reinterpret_cast<unsigned long long>(address), 16);
    }
    put(fd, "\nplinthor: process ");
    putNumber(fd, unsigned(::getpid()), 10);
    timespec now{};
    if (g_start.tv_sec != 0 && clock_gettime(CLOCK_MONOTONIC, &now) == 0) {
        put(fd, ", running for ");
        putNumber(fd, (unsigned long long)(now.tv_sec - g_start.tv_sec), 10);
        put(fd, " s");
    }
    put(fd, "; last input: ");
    put(fd, g_lastInput);
    put(fd, "\nplinthor: call stack, innermost first:\n");
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 0; i < n; ++i)
        putFrame(fd, frames[i]);
    put(fd, "plinthor: end of crash report\n");
}

void installCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    clock_gettime(CLOCK_MONOTONIC, &g_start);
    // The first backtrace() loads the unwinder, which allocates: do that now, not in a handler.
    void* warm[1];
    backtrace(warm, 1);
    // A stack of its own, so that even a stack overflow gets its report.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(sig, &sa, nullptr);
    std::set_terminate(onTerminate);
    qInstallMessageHandler(onQtMessage);
}

void trackInputForCrashReports() {
    static QPointer<InputTracker> tracker; // gone with the application that owned it
    if (tracker || !QCoreApplication::instance()) return;
    tracker = new InputTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

} // namespace platform

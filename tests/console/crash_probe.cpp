// Crashes on purpose, the way its argument names, so that a test can read the crash report:
// "segv", "abort", "throw" or "qfatal". The crash comes from a click on a button, as at the table.
#include "platform/crash.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

// Out of line and exported, so that the report's call stack can name them; the sanitizers are
// kept out, so that the fault reaches the handler as it would in the program.
#define PROBE __attribute__((noinline, no_sanitize("address", "undefined")))
PROBE void probeCrashBySegv() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
PROBE void probeCrashByAbort() {
    std::abort();
}
PROBE void probeCrashByThrow() {
    throw std::runtime_error("probe: the scores are out of step");
}
PROBE void probeCrashByQFatal() {
    qFatal("probe: a fatal Qt message");
}

int main(int argc, char* argv[]) {
    platform::installCrashHandlers();
    QApplication app(argc, argv);
    platform::trackInputForCrashReports();
    const QByteArray how = argc > 1 ? argv[1] : "segv";
    void (*crash)() = how == "abort"    ? probeCrashByAbort
                      : how == "throw"  ? probeCrashByThrow
                      : how == "qfatal" ? probeCrashByQFatal
                                        : probeCrashBySegv;
    QPushButton button(QStringLiteral("Yuko 1 (0)"));
    button.setObjectName(QStringLiteral("redYuko"));
    QObject::connect(&button, &QPushButton::clicked, [crash] { crash(); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    return 0; // not reached
}

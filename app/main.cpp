#include "forms/formMain.h"
#include "platform/sound.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// A fatal error leaves a line on standard error saying what happened.
void onFatalSignal(int sig) {
    const char* what = sig == SIGSEGV ? "segmentation fault" : sig == SIGABRT ? "abort" : sig == SIGFPE ? "arithmetic error" : "fatal signal";
    std::fprintf(stderr, "plinthor: crashed (%s, signal %d)\n", what, sig);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onQtMessage(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    const char* level = type == QtFatalMsg ? "fatal" : type == QtCriticalMsg ? "critical" : type == QtWarningMsg ? "warning" : "info";
    if (type == QtDebugMsg) return;
    std::fprintf(stderr, "plinthor: %s: %s", level, qPrintable(msg));
    if (ctx.file) std::fprintf(stderr, " (%s:%d)", ctx.file, ctx.line);
    std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    std::signal(SIGSEGV, onFatalSignal);
    std::signal(SIGABRT, onFatalSignal);
    std::signal(SIGFPE, onFatalSignal);
    qInstallMessageHandler(onQtMessage);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    QApplication::setApplicationDisplayName(QStringLiteral("PLINTHOR"));
    int rc = 0;
    {
        TfrmMain frmMain;
        frmMain.show();
        rc = QApplication::exec();
    }
    platform::setSoundOutput(nullptr); // release the audio before the application goes
    return rc;
}

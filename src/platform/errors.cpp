#include "errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace platform {
namespace {

bool g_boxActivation = false;
QPointer<QWidget> g_boxOver; // the window the last box was shown over
int g_handlers = 0;          // guarded handlers running
QStringList g_afterHandler;  // errors to show when they have ended

ErrorSink& sink() {
    static ErrorSink s;
    return s;
}

void messageBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

void setErrorSink(ErrorSink s) {
    sink() = std::move(s);
}

void showError(const QString& message) {
    QPointer<QWidget> over = QApplication::activeWindow();
    if (sink())
        sink()(message);
    else
        messageBox(message);
    g_boxActivation = true;
    g_boxOver = over;
}

bool takeErrorBoxActivation(const QWidget* window) {
    // A box over another window gives the activation back to that one, not to `window`.
    if (!g_boxActivation || (g_boxOver && window && g_boxOver != window)) return false;
    g_boxActivation = false;
    return true;
}

void guard(const std::function<void()>& handler) {
    QStringList messages;
    ++g_handlers;
    try {
        handler();
    } catch (const Error& e) {
        messages << e.message();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plinthor: handler failed: %s\n", e.what());
        messages << QString::fromLocal8Bit(e.what());
    } catch (...) {
        std::fprintf(stderr, "plinthor: handler failed with an unknown exception\n");
        messages << QCoreApplication::translate("Platform", "Bilinmeyen hata");
    }
    if (--g_handlers == 0) messages << std::exchange(g_afterHandler, {});
    // One box for one action, shown only now that the handler is over: its event loop may
    // run other handlers.
    if (!messages.isEmpty()) showError(messages.join(QLatin1Char('\n')));
}

void reportAfterHandler(const QString& message) {
    if (g_handlers == 0)
        showError(message);
    else if (!g_afterHandler.contains(message))
        g_afterHandler << message;
}

} // namespace platform

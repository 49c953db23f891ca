#include "errors.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <utility>

namespace platform {
namespace {

bool g_boxActivation = false;

ErrorSink& sink() {
    static ErrorSink s;
    return s;
}

void messageBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

void setErrorSink(ErrorSink s) { sink() = std::move(s); }

void showError(const QString& message) {
    if (sink())
        sink()(message);
    else
        messageBox(message);
    g_boxActivation = true;
}

bool takeErrorBoxActivation() { return std::exchange(g_boxActivation, false); }

void guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plinthor: handler failed: %s\n", e.what());
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        std::fprintf(stderr, "plinthor: handler failed with an unknown exception\n");
        showError(QStringLiteral("Unknown error"));
    }
}

} // namespace platform

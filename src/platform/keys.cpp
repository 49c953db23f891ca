/*
 * Reports whether Ctrl is held, from an override if one is set, else from the keyboard.
 */
#include "keys.h"

#include <QGuiApplication>

namespace platform {
namespace {
std::optional<bool>& forced() {
    static std::optional<bool> f;
    return f;
}
} // namespace

bool isControlDown() {
    // An override of false counts too: Ctrl then reads as up.
    if (forced()) return *forced();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void setControlDownOverride(std::optional<bool> down) {
    forced() = down;
}

std::optional<bool> controlDownOverride() {
    return forced();
}

} // namespace platform

/*
 * Lists screen geometries, from an override function if set, else from Qt.
 */
#include "monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {
std::function<QList<QRect>()>& forced() {
    static std::function<QList<QRect>()> f;
    return f;
}
} // namespace

QList<QRect> monitors() {
    // Called anew each time, so its list may change; an empty function brings back Qt's.
    if (forced()) return forced()();
    QList<QRect> list;
    for (const QScreen* s : QGuiApplication::screens())
        list.append(s->geometry());
    return list;
}

void setMonitorOverride(std::function<QList<QRect>()> list) {
    forced() = std::move(list);
}

} // namespace platform

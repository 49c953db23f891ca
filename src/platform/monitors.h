#pragma once
// The monitor list, in the order the platform gives it; entry 1 is the second monitor.
#include <QList>
#include <QRect>

#include <functional>

namespace platform {

QList<QRect> monitors();

// Tests plug monitors in and out without a display server.
void setMonitorOverride(std::function<QList<QRect>()> list);

} // namespace platform

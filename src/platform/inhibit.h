#pragma once
// Keeps the hall's screen awake while a bout runs: no screen saver, no display sleep, no
// system sleep. Where the system offers no way to do that, nothing happens.
#include <QString>

#include <memory>

namespace platform {

class ScreenInhibitor {
public:
    virtual ~ScreenInhibitor() = default;
    virtual void take(const QString& reason) = 0;
    virtual void release() = 0;
};

// The system's own: the desktop's D-Bus inhibit interfaces on Linux, the execution state on
// Windows, nothing elsewhere.
std::unique_ptr<ScreenInhibitor> makeSystemInhibitor();

// The freedesktop interfaces org.freedesktop.ScreenSaver and org.freedesktop.PowerManagement
// .Inhibit on the session bus, or on the bus at busAddress. Each is used when a service answers
// it; with no bus at all, nothing happens. Calls never wait for the bus.
std::unique_ptr<ScreenInhibitor> makeDBusInhibitor(const QString& busAddress = QString());

ScreenInhibitor& screenInhibitor();
// Replaces the inhibitor (tests record the calls instead); a held inhibit is not carried over.
void setScreenInhibitor(std::unique_ptr<ScreenInhibitor> inhibitor);

// Holds the screen awake or lets it go. Only a change reaches the inhibitor, so holding twice
// is one inhibit and letting go twice one release.
void keepScreenAwake(bool awake, const QString& reason = QString());
bool screenKeptAwake();

} // namespace platform

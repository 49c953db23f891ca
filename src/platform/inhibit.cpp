#include "inhibit.h"

#include "startTrace.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <vector>

#ifdef PLINTHOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <optional>
#endif

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace platform {
namespace {

class NoInhibitor final : public ScreenInhibitor {
public:
    void take(const QString&) override {}
    void release() override {}
};

#ifdef PLINTHOR_HAVE_DBUS

// One inhibit interface of the desktop. The cookie arrives later than the request; a release
// asked for in between is carried out when it comes.
struct DBusHold {
    QString connection;
    QString service;
    QString path;
    QString interface;
    bool wanted = false;
    bool pending = false;
    std::optional<uint> cookie;

    QDBusMessage call(const QString& method) const {
        return QDBusMessage::createMethodCall(service, path, interface, method);
    }

    static void uninhibit(const std::shared_ptr<DBusHold>& h, uint cookie) {
        QDBusMessage m = h->call(QStringLiteral("UnInhibit"));
        m << cookie;
        QDBusConnection(h->connection).asyncCall(m);
    }

    static void take(const std::shared_ptr<DBusHold>& h, const QString& reason) {
        h->wanted = true;
        if (h->pending || h->cookie) return;
        QDBusConnection bus(h->connection);
        if (!bus.isConnected()) return;
        QString app = QCoreApplication::applicationName();
        if (app.isEmpty()) app = QStringLiteral("PLINTHOR");
        QDBusMessage m = h->call(QStringLiteral("Inhibit"));
        m << app << reason;
        h->pending = true;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m));
        const std::weak_ptr<DBusHold> weak = h;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [weak](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const std::shared_ptr<DBusHold> hold = weak.lock();
            if (!hold) return;
            hold->pending = false;
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) return; // no such service here: nothing to hold
            if (hold->wanted)
                hold->cookie = reply.value();
            else
                uninhibit(hold, reply.value());
        });
    }

    static void release(const std::shared_ptr<DBusHold>& h) {
        h->wanted = false;
        if (!h->cookie) return;
        const uint cookie = *h->cookie;
        h->cookie.reset();
        uninhibit(h, cookie);
    }
};

class DBusInhibitor final : public ScreenInhibitor {
public:
    explicit DBusInhibitor(const QString& address) {
        QString connection;
        if (address.isEmpty()) {
            connection = QDBusConnection::sessionBus().name();
        } else {
            static int count = 0;
            connection = QStringLiteral("plinthor-inhibit-%1").arg(++count);
            QDBusConnection::connectToBus(address, connection);
        }
        const auto hold = [&](const char* service, const char* path, const char* interface) {
            auto h = std::make_shared<DBusHold>();
            h->connection = connection;
            h->service = QString::fromLatin1(service);
            h->path = QString::fromLatin1(path);
            h->interface = QString::fromLatin1(interface);
            return h;
        };
        // The screen saver and display sleep; then the system's idle sleep, where a power
        // manager offers it.
        m_holds = {hold("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                        "org.freedesktop.ScreenSaver"),
                   hold("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                        "org.freedesktop.PowerManagement.Inhibit")};
    }

    // The bus drops a client's inhibits when the client goes; nothing is called from here, as
    // this may run after the application has gone.
    ~DBusInhibitor() override = default;

    void take(const QString& reason) override {
        for (const auto& h : m_holds)
            DBusHold::take(h, reason);
    }
    void release() override {
        for (const auto& h : m_holds)
            DBusHold::release(h);
    }

private:
    std::vector<std::shared_ptr<DBusHold>> m_holds;
};

#endif

#ifdef Q_OS_WIN

class WindowsInhibitor final : public ScreenInhibitor {
public:
    void take(const QString&) override {
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    }
    void release() override { SetThreadExecutionState(ES_CONTINUOUS); }
};

#endif

struct Gate {
    std::unique_ptr<ScreenInhibitor> inhibitor;
    bool held = false;
    QString reason;
    bool making = false; // the system's inhibitor is to be made at the next turn of the event loop
};

Gate& gate() {
    static Gate g;
    return g;
}

} // namespace

std::unique_ptr<ScreenInhibitor> makeDBusInhibitor([[maybe_unused]] const QString& busAddress) {
#ifdef PLINTHOR_HAVE_DBUS
    return std::make_unique<DBusInhibitor>(busAddress);
#else
    return std::make_unique<NoInhibitor>();
#endif
}

std::unique_ptr<ScreenInhibitor> makeSystemInhibitor() {
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsInhibitor>();
#elif defined(PLINTHOR_HAVE_DBUS)
    return makeDBusInhibitor();
#else
    return std::make_unique<NoInhibitor>();
#endif
}

ScreenInhibitor& screenInhibitor() {
    Gate& g = gate();
    if (!g.inhibitor) {
        traceStart("screen inhibitor to be made");
        g.inhibitor = makeSystemInhibitor();
        traceStart("screen inhibitor made");
    }
    return *g.inhibitor;
}

void setScreenInhibitor(std::unique_ptr<ScreenInhibitor> inhibitor) {
    Gate& g = gate();
    if (g.held && g.inhibitor) g.inhibitor->release();
    g.inhibitor = std::move(inhibitor);
    g.held = false;
}

void keepScreenAwake(bool awake, const QString& reason) {
    Gate& g = gate();
    if (awake == g.held) return;
    g.held = awake;
    if (!g.inhibitor && QCoreApplication::instance()) {
        // The system's inhibitor first connects to the session bus, which can take a while:
        // it is made once the event loop runs again, after the start that asked for it (or a
        // restored bout) has been shown, not in its way. A release before then has nothing
        // to release.
        g.reason = reason;
        if (g.making) return;
        g.making = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            Gate& g = gate();
            g.making = false;
            if (g.inhibitor || !g.held) return;
            screenInhibitor().take(g.reason);
        });
        return;
    }
    if (awake)
        screenInhibitor().take(reason);
    else
        screenInhibitor().release();
}

bool screenKeptAwake() {
    return gate().held;
}

} // namespace platform

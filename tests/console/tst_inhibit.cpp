// The screen kept awake during a bout: the holds the console takes and lets go, and the
// desktop's D-Bus interfaces on a private bus.
#include "runner.h"
#include "support.h"

#include "platform/inhibit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#if __has_include(<QDBusConnection>)
#include <QDBusConnection>
// Set only when Qt's D-Bus header is there; without it the fake services are left out and the two
// tests that need them skip.
#define HAVE_QTDBUS 1
#endif

// Records the inhibit calls instead of making them.
class RecordingInhibitor : public platform::ScreenInhibitor {
public:
    explicit RecordingInhibitor(QStringList* log)
        : m_log(log) {}
    void take(const QString& reason) override { m_log->append(QStringLiteral("take: ") + reason); }
    void release() override { m_log->append(QStringLiteral("release")); }

private:
    // Not owned: the list must outlive the inhibitor that writes to it.
    QStringList* m_log;
};

// A stand-in for the desktop's inhibit services: it hands out cookies and logs the calls. One
// object serves each interface (see Services).
class FakeInhibitService : public QObject {
    Q_OBJECT
public:
    QStringList log;
    // The last cookie handed out, so the first call returns 42 and the second 43.
    uint next = 41;

public slots:
    // The slots are exported under their own names, so the capitals and argument types are part of
    // the D-Bus interface. The log line uses next + 1 because the counter moves only in the
    // return.
    uint Inhibit(const QString& app, const QString& reason) {
        log.append(QStringLiteral("Inhibit %1 %2 -> %3").arg(app, reason).arg(next + 1));
        return ++next;
    }
    void UnInhibit(uint cookie) { log.append(QStringLiteral("UnInhibit %1").arg(cookie)); }
};

// The inhibitor is global to the program, so each test starts and ends with a recorder installed.
// The first tests read the recorder's log; the D-Bus ones install the real inhibitor, or call it
// directly, and read what the fake services received.
class TestInhibit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void screenAwakeDuringABout_data();
    void screenAwakeDuringABout();
    void aBoutOfNoTimeHoldsNothing();
    void holdingIsIdempotent();
    void dbusInhibitAroundABout();
    void dbusReleaseBeforeTheCookieArrives();
    void noBusBreaksNothing();

private:
    // A member, not a local, because the installed recorder still points to it after a test
    // returns.
    QStringList m_inhibits;
};

namespace {
// Must match, letter for letter, the reason the console gives when a bout starts.
const QString kReason = QStringLiteral("Karate maçı sürüyor");
} // namespace

void TestInhibit::init() {
    m_inhibits.clear();
    platform::setScreenInhibitor(std::make_unique<RecordingInhibitor>(&m_inhibits));
}

void TestInhibit::cleanup() {
    // Replaces whatever the test installed, which may write to a local list or talk to a bus that
    // has gone. Replacing an inhibitor that still holds makes it release first, so a test with a
    // local log must let go before it returns.
    platform::setScreenInhibitor(std::make_unique<RecordingInhibitor>(&m_inhibits));
}

void TestInhibit::screenAwakeDuringABout_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("again"); // the console is still there for another bout
    QTest::newRow("Ctrl+Maçı Bitir") << "ctrl end" << true;
    QTest::newRow("clock runs out") << "ticks" << true;
    QTest::newRow("minus to zero while paused") << "minus" << true;
    QTest::newRow("console closed") << "close" << false;
    QTest::newRow("console destroyed") << "destroy" << false;
}

void TestInhibit::screenAwakeDuringABout() {
    QFETCH(QString, end);
    QFETCH(bool, again);
    const QStringList taken{QStringLiteral("take: ") + kReason};
    // The whole log is compared each time, so a second take or an extra release fails as surely as
    // a missing one.
    const QStringList released = taken + QStringList{QStringLiteral("release")};
    {
        Console c;
        c.activate();
        QCOMPARE(m_inhibits, QStringList());
        c.startBout(QStringLiteral("00"), QStringLiteral("02"));
        QCOMPARE(m_inhibits, taken);
        // A pause keeps the hold: after pausing, resuming and a point the log still has its single
        // take.
        c.click(c->startButton); // pause
        c.click(c->startButton); // resume
        c.click(c->redYuko);
        QCOMPARE(m_inhibits, taken);

        if (end == QStringLiteral("ctrl end")) {
            c.click(c->endBoutButton, true);
        } else if (end == QStringLiteral("ticks")) {
            // The bout has two seconds: the first tick leaves one, the second ends it.
            c.tickBout();
            QCOMPARE(m_inhibits, taken); // the last second still runs
            c.tickBout();
        } else if (end == QStringLiteral("minus")) {
            // The clock is paused first, then taken from 2 to 1 to 0 by hand. Reaching zero ends
            // the bout even while paused, and only then is the hold let go.
            c.click(c->startButton);
            c.click(c->minusSecondButton);
            QCOMPARE(m_inhibits, taken);
            c.click(c->minusSecondButton);
        } else if (end == QStringLiteral("close")) {
            // The form is closed but still exists, so the release must come from closing and not
            // from destruction.
            c->close();
        } else {
            // The form itself is gone after this; nothing below may use it, which is why this row
            // sets again to false.
            c.form.reset();
        }
        QCOMPARE(m_inhibits, released);
        QVERIFY(!platform::screenKeptAwake());
        if (again) {
            c.click(c->startButton);
            // A new bout takes a new hold: take, release, take.
            QCOMPARE(m_inhibits, released + taken);
        }
    }
    // The console goes with the bout still running: the hold goes too.
    QCOMPARE(m_inhibits.count(QStringLiteral("release")), again ? 2 : 1);
    QVERIFY(!platform::screenKeptAwake());
}

void TestInhibit::aBoutOfNoTimeHoldsNothing() {
    Console c;
    c.activate();
    // With no time on the clock the bout never runs, so there must be neither a take nor a
    // release.
    c.startBout(QStringLiteral("00"), QStringLiteral("00"));
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(m_inhibits, QStringList());
}

void TestInhibit::holdingIsIdempotent() {
    platform::keepScreenAwake(true, QStringLiteral("a"));
    // Already held, so this call is dropped and the first reason stands.
    platform::keepScreenAwake(true, QStringLiteral("b"));
    QCOMPARE(m_inhibits, QStringList{QStringLiteral("take: a")});
    platform::keepScreenAwake(false);
    platform::keepScreenAwake(false);
    QCOMPARE(m_inhibits, (QStringList{QStringLiteral("take: a"), QStringLiteral("release")}));
    // A new inhibitor starts free; the old one lets its hold go first.
    platform::keepScreenAwake(true, QStringLiteral("c"));
    QStringList second;
    platform::setScreenInhibitor(std::make_unique<RecordingInhibitor>(&second));
    QCOMPARE(m_inhibits.last(), QStringLiteral("release"));
    // The held state is reset with the swap; if it stayed set, the take for "d" would be dropped
    // as a repeat and never reach the new inhibitor.
    QVERIFY(!platform::screenKeptAwake());
    platform::keepScreenAwake(true, QStringLiteral("d"));
    QCOMPARE(second, QStringList{QStringLiteral("take: d")});
    // Let go while the local list still exists, since cleanup() replaces this inhibitor after the
    // list has gone.
    platform::keepScreenAwake(false);
    QCOMPARE(second.last(), QStringLiteral("release"));
}

// ---- The desktop's D-Bus interfaces --------------------------------------------------------

namespace {

// A private message bus for the test; empty when the machine has none to start.
class PrivateBus {
public:
    // Every early return leaves address empty, and that is how callers know there is no bus.
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid()) return;
        const QString conf = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) return;
        // The socket lies in the temporary folder and any name may be owned, so the test can claim
        // the desktop's service names without touching the user's session bus.
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir=" +
                m_dir.path().toUtf8() +
                "</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                "</busconfig>\n");
        f.close();
        // Without forking, the daemon stays this process's child and the destructor's kill reaches
        // it. It prints its address on standard output, where the lines below read it.
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + conf, QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted()) return;
        // Waits for a whole line. The loop also ends when nothing arrives for ten seconds or the
        // daemon exits; with no output the address stays empty.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // The daemon must have stopped before the members go, as its socket is in m_dir.
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

} // namespace

#ifdef HAVE_QTDBUS
namespace {
struct Services {
    explicit Services(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("fake-services"))) {
        // The objects are registered before the names are claimed, so a caller that finds a name
        // also finds its object.
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                           QStringLiteral("org.freedesktop.ScreenSaver"), &screenSaver,
                           QDBusConnection::ExportAllSlots);
        bus.registerObject(QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
                           QStringLiteral("org.freedesktop.PowerManagement.Inhibit"), &power,
                           QDBusConnection::ExportAllSlots);
        bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.registerService(QStringLiteral("org.freedesktop.PowerManagement"));
    }
    ~Services() {
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterService(QStringLiteral("org.freedesktop.PowerManagement"));
        // Qt keeps connections by name: without this, the next test's connectToBus would get the
        // old connection, to a bus already stopped.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-services"));
    }
    QDBusConnection bus;
    // Two separate objects, each with its own counter and log, so both services hand out 42 for
    // the first call.
    FakeInhibitService screenSaver;
    FakeInhibitService power;
};
} // namespace
#endif

void TestInhibit::dbusInhibitAroundABout() {
#ifndef HAVE_QTDBUS
    QSKIP("built without Qt D-Bus");
#else
    PrivateBus privateBus;
    if (privateBus.address.isEmpty()) QSKIP("no dbus-daemon to start");
    // Declared after the bus and before the Console, so on the way out the Console goes first and
    // the daemon last.
    Services services(privateBus.address);
    QVERIFY(services.bus.isConnected());
    platform::setScreenInhibitor(platform::makeDBusInhibitor(privateBus.address));

    Console c;
    c.activate();
    c.startBout();
    const QString app = QCoreApplication::applicationName();
    const QString inhibit = QStringLiteral("Inhibit %1 %2 -> 42").arg(app, kReason);
    // The services answer in this same thread, so the calls arrive only while the event loop
    // turns; the retrying compare turns it.
    QTRY_COMPARE(services.screenSaver.log, QStringList{inhibit});
    QTRY_COMPARE(services.power.log, QStringList{inhibit});
    c.click(c->endBoutButton, true);
    const QStringList held{inhibit, QStringLiteral("UnInhibit 42")};
    QTRY_COMPARE(services.screenSaver.log, held);
    QTRY_COMPARE(services.power.log, held);
#endif
}

void TestInhibit::dbusReleaseBeforeTheCookieArrives() {
#ifndef HAVE_QTDBUS
    QSKIP("built without Qt D-Bus");
#else
    PrivateBus privateBus;
    if (privateBus.address.isEmpty()) QSKIP("no dbus-daemon to start");
    Services services(privateBus.address);
    auto inhibitor = platform::makeDBusInhibitor(privateBus.address);
    // Taken and let go at once, then taken again before any answer: one cookie is given back,
    // the other kept.
    inhibitor->take(QStringLiteral("x"));
    // No event loop runs between the two calls, so the cookie is not yet known here. The release
    // has to wait for it, and 42 is given back once it arrives.
    inhibitor->release();
    const QString app = QCoreApplication::applicationName();
    QTRY_COMPARE(services.screenSaver.log, (QStringList{QStringLiteral("Inhibit %1 x -> 42").arg(app),
                                                        QStringLiteral("UnInhibit 42")}));
    inhibitor->take(QStringLiteral("y"));
    QTRY_COMPARE(services.screenSaver.log.size(), 3);
    QCOMPARE(services.screenSaver.log.last(), QStringLiteral("Inhibit %1 y -> 43").arg(app));
    // Had this been sent, the fourth log entry would be an Inhibit with 44; instead it is the
    // return of 43.
    inhibitor->take(QStringLiteral("z")); // already held: nothing new
    inhibitor->release();
    QTRY_COMPARE(services.screenSaver.log.size(), 4);
    QCOMPARE(services.screenSaver.log.last(), QStringLiteral("UnInhibit 43"));
#endif
}

// With no bus, or a bus without the services, a bout runs as ever.
void TestInhibit::noBusBreaksNothing() {
    PrivateBus privateBus;
    // The first address leads nowhere; the second is a real bus on which nobody owns the service
    // names. Where no daemon can start it is empty and skipped, and the first case still runs.
    const QStringList addresses{QStringLiteral("unix:path=/nonexistent/plinthor-bus"), privateBus.address};
    for (const QString& address : addresses) {
        if (address.isEmpty()) continue;
        platform::setScreenInhibitor(platform::makeDBusInhibitor(address));
        Console c;
        c.activate();
        c.startBout();
        // This tells what the console asked for, not whether a desktop service granted it.
        QVERIFY(platform::screenKeptAwake());
        c.click(c->endBoutButton, true);
        QVERIFY(!c->mat().bout().boutRunning);
        QVERIFY(!platform::screenKeptAwake());
        QCOMPARE(c.errors, QStringList());
        // Gives late replies a turn of the event loop while this console still exists.
        QCoreApplication::processEvents();
    }
}

PLINTHOR_TEST_WIDGETS(TestInhibit)
#include "tst_inhibit.moc"

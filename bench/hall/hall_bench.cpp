// The hall's broker link, measured against a real Mosquitto on the loopback:
//  - what one change of the bout costs the GUI thread, with no broker, with the web view alone
//    (the same state's bytes), a live broker and one that hangs (the link must cost the same
//    whatever the broker does);
//  - how long a change takes to reach a subscriber through the broker;
//  - how long after a killed broker comes back the mat's queued result is in the hall's file
//    (the hall's receipt back at the mat);
//  - how long a backlog of results takes to reach the hall once the broker is there.
// Prints a table with the medians and the slowest; never fails on a timing.
//
//   plinthor_hall_bench [--quick]
//
// With --hall it measures the hall from outside instead: eight mats, the broker and the hall's
// program as processes of their own (hall_mats.cpp).
//
//   plinthor_hall_bench --hall [--quick] [--no-browser] [--only-ticks] [--tick-seconds N]
//                              [--broker-saves-each-second]
#include "brokerHarness.h"
#include "hall_mats.h"

#include "hall/matLink.h"
#include "hallview/hallService.h"
#include "mat/mat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using brokertest::Broker;
using brokertest::SilentServer;
using brokertest::Subscriber;

struct Stats {
    double median = 0, p99 = 0, max = 0;
};

Stats statsOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

void row(const char* what, const char* unit, const Stats& s, int n) {
    std::printf("%-58s %9.3f %9.3f %9.3f %s  (n=%d)\n", what, s.median, s.p99, s.max, unit, n);
    std::fflush(stdout);
}

hall::Settings linkedTo(quint16 port, const QString& mat) {
    hall::Settings s;
    s.brokerHost = QStringLiteral("127.0.0.1");
    s.brokerPort = port;
    s.matName = mat;
    return s;
}

// Waits, running the event loop, until `done` or `ms` pass.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// One change is a point and its taking back: two changes, each a snapshot handed on.
std::vector<double> changeCosts(mat::Mat& m, int n) {
    std::vector<double> us;
    us.reserve(size_t(n));
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        t.start();
        m.session().point(core::Side::Red, core::Award::Yuko, (i % 2) != 0);
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return us;
}

void startBout(mat::Mat& m) {
    m.activate();
    m.session().startPause(false);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--hall"))) return hallbench::runHallOfMats(args);
    if (const qsizetype at = args.indexOf(QStringLiteral("--clients")); at > 0) // the hall's clients, a child
        return hallbench::runLiveClients(
            args.value(at + 1).toInt(),
            quint16(args.value(args.indexOf(QStringLiteral("--port")) + 1).toUInt()));
    const bool quick = args.contains(QStringLiteral("--quick"));
    const int changes = quick ? 500 : 20000;
    const int trips = quick ? 20 : 300;
    const int restarts = quick ? 2 : 10;
    const int backlog = quick ? 20 : 300;

    std::printf("%-58s %9s %9s %9s\n", "hall link", "median", "p99", "max");
    Broker broker;
    QString why;
    if (!broker.start(&why)) {
        std::fprintf(stderr, "plinthor_hall_bench: %s\n", qPrintable(why));
        return 1;
    }

    // The GUI thread's cost of a change.
    {
        mat::Mat none;
        startBout(none);
        row("a change, no broker (GUI thread)", "us", statsOf(changeCosts(none, changes)), changes);
    }
    {
        // The same state's bytes made for the web view: what the link adds is the hand-over.
        mat::Mat web;
        web.serveWeb(QHostAddress::LocalHost, 0);
        startBout(web);
        row("a change, web view only (GUI thread)", "us", statsOf(changeCosts(web, changes)), changes);
    }
    {
        mat::Mat live;
        live.applySettings(linkedTo(broker.port(), QStringLiteral("Bench_1")));
        waitFor([&] { return live.outputs().link()->status().state == hall::MatLink::State::Connected; },
                5000);
        startBout(live);
        row("a change, live broker (GUI thread)", "us", statsOf(changeCosts(live, changes)), changes);
        std::printf("%-58s %9lld of %lld handed over\n", "  states the broker got meanwhile",
                    live.outputs().link()->counts().statesSent, live.outputs().link()->counts().statesHanded);
    }
    {
        SilentServer silent;
        mat::Mat hanging;
        hanging.applySettings(linkedTo(silent.port(), QStringLiteral("Bench_2")));
        waitFor([&] { return silent.bytesReceived() > 0; }, 5000);
        startBout(hanging);
        row("a change, broker that never answers (GUI thread)", "us", statsOf(changeCosts(hanging, changes)),
            changes);
    }

    // A change to a subscriber through the broker.
    {
        Subscriber sub(broker.port());
        waitFor([&] { return sub.subscribed(); }, 5000);
        mat::Mat m;
        m.applySettings(linkedTo(broker.port(), QStringLiteral("Bench_3")));
        waitFor([&] { return m.outputs().link()->status().state == hall::MatLink::State::Connected; }, 5000);
        m.activate();
        const QByteArray topic = hall::topic(QStringLiteral("Bench_3"), hall::Topic::State);
        std::vector<double> ms;
        QElapsedTimer t;
        for (int i = 0; i < trips; ++i) {
            const QString name = QStringLiteral("TRIP %1").arg(i);
            m.setInput(mat::Input::Red, name);
            t.start();
            m.session().sendName(core::Side::Red);
            const QByteArray marker = name.toUtf8();
            if (waitFor(
                    [&] {
                        const auto last = sub.last(topic);
                        return last && last->payload.contains(marker);
                    },
                    5000))
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
            QThread::msleep(10);
        }
        row("a change until a subscriber has it", "ms", statsOf(ms), int(ms.size()));
    }

    // The hall, here: a result leaves a mat only once the hall has it.
    QTemporaryDir hallFolder;
    hall::HallOptions hallOptions;
    hallOptions.link.broker = {QStringLiteral("127.0.0.1"), broker.port()};
    hallOptions.bind = QHostAddress::LocalHost;
    hallOptions.webPort = brokertest::freePort();
    hallOptions.folder = hallFolder.path();
    hall::HallService hallService(hallOptions);
    if (!hallService.start(&why)) {
        std::fprintf(stderr, "plinthor_hall_bench: %s\n", qPrintable(why));
        return 1;
    }

    // A killed broker back on its folder: until the result queued meanwhile is at the hall.
    {
        QTemporaryDir dir;
        mat::Mat m;
        m.keepBoutsIn(dir.path());
        m.applySettings(linkedTo(broker.port(), QStringLiteral("Bench_4")));
        waitFor([&] { return m.outputs().link()->status().state == hall::MatLink::State::Connected; }, 5000);
        std::vector<double> ms;
        for (int i = 0; i < restarts; ++i) {
            broker.kill();
            waitFor([&] { return m.outputs().link()->status().state != hall::MatLink::State::Connected; },
                    5000);
            // The link's retries run on: the broker comes back at a moment of theirs, not ours.
            QThread::msleep(300 + 170 * i % 1700);
            startBout(m);
            m.session().endBout(true);
            if (!broker.start(&why)) break;
            QElapsedTimer t;
            t.start();
            if (waitFor([&] { return m.hallWaiting() == 0; }, 10000)) ms.push_back(double(t.elapsed()));
        }
        row("broker back after a kill: queued result at the hall", "ms", statsOf(ms), int(ms.size()));
    }

    // A backlog: results logged while the broker was down, all at the hall once it is there.
    {
        QTemporaryDir dir;
        broker.kill();
        mat::Mat m;
        m.keepBoutsIn(dir.path());
        m.applySettings(linkedTo(broker.port(), QStringLiteral("Bench_5")));
        for (int i = 0; i < backlog; ++i) {
            startBout(m);
            m.session().endBout(true);
        }
        const int waiting = m.hallWaiting();
        broker.start(&why);
        QElapsedTimer t;
        t.start();
        const bool all = waitFor([&] { return m.hallWaiting() == 0; }, 60000);
        std::printf("%-58s %9.1f ms for %d results%s\n", "backlog out after the broker came back",
                    double(t.elapsed()), waiting, all ? "" : " (not all)");
    }
    return 0;
}

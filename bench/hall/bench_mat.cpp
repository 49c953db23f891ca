// One mat for the hall's benchmark, as a process of its own: the program's mat without windows,
// on its own data folder, with the console's three deadline timers, running bouts back to back
// on the real clock. Each bout begins with a yuko for red, so that its winner can be declared
// when its time is out; the next starts at once. Lines on its standard input:
//   point  a yuko, red and blue in turn; prints "POINT <red + blue> <ns>", ns the monotonic
//          clock's (CLOCK_MONOTONIC) just before the mat had it: processes on one machine share
//          that clock, so the benchmark compares it with its own
//   ticks  prints "TICKS <n> <p50> <p99> <max>": how late the ticks since the last "ticks"
//          came after their deadlines, in ms; before it, "WORST <text>" for the three latest:
//          which timer, how far into the bout, and what the GUI thread did since the tick before
//          (ran, or waited for a core; the rest of the time it slept or was blocked)
//   quit   stops cleanly (the broker hears the mat go offline)
// It prints "READY" when its bout runs.
//
//   plinthor_hall_bench_mat FOLDER HOST:PORT|- MAT BOUT_SECONDS
#include "mat/mat.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The calling thread's time on a core and waiting for one so far, ns.
std::pair<qint64, qint64> schedStat() {
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly)) return {0, 0};
    const QList<QByteArray> v = f.readAll().split(' ');
    return {v.value(0).toLongLong(), v.value(1).toLongLong()};
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

void say(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    const QString brokerText = QString::fromLocal8Bit(argv[2]);
    const int boutSeconds = QString::fromLocal8Bit(argv[4]).toInt();
    if (boutSeconds < 2) return 2;
    hall::Settings s;
    if (brokerText != QLatin1String("-")) {
        const auto broker = hall::parseBroker(brokerText);
        if (!broker) return 2;
        s.brokerHost = broker->host;
        s.brokerPort = broker->port;
    }
    s.matName = QString::fromLocal8Bit(argv[3]);

    mat::Mat mat;
    mat.startWithSettings(s, {});
    mat.keepBoutsIn(QString::fromLocal8Bit(argv[1]));
    mat.setInput(mat::Input::BoutMinutes, QString::number(boutSeconds / 60));
    mat.setInput(mat::Input::BoutSeconds, QString::number(boutSeconds % 60));

    struct Tick {
        double lateMs, ranMs, waitedMs, sinceMs;
        core::TimerId id;
        qint64 intoBoutNs;
    };
    std::vector<Tick> ticks;
    auto lastStat = schedStat();
    qint64 lastTickNs = monotonicNs(), boutStartNs = monotonicNs();
    bool redNext = true;
    const auto startBout = [&] {
        boutStartNs = monotonicNs();
        mat.session().startPause(false);
        mat.session().point(core::Side::Red, core::Award::Yuko, false);
        redNext = false;
    };
    QTimer next; // the operator declares and starts the next bout, after the tick that ended it
    next.setSingleShot(true);
    QObject::connect(&next, &QTimer::timeout, &app, [&] {
        mat.session().declareWinner();
        startBout();
    });
    for (const core::TimerId id : {core::TimerId::Bout, core::TimerId::Tenths, core::TimerId::Extra}) {
        // The mat's own clock: each tick's lateness is read from its deadline before the mat has it.
        mat::DeadlineTimer* t = &mat.clock().timer(id);
        t->onTimer = [&, t, id, tick = t->onTimer] {
            const double late =
                double(t->now() - (t->nextDeadline() - qint64(t->interval()) * 1'000'000)) / 1e6;
            const auto stat = schedStat();
            const qint64 now = monotonicNs();
            ticks.push_back({late, double(stat.first - lastStat.first) / 1e6,
                             double(stat.second - lastStat.second) / 1e6, double(now - lastTickNs) / 1e6, id,
                             now - boutStartNs});
            lastStat = stat;
            lastTickNs = now;
            tick();
            if (!mat.bout().boutRunning && !next.isActive()) next.start(0);
        };
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) { // the benchmark went away
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        qsizetype eol;
        while ((eol = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(eol).trimmed();
            pending.remove(0, eol + 1);
            if (line == "point") {
                const core::Side side = redNext ? core::Side::Red : core::Side::Blue;
                redNext = !redNext;
                const qint64 at = monotonicNs();
                mat.session().point(side, core::Award::Yuko, false);
                const qint64 total = mat.bout().redPoints + mat.bout().bluePoints;
                say("POINT " + QByteArray::number(total) + ' ' + QByteArray::number(at));
            } else if (line == "ticks") {
                std::vector<double> lateMs;
                for (const Tick& t : ticks)
                    lateMs.push_back(t.lateMs);
                std::sort(ticks.begin(), ticks.end(),
                          [](const Tick& a, const Tick& b) { return a.lateMs > b.lateMs; });
                for (size_t k = 0; k < std::min<size_t>(3, ticks.size()); ++k) {
                    const Tick& t = ticks[k];
                    say(QStringLiteral(
                            "WORST %1 ms, a %2 tick %3 s into its bout; since the tick before, %4 ms "
                            "ago, the GUI thread ran %5 ms and waited for a core %6 ms")
                            .arg(t.lateMs, 0, 'f', 1)
                            .arg(t.id == core::TimerId::Tenths ? QStringLiteral("tenth")
                                                               : QStringLiteral("second"))
                            .arg(double(t.intoBoutNs) / 1e9, 0, 'f', 2)
                            .arg(t.sinceMs, 0, 'f', 1)
                            .arg(t.ranMs, 0, 'f', 1)
                            .arg(t.waitedMs, 0, 'f', 1)
                            .toUtf8());
                }
                ticks.clear();
                say(QStringLiteral("TICKS %1 %2 %3 %4")
                        .arg(lateMs.size())
                        .arg(percentile(lateMs, 50), 0, 'f', 3)
                        .arg(percentile(lateMs, 99), 0, 'f', 3)
                        .arg(percentile(lateMs, 100), 0, 'f', 3)
                        .toLatin1());
            } else if (line == "quit") {
                QCoreApplication::quit();
            }
        }
    });
    startBout();
    say("READY");
    const int rc = QCoreApplication::exec();
    mat.flushSaved();
    return rc;
}

// The benchmark: is the bout clock exact, does an operation reach the screen at once, and is the
// program light on an old, busy laptop? It drives the real console and scoreboard on their real
// timers and prints one table of figures, each with its target beside it.
//
//   plinthor_bench [--quick] [--runs N] [--bout-seconds S] [--pauses N] [--ops N]
//                  [--idle-seconds S] [--startups N] [--platforms offscreen|x|all] [--seed N]
//                  [--explain-late]
//                  [--only startup,pixels,operations,ticks,idle,bouts,core,saves,web,attack]
//   plinthor_bench --save-bout-in FOLDER
//
// --only runs some parts, for a diagnosis: the table then lacks the others' rows.
// --save-bout-in writes a bout in progress into FOLDER (a data folder's PLINTHOR) and ends.
// --explain-late prints, for every tick of a bout that comes more than a frame late, what the
// GUI thread did meanwhile: its CPU time, its time waiting for a core, and the longest events.
//
// It runs itself once per platform (offscreen, and X as well when DISPLAY is set) with --child,
// and gathers what the runs print ("R key value..." lines) into the table.
#include "pixelBout.h"

#include "../tests/fakeTime.h"
#include "core/bout.h"
#include "forms/formMain.h"
#include "forms/formScoreboard.h"
#include "platform/errors.h"
#include "platform/sound.h"
#include "store/stateWriter.h"
#include "web/boardserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// ---- Allocations on the GUI thread, counted while a tick is measured ------------------------
// The executable's malloc takes the place of the C library's for the whole process.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
namespace {
thread_local bool t_counting = false;
long g_allocs = 0;
} // namespace
extern "C" void* malloc(size_t n) noexcept {
    if (t_counting) ++g_allocs;
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) noexcept {
    if (t_counting) ++g_allocs;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) noexcept {
    if (t_counting) ++g_allocs;
    return __libc_realloc(p, n);
}
#define COUNT_ALLOCS 1
#else
namespace {
bool t_counting = false;
long g_allocs = -1;
} // namespace
#endif

namespace {

// ---- Small helpers ---------------------------------------------------------------------------

qint64 monoNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(i, 1, v.size()) - 1];
}

double worst(const std::vector<double>& v) {
    return v.empty() ? NAN : *std::max_element(v.begin(), v.end());
}

QString joined(const std::vector<double>& v) {
    QStringList l;
    for (double x : v)
        l << QString::number(x, 'f', 2);
    return l.join(QLatin1Char('/'));
}

// Resident memory of a process, in MB.
double rssMb(qint64 pid) {
    QFile f(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return NAN;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return NAN;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Start-up is over once the windows have scaled their pictures and let the full-size ones go.
constexpr int kSettledMs = 4000;

struct Options {
    bool quick = false;
    bool child = false;
    int runs = 2; // bouts per condition (idle, loaded)
    int boutSeconds = 180;
    int pauses = 20;
    double longestPause = 2.0; // seconds
    int ops = 10000;
    int idleSeconds = 30;
    int idleRuns = 3;
    int startups = 9;
    int tickRuns = 5;
    int ticksPerRun = 200;
    int opSegments = 5;
    // Two-second bouts after each loaded bout: their last second runs in tenths, so that the
    // loaded tick jitter p99 is taken over several hundred ticks rather than about seventy.
    int tenthBouts = 40;
    int startClicks = 20;
    bool explainLate = false;
    QString saveBoutIn; // only writes a bout in progress there, for scripts/trace-start.py
    QStringList only;   // the parts to run (a diagnosis); all when empty
    QString platform = QStringLiteral("all");
    unsigned seed = 7;
};

Options parse(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--quick")) {
            o.quick = true;
            o.runs = 1;
            o.boutSeconds = 3;
            o.pauses = 2;
            o.longestPause = 0.4;
            o.ops = 480;
            o.idleSeconds = 2;
            o.idleRuns = 1;
            o.startups = 2;
            o.tickRuns = 2;
            o.ticksPerRun = 20;
            o.opSegments = 2;
            o.tenthBouts = 2;
            o.startClicks = 3;
        } else if (a == QLatin1String("--child"))
            o.child = true;
        else if (a == QLatin1String("--runs"))
            o.runs = std::max(1, next().toInt());
        else if (a == QLatin1String("--bout-seconds"))
            o.boutSeconds = std::max(3, next().toInt());
        else if (a == QLatin1String("--pauses"))
            o.pauses = std::max(0, next().toInt());
        else if (a == QLatin1String("--ops"))
            o.ops = std::max(48, next().toInt());
        else if (a == QLatin1String("--idle-seconds"))
            o.idleSeconds = std::max(1, next().toInt());
        else if (a == QLatin1String("--startups"))
            o.startups = std::max(1, next().toInt());
        else if (a == QLatin1String("--platforms"))
            o.platform = next();
        else if (a == QLatin1String("--seed"))
            o.seed = next().toUInt();
        else if (a == QLatin1String("--explain-late"))
            o.explainLate = true;
        else if (a == QLatin1String("--save-bout-in"))
            o.saveBoutIn = next();
        else if (a == QLatin1String("--only"))
            o.only = next().split(QLatin1Char(','));
        else {
            std::fprintf(stderr, "plinthor_bench: unknown argument %s\n", qPrintable(a));
            std::exit(2);
        }
    }
    return o;
}

// ---- The child: one platform ----------------------------------------------------------------

// What the GUI thread delivered, with --explain-late: each outermost event, when and how long.
struct Delivered {
    qint64 startNs = 0;
    qint64 ns = 0;
    const char* receiver = nullptr;
    int type = 0;
};

class LoggingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        if (cueTiming && m_depth == 0) {
            cueSeen = changeSeen = false;
            ++m_depth;
            const qint64 t0 = monoNs();
            const bool r = QApplication::notify(o, e);
            const qint64 t1 = monoNs();
            --m_depth;
            if (cueSeen)
                cueEventsMs.push_back(double(t1 - t0) / 1e6);
            else if (changeSeen)
                plainEventsMs.push_back(double(t1 - t0) / 1e6);
            return r;
        }
        if (!logging || m_depth > 0) return QApplication::notify(o, e);
        const char* receiver = o->metaObject()->className(); // before the event may delete it
        const int type = int(e->type());
        ++m_depth;
        const qint64 t0 = monoNs();
        const bool r = QApplication::notify(o, e);
        const qint64 t1 = monoNs();
        --m_depth;
        ring[size_t(count++ % ring.size())] = {t0, t1 - t0, receiver, type};
        return r;
    }
    // The events that ended after `fromNs`, longest first.
    std::vector<Delivered> since(qint64 fromNs) const {
        std::vector<Delivered> v;
        const long n = std::min<long>(count, long(ring.size()));
        for (long i = 0; i < n; ++i) {
            const Delivered& d = ring[size_t((count - 1 - i) % long(ring.size()))];
            if (d.startNs + d.ns < fromNs) break;
            v.push_back(d);
        }
        std::sort(v.begin(), v.end(), [](const Delivered& a, const Delivered& b) { return a.ns > b.ns; });
        return v;
    }
    static inline bool logging = false;
    // With cueTiming: the GUI thread's time for each outermost event that played a cue, and for
    // each that changed the bout without one.
    static inline bool cueTiming = false, cueSeen = false, changeSeen = false;
    static inline std::vector<double> cueEventsMs, plainEventsMs;
    std::array<Delivered, 8192> ring{};
    long count = 0;

private:
    int m_depth = 0;
};

// The calling thread's CPU time and time spent waiting for a core, in ns (the kernel's schedstat).
struct SchedStat {
    qint64 cpuNs = 0;
    qint64 waitNs = 0;
};
SchedStat schedStat() {
    SchedStat s;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long cpu = 0, wait = 0;
        if (std::fscanf(f, "%lld %lld", &cpu, &wait) == 2) s = {cpu, wait};
        std::fclose(f);
    }
    return s;
}

// No sound device is touched: the cues are only counted.
class SilentSound : public platform::SoundOutput {
public:
    bool available() const override { return true; }
    void play(const QString&) override { ++cues; }
    long cues = 0;
};

// The machine's sound device, or nothing while `silent`: the same rounds with and without it.
class SwitchedSound : public platform::SoundOutput {
public:
    explicit SwitchedSound(std::unique_ptr<platform::SoundOutput> device)
        : m_device(std::move(device)) {}
    bool available() const override { return m_device->available(); }
    void prepare(const QStringList& paths) override { m_device->prepare(paths); }
    void play(const QString& path) override {
        if (!silent) m_device->play(path);
    }
    bool silent = false;

private:
    std::unique_ptr<platform::SoundOutput> m_device;
};

// Notes that a widget received a paint event.
class PaintFlag : public QObject {
public:
    explicit PaintFlag(QWidget* w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Delivers events until every flag has seen a paint; the repaint and flush are then done.
bool waitPainted(std::initializer_list<PaintFlag*> flags, int timeoutMs = 2000) {
    const qint64 end = monoNs() + qint64(timeoutMs) * 1'000'000;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (std::all_of(flags.begin(), flags.end(), [](PaintFlag* f) { return f->painted; })) return true;
        if (monoNs() > end) return false;
    }
}

void settle(int ms) {
    const qint64 end = monoNs() + qint64(ms) * 1'000'000;
    while (monoNs() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits as the program waits between the operator's clicks: asleep in the event loop. A thread
// that spins meanwhile is taken for a busy one by the scheduler, and preempted when it matters.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Busy processes, one per core, for the loaded bouts. They run in a session of their own, as
// another program started on the desktop would, not as children sharing our scheduling group.
class Load {
public:
    Load() {
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        for (long i = 0; i < cores; ++i) {
            pid_t pid = 0;
            char sh[] = "/bin/sh", c[] = "-c", loop[] = "while :; do :; done";
            char* argv[] = {sh, c, loop, nullptr};
            if (posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ) == 0) m_pids.push_back(pid);
        }
        posix_spawnattr_destroy(&attr);
    }
    ~Load() {
        for (pid_t p : m_pids)
            kill(p, SIGKILL);
        for (pid_t p : m_pids)
            waitpid(p, nullptr, 0);
    }
    size_t count() const { return m_pids.size(); }

private:
    std::vector<pid_t> m_pids;
};

class Child {
public:
    explicit Child(const Options& o)
        : m_o(o)
        , m_rng(o.seed) {}
    int run();

private:
    void out(const char* key, const std::vector<double>& values);
    void info(const QString& text);
    void click(QAbstractButton* b, bool ctrl = false);
    void setUp();
    void startUp();
    double startOnce(const QProcessEnvironment& env, double* rss);
    // A bout of the real program timed by the board's pixels (X only).
    void pixelBouts();
    // What one Start click makes: snapshots, saves and web publishes, from the mat's counts.
    void startClickCounts();
    // With saving off first, a fifth as many, for comparison; then as the program runs.
    void operations(bool saving);
    void ticks();
    void bouts();
    void idleCost(const char* key);
    void coreCost();
    void commandCost();
    void saveCost();
    void webCost();
    void attackCost();
    void cueCost();
    void startBout(int seconds);
    void endBout();
    struct Bout {
        double errorMs = 0;
        double driftMs = 0;
        double startDelayMs = 0;
        std::vector<double> lateMs;
    };
    Bout bout(int seconds, int pauses);

    Options m_o;
    std::mt19937 m_rng;
    SilentSound* m_sound = nullptr;
    std::unique_ptr<mat::Mat> m_mat;
    std::unique_ptr<TfrmMain> m_form;
    QTemporaryDir m_keepDir; // the console keeps its bout here, as the program does in its data folder
    int m_errors = 0;
    bool m_failed = false; // a part could not be measured
    double m_rssStart = 0;
    double m_rssOps0 = 0;     // before the first operations
    double m_rssFirstUse = 0; // after the first pass over every operation
};

void Child::out(const char* key, const std::vector<double>& values) {
    std::printf("R %s", key);
    for (double v : values)
        std::printf(" %.6g", v);
    std::printf("\n");
    std::fflush(stdout);
}

void Child::info(const QString& text) {
    std::printf("I %s\n", qPrintable(text));
    std::fflush(stdout);
}

// As the operator clicks, with Ctrl held when asked.
void Child::click(QAbstractButton* b, bool ctrl) {
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    else if (auto* bb = qobject_cast<widgets::BitBtn*>(b))
        bb->clickWith(ctrl);
    else
        b->click();
}

void Child::setUp() {
    auto sound = std::make_unique<SilentSound>();
    m_sound = sound.get();
    platform::setSoundOutput(std::move(sound));
    platform::setErrorSink([this](const QString& m) {
        ++m_errors;
        std::fprintf(stderr, "plinthor_bench: error box: %s\n", qPrintable(m));
    });
    m_mat = std::make_unique<mat::Mat>();
    m_form = std::make_unique<TfrmMain>(*m_mat);
    m_form->resize(1920, 1080);
    m_form->move(0, 0);
    m_form->show();
    // The first activation resets the bout and creates the scoreboard.
    const qint64 end = monoNs() + 3'000'000'000;
    while (!m_form->frmScoreboard && monoNs() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!m_form->frmScoreboard) platform::guard([this] { m_form->onActivated(); });
    TfrmScoreboard& board = *m_form->frmScoreboard;
    if (!board.isVisible() || board.size() != QSize(1920, 1080)) {
        // One monitor, or a second one of another size: the audience's window is still measured
        // at 1920 x 1080.
        const QList<QScreen*> screens = QGuiApplication::screens();
        board.show();
        board.setGeometry(
            QRect((screens.size() > 1 ? screens[1] : screens[0])->geometry().topLeft(), QSize(1920, 1080)));
    }
    if (!QTest::qWaitForWindowExposed(m_form.get()) || !QTest::qWaitForWindowExposed(&board))
        std::fprintf(stderr, "plinthor_bench: a window was not exposed\n");
    settle(kSettledMs);
    info(QStringLiteral("windows: console %1x%2, scoreboard %3x%4 on %5 monitor(s), platform %6")
             .arg(m_form->width())
             .arg(m_form->height())
             .arg(board.width())
             .arg(board.height())
             .arg(QGuiApplication::screens().size())
             .arg(QGuiApplication::platformName()));
}

// A bout 40 seconds in, with points, a penalty and senshu, kept in `folder` as a power cut
// leaves it: the program brings it back paused at its next start.
void saveBoutInProgress(const QString& folder) {
    FakeTime time; // forty seconds pass at once
    mat::Mat m(&time);
    m.keepBoutsIn(folder);
    m.setInput(mat::Input::Red, QStringLiteral("AYŞE YILMAZ"));
    m.setInput(mat::Input::Blue, QStringLiteral("ZEYNEP ÇİFTÇİ"));
    m.session().startPause(true);
    time.pass(40'000);
    m.session().point(core::Side::Red, core::Award::Wazaari, false);
    m.session().point(core::Side::Blue, core::Award::Yuko, false);
    m.session().penalty(core::Side::Blue, 1);
    m.session().senshu(core::Side::Red);
    m.flushSaved();
    if (!m.bout().boutRunning) std::fprintf(stderr, "plinthor_bench: the saved bout is not in progress\n");
}

// One start of the real program in `env`: milliseconds from the process start to the console
// painted with its first activation done, and its resident memory once settled when asked.
double Child::startOnce(const QProcessEnvironment& env, double* rss) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    const qint64 t0 = monoNs();
    p.start(QStringLiteral(PLINTHOR_APP), {});
    QByteArray got;
    while (!got.contains("started") && p.waitForReadyRead(20000))
        got += p.readAllStandardOutput();
    const qint64 t1 = monoNs();
    double ms = NAN;
    if (got.contains("started")) {
        ms = double(t1 - t0) / 1e6;
        if (rss) { // the full-size pictures are let go a few seconds after the first paints
            QElapsedTimer wait;
            wait.start();
            while (!m_o.quick && wait.elapsed() < kSettledMs)
                p.waitForReadyRead(50);
            *rss = rssMb(p.processId());
        }
    } else {
        std::fprintf(stderr, "plinthor_bench: the program did not report its start\n");
    }
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

// Process start to the console painted with its first activation done, on the real program:
// with a bout in progress in its data folder, which it brings back as after a power cut, and
// with an empty data folder. The two alternate, so that both see the same load.
void Child::startUp() {
    std::vector<double> restored, fresh, rss;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLINTHOR_REPORT_START"), QStringLiteral("1"));
    // The program keeps its bouts in its data folder: never the user's real one.
    QTemporaryDir home;
    QProcessEnvironment withBout = env, empty = env;
    withBout.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("bout/data")));
    withBout.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("bout/config")));
    empty.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("empty/data")));
    empty.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("empty/config")));
    saveBoutInProgress(home.filePath(QStringLiteral("bout/data/PLINTHOR")));
    for (int i = 0; i < m_o.startups; ++i) {
        restored.push_back(startOnce(withBout, nullptr));
        double r = NAN;
        fresh.push_back(startOnce(empty, i == 0 ? &r : nullptr));
        if (i == 0) rss.push_back(r);
    }
    const auto valid = [](std::vector<double> v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
        return v;
    };
    std::fprintf(stderr,
                 "plinthor_bench:   start-up with a saved bout: median %.1f ms; empty data folder: %.1f ms\n",
                 median(valid(restored)), median(valid(fresh)));
    out("start_ms", valid(restored));
    out("start_fresh_ms", valid(fresh));
    out("app_rss_mb", valid(rss));
}

// A 30 s bout with two pauses on the real program, started, paused and resumed by keys through
// the X server, and timed by the colour of the board's clock on the screen.
void Child::pixelBouts() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        info(QStringLiteral("a bout timed by its pixels: skipped, the X screen has one monitor"));
        return;
    }
    QTemporaryDir home;
    pixels::Options p;
    p.program = QStringLiteral(PLINTHOR_APP);
    p.env = QProcessEnvironment::systemEnvironment();
    p.env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    p.env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.board = screens[1]->geometry();
    p.boutSeconds = m_o.quick ? 3 : 30;
    p.runs = m_o.quick ? 1 : std::max(3, m_o.runs);
    p.longestPause = m_o.longestPause;
    p.seed = m_o.seed;
    const pixels::Result r = pixels::timeBouts(p);
    std::vector<double> error, start, pause, red;
    for (const pixels::Bout& b : r.bouts) {
        error.push_back(std::abs(b.runningMs - 1000.0 * p.boutSeconds));
        if (b.redSeen) red.push_back(b.redLateMs);
        start.insert(start.end(), b.startMs.begin(), b.startMs.end());
        pause.insert(pause.end(), b.pauseMs.begin(), b.pauseMs.end());
        std::fprintf(stderr,
                     "plinthor_bench:   shown running %.3f ms; start keys to pixels %s ms; pause keys %s ms; "
                     "00:15 in red %.2f ms "
                     "late\n",
                     b.runningMs, qPrintable(joined(b.startMs)), qPrintable(joined(b.pauseMs)), b.redLateMs);
    }
    if (!r.error.isEmpty()) {
        info(QStringLiteral("a bout timed by its pixels: %1").arg(r.error));
        m_failed = true;
    }
    out("px_bout_ms", error);
    if (!start.empty()) out("px_start_ms", {median(start)});
    if (!pause.empty()) out("px_pause_ms", {median(pause)});
    if (!red.empty()) out("px_red_ms", {*std::max_element(red.begin(), red.end())});
}

void Child::startBout(int seconds) {
    m_form->boutMinutesBox->setText(QStringLiteral("%1").arg(seconds / 60, 2, 10, QLatin1Char('0')));
    m_form->boutSecondsBox->setText(QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')));
    click(m_form->startButton);
}

void Child::endBout() {
    if (m_form->mat().bout().boutRunning) click(m_form->endBoutButton, true);
    settle(50);
}

// Point clicks (each taken back with Ctrl), penalties, senshu, VR and the seconds buttons, on a
// paused bout; every point click is timed until both windows have repainted the score.
void Child::operations(bool saving) {
    const int ops = saving ? m_o.ops : std::max(48, m_o.ops / 5);
    if (saving) {
        // As in the program: every change is handed to the writer's thread from now on.
        if (!m_keepDir.isValid())
            std::fprintf(stderr, "plinthor_bench: no temporary folder for the saved bout\n");
        m_mat->keepBoutsIn(m_keepDir.path());
    }
    TfrmMain& f = *m_form;
    TfrmScoreboard& b = *f.frmScoreboard;
    startBout(600);
    click(f.startButton); // paused: the clock does not tick into the figures
    settle(100);
    struct Op {
        QAbstractButton* button;
        bool ctrl;
        bool red;
        bool point;
    };
    const std::vector<Op> cycle{
        {f.redYuko, false, true, true},
        {f.redYuko, true, true, true},
        {f.blueWazaari, false, false, true},
        {f.blueWazaari, true, false, true},
        {f.redIppon, false, true, true},
        {f.redIppon, true, true, true},
        {f.blueYuko, false, false, true},
        {f.blueYuko, true, false, true},
        {f.redC1, false, true, false},
        {f.redPenaltyStep, false, true, false},
        {f.redPenaltyStep, true, true, false},
        {f.redPenaltyStep, true, true, false},
        {f.blueH, false, false, false},
        {f.blueC1, false, false, false},
        {f.bluePenaltyStep, true, false, false},
        {f.redSenshu, false, true, false},
        {f.blueSenshu, false, false, false},
        {f.blueSenshu, false, false, false},
        {f.redVr, false, true, false},
        {f.redVr, false, true, false},
        {f.blueVr, false, false, false},
        {f.blueVr, false, false, false},
        {f.plusSecondButton, false, true, false},
        {f.minusSecondButton, false, true, false},
    };
    PaintFlag boardRed(b.redScore), boardBlue(b.blueScore);
    PaintFlag previewRed(f.redScore), previewBlue(f.blueScore);
    std::vector<double> samples;
    samples.reserve(size_t(ops));
    std::vector<std::vector<double>> segments(size_t(m_o.opSegments));
    for (auto& s : segments)
        s.reserve(size_t(ops));
    const int perSegment = std::max(1, ops / m_o.opSegments);
    double rssAfterWarmUp = 0;
    int missed = 0;

    settle(50);
    if (!saving) m_rssOps0 = rssMb(0);
    for (int i = 0; i < ops; ++i) {
        if (i == ops / 10) rssAfterWarmUp = rssMb(0);
        // The first press of each button fills caches that stay: the style's picture of a pressed
        // button of its size, and the glyphs of its new caption.
        if (!saving && i == int(cycle.size())) m_rssFirstUse = rssMb(0);
        const Op& op = cycle[size_t(i) % cycle.size()];
        if (!op.point) {
            click(op.button, op.ctrl);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            continue;
        }
        PaintFlag& bf = op.red ? boardRed : boardBlue;
        PaintFlag& pf = op.red ? previewRed : previewBlue;
        bf.painted = pf.painted = false;
        const qint64 t0 = monoNs();
        click(op.button, op.ctrl);
        if (!waitPainted({&bf, &pf})) ++missed;
        const double ms = double(monoNs() - t0) / 1e6;
        segments[size_t(std::min(i / perSegment, m_o.opSegments - 1))].push_back(ms);
    }
    settle(50);
    const double rss1 = rssMb(0);
    if (missed)
        std::fprintf(stderr, "plinthor_bench: %d point clicks were not repainted within 2 s\n", missed);
    for (size_t k = 0; k < segments.size(); ++k)
        std::fprintf(
            stderr,
            "plinthor_bench:   point clicks %zu: p50 %.3f, p90 %.3f, p99 %.3f, max %.3f ms over %zu\n", k + 1,
            percentile(segments[k], 50), percentile(segments[k], 90), percentile(segments[k], 99),
            worst(segments[k]), segments[k].size());
    std::vector<double> p99, med;
    for (const auto& s : segments) {
        p99.push_back(percentile(s, 99));
        med.push_back(median(s));
    }
    if (!saving) {
        out("op_px_p99_nosave", p99);
        endBout();
        return;
    }
    out("op_px_p99", p99);
    out("op_px_med", med);
    out("first_use_mb", {m_rssFirstUse - m_rssOps0});
    out("growth_mb", {rss1 - m_rssFirstUse});
    out("growth_late_mb", {rss1 - rssAfterWarmUp});
    endBout();
}

// One bout-clock tick, called as the timer calls it, until both clocks are repainted.
void Child::ticks() {
    TfrmMain& f = *m_form;
    // 99:59, far from the thresholds for every tick timed here: each is an ordinary one.
    startBout(5999);
    click(f.startButton); // paused: only the ticks called here change the clock
    settle(100);
    PaintFlag boardClock(f.frmScoreboard->boutClock), previewClock(f.boutClock);
    std::vector<double> med, logicAllocs, paintAllocs;
    for (int r = 0; r < m_o.tickRuns; ++r) {
        std::vector<double> ms, la, pa;
        for (int i = 0; i < m_o.ticksPerRun; ++i) {
            boardClock.painted = previewClock.painted = false;
            const qint64 t0 = monoNs();
            g_allocs = 0;
            t_counting = true;
            f.mat().clock().timer(core::TimerId::Bout).onTimer();
            t_counting = false;
            la.push_back(double(g_allocs));
            g_allocs = 0;
            t_counting = true;
            waitPainted({&boardClock, &previewClock});
            t_counting = false;
            pa.push_back(double(g_allocs));
            ms.push_back(double(monoNs() - t0) / 1e6);
        }
        med.push_back(median(ms));
        logicAllocs.push_back(median(la));
        paintAllocs.push_back(median(pa));
    }
    out("tick_ms", med);
#ifdef COUNT_ALLOCS
    out("tick_allocs_logic", logicAllocs);
    out("tick_allocs_paint", paintAllocs);
#endif
    endBout();
}

// A real bout on the real timers, paused at random moments for random lengths by clicking the
// start/stop button. The running time is measured on the monotonic clock from the moment the
// clock starts to the end-of-bout step, less the pauses; a start or pause counts from the moment
// the program handles its click (read from the timer's deadlines, and checked to lie within the
// click), so that the bench's own delays do not blur the figure.
Child::Bout Child::bout(int seconds, int pauses) {
    TfrmMain& f = *m_form;
    mat::DeadlineTimer* const boutTimer = &f.mat().clock().timer(core::TimerId::Bout);
    mat::DeadlineTimer* const tenthsTimer = &f.mat().clock().timer(core::TimerId::Tenths);
    std::uniform_real_distribution<double> at(0.5, seconds - 0.5),
        length(0.2, std::max(0.2, m_o.longestPause));
    const size_t count = size_t(pauses);
    std::vector<double> when(count), lengths(count);
    for (auto& w : when)
        w = at(m_rng);
    for (auto& l : lengths)
        l = length(m_rng);
    std::sort(when.begin(), when.end());

    Bout result;
    result.lateMs.reserve(size_t(seconds) + 20);
    std::vector<double> tickRunning; // running time at each second tick, ns
    tickRunning.reserve(size_t(seconds) + 2);
    qint64 tStart = 0, tEnd = -1, pausedTotal = 0, pauseDeadline = 0, rest = 0;
    int outside = 0; // handled moments found outside their click: the accounting would be wrong
    size_t next = 0;
    bool paused = false;
    QEventLoop loop;
    QTimer driver;
    driver.setSingleShot(true);
    driver.setTimerType(Qt::PreciseTimer);

    // Both are the monotonic clock; only their origins differ.
    const qint64 offset = monoNs() - boutTimer->now();
    const auto orig1 = boutTimer->onTimer, orig2 = tenthsTimer->onTimer;
    const auto lateness = [](const mat::DeadlineTimer* t) {
        return double(t->now() - (t->nextDeadline() - qint64(t->interval()) * 1'000'000)) / 1e6;
    };
    // With --explain-late: what the GUI thread did between the previous tick and a late one.
    SchedStat lastStat = schedStat();
    qint64 lastTick = monoNs();
    const auto explain = [&](const mat::DeadlineTimer* t, const char* which, double lateMs) {
        if (!m_o.explainLate) return;
        const SchedStat st = schedStat();
        const qint64 m = monoNs();
        if (lateMs > 16.7) {
            const qint64 deadline = t->nextDeadline() - qint64(t->interval()) * 1'000'000 + offset;
            std::fprintf(
                stderr,
                "plinthor_bench:   late %s tick, %.1f ms: since the previous tick %.1f ms ago the GUI "
                "thread ran %.1f ms and waited for a core %.1f ms; load %s\n",
                which, lateMs, double(m - lastTick) / 1e6, double(st.cpuNs - lastStat.cpuNs) / 1e6,
                double(st.waitNs - lastStat.waitNs) / 1e6, qPrintable(loadAverage()));
            const auto* app = static_cast<const LoggingApplication*>(qApp);
            const std::vector<Delivered> events = app->since(lastTick);
            qint64 busy = 0;
            for (const Delivered& d : events)
                busy += d.ns;
            std::fprintf(stderr, "plinthor_bench:     %zu events delivered since, %.1f ms in all; longest:\n",
                         events.size(), double(busy) / 1e6);
            for (size_t k = 0; k < std::min<size_t>(6, events.size()); ++k)
                std::fprintf(stderr, "plinthor_bench:       at deadline %+.1f ms: %s, event %d, %.2f ms\n",
                             double(events[k].startNs - deadline) / 1e6, events[k].receiver, events[k].type,
                             double(events[k].ns) / 1e6);
        }
        lastStat = st;
        lastTick = monoNs();
    };
    boutTimer->onTimer = [&] {
        const qint64 m = monoNs();
        result.lateMs.push_back(lateness(boutTimer));
        explain(boutTimer, "second", result.lateMs.back());
        tickRunning.push_back(double(m - tStart - pausedTotal));
        orig1();
        if (!f.mat().bout().boutRunning && tEnd < 0) {
            tEnd = m;
            driver.stop();
            loop.quit();
        }
    };
    tenthsTimer->onTimer = [&] {
        result.lateMs.push_back(lateness(tenthsTimer));
        explain(tenthsTimer, "tenth", result.lateMs.back());
        orig2();
    };
    const auto runningS = [&] { return double(monoNs() - tStart - pausedTotal) / 1e9; };
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!f.mat().bout().boutRunning) return;
        if (!paused) {
            if (next >= when.size()) return;
            const double wait = when[next] - runningS();
            if (wait > 0.0005) { // woken early
                driver.start(int(std::ceil(wait * 1000)));
                return;
            }
            pauseDeadline = boutTimer->nextDeadline();
            const qint64 before = monoNs();
            click(f.startButton);
            const qint64 after = monoNs();
            rest = boutTimer->pausedRest();
            const qint64 at = pauseDeadline - rest + offset;
            if (at < before || at > after) ++outside;
            paused = true;
            driver.start(int(lengths[next] * 1000));
        } else {
            const qint64 before = monoNs();
            click(f.startButton);
            const qint64 after = monoNs();
            const qint64 at = boutTimer->nextDeadline() - rest + offset;
            if (at < before || at > after) ++outside;
            pausedTotal += boutTimer->nextDeadline() - pauseDeadline;
            paused = false;
            if (++next < when.size())
                driver.start(int(std::ceil(std::max(0.0, when[next] - runningS()) * 1000)));
        }
    });

    m_form->boutMinutesBox->setText(QStringLiteral("%1").arg(seconds / 60, 2, 10, QLatin1Char('0')));
    m_form->boutSecondsBox->setText(QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')));
    settle(200);
    const qint64 clicked = monoNs();
    click(f.startButton);
    tStart = boutTimer->nextDeadline() - 1'000'000'000 + offset;
    result.startDelayMs = double(tStart - clicked) / 1e6;
    if (!when.empty()) driver.start(int(std::ceil(when[0] * 1000)));
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(int((seconds + pauses * 2.5 + 30) * 1000));
    loop.exec();
    boutTimer->onTimer = orig1;
    tenthsTimer->onTimer = orig2;
    if (outside)
        std::fprintf(stderr, "plinthor_bench: %d pause or resume moments lay outside their click\n", outside);
    if (tEnd < 0) {
        std::fprintf(stderr, "plinthor_bench: the bout did not end in time\n");
        endBout();
        result.errorMs = NAN;
        return result;
    }
    result.errorMs = double(tEnd - tStart - pausedTotal) / 1e6 - seconds * 1000.0;
    // Drift: how much later the second ticks come at the end of the bout than at its start (the
    // median error of the last third of them less that of the first third); medians, so that
    // a busy moment does not pass for a trend.
    const size_t n = tickRunning.size();
    if (n >= 3) {
        std::vector<double> first, last;
        for (size_t k = 0; k < n; ++k) {
            const double errorMs = (tickRunning[k] - double(k + 1) * 1e9) / 1e6;
            if (k < n / 3) first.push_back(errorMs);
            if (k >= n - n / 3) last.push_back(errorMs);
        }
        result.driftMs = median(last) - median(first);
    }
    settle(100);
    return result;
}

void Child::bouts() {
    for (const bool loaded : {false, true}) {
        std::vector<double> err, drift, p99, maxLate, startDelay;
        for (int r = 0; r < m_o.runs; ++r) {
            std::unique_ptr<Load> load;
            if (loaded) load = std::make_unique<Load>();
            std::fprintf(stderr, "plinthor_bench: bout %d of %d, %s (%d s, %d pauses)%s\n", r + 1, m_o.runs,
                         loaded ? "loaded" : "idle", m_o.boutSeconds, m_o.pauses,
                         load ? qPrintable(QStringLiteral(", %1 busy processes").arg(load->count())) : "");
            const Bout b = bout(m_o.boutSeconds, m_o.pauses);
            std::fprintf(
                stderr,
                "plinthor_bench:   end %+.3f ms, drift %+.3f ms; tick delay p50 %.3f, p90 %.3f, p99 %.3f, "
                "max %.3f ms over %zu ticks\n",
                b.errorMs, b.driftMs, percentile(b.lateMs, 50), percentile(b.lateMs, 90),
                percentile(b.lateMs, 99), worst(b.lateMs), b.lateMs.size());
            std::vector<double> late = b.lateMs;
            if (loaded) {
                // Still loaded: last seconds, ten ticks each, so that the p99 is not the maximum.
                for (int k = 0; k < m_o.tenthBouts; ++k) {
                    const Bout t = bout(2, 0);
                    late.insert(late.end(), t.lateMs.begin(), t.lateMs.end());
                }
                std::fprintf(stderr,
                             "plinthor_bench:   with %d two-second bouts: tick delay p50 %.3f, p90 %.3f, p99 "
                             "%.3f, max %.3f ms over %zu ticks\n",
                             m_o.tenthBouts, percentile(late, 50), percentile(late, 90), percentile(late, 99),
                             worst(late), late.size());
            }
            load.reset();
            err.push_back(std::abs(b.errorMs));
            drift.push_back(std::abs(b.driftMs));
            p99.push_back(percentile(late, 99));
            maxLate.push_back(worst(late));
            startDelay.push_back(b.startDelayMs);
        }
        const std::string s = loaded ? "loaded" : "idle";
        out(("acc_" + s).c_str(), err);
        out(("drift_" + s).c_str(), drift);
        out(("jit_" + s).c_str(), p99);
        out(("jitmax_" + s).c_str(), maxLate);
        out(("startdelay_" + s).c_str(), startDelay);
    }
}

// Cues played on the machine's sound device, as the program plays them: each made ready after
// the first paint, then short bouts started at 00:16, paused and started again, through 00:15 to
// the end. The same rounds run twice, interleaved: with the device, and with a silent output. The
// GUI thread's time for each event that plays a cue (a start, a pause, the 00:15 tick, the last
// tick) with the device, against the same events without it: a start or the last tick saves the
// bout and costs more than a plain tick whether a cue plays or not. Skipped without a device.
void Child::cueCost() {
    auto owned = std::make_unique<SwitchedSound>(platform::makeQtSoundOutput());
    SwitchedSound* sound = owned.get();
    platform::setSoundOutput(std::move(owned));
    m_form->prepareCues();
    settle(1500); // the device found and the files decoded, on the sound's thread
    if (!sound->available()) {
        info(QStringLiteral("cues: no audio device, not measured"));
        auto silent = std::make_unique<SilentSound>();
        m_sound = silent.get();
        platform::setSoundOutput(std::move(silent));
        return;
    }
    TfrmMain& f = *m_form;
    const auto cueConn =
        QObject::connect(m_mat.get(), &mat::Mat::cue, [] { LoggingApplication::cueSeen = true; });
    const auto changeConn =
        QObject::connect(m_mat.get(), &mat::Mat::changed, [] { LoggingApplication::changeSeen = true; });
    // The clicks come from timers, each as one event of its own, as the operator's would.
    const auto clickAfter = [](int ms, QAbstractButton* button) {
        QEventLoop wait;
        QTimer::singleShot(ms, Qt::PreciseTimer, &wait, [button, &wait] {
            button->click();
            wait.quit();
        });
        wait.exec();
    };
    // After 00:15 the clock is taken down to 00:02 by the minus key (untimed), so a round lasts
    // seconds and the rounds give enough events for a p99.
    const auto round = [&] {
        f.boutMinutesBox->setText(QStringLiteral("00"));
        f.boutSecondsBox->setText(QStringLiteral("16"));
        clickAfter(300, f.startButton); // start
        clickAfter(400, f.startButton); // pause
        clickAfter(300, f.startButton); // start again
        const qint64 redBy = monoNs() + 5'000'000'000;
        while (f.mat().bout().boutLeft > 15 && monoNs() < redBy)
            idle(20);
        idle(100);
        LoggingApplication::cueTiming = false;
        for (int k = 0; k < 13 && f.mat().bout().boutLeft > 2; ++k)
            clickAfter(30, f.minusSecondButton);
        LoggingApplication::cueTiming = true;
        const qint64 end = monoNs() + 25'000'000'000;
        while (f.mat().bout().boutRunning && monoNs() < end)
            idle(100);
        idle(800); // the last cue plays out
    };
    std::vector<double> cue, plain, silentCue;
    const int rounds = m_o.quick ? 1 : 30;
    for (int r = 0; r < 2 * rounds; ++r) {
        const bool withDevice = r % 2 == 0;
        sound->silent = !withDevice;
        LoggingApplication::cueEventsMs.clear();
        LoggingApplication::plainEventsMs.clear();
        LoggingApplication::cueTiming = true;
        round();
        LoggingApplication::cueTiming = false;
        std::vector<double>& into = withDevice ? cue : silentCue;
        into.insert(into.end(), LoggingApplication::cueEventsMs.begin(),
                    LoggingApplication::cueEventsMs.end());
        if (withDevice)
            plain.insert(plain.end(), LoggingApplication::plainEventsMs.begin(),
                         LoggingApplication::plainEventsMs.end());
    }
    QObject::disconnect(cueConn);
    QObject::disconnect(changeConn);
    std::fprintf(
        stderr,
        "plinthor_bench:   %zu events with a cue: p50 %.3f, p99 %.3f, max %.3f ms; the same %zu silent: "
        "p50 %.3f, p99 %.3f, max %.3f ms; %zu ticks without: p50 %.3f, p99 %.3f ms\n",
        cue.size(), percentile(cue, 50), percentile(cue, 99), worst(cue), silentCue.size(),
        percentile(silentCue, 50), percentile(silentCue, 99), worst(silentCue), plain.size(),
        percentile(plain, 50), percentile(plain, 99));
    out("cue_event_p99", {percentile(cue, 99)});
    out("cue_silent_p99", {percentile(silentCue, 99)});
    out("cue_plain_p99", {percentile(plain, 99)});
    out("cue_extra_p99", {percentile(cue, 99) - percentile(silentCue, 99)});
    auto silent = std::make_unique<SilentSound>();
    m_sound = silent.get();
    platform::setSoundOutput(std::move(silent));
}

// CPU of the whole process while a bout runs untouched.
void Child::idleCost(const char* key) {
    std::vector<double> pct;
    for (int r = 0; r < m_o.idleRuns; ++r) {
        startBout(600);
        settle(1000);
        const double c0 = cpuSeconds();
        const qint64 t0 = monoNs();
        QEventLoop loop;
        QTimer::singleShot(m_o.idleSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - c0;
        const double wall = double(monoNs() - t0) / 1e9;
        pct.push_back(100.0 * cpu / wall);
        endBout();
    }
    out(key, pct);
}

// The bout alone, without windows: one operation and the snapshot every reader takes after it.
void Child::coreCost() {
    core::Bout b;
    b.markDisplayCreated();
    b.resetAll(QStringLiteral("AYŞE YILMAZ"), QStringLiteral("ZEYNEP ÇİFTÇİ"), 600, 60);
    b.start(600);
    const core::Award awards[] = {core::Award::Yuko, core::Award::Wazaari, core::Award::Ippon};
    qint64 sink = 0; // keeps the snapshots from being optimised away
    std::vector<double> opMed, tickMed;
    const int count = m_o.quick ? 200 : 5000;
    for (int r = 0; r < m_o.tickRuns; ++r) {
        std::vector<double> op, tick;
        op.reserve(size_t(count));
        tick.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            // Each award added, then taken back (Ctrl): the state stays bounded.
            const core::Side side = (i / 2) % 2 ? core::Side::Blue : core::Side::Red;
            const qint64 t0 = monoNs();
            b.point(side, awards[(i / 4) % 3], i % 2 == 1);
            const core::Snapshot s = b.snapshot();
            op.push_back(double(monoNs() - t0) / 1e3);
            sink += s.redPoints + s.bluePoints;
        }
        for (int i = 0; i < count; ++i) {
            b.boutLeft = 5999; // far from the thresholds: every tick is an ordinary one
            const qint64 t0 = monoNs();
            b.boutTick();
            const core::Snapshot s = b.snapshot();
            tick.push_back(double(monoNs() - t0) / 1e3);
            sink += s.boutLeft;
        }
        opMed.push_back(median(op));
        tickMed.push_back(median(tick));
    }
    if (sink == 42) std::fprintf(stderr, " ");
    out("core_op_us", opMed);
    out("core_tick_us", tickMed);
}

// The mat's command table: what the check of a command adds to the action it gives (the
// arguments built as the console builds them, then checked whole), and how many whole commands
// the mat takes a second (each award added, then taken back, on the benchmark's mat, saving on;
// the windows repaint later, on the event loop).
void Child::commandCost() {
    const int count = m_o.quick ? 200 : 5000;
    const QString awards[] = {QStringLiteral("yuko"), QStringLiteral("wazaari"), QStringLiteral("ippon")};
    std::vector<double> check, whole;
    check.reserve(size_t(count));
    whole.reserve(size_t(count));
    qint64 sink = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 t0 = monoNs();
        const mat::Command c{
            QStringLiteral("point"),
            {{QStringLiteral("side"), (i / 2) % 2 ? QStringLiteral("blue") : QStringLiteral("red")},
             {QStringLiteral("award"), awards[(i / 4) % 3]},
             {QStringLiteral("ctrl"), i % 2 == 1}}};
        mat::Args a;
        const mat::Outcome o = mat::checkCommand(c, mat::Giver::Console, &a);
        check.push_back(double(monoNs() - t0) / 1e3);
        sink += o.done + a.ctrl;
    }
    startBout(600);
    click(m_form->startButton); // paused: no tick in the figures
    settle(50);
    for (int i = 0; i < count; ++i) {
        const mat::Command c{
            QStringLiteral("point"),
            {{QStringLiteral("side"), (i / 2) % 2 ? QStringLiteral("blue") : QStringLiteral("red")},
             {QStringLiteral("award"), awards[(i / 4) % 3]},
             {QStringLiteral("ctrl"), i % 2 == 1}}};
        const qint64 t0 = monoNs();
        sink += m_mat->run(c).done;
        whole.push_back(double(monoNs() - t0) / 1e3);
        if (i % 64 == 63) settle(0); // the windows catch up now and then, as between clicks
    }
    endBout();
    if (sink == 42) std::fprintf(stderr, " ");
    out("cmd_check_us", {percentile(check, 99)});
    out("cmd_per_s", {1e6 / median(whole)});
}

// What a save costs: the write on the worker (its own timing, serialising included, through a
// writer of the same kind in the same folder), and the GUI thread's part of a save as the mat
// makes it on every change: the snapshot, the state's bytes, the journal's write and the hand-over
// to the mat's own writer. A box's new text is such a change, and repaints nothing.
// The storage layer's own benchmark (plinthor_store_bench) times each step.
void Child::saveCost() {
    const int count = m_o.quick ? 20 : 300;
    std::vector<double> writeMs, handUs;
    {
        QTemporaryDir dir;
        store::StateWriter writer(dir.path());
        for (int i = 0; i < count; ++i) {
            QString why;
            if (!writer.saveNow(m_mat->savedState(), &why)) {
                std::fprintf(stderr, "plinthor_bench: a save failed: %s\n", qPrintable(why));
                continue;
            }
            writeMs.push_back(double(writer.stats().lastWriteNs) / 1e6);
        }
    }
    // A tenth of a second apart, as the last second's ticks come.
    const QString red = m_mat->input(mat::Input::Red);
    const QString names[] = {red + QStringLiteral(" A"), red + QStringLiteral(" B")};
    const qint64 savesBefore = m_mat->counts().saves;
    for (int i = 0; i < count; ++i) {
        const qint64 t0 = monoNs();
        m_mat->setInput(mat::Input::Red, names[i % 2]);
        handUs.push_back(double(monoNs() - t0) / 1e3);
        idle(m_o.quick ? 10 : 100);
    }
    if (m_mat->counts().saves - savesBefore != count)
        std::fprintf(stderr, "plinthor_bench: %lld of %d changes were saved\n",
                     static_cast<long long>(m_mat->counts().saves - savesBefore), count);
    m_mat->setInput(mat::Input::Red, red);
    m_mat->flushSaved();
    std::fprintf(
        stderr,
        "plinthor_bench:   write p50 %.3f, p99 %.3f, max %.3f ms; the mat's save on the GUI thread p50 "
        "%.1f, p99 %.1f, max %.1f us\n",
        percentile(writeMs, 50), percentile(writeMs, 99), worst(writeMs), percentile(handUs, 50),
        percentile(handUs, 99), worst(handUs));
    out("save_write_ms", {percentile(writeMs, 99)});
    out("save_hand_us", {percentile(handUs, 99)});
}

// The work one Start click makes, with the saved state and the web view on: the mat's counts
// before the click and after it (and what the click's events bring). One change, one of each.
void Child::startClickCounts() {
    TfrmMain& f = *m_form;
    std::vector<double> snapshots, saves, publishes;
    for (int i = 0; i < m_o.startClicks; ++i) {
        endBout(); // a bout in progress ends by hand; the click then starts a new one
        settle(20);
        const mat::Counts before = f.mat().counts();
        click(f.startButton);
        settle(50);
        const mat::Counts after = f.mat().counts();
        if (!f.mat().bout().boutRunning)
            std::fprintf(stderr, "plinthor_bench: a Start click started nothing\n");
        snapshots.push_back(double(after.snapshots - before.snapshots));
        saves.push_back(double(after.saves - before.saves));
        publishes.push_back(double(after.publishes - before.publishes));
    }
    endBout();
    std::fprintf(
        stderr,
        "plinthor_bench:   per Start click: %.0f-%.0f snapshots, %.0f-%.0f saves, %.0f-%.0f publishes\n",
        *std::min_element(snapshots.begin(), snapshots.end()), worst(snapshots),
        *std::min_element(saves.begin(), saves.end()), worst(saves),
        *std::min_element(publishes.begin(), publishes.end()), worst(publishes));
    out("start_snapshots", snapshots);
    out("start_saves", saves);
    out("start_publishes", publishes);
}

// The web view served during a bout, with 100 WebSocket clients of the web benchmark (a process
// of their own) connected, and one more here that times a point click to its message.
void Child::webCost() {
    TfrmMain& f = *m_form;
    QString why;
    if (!m_mat->serveWeb(QHostAddress::LocalHost, 0, &why)) {
        std::fprintf(stderr, "plinthor_bench: no web view: %s\n", qPrintable(why));
        return;
    }
    std::fprintf(stderr, "plinthor_bench: Start clicks, saving and the web view on\n");
    startClickCounts();
    const int clients = 100;
    const quint16 port = m_mat->outputs().web()->port();
    QProcess others;
    others.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    others.setStandardOutputFile(QProcess::nullDevice());
    others.start(QStringLiteral(PLINTHOR_WEB_BENCH), {QStringLiteral("--clients"), QString::number(clients),
                                                      QStringLiteral("--child-port"), QString::number(port)});
    QWebSocket ws;
    long messages = 0;
    qint64 arrived = 0;
    QObject::connect(&ws, &QWebSocket::binaryMessageReceived, [&](const QByteArray&) {
        arrived = monoNs();
        ++messages;
    });
    ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    const qint64 end = monoNs() + 30'000'000'000;
    while ((m_mat->outputs().web()->clientCount() < clients + 1 || messages < 1) && monoNs() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    info(QStringLiteral("web view: %1 WebSocket clients connected")
             .arg(m_mat->outputs().web()->clientCount()));
    if (m_mat->outputs().web()->clientCount() < clients + 1)
        std::fprintf(stderr, "plinthor_bench: not every web client connected\n");

    startBout(600);
    click(f.startButton); // paused: only the clicks send states
    settle(200);
    std::vector<double> ms;
    const int count = m_o.quick ? 50 : 500;
    int missed = 0;
    for (int i = 0; i < count; ++i) {
        const long before = messages;
        const qint64 t0 = monoNs();
        click(f.redYuko, i % 2 == 1);
        const qint64 limit = t0 + 2'000'000'000;
        while (messages == before && monoNs() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (messages == before)
            ++missed;
        else
            ms.push_back(double(arrived - t0) / 1e6);
        idle(10);
    }
    if (missed) std::fprintf(stderr, "plinthor_bench: %d clicks sent no web message within 2 s\n", missed);
    std::fprintf(stderr,
                 "plinthor_bench:   click to WebSocket message p50 %.3f, p99 %.3f, max %.3f ms over %zu\n",
                 percentile(ms, 50), percentile(ms, 99), worst(ms), ms.size());
    out("web_op_p99", {percentile(ms, 99)});
    endBout();
    ws.close(); // what follows is the server's cost alone

    std::fprintf(stderr, "plinthor_bench: idle cost with the web view\n");
    idleCost("web_cpu_pct");
    std::fprintf(stderr, "plinthor_bench: bout with the web view (%d s, %d pauses)\n", m_o.boutSeconds,
                 m_o.pauses);
    const Bout b = bout(m_o.boutSeconds, m_o.pauses);
    out("acc_web", {std::abs(b.errorMs)});
    out("jit_web", {percentile(b.lateMs, 99)});
    info(QStringLiteral("web view: %1 WebSocket clients still connected after its bout")
             .arg(m_mat->outputs().web()->clientCount()));
    others.kill();
    others.waitForFinished(5000);
}

// A bout while one device on 127.0.0.2 holds open 400 connections that never finish a request and
// 400 that send nothing (web_bench --attack): a visitor from 127.0.0.1 asks for /state ten times
// a second, each time on a new connection, and a live client follows the bout.
void Child::attackCost() {
    QString why;
    if (!m_mat->outputs().web() && !m_mat->serveWeb(QHostAddress::LocalHost, 0, &why)) {
        std::fprintf(stderr, "plinthor_bench: no web view: %s\n", qPrintable(why));
        return;
    }
    web::BoardServer& server = *m_mat->outputs().web();
    const quint16 port = server.port();
    const int each = m_o.quick ? 100 : 400;
    QProcess attacker;
    attacker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    attacker.setStandardOutputFile(QProcess::nullDevice());
    attacker.start(QStringLiteral(PLINTHOR_WEB_BENCH),
                   {QStringLiteral("--attack"), QString::number(port), QStringLiteral("--slow"),
                    QString::number(each), QStringLiteral("--idle"), QString::number(each)});
    const qint64 full = monoNs() + 20'000'000'000;
    while (server.connectionCount() < server.limits().maxConnections && monoNs() < full)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    info(QStringLiteral("under attack: %1 connections held of %2")
             .arg(server.connectionCount())
             .arg(server.limits().maxConnections));

    QWebSocket live;
    QByteArray last;
    QObject::connect(&live, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { last = m; });
    live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));

    struct Visit {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray got;
        qint64 t0 = 0;
        bool answered = false;
    };
    std::vector<std::unique_ptr<Visit>> visits;
    std::vector<double> ms;
    int asked = 0, failed = 0;
    QTimer visitor;
    QObject::connect(&visitor, &QTimer::timeout, [&] {
        const qint64 now = monoNs();
        std::erase_if(visits, [&](const std::unique_ptr<Visit>& v) {
            if (v->answered) return true;
            // Closed without the state, or nothing within 2 s: a visitor left out.
            if (v->socket->state() == QAbstractSocket::UnconnectedState || now - v->t0 > 2'000'000'000) {
                ++failed;
                return true;
            }
            return false;
        });
        auto v = std::make_unique<Visit>();
        Visit* raw = v.get();
        v->socket = std::make_unique<QTcpSocket>();
        v->t0 = monoNs();
        QObject::connect(v->socket.get(), &QTcpSocket::readyRead, [raw, &ms] {
            raw->got += raw->socket->readAll();
            if (!raw->answered && raw->got.startsWith("HTTP/1.1 200") && raw->got.contains("\r\n\r\n")) {
                raw->answered = true;
                ms.push_back(double(monoNs() - raw->t0) / 1e6);
            }
        });
        v->socket->connectToHost(QHostAddress::LocalHost, port);
        v->socket->write("GET /state HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        visits.push_back(std::move(v));
        ++asked;
    });
    visitor.start(100);
    std::fprintf(stderr, "plinthor_bench: bout under attack (%d s, %d pauses)\n", m_o.boutSeconds,
                 m_o.pauses);
    const Bout b = bout(m_o.boutSeconds, m_o.pauses);
    visitor.stop();
    settle(2500);
    const bool followed = live.state() == QAbstractSocket::ConnectedState && !last.isEmpty();
    std::fprintf(stderr,
                 "plinthor_bench:   /state under attack p50 %.2f, p99 %.2f, max %.2f ms; %zu of %d answered, "
                 "%d failed; live client %s\n",
                 percentile(ms, 50), percentile(ms, 99), worst(ms), ms.size(), asked, failed,
                 followed ? "followed the bout" : "LOST");
    const size_t answered = ms.size();
    // Every visit must be answered: one that was not counts as a 2 s wait.
    for (int i = 0; i < failed; ++i)
        ms.push_back(2000);
    out("attack_state_p99", {percentile(ms, 99)});
    out("attack_live", {followed ? 1.0 : 0.0});
    out("jit_attack", {percentile(b.lateMs, 99)});
    info(QStringLiteral("under attack: %1 of %2 visits answered; the live client %3")
             .arg(answered)
             .arg(asked)
             .arg(followed ? QStringLiteral("followed the bout") : QStringLiteral("was lost")));
    attacker.kill();
    attacker.waitForFinished(5000);
    live.close();
}

int Child::run() {
    const auto part = [this](const char* name) {
        return m_o.only.isEmpty() || m_o.only.contains(QLatin1String(name));
    };
    info(QStringLiteral("load average at start of %1: %2")
             .arg(QGuiApplication::platformName(), loadAverage()));
    if (part("startup")) {
        std::fprintf(stderr, "plinthor_bench: %s: start-up\n", qPrintable(QGuiApplication::platformName()));
        startUp();
    }
    setUp();
    m_rssStart = rssMb(0);
    out("rss_mb", {m_rssStart});
    if (part("operations")) {
        std::fprintf(stderr, "plinthor_bench: operations, saving off\n");
        operations(false);
        std::fprintf(stderr, "plinthor_bench: operations, saving on\n");
        operations(true);
    } else {
        m_mat->keepBoutsIn(m_keepDir.path()); // the rest runs with saving on, as the program does
    }
    if (part("ticks")) {
        std::fprintf(stderr, "plinthor_bench: ticks\n");
        ticks();
    }
    if (part("idle")) {
        std::fprintf(stderr, "plinthor_bench: idle cost\n");
        idleCost("idle_cpu_pct");
    }
    if (part("bouts")) bouts();
    if (part("core")) {
        std::fprintf(stderr, "plinthor_bench: the core alone\n");
        coreCost();
    }
    if (part("commands")) {
        std::fprintf(stderr, "plinthor_bench: the mat's commands\n");
        commandCost();
    }
    if (part("saves")) {
        std::fprintf(stderr, "plinthor_bench: saves\n");
        saveCost();
    }
    if (part("web")) {
        std::fprintf(stderr, "plinthor_bench: web view\n");
        webCost();
    }
    if (part("attack")) {
        std::fprintf(stderr, "plinthor_bench: web view under attack\n");
        attackCost();
    }
    // The sound device is the same whatever draws: measured once.
    if (part("cues") && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "plinthor_bench: cues on the sound device\n");
        cueCost();
    }
    info(QStringLiteral("load average at end of %1: %2").arg(QGuiApplication::platformName(), loadAverage()));
    if (m_errors) info(QStringLiteral("%1 error boxes were shown").arg(m_errors));
    m_form.reset();
    // Last, with the benchmark's own windows gone from the screen, and its large reads of the
    // screen after every memory figure.
    if (part("pixels") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        std::fprintf(stderr, "plinthor_bench: a bout timed by its pixels\n");
        settle(200);
        pixelBouts();
    }
    platform::setSoundOutput(nullptr);
    platform::setErrorSink({});
    return m_failed ? 1 : 0;
}

// ---- The parent: runs the platforms and prints the table ------------------------------------

struct Row {
    const char* key;
    QString figure;
    QString how;
    QString target;
    double limit; // a figure at or under it meets the target; none when negative
    int decimals;
    bool exact = false;     // every figure must equal the limit
    bool xOnly = false;     // measured on a real X screen only
    bool audioOnly = false; // measured only where there is a sound device
};

using Results = std::map<std::string, std::vector<double>>;

QString fmt(double v, int decimals) {
    return std::isnan(v) ? QStringLiteral("–") : QString::number(v, 'f', decimals);
}

int runParent(const Options& o, const QStringList& args) {
    QStringList platforms;
    if (o.platform == QLatin1String("offscreen") || o.platform == QLatin1String("all"))
        platforms << QStringLiteral("offscreen");
    if (o.platform == QLatin1String("x") ||
        (o.platform == QLatin1String("all") && qEnvironmentVariableIsSet("DISPLAY")))
        platforms << QStringLiteral("x");

    // Two monitors of 1920 x 1080: the console on the first, the scoreboard maximised on the second.
    QTemporaryDir dir;
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(screens);
        f.open(QIODevice::WriteOnly);
        f.write(
            R"({"screens":[{"name":"A","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
            R"({"name":"B","x":1920,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }

    const QString loadStart = loadAverage();
    std::map<QString, Results> results;
    QStringList infos;
    int rc = 0;
    for (const QString& p : platforms) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (p == QLatin1String("offscreen"))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Qt's own -platform option would override the environment: it is not passed on.
        QStringList childArgs;
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--platforms"))
                ++i;
            else
                childArgs << args[i];
        }
        child.start(QCoreApplication::applicationFilePath(), childArgs << QStringLiteral("--child"));
        if (!child.waitForStarted() || !child.waitForFinished(-1) ||
            child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "plinthor_bench: the %s run failed\n", qPrintable(p));
            rc = 1;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("R ")) {
                const QList<QByteArray> parts = line.mid(2).split(' ');
                std::vector<double>& v = results[p][parts.value(0).toStdString()];
                for (qsizetype i = 1; i < parts.size(); ++i)
                    v.push_back(parts[i].toDouble());
            } else if (line.startsWith("I ")) {
                infos << QStringLiteral("%1: %2").arg(p, QString::fromUtf8(line.mid(2)));
            }
        }
    }
    const QString loadEnd = loadAverage();

    const QString bout = QStringLiteral("%1 s bout, %2 pauses of 0.2–%3 s, %4 run(s)")
                             .arg(o.boutSeconds)
                             .arg(o.pauses)
                             .arg(o.longestPause)
                             .arg(o.runs);
    const std::vector<Row> rows{
        {"acc_idle", "clock accuracy, idle",
         "how far the running time to the end-of-bout step is off " + QString::number(o.boutSeconds) +
             ".000 s; " + bout + "; saving on",
         "≤ 5 ms", 5, 3},
        {"acc_loaded", "clock accuracy, both cores loaded", "the same, with a busy process per core",
         "≤ 5 ms", 5, 3},
        {"drift_idle", "drift, idle",
         "median error of the last third of the second ticks − of the first third", "none (< 1 ms)", 1, 3},
        {"drift_loaded", "drift, loaded", "the same, loaded", "none (< 1 ms)", 1, 3},
        {"jit_idle", "tick jitter p99, idle",
         "each second and tenth tick's delay after its deadline, p99 per bout; saving on", "< 4 ms", 4, 3},
        {"jit_loaded", "tick jitter p99, loaded",
         QStringLiteral("the same, loaded, over the bout and %1 two-second bouts after it (their last "
                        "second in tenths)")
             .arg(o.tenthBouts),
         "< 16.7 ms (a frame)", 16.7, 3},
        {"jitmax_idle", "tick jitter max, idle", "largest delay of a tick in a bout", "–", -1, 3},
        {"jitmax_loaded", "tick jitter max, loaded", "the same, loaded, with the two-second bouts", "–", -1,
         3},
        {"startdelay_idle", "start click to clock running",
         "from the click on the start button to the timer's start", "–", -1, 3},
        {"px_bout_ms", "a bout timed by its pixels",
         QStringLiteral(
             "a %1 s bout with two pauses on the real program, started, paused and resumed by "
             "keys through the X server (XTEST); how far the running time its board's clock shows "
             "on the screen (from each change to yellow or red to the next to white) is off %1.000 s; "
             "%2 bouts")
             .arg(o.quick ? 3 : 30)
             .arg(o.quick ? 1 : std::max(3, o.runs)),
         "≤ 5 ms", 5, 3, false, true},
        {"px_start_ms", "start key to the board's clock",
         "the same bouts: from a start or resume key to the running colour on the screen (median)", "–", -1,
         2},
        {"px_pause_ms", "pause key to the board's clock", "the same, from a pause key to white", "–", -1, 2},
        {"px_red_ms", "00:15 to the board's red",
         "the same bouts: from the running time shown reaching the last 15 s (the buzzer's cue) to red on "
         "the "
         "screen; the worst bout; the cues play on the machine's sound device where it has one",
         "< 15 ms", 15, 2, false, true},
        {"op_px_p99", "operation to pixels p99",
         QStringLiteral("point click until the scoreboard (1920×1080) and preview repainted, saving on (the "
                        "console keeps its bout in a temporary folder); p99 of each of %1 segments")
             .arg(o.opSegments),
         "< 4 ms", 4, 3},
        {"op_px_med", "operation to pixels median", "the same, median", "–", -1, 3},
        {"op_px_p99_nosave", "operation to pixels p99, saving off",
         QStringLiteral("the same, just before the console starts keeping its bout; %1 operations")
             .arg(std::max(48, o.ops / 5)),
         "– (comparison)", -1, 3},
        {"tick_ms", "clock tick cost",
         QStringLiteral("one tick, both clocks repainted, 1920×1080; median of %1 ticks, %2 runs")
             .arg(o.ticksPerRun)
             .arg(o.tickRuns),
         "median < 1 ms", 1, 3},
        {"core_op_us", "core alone: operation + snapshot",
         QStringLiteral("a bare core::Bout, no windows: point() (each award added, then taken back) and "
                        "snapshot(); median of %1, %2 runs; µs")
             .arg(o.quick ? 200 : 5000)
             .arg(o.tickRuns),
         "median < 20 µs", 20, 2},
        {"core_tick_us", "core alone: tick + snapshot", "the same, boutTick() and snapshot(); µs",
         "median < 20 µs", 20, 2},
        {"cmd_check_us", "command table's cost p99",
         QStringLiteral("a point's command built as the console builds it and checked whole against the "
                        "mat's table; p99 of %1; µs")
             .arg(o.quick ? 200 : 5000),
         "< 10 µs", 10, 2},
        {"cmd_per_s", "commands a second",
         "whole point commands through the table on the benchmark's mat, saving on, one after the other "
         "(1 / median)",
         "–", -1, 0},
        {"save_write_ms", "save: write on the worker p99",
         QStringLiteral("the console's saved state written to disk by a store::StateWriter (saveNow, its "
                        "stats' last write: serialising, write, sync, rename); p99 of %1")
             .arg(o.quick ? 20 : 300),
         "< 100 ms (a tick; a slower one is coalesced)", 100, 3},
        {"save_hand_us", "save: hand-over on the GUI thread p99",
         QStringLiteral(
             "the mat's save of a change: snapshot, the state's bytes, the journal's write and the hand-over "
             "to the writer, 10 a second; p99 of %1; µs")
             .arg(o.quick ? 20 : 300),
         "< 100 µs", 100, 1},
        {"web_op_p99", "operation to WebSocket message p99",
         QStringLiteral("point click until a WebSocket client in the process has the new state, 100 more "
                        "clients connected (web_bench, another process); p99 of %1")
             .arg(o.quick ? 50 : 500),
         "< 10 ms", 10, 3},
        {"web_cpu_pct", "idle cost, web view on",
         QStringLiteral("CPU of the process while a bout runs and the web view serves 100 WebSocket clients, "
                        "over %1 s, %2 run(s)")
             .arg(o.idleSeconds)
             .arg(o.idleRuns),
         "< 5 % of a core", 5, 3},
        {"acc_web", "clock accuracy, web view on", "one idle bout as above, 100 WebSocket clients connected",
         "≤ 5 ms", 5, 3},
        {"jit_web", "tick jitter p99, web view on", "the same bout's ticks", "< 4 ms", 4, 3},
        {"attack_state_p99", "/state under attack p99",
         QStringLiteral("one device on 127.0.0.2 holds %1 connections that never finish a request and %1 "
                        "idle ones; a visitor on 127.0.0.1 asks for /state ten times a second on new "
                        "connections during a bout; an unanswered visit counts 2000 ms")
             .arg(o.quick ? 100 : 400),
         "< 100 ms", 100, 2},
        {"attack_live", "live client under attack",
         "a WebSocket client of the visitor follows that bout (1: yes)", "1", 1, 0, true},
        {"jit_attack", "tick jitter p99 under attack", "that bout's ticks", "< 4 ms", 4, 3},
        {"cue_event_p99", "event playing a cue, p99",
         "GUI thread's time for a start, a pause, the 00:15 and the last tick, each playing its cue on the "
         "sound device (PulseAudio); offscreen",
         "–", -1, 3, false, false, true},
        {"cue_silent_p99", "the same events without a device, p99",
         "the same rounds, interleaved, with a silent output", "–", -1, 3, false, false, true},
        {"cue_plain_p99", "tick without a cue, p99", "the same bouts' other ticks", "–", -1, 3, false, false,
         true},
        {"cue_extra_p99", "a cue's cost to the clock",
         "event playing a cue p99 − the same events without a device p99", "< 1 ms", 1, 3, false, false,
         true},
        {"tick_allocs_logic", "allocations per tick, logic", "heap allocations in the tick handler (median)",
         "–", -1, 0},
        {"tick_allocs_paint", "allocations per tick, repaint",
         "heap allocations while both clocks repaint (median)", "–", -1, 0},
        {"start_snapshots", "snapshots per Start click",
         QStringLiteral("the mat's counts before and after a click on the start button of the console, "
                        "saving and the web view on; %1 clicks, each after a bout ended by hand")
             .arg(o.startClicks),
         "1", 1, 0, true},
        {"start_saves", "saves per Start click", "the same, states handed to the writer", "1", 1, 0, true},
        {"start_publishes", "publishes per Start click", "the same, states published to the web view", "1", 1,
         0, true},
        {"start_ms", "start-up",
         QStringLiteral("process start to the console painted with its first activation done, a bout in "
                        "progress in the data folder (brought back paused, the scoreboard on its monitor); "
                        "%1 starts")
             .arg(o.startups),
         "median < 150 ms", 150, 1},
        {"start_fresh_ms", "start-up, empty data folder",
         QStringLiteral("the same with nothing saved, alternating with those starts; %1 starts")
             .arg(o.startups),
         "median < 150 ms", 150, 1},
        {"rss_mb", "memory after start-up", "resident memory 4 s after start-up, both windows 1920×1080",
         "< 60 MB", 60, 1},
        {"app_rss_mb", "memory of the program after start-up",
         "the same, of the real program (console as designed, real sound output)", "< 60 MB", 60, 1},
        {"first_use_mb", "memory of the first use of every button",
         "resident memory after one pass over every operation − before it: the style's picture of each "
         "button size pressed, the glyphs of the new captions (caches that stay, bounded)",
         "–", -1, 2},
        {"growth_mb", "memory growth",
         QStringLiteral("resident memory after %1 operations with saving off, then %2 with it on − after "
                        "that first pass")
             .arg(std::max(48, o.ops / 5))
             .arg(o.ops),
         "< 1 MB", 1, 2},
        {"growth_late_mb", "memory growth after warm-up",
         "the same, from the first tenth of the operations on", "–", -1, 2},
        {"idle_cpu_pct", "idle cost",
         QStringLiteral("CPU of the process while a bout runs, over %1 s, %2 run(s)")
             .arg(o.idleSeconds)
             .arg(o.idleRuns),
         "< 1 % of a core", 1, 3},
    };

    QString head = QStringLiteral("| figure | how |");
    QString rule = QStringLiteral("|---|---|");
    for (const QString& p : platforms) {
        const QString name = p == QLatin1String("x") ? QStringLiteral("X") : p;
        head += QStringLiteral(" %1 median | %1 worst |").arg(name);
        rule += QStringLiteral("---:|---:|");
    }
    head += QStringLiteral(" target | met |");
    rule += QStringLiteral("---|---|");
    std::printf("\nPLINTHOR benchmark%s; load average (1, 5, 15 min) at start %s, at end %s\n\n",
                o.quick ? " (quick)" : "", qPrintable(loadStart), qPrintable(loadEnd));
    std::printf("%s\n%s\n", qPrintable(head), qPrintable(rule));
    for (const Row& r : rows) {
        const bool medianTarget = r.target.startsWith(QLatin1String("median"));
        QString line = QStringLiteral("| %1 | %2 |").arg(r.figure, r.how);
        bool met = true, any = false;
        for (const QString& p : platforms) {
            const std::vector<double> v = results[p][r.key];
            const double m = median(v), w = worst(v);
            line += QStringLiteral(" %1 | %2 |").arg(fmt(m, r.decimals), fmt(w, r.decimals));
            if (v.empty() && r.limit >= 0 && !(r.xOnly && p != QLatin1String("x")) && !r.audioOnly)
                rc = 1; // a part of the run is missing
            if (!v.empty()) {
                any = true;
                met =
                    met && (r.exact ? std::all_of(v.begin(), v.end(), [&](double x) { return x == r.limit; })
                                    : (medianTarget ? m : w) <= r.limit);
            }
        }
        const QString verdict = r.limit < 0 || !any ? QStringLiteral("")
                                : met               ? QStringLiteral("yes")
                                                    : QStringLiteral("no");
        line += QStringLiteral(" %1 | %2 |").arg(r.target, verdict);
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("\n");
    for (const QString& i : infos)
        std::printf("- %s\n", qPrintable(i));
    std::fflush(stdout);
    return rc;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Options o = parse(args);
    if (!o.saveBoutIn.isEmpty()) {
        QCoreApplication app(argc, argv);
        saveBoutInProgress(o.saveBoutIn);
        return 0;
    }
    if (!o.child) {
        QCoreApplication app(argc, argv);
        return runParent(o, args);
    }
    LoggingApplication app(argc, argv);
    LoggingApplication::logging = o.explainLate;
    return Child(o).run();
}

#include "pixelBout.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

namespace pixels {
namespace {

qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleepUntil(qint64 ns) {
    const timespec t{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

enum class Clock { Unknown, Running, Standing };

// The X screen: keys through XTEST, pixels through shared memory.
class Screen {
public:
    ~Screen() {
        if (m_image) {
            XShmDetach(m_dpy, &m_shm);
            XDestroyImage(m_image);
            shmdt(m_shm.shmaddr);
        }
        if (m_dpy) XCloseDisplay(m_dpy);
    }

    QString open() {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) return QStringLiteral("no X display");
        int a, b, c, d;
        if (!XTestQueryExtension(m_dpy, &a, &b, &c, &d)) return QStringLiteral("the X server has no XTEST");
        if (!XShmQueryExtension(m_dpy)) return QStringLiteral("the X server has no MIT-SHM");
        m_root = DefaultRootWindow(m_dpy);
        return {};
    }

    void key(KeySym sym, bool ctrl = false) {
        const KeyCode control = XKeysymToKeycode(m_dpy, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        if (ctrl) XTestFakeKeyEvent(m_dpy, control, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        if (ctrl) XTestFakeKeyEvent(m_dpy, control, False, CurrentTime);
        XFlush(m_dpy);
    }

    // A whole area, once: 0xRRGGBB per pixel.
    std::vector<uint32_t> grab(const QRect& r) {
        std::vector<uint32_t> px;
        XImage* img = XGetImage(m_dpy, m_root, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()),
                                AllPlanes, ZPixmap);
        if (!img) return px;
        px.reserve(size_t(r.width()) * size_t(r.height()));
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                px.push_back(uint32_t(XGetPixel(img, x, y)) & 0xffffff);
        XDestroyImage(img);
        return px;
    }

    // The area watched from now on, read through shared memory at each look.
    bool watch(const QRect& r) {
        const int screen = DefaultScreen(m_dpy);
        m_image = XShmCreateImage(m_dpy, DefaultVisual(m_dpy, screen), unsigned(DefaultDepth(m_dpy, screen)),
                                  ZPixmap, nullptr, &m_shm, unsigned(r.width()), unsigned(r.height()));
        if (!m_image || m_image->bits_per_pixel != 32) return false;
        m_shm.shmid =
            shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(r.height()), IPC_CREAT | 0600);
        if (m_shm.shmid < 0) return false;
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        const bool attached = XShmAttach(m_dpy, &m_shm);
        XSync(m_dpy, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr); // freed once both sides let go
        m_watched = r;
        return attached;
    }

    // The clock's state as the screen shows it now: running when its text is more yellow or red
    // than white, standing when more white.
    Clock look() {
        if (!XShmGetImage(m_dpy, m_root, m_image, m_watched.x(), m_watched.y(), AllPlanes))
            return Clock::Unknown;
        int coloured = 0, white = 0, red = 0;
        for (int y = 0; y < m_watched.height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(m_image->data +
                                                                size_t(y) * size_t(m_image->bytes_per_line));
            for (int x = 0; x < m_watched.width(); ++x) {
                const uint32_t p = row[x];
                const int r = int(p >> 16) & 255, g = int(p >> 8) & 255, b = int(p) & 255;
                if (r < 200) continue;
                if (b < 90 && (g > 200 || g < 90)) {
                    ++coloured; // yellow or red
                    red += g < 90;
                } else if (g > 200 && b > 200)
                    ++white;
            }
        }
        m_red = red * 2 > coloured;
        if (coloured + white < 30) return Clock::Unknown;
        return coloured > white ? Clock::Running : Clock::Standing;
    }

    // Looks as waitFor does until the running clock shows red: its last 15 seconds.
    qint64 waitForRed(qint64 deadline) {
        for (;;) {
            const bool running = look() == Clock::Running;
            const qint64 t = nowNs();
            if (running && m_red) return t;
            if (t > deadline) return 0;
            sleepUntil(t + 250'000);
        }
    }

    // Looks every quarter of a millisecond until the clock shows `want`: the time of the first
    // look that saw it, or 0 when it did not come by `deadline`.
    qint64 waitFor(Clock want, qint64 deadline) {
        for (;;) {
            const Clock c = look();
            const qint64 t = nowNs();
            if (c == want) return t;
            if (t > deadline) return 0;
            sleepUntil(t + 250'000);
        }
    }

private:
    Display* m_dpy = nullptr;
    Window m_root = 0;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
    QRect m_watched;
    bool m_red = false;
};

// Where the bout clock's text is: what changes on the board when the clock starts.
QRect changedArea(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const QRect& area) {
    QRect box;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const size_t i = size_t(y) * size_t(area.width()) + size_t(x);
            if (a[i] != b[i]) box |= QRect(x, y, 1, 1);
        }
    return box.translated(area.topLeft());
}

class Program {
public:
    ~Program() {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.terminate();
        if (!m_p.waitForFinished(5000)) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    bool start(const Options& o, const QString& list) {
        QProcessEnvironment env = o.env;
        env.insert(QStringLiteral("PLINTHOR_REPORT_START"), QStringLiteral("1"));
        m_p.setProcessEnvironment(env);
        m_p.setStandardErrorFile(QProcess::nullDevice());
        m_p.start(o.program, {QStringLiteral("--list"), list});
        QByteArray got;
        while (!got.contains("started") && m_p.waitForReadyRead(20000))
            got += m_p.readAllStandardOutput();
        return got.contains("started");
    }
    bool running() const { return m_p.state() == QProcess::Running; }

private:
    QProcess m_p;
};

} // namespace

Result timeBouts(const Options& o) {
    Result result;
    Screen screen;
    if (QString e = screen.open(); !e.isEmpty()) {
        result.error = e;
        return result;
    }
    // The durations come from a bout list, as on a tournament day.
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile f(list);
        if (!f.open(QIODevice::WriteOnly)) {
            result.error = QStringLiteral("cannot write the bout list");
            return result;
        }
        f.write(QStringLiteral(
                    "bout,category,red,blue,duration\n1,Kumite -60 kg,AYŞE YILMAZ,ZEYNEP ÇİFTÇİ,%1:%2\n")
                    .arg(o.boutSeconds / 60)
                    .arg(o.boutSeconds % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8());
    }
    Program program;
    if (!program.start(o, list)) {
        result.error = QStringLiteral("the program did not report its start");
        return result;
    }
    const auto wait = [](int msecs) { sleepUntil(nowNs() + qint64(msecs) * 1'000'000); };
    wait(1500); // the pictures decoded, the windows placed

    // One start and end first, to find the clock: what changes on the board when it starts.
    screen.key(XK_F7); // the list's bout: its names and its duration
    wait(800);
    const std::vector<uint32_t> standing = screen.grab(o.board);
    screen.key(XK_space);
    wait(1300);
    const std::vector<uint32_t> running = screen.grab(o.board);
    screen.key(XK_space);
    wait(300);
    screen.key(XK_End, true);
    wait(500);
    if (standing.size() != size_t(o.board.width()) * size_t(o.board.height()) ||
        running.size() != standing.size()) {
        result.error = QStringLiteral("the board could not be read from the screen");
        return result;
    }
    const QRect clock = changedArea(standing, running, o.board);
    if (clock.isEmpty() || clock.width() > o.board.width() / 2 || !screen.watch(clock)) {
        result.error = QStringLiteral("the bout clock was not found on the board");
        return result;
    }
    if (screen.look() != Clock::Standing) {
        result.error = QStringLiteral("the bout clock does not stand after the first bout");
        return result;
    }

    std::mt19937 rng(o.seed);
    const qint64 boutNs = qint64(o.boutSeconds) * 1'000'000'000;
    const auto between = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    for (int run = 0; run < o.runs; ++run) {
        Bout bout;
        qint64 ran = 0;   // running time shown so far
        qint64 since = 0; // when the clock last showed its running colour
        const auto press = [&](Clock want, std::vector<double>& latencies) {
            const qint64 key = nowNs();
            screen.key(XK_space);
            const qint64 seen = screen.waitFor(want, key + 2'000'000'000);
            if (seen) latencies.push_back(ms(seen - key));
            return seen;
        };
        // Two pauses: one while the clock is yellow, one in its last 15 seconds (red) when the
        // bout is long enough to have them.
        const qint64 pauseAt[2] = {qint64(between(0.2, 0.4) * double(boutNs)),
                                   qint64(between(0.6, 0.8) * double(boutNs))};
        if (!(since = press(Clock::Running, bout.startMs))) break;
        bool lost = false;
        const qint64 redAt = boutNs - 15'000'000'000; // running time at which 00:15 shows
        for (qint64 at : pauseAt) {
            if (redAt > ran && redAt < at) {
                // The clock turns red (and the buzzer sounds) in this span: how late on the screen.
                sleepUntil(since + (redAt - ran) - 150'000'000);
                if (const qint64 red = screen.waitForRed(since + (redAt - ran) + 2'000'000'000)) {
                    bout.redLateMs = ms(red - since - (redAt - ran));
                    bout.redSeen = true;
                }
            }
            sleepUntil(since + (at - ran));
            const qint64 stood = press(Clock::Standing, bout.pauseMs);
            if (!stood) {
                lost = true;
                break;
            }
            ran += stood - since;
            sleepUntil(stood + qint64(between(0.2, std::max(0.2, o.longestPause)) * 1e9));
            if (!(since = press(Clock::Running, bout.startMs))) {
                lost = true;
                break;
            }
        }
        if (lost) break;
        // The end comes by itself: look only around when the pixels say it is due.
        const qint64 due = since + (boutNs - ran);
        sleepUntil(due - 150'000'000);
        const qint64 end = screen.waitFor(Clock::Standing, due + 3'000'000'000);
        if (!end) break;
        ran += end - since;
        bout.runningMs = ms(ran);
        result.bouts.push_back(bout);
        wait(1000);
    }
    if (int(result.bouts.size()) < o.runs)
        result.error = program.running()
                           ? QStringLiteral("a change of the bout clock did not reach the screen")
                           : QStringLiteral("the program ended during the bout");
    return result;
}

} // namespace pixels

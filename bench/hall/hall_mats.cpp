// The hall measured from outside, on this machine: a real Mosquitto set up as docs/hall.md
// sets up the hall's (without its users), eight mats as processes of their own
// (plinthor_hall_bench_mat: the mat on its own data folder, its bout on the console's timers)
// and the real `plinthor --hall` serving the overview. One table, with the load average:
//  - a point on a mat until the hall's /live has a state that shows it (a WebSocket client here),
//    and until a plain subscriber of the broker has it (the way without the hall);
//  - the same until the overview in headless Chromium has drawn it: the page, opened with
//    ?ack=1, reports the hash of every message it drew, and the hall prints each report with
//    its time (PLINTHOR_REPORT_DRAWN);
//  - the CPU shares of the hall, a mat and the broker, and the broker's writes, while the eight
//    bouts tick and 100 clients (another process) are on /live;
//  - a mat's tick lateness with a live broker, one that is down and one that never answers,
//    beside a mat without a broker, the four at the same time; and each one's latest ticks.
// Points and reports are timed on CLOCK_MONOTONIC, which the processes of one machine share.
// Never fails on a timing; what cannot run here (no mosquitto, no chromium) is "skipped".
//
//   --only-ticks                 the ticks' rows alone
//   --tick-seconds N             how long the four mats tick (45 s; 4 s with --quick)
//   --broker-saves-each-second   the broker saves its persistence once a second at most, in
//                                place of after every retained message: for comparison
//   --no-browser                 without the page's row
#include "hall_mats.h"

#include "brokerHarness.h"
#include "hall/contract.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace hallbench {
namespace {

constexpr int kMats = 8;
constexpr int kClients = 100;
constexpr int kLongBoutSeconds = 20 * 60; // longer than any run: a mat's score only grows

qint64 monoNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return QString::fromLatin1(parts.mid(0, 3).join(' '));
}

// Waits with the event loop running and without spinning: CPU shares are measured meanwhile.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        waitMs(5);
    return done();
}

// The overview page's report of a drawn message: the same hash of the same bytes.
quint32 fnv1a(const QByteArray& bytes) {
    quint32 h = 0x811c9dc5u;
    for (const char c : bytes)
        h = (h ^ quint8(c)) * 0x01000193u;
    return h;
}

struct Stats {
    double p50 = 0, p99 = 0, max = 0;
    size_t n = 0;
};

Stats statsOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double p) { return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))]; };
    return {at(50), at(99), v.back(), v.size()};
}

// User and system time of a process so far, from /proc/<pid>/stat.
double cpuSecondsOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    // The command's name may hold spaces: the fields are counted after its closing parenthesis.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Bytes a process caused to be written to storage so far, from /proc/<pid>/io.
double storageBytes(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("write_bytes:")) return line.mid(12).trimmed().toDouble();
    return 0;
}

// The broker the harness started for this process: its child named mosquitto.
qint64 brokerPid() {
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toLongLong() <= 0 || !f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (stat.contains("(mosquitto)") && fields.value(1) == me) return entry.toLongLong();
    }
    return 0;
}

QString browserPath() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

// A child of the benchmark: killed with it should it crash, its standard output read by lines.
std::unique_ptr<QProcess>
startChild(const QString& program, const QStringList& args, const QString& errorFile,
           const std::function<void(const QByteArray&)>& onLine,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    auto p = std::make_unique<QProcess>();
    QProcess* raw = p.get();
    p->setProcessEnvironment(env);
    p->setStandardErrorFile(errorFile);
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [raw, onLine] {
        while (raw->canReadLine())
            onLine(raw->readLine().trimmed());
    });
    p->start(program, args);
    return p;
}

// Asks a mat to stop cleanly; kills what does not.
void stopMat(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.write("quit\n");
    if (!waitFor([&] { return p.state() == QProcess::NotRunning; }, 5000)) {
        p.kill();
        p.waitForFinished();
    }
}

void stopProcess(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!waitFor([&] { return p.state() == QProcess::NotRunning; }, 10'000)) {
        p.kill();
        p.waitForFinished();
    }
}

struct TickStats {
    int n = 0;
    double p50 = 0, p99 = 0, max = 0;
};

// One mat driver and what it said.
struct MatRun {
    QString name;
    std::unique_ptr<QProcess> process;
    bool ready = false;
    std::vector<std::pair<int, qint64>> points; // the bout's score after each point, and its time
    std::optional<TickStats> ticks;
    QStringList worst; // the latest ticks, said
};

std::unique_ptr<MatRun> startMat(const QString& name, const QString& folder, const QString& broker,
                                 int boutSeconds, const QString& logFolder) {
    auto m = std::make_unique<MatRun>();
    m->name = name;
    MatRun* raw = m.get();
    QDir().mkpath(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config")); // never the user's
    m->process = startChild(
        QStringLiteral(PLINTHOR_HALL_BENCH_MAT), {folder, broker, name, QString::number(boutSeconds)},
        logFolder + QLatin1Char('/') + name + QStringLiteral(".log"),
        [raw](const QByteArray& line) {
            const QList<QByteArray> f = line.split(' ');
            if (line == "READY") {
                raw->ready = true;
            } else if (f.value(0) == "POINT" && f.size() == 3) {
                raw->points.emplace_back(f[1].toInt(), f[2].toLongLong());
            } else if (f.value(0) == "WORST") {
                raw->worst << QString::fromUtf8(line.mid(6));
            } else if (f.value(0) == "TICKS" && f.size() == 5) {
                raw->ticks = TickStats{f[1].toInt(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()};
            }
        },
        env);
    return m;
}

// Both sides' scores together: a mat's points only add to it within a bout.
int scoreOf(const QJsonObject& mat) {
    return mat.value(QLatin1String("red")).toObject().value(QLatin1String("score")).toInt() +
           mat.value(QLatin1String("blue")).toObject().value(QLatin1String("score")).toInt();
}

// What the benchmark's own /live client got: when, the page's hash of it, and each mat's score.
struct Message {
    qint64 at = 0;
    qsizetype bytes = 0;
    quint32 hash = 0;
    std::array<int, kMats> scores{};
    int online = 0;
};

struct Row {
    QString figure, how;
    std::optional<Stats> stats; // none: skipped; n == 0: one value, in p99's column
    QString target;
    double limit = -1; // on the p99; negative: no target
    QString note;      // said in place of the figures
};

void printTable(const std::vector<Row>& rows, const QString& loadStart, const QString& loadEnd, bool quick) {
    std::printf(
        "\nThe hall, 8 mats through Mosquitto%s; load average (1, 5, 15 min) at start %s, at end %s\n\n",
        quick ? " (quick)" : "", qPrintable(loadStart), qPrintable(loadEnd));
    std::printf("| figure | how | p50 | p99 | max | n | target | met |\n");
    std::printf("|---|---|---:|---:|---:|---:|---|---|\n");
    for (const Row& r : rows) {
        if (!r.stats) {
            std::printf("| %s | %s | %s | | | | %s | |\n", qPrintable(r.figure), qPrintable(r.how),
                        qPrintable(r.note), qPrintable(r.target));
            continue;
        }
        const Stats& s = *r.stats;
        const QString met = r.limit < 0 ? QString() : s.p99 < r.limit ? "yes" : "no";
        if (s.n == 0)
            std::printf("| %s | %s | – | %.2f | – | – | %s | %s |\n", qPrintable(r.figure), qPrintable(r.how),
                        s.p99, qPrintable(r.target), qPrintable(met));
        else
            std::printf("| %s | %s | %.1f | %.1f | %.1f | %zu | %s | %s |\n", qPrintable(r.figure),
                        qPrintable(r.how), s.p50, s.p99, s.max, s.n, qPrintable(r.target), qPrintable(met));
    }
    std::fflush(stdout);
}

// For every point, how long until the first message (or drawn report) at or after which its
// mat's score had reached the point's; -1 where none did.
struct Arrival {
    int mat;
    int score;
    qint64 at;
};
std::vector<double> latencies(const std::vector<std::unique_ptr<MatRun>>& mats,
                              const std::vector<Arrival>& arrivals, size_t* missing) {
    std::vector<std::map<int, qint64>> first(kMats); // by mat: score -> first time it was there
    std::array<int, kMats> best{};
    for (const Arrival& a : arrivals) {
        int& seen = best[size_t(a.mat)];
        for (; seen < a.score; ++seen)
            first[size_t(a.mat)].emplace(seen + 1, a.at);
    }
    std::vector<double> ms;
    *missing = 0;
    for (int i = 0; i < kMats; ++i)
        for (const auto& [score, at] : mats[size_t(i)]->points) {
            const auto it = first[size_t(i)].find(score);
            if (it == first[size_t(i)].end())
                ++*missing;
            else
                ms.push_back(double(it->second - at) / 1e6);
        }
    return ms;
}

} // namespace

int runLiveClients(int count, quint16 port) {
    std::vector<std::unique_ptr<QWebSocket>> clients;
    int connected = 0;
    qint64 messages = 0;
    for (int i = 0; i < count; ++i) {
        auto ws = std::make_unique<QWebSocket>();
        QObject::connect(ws.get(), &QWebSocket::connected, [&] {
            if (++connected == count) {
                std::printf("CONNECTED %d\n", connected);
                std::fflush(stdout);
            }
        });
        QObject::connect(ws.get(), &QWebSocket::binaryMessageReceived,
                         [&](const QByteArray&) { ++messages; });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
        clients.push_back(std::move(ws));
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) QCoreApplication::quit();
    });
    QCoreApplication::exec();
    int open = 0;
    for (const auto& c : clients)
        open += c->state() == QAbstractSocket::ConnectedState;
    std::printf("MESSAGES %lld OPEN %d\n", messages, open);
    std::fflush(stdout);
    return 0;
}

namespace {

struct Options {
    bool quick = false;
    bool browser = true;
    bool hall = true; // the hall's rows; only the ticks' without
    bool savesOnChanges = true;
    int points = 400;
    int gapMinMs = 60, gapMaxMs = 190;
    int cpuSeconds = 30;
    int tickSeconds = 45;
};

// The broker as docs/hall.md sets up the hall's, without users: persistence saved after every
// retained message (autosave_on_changes, autosave_interval 1), or with savesOnChanges off once a
// second at most, and its log of the default kinds. The harness takes a configuration it finds.
bool writeBrokerConfig(const brokertest::Broker& broker, bool savesOnChanges) {
    QByteArray conf = "listener " + QByteArray::number(broker.port()) + " 127.0.0.1\n";
    if (::geteuid() == 0) conf += "user root\n"; // as the harness: the mosquitto user cannot write here
    conf += "allow_anonymous true\npersistence true\n";
    conf += savesOnChanges ? "autosave_on_changes true\n" : "autosave_on_changes false\n";
    conf += "autosave_interval 1\n";
    conf += "persistence_location " + QFile::encodeName(broker.folder()) + "/\n";
    conf += "log_dest file " + QFile::encodeName(broker.folder()) + "/broker.log\n";
    QFile f(broker.configFile());
    return f.open(QIODevice::WriteOnly) && f.write(conf) == conf.size();
}

// Everything runs under one temporary folder; what fails is said with the logs kept.
struct Run {
    Options o;
    QTemporaryDir work;
    QString logs;
    std::vector<Row> rows;
    QStringList notes;

    int fail(const QString& why) {
        std::fprintf(stderr, "plinthor_hall_bench: %s (logs in %s, kept)\n", qPrintable(why),
                     qPrintable(logs));
        work.setAutoRemove(false);
        return 1;
    }
};

// Points through the hall to /live, to a plain subscriber and to the page; then the CPU shares.
int hallRows(Run& run, const brokertest::Broker& broker) {
    const Options& o = run.o;
    const QString& logs = run.logs;
    const QString brokerArg = QStringLiteral("127.0.0.1:%1").arg(broker.port());

    // The hall, as it runs in a hall: its own data and settings folders, no display.
    const quint16 webPort = brokertest::freePort();
    std::vector<std::pair<quint32, qint64>> drawn; // the page's reports: hash, time
    QProcessEnvironment hallEnv = QProcessEnvironment::systemEnvironment();
    hallEnv.insert(QStringLiteral("XDG_DATA_HOME"), run.work.filePath(QStringLiteral("hall-data")));
    hallEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), run.work.filePath(QStringLiteral("hall-config")));
    hallEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hallEnv.insert(QStringLiteral("PLINTHOR_REPORT_DRAWN"), QStringLiteral("1"));
    std::unique_ptr<QProcess> hall = startChild(
        QStringLiteral(PLINTHOR_APP),
        {QStringLiteral("--hall"), QStringLiteral("--broker"), brokerArg, QStringLiteral("--web-port"),
         QString::number(webPort), QStringLiteral("--web-bind"), QStringLiteral("127.0.0.1")},
        logs + QStringLiteral("/hall.log"),
        [&](const QByteArray& line) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 3 && f[0] == "drawn")
                drawn.emplace_back(quint32(f[1].toLongLong()), f[2].toLongLong());
        },
        hallEnv);
    if (!hall->waitForStarted(10'000)) return run.fail(QStringLiteral("plinthor --hall did not start"));

    // Eight mats, their bouts started an eighth of a second apart: their ticks fall apart in
    // the second, and the hall's 40 ms never takes two of them in one message.
    std::vector<std::unique_ptr<MatRun>> mats;
    const auto stopAll = [&] {
        for (const auto& m : mats)
            stopMat(*m->process);
        stopProcess(*hall);
    };
    for (int i = 0; i < kMats; ++i) {
        const QString name = QStringLiteral("Hall_%1").arg(i + 1);
        const qint64 since = monoNs();
        mats.push_back(startMat(name, run.work.filePath(name), brokerArg, kLongBoutSeconds, logs));
        if (!waitFor([&] { return mats.back()->ready; }, 30'000))
            return run.fail(QStringLiteral("mat %1 did not start").arg(name));
        const qint64 spent = monoNs() - since;
        const qint64 slot = 1'000'000'000 / kMats;
        waitMs(int((slot - spent % slot) / 1'000'000));
    }

    // The benchmark's own client of the hall's /live.
    std::vector<Message> messages;
    messages.reserve(size_t(o.points) * 4 + 4096);
    QWebSocket live;
    QObject::connect(&live, &QWebSocket::binaryMessageReceived, [&](const QByteArray& bytes) {
        Message m;
        m.at = monoNs();
        m.hash = fnv1a(bytes);
        m.bytes = bytes.size();
        const QJsonObject all =
            QJsonDocument::fromJson(bytes).object().value(QLatin1String("mats")).toObject();
        for (int i = 0; i < kMats; ++i) {
            const QJsonObject one = all.value(mats[size_t(i)]->name).toObject();
            m.scores[size_t(i)] = scoreOf(one);
            m.online += one.value(QLatin1String("online")).toBool();
        }
        messages.push_back(m);
    });
    const QUrl liveUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(webPort));
    // The hall's port opens once it runs: tried until it answers.
    QElapsedTimer trying;
    trying.start();
    while (live.state() != QAbstractSocket::ConnectedState && trying.elapsed() < 20'000) {
        live.open(liveUrl);
        waitFor([&] { return live.state() == QAbstractSocket::ConnectedState; }, 1000);
    }
    if (!waitFor([&] { return !messages.empty() && messages.back().online == kMats; }, 30'000))
        return run.fail(QStringLiteral("the hall did not show the eight mats"));

    // Beside the hall, a plain subscriber of the broker: how much of the way is the broker's.
    std::vector<Arrival> atSubscriber;
    std::unique_ptr<QProcess> subscriber;
    const QString mosquittoSub = QStandardPaths::findExecutable(QStringLiteral("mosquitto_sub"));
    if (!mosquittoSub.isEmpty()) {
        subscriber =
            startChild(mosquittoSub,
                       {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                        QString::number(broker.port()), QStringLiteral("-v"), QStringLiteral("-t"),
                        QStringLiteral("plinthor/v1/mats/+/state")},
                       logs + QStringLiteral("/mosquitto_sub.log"), [&](const QByteArray& line) {
                           const qint64 at = monoNs();
                           const qsizetype space = line.indexOf(' ');
                           const std::optional<hall::TopicParts> parts = hall::parseTopic(line.left(space));
                           if (!parts) return;
                           const QJsonObject m = QJsonDocument::fromJson(line.mid(space + 1)).object();
                           for (int i = 0; i < kMats; ++i)
                               if (mats[size_t(i)]->name == parts->mat)
                                   atSubscriber.push_back({i, scoreOf(m), at});
                       });
        waitMs(500); // subscribed
    }

    // The overview in a real browser, drawing and reporting.
    const QString browser = o.browser ? browserPath() : QString();
    QTemporaryDir profile;
    std::unique_ptr<QProcess> chrome;
    if (!browser.isEmpty()) {
        chrome =
            startChild(browser,
                       {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                        "--user-data-dir=" + profile.path(), "--window-size=1920,1080",
                        QStringLiteral("http://127.0.0.1:%1/?ack=1").arg(webPort)},
                       logs + QStringLiteral("/chromium.log"), [](const QByteArray&) {});
        if (!waitFor([&] { return !drawn.empty(); }, 30'000))
            return run.fail(QStringLiteral("the overview in Chromium reported nothing drawn"));
        waitMs(o.quick ? 1000 : 2000); // faces loaded, the page settled
    }

    // Points, a few hundred over the eight mats, at random moments.
    std::printf("points: %d over %d mats; load average %s\n", o.points, kMats, qPrintable(loadAverage()));
    std::fflush(stdout);
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<int> gap(o.gapMinMs, o.gapMaxMs), which(0, kMats - 1);
    for (int i = 0; i < o.points; ++i) {
        mats[size_t(which(rng))]->process->write("point\n");
        waitMs(gap(rng));
    }
    waitMs(1500); // the last ones through, and drawn
    const auto sent = [&] {
        size_t n = 0;
        for (const auto& m : mats)
            n += m->points.size();
        return n;
    };
    waitFor([&] { return sent() == size_t(o.points); }, 5000);
    if (subscriber) stopProcess(*subscriber);

    std::vector<Arrival> atLive;
    for (const Message& m : messages)
        for (int i = 0; i < kMats; ++i)
            atLive.push_back({i, m.scores[size_t(i)], m.at});
    size_t liveMissing = 0, subscriberMissing = 0, pageMissing = 0, unknownReports = 0;
    const Stats liveStats = statsOf(latencies(mats, atLive, &liveMissing));
    std::optional<Stats> subscriberStats, pageStats;
    if (subscriber) subscriberStats = statsOf(latencies(mats, atSubscriber, &subscriberMissing));
    if (chrome) {
        // A report is of the message with its hash that the benchmark's client had last before
        // the report came (the same bytes went to both), or of the next one it had.
        std::multimap<quint32, const Message*> byHash;
        for (const Message& m : messages)
            byHash.emplace(m.hash, &m);
        std::vector<Arrival> atPage;
        for (const auto& [hash, at] : drawn) {
            const auto [from, to] = byHash.equal_range(hash);
            const Message* found = nullptr;
            for (auto it = from; it != to; ++it)
                if (!found || it->second->at <= at) found = it->second;
            if (!found) {
                ++unknownReports;
                continue;
            }
            for (int i = 0; i < kMats; ++i)
                atPage.push_back({i, found->scores[size_t(i)], at});
        }
        pageStats = statsOf(latencies(mats, atPage, &pageMissing));
        stopProcess(*chrome);
        for (int i = 0; i < 20 && !profile.remove(); ++i) // its helpers may write a moment longer
            waitMs(250);
    }
    run.notes << QStringLiteral("load average after the points: %1").arg(loadAverage());

    // The CPU shares: the bouts tick, 100 clients on /live in a process of their own.
    bool clientsUp = false;
    QByteArray clientsEnd;
    std::unique_ptr<QProcess> clients =
        startChild(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--clients"), QString::number(kClients), QStringLiteral("--port"),
                    QString::number(webPort)},
                   logs + QStringLiteral("/clients.log"), [&](const QByteArray& line) {
                       if (line.startsWith("CONNECTED")) clientsUp = true;
                       if (line.startsWith("MESSAGES")) clientsEnd = line;
                   });
    if (!waitFor([&] { return clientsUp; }, 30'000))
        return run.fail(QStringLiteral("the 100 clients did not connect"));
    waitMs(1000);
    const qint64 hallPid = hall->processId(), mosquittoPid = brokerPid();
    const size_t messagesBefore = messages.size();
    const auto matsCpu = [&] {
        double sum = 0;
        for (const auto& m : mats)
            sum += cpuSecondsOf(m->process->processId());
        return sum;
    };
    const double matsCpu0 = matsCpu(), hallCpu0 = cpuSecondsOf(hallPid),
                 brokerCpu0 = cpuSecondsOf(mosquittoPid), brokerBytes0 = storageBytes(mosquittoPid);
    const qint64 wall0 = monoNs();
    waitMs(o.cpuSeconds * 1000);
    const double wallS = double(monoNs() - wall0) / 1e9;
    const double hallShare = (cpuSecondsOf(hallPid) - hallCpu0) / wallS * 100.0;
    const double matShare = (matsCpu() - matsCpu0) / kMats / wallS * 100.0;
    const double brokerShare = (cpuSecondsOf(mosquittoPid) - brokerCpu0) / wallS * 100.0;
    const double brokerMBps = (storageBytes(mosquittoPid) - brokerBytes0) / wallS / 1e6;
    const double messagesPerS = double(messages.size() - messagesBefore) / wallS;
    double messageBytes = 0;
    for (size_t k = messagesBefore; k < messages.size(); ++k)
        messageBytes += double(messages[k].bytes);
    messageBytes /= double(std::max<size_t>(1, messages.size() - messagesBefore));
    clients->closeWriteChannel();
    waitFor([&] { return clients->state() == QProcess::NotRunning; }, 10'000);
    stopProcess(*clients);
    run.notes << QStringLiteral("load average after the CPU shares: %1; the clients: %2")
                     .arg(loadAverage(), QString::fromLatin1(clientsEnd));
    live.abort();
    stopAll();

    const auto missingNote = [](size_t missing, size_t unknown = 0) {
        QString s;
        if (missing) s += QStringLiteral("; %1 never shown").arg(missing);
        if (unknown) s += QStringLiteral("; %1 reports of a message not seen here").arg(unknown);
        return s;
    };
    run.rows.push_back(
        {"point to the hall's /live",
         QStringLiteral("a yuko on one of 8 mats (random mat, %1–%2 ms apart) until a WebSocket client "
                        "of the hall's /live, in the benchmark, has a state with it; ms%3")
             .arg(o.gapMinMs)
             .arg(o.gapMaxMs)
             .arg(missingNote(liveMissing)),
         liveStats,
         "p99 < 50 ms",
         50,
         {}});
    Row viaBroker{
        "point to a subscriber of the broker",
        QStringLiteral("the same points until mosquitto_sub (another process) prints the mat's state: the "
                       "way without the hall; ms%1")
            .arg(missingNote(subscriberMissing)),
        subscriberStats,
        "–",
        -1,
        {}};
    if (!subscriberStats) viaBroker.note = QStringLiteral("skipped (no mosquitto_sub)");
    run.rows.push_back(viaBroker);
    Row page{"point to the hall's page drawn",
             QStringLiteral("the same points until the overview in headless Chromium (1920×1080, ?ack=1) "
                            "reports the state drawn, two frames after it, to the hall; ms%1")
                 .arg(missingNote(pageMissing, unknownReports)),
             pageStats,
             "p99 < 100 ms",
             100,
             {}};
    if (!pageStats)
        page.note = o.browser ? QStringLiteral("skipped (no chromium)") : QStringLiteral("skipped");
    run.rows.push_back(page);
    run.rows.push_back(
        {"the hall's CPU share",
         QStringLiteral("plinthor --hall over %1 s (/proc/<pid>/stat), 8 bouts ticking, %2 clients on "
                        "/live in another process; %3 messages/s of %4 bytes; % of a core")
             .arg(o.cpuSeconds)
             .arg(kClients)
             .arg(messagesPerS, 0, 'f', 1)
             .arg(messageBytes, 0, 'f', 0),
         Stats{0, hallShare, 0, 0},
         "< 5 % of a core",
         5,
         {}});
    run.rows.push_back({"a mat's CPU share",
                        "the same time, mean of the 8 mat processes; % of a core",
                        Stats{0, matShare, 0, 0},
                        "–",
                        -1,
                        {}});
    run.rows.push_back({"the broker's CPU share",
                        "the same time, mosquitto; % of a core",
                        Stats{0, brokerShare, 0, 0},
                        "–",
                        -1,
                        {}});
    run.rows.push_back(
        {"the broker's writes to storage",
         QStringLiteral(
             "the same time, mosquitto (/proc/<pid>/io write_bytes; its persistence saved %1); MB/s")
             .arg(o.savesOnChanges
                      ? QStringLiteral("after every retained message, as docs/hall.md sets it up")
                      : QStringLiteral("once a second at most")),
         Stats{0, brokerMBps, 0, 0},
         "–",
         -1,
         {}});
    return 0;
}

// A mat's ticks against each kind of broker, the four mats at the same time, in bouts of two
// seconds (the last second's tenths tick too), each bout's results sent or queued.
int tickRows(Run& run, const brokertest::Broker& broker) {
    brokertest::SilentServer silent;
    const std::pair<const char*, QString> kinds[] = {
        {"no broker", QStringLiteral("-")},
        {"live broker", QStringLiteral("127.0.0.1:%1").arg(broker.port())},
        {"broker down (nothing listens)", QStringLiteral("127.0.0.1:%1").arg(brokertest::freePort())},
        {"broker that never answers", QStringLiteral("127.0.0.1:%1").arg(silent.port())},
    };
    std::vector<std::unique_ptr<MatRun>> tickers;
    for (const auto& [kind, where] : kinds) {
        const QString name = QStringLiteral("Ticks_%1").arg(tickers.size() + 1);
        tickers.push_back(startMat(name, run.work.filePath(name), where, 2, run.logs));
    }
    const auto all = [&](const std::function<bool(const MatRun&)>& test) {
        return std::all_of(tickers.begin(), tickers.end(), [&](const auto& m) { return test(*m); });
    };
    if (!waitFor([&] { return all([](const MatRun& m) { return m.ready; }); }, 30'000))
        return run.fail(QStringLiteral("the ticking mats did not start"));
    const auto collect = [&] {
        for (const auto& t : tickers) {
            t->ticks.reset();
            t->worst.clear();
            t->process->write("ticks\n");
        }
        waitFor([&] { return all([](const MatRun& m) { return m.ticks.has_value(); }); }, 5000);
    };
    waitMs(1000);
    collect(); // from here on: start-up is not a tick's
    waitMs(run.o.tickSeconds * 1000);
    collect();
    for (const auto& t : tickers)
        stopMat(*t->process);

    std::optional<double> alone;
    for (size_t k = 0; k < tickers.size(); ++k) {
        const MatRun& t = *tickers[k];
        const QString kind = QString::fromLatin1(kinds[k].first);
        Row r{QStringLiteral("tick jitter, %1").arg(kind),
              QStringLiteral(
                  "each tick of a mat after its deadline, 2 s bouts back to back over %1 s, the four "
                  "mats at once; ms")
                  .arg(run.o.tickSeconds),
              std::nullopt,
              k == 0 ? QStringLiteral("–") : QStringLiteral("p99 as without a broker (+ 1 ms)"),
              -1,
              QStringLiteral("no report")};
        if (t.ticks) {
            r.stats = Stats{t.ticks->p50, t.ticks->p99, t.ticks->max, size_t(t.ticks->n)};
            if (k == 0)
                alone = t.ticks->p99;
            else if (alone)
                r.limit = *alone + 1.0;
        }
        run.rows.push_back(r);
        for (const QString& w : t.worst)
            run.notes << QStringLiteral("%1, late: %2").arg(kind, w);
    }
    return 0;
}

} // namespace

int runHallOfMats(const QStringList& args) {
    Run run;
    Options& o = run.o;
    o.quick = args.contains(QStringLiteral("--quick"));
    o.browser = !args.contains(QStringLiteral("--no-browser"));
    o.hall = !args.contains(QStringLiteral("--only-ticks"));
    o.savesOnChanges = !args.contains(QStringLiteral("--broker-saves-each-second"));
    if (o.quick) {
        o.points = 40;
        o.gapMinMs = 40;
        o.gapMaxMs = 100;
        o.cpuSeconds = 2;
        o.tickSeconds = 4;
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--tick-seconds")); at > 0)
        o.tickSeconds = std::max(1, args.value(at + 1).toInt());
    const QString loadStart = loadAverage();
    std::printf("The hall, 8 mats through Mosquitto%s: load average at start %s\n", o.quick ? " (quick)" : "",
                qPrintable(loadStart));
    std::fflush(stdout);

    if (QStandardPaths::findExecutable(QStringLiteral("mosquitto")).isEmpty()) {
        // Debian puts it where a user's PATH may not look; the broker's harness starts it by name.
        const QString sbin = QStandardPaths::findExecutable(
            QStringLiteral("mosquitto"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
        if (sbin.isEmpty()) {
            std::printf("the hall: skipped (no mosquitto)\n");
            return 0;
        }
        qputenv("PATH", qgetenv("PATH") + ':' + QFileInfo(sbin).absolutePath().toLocal8Bit());
    }
    if (qEnvironmentVariableIsSet("HALL_BENCH_KEEP")) run.work.setAutoRemove(false);
    run.logs = run.work.filePath(QStringLiteral("logs"));
    QDir().mkpath(run.logs);

    brokertest::Broker broker;
    QString why;
    if (!writeBrokerConfig(broker, o.savesOnChanges))
        return run.fail(QStringLiteral("cannot write the broker's configuration"));
    if (!broker.start(&why)) return run.fail(why);
    if (o.hall && hallRows(run, broker) != 0) return 1;
    if (tickRows(run, broker) != 0) return 1;

    printTable(run.rows, loadStart, loadAverage(), o.quick);
    std::printf("\n");
    for (const QString& n : run.notes)
        std::printf("- %s\n", qPrintable(n));
    std::fflush(stdout);
    return 0;
}

} // namespace hallbench

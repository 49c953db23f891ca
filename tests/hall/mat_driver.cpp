// A mat without windows on a data folder, linked to a broker, driven by lines on its standard
// input: "begin" starts a bout with a point, "score" gives blue a point, "end" ends the bout
// begun (or a whole new one: one results line), "declare" declares its winner (another),
// "state" prints "STATE <the web view's /state>", "quit" stops it cleanly. It prints
// "NOTE <text>" whenever the hall's note changes and "DONE <what>" after each line it obeyed.
// Tests kill it with SIGKILL to make a crash.
//
//   mat_driver FOLDER HOST:PORT MAT
//
// The broker's user and password, when the broker wants them, come from PLINTHOR_MAT_USER and
// PLINTHOR_MAT_PASSWORD.
#include "mat/mat.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>
#include <utility>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    const auto broker = hall::parseBroker(QString::fromLocal8Bit(argv[2]));
    if (!broker) return 2;
    mat::Mat mat;
    const auto say = [](const QByteArray& line) {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    };
    QObject::connect(&mat, &mat::Mat::noteChanged, &app, [&](mat::Note which) {
        if (which == mat::Note::Hall) say("NOTE " + mat.note(which).toUtf8());
    });
    hall::Settings s;
    s.brokerHost = broker->host;
    s.brokerPort = broker->port;
    s.matName = QString::fromLocal8Bit(argv[3]);
    s.brokerUser = qEnvironmentVariable("PLINTHOR_MAT_USER");
    s.brokerPassword = qEnvironmentVariable("PLINTHOR_MAT_PASSWORD");
    mat.startWithSettings(s, {});
    mat.keepBoutsIn(QString::fromLocal8Bit(argv[1]));
    mat.activate();
    int bouts = 0;
    bool begun = false;
    const auto begin = [&] {
        ++bouts;
        mat.activate();
        mat.setInput(mat::Input::Red, QStringLiteral("KIRMIZI %1").arg(bouts));
        mat.setInput(mat::Input::Blue, QStringLiteral("MAVİ %1").arg(bouts));
        mat.session().startPause(false);
        mat.session().point(core::Side::Red, core::Award::Wazaari, false);
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, n);
        qsizetype eol;
        while ((eol = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(eol).trimmed();
            pending.remove(0, eol + 1);
            if (line == "begin") {
                begin();
                begun = true;
            } else if (line == "score") {
                mat.session().point(core::Side::Blue, core::Award::Yuko, false);
            } else if (line == "end") {
                if (!std::exchange(begun, false)) begin();
                mat.session().endBout(true);
            } else if (line == "state") {
                say("STATE " + mat.webStateJson());
            } else if (line == "declare") {
                mat.session().declareWinner();
            } else if (line == "quit") {
                QCoreApplication::quit();
            }
            say("DONE " + line);
        }
    });
    say("READY");
    return QCoreApplication::exec();
}

#include "cli.h"
#include "forms/formMain.h"
#include "forms/formScoreboard.h"
#include "forms/pictures.h"
#include "hallview/hallService.h"
#include "i18n/language.h"
#include "mat/mat.h"
#include "overrides.h"
#include "platform/crash.h"
#include "platform/errors.h"
#include "platform/sound.h"
#include "platform/startTrace.h"
#include "store/folder.h"
#include "store/folderLock.h"
#include "web/boardserver.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <variant>

namespace {

// With PLINTHOR_REPORT_START set, prints "started" once the console has been painted and its
// first activation has reset the bout: the benchmark times start-up by that line. With
// PLINTHOR_TRACE_START, the same moments go into the start-up trace.
class StartReport : public QObject {
public:
    explicit StartReport(TfrmMain& form)
        : m_form(form) {
        qApp->installEventFilter(this);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!m_painted || !m_form.frmScoreboard) return;
            m_poll.stop();
            qApp->removeEventFilter(this);
            platform::traceStart("started: console painted, first activation done");
            if (!qEnvironmentVariableIsSet("PLINTHOR_REPORT_START")) return;
            std::printf("started\n");
            std::fflush(stdout);
        });
        m_poll.start(1);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The window system's expose reaches the console's window, not its widget.
        if (e->type() == QEvent::Expose && o == m_form.windowHandle() && !m_exposed) {
            m_exposed = true;
            platform::traceStart("console's window exposed (mapped by the window system)");
        }
        if (!o->isWidgetType()) return false;
        const QWidget* window = static_cast<QWidget*>(o)->window();
        if (e->type() == QEvent::Paint && !m_boardPainted && window &&
            window == static_cast<QWidget*>(m_form.frmScoreboard)) {
            m_boardPainted = true;
            platform::traceStart("scoreboard's first paint event");
        }
        if (window != &m_form) return false;
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            platform::traceStart("console's first paint event");
        } else if (e->type() == QEvent::WindowActivate && o == &m_form) {
            platform::traceStart("console activated");
        }
        return false;
    }

private:
    TfrmMain& m_form;
    QTimer m_poll;
    bool m_painted = false;
    bool m_exposed = false;
    bool m_boardPainted = false;
};

// The folder for this process alone, taken before anything reads or writes it. False when
// another program has it: the refusal is on standard error (and, for a mat, in an error box),
// and the start ends with cli::kFolderInUse having touched no file.
bool holdFolder(const store::FolderLock& lock, bool hall) {
    switch (lock.outcome()) {
    case store::FolderLock::Outcome::Held:
        return true;
    case store::FolderLock::Outcome::Failed:
        // Most likely a folder that cannot be written, which the mat shows as it runs: a
        // tournament is better served by a running mat than by a refused start.
        std::fputs(qPrintable(cli::folderNotLockedLine(lock.folder(), lock.why())), stderr);
        return true;
    case store::FolderLock::Outcome::InUse:
        break;
    }
    std::fputs(qPrintable(cli::folderInUseLine(lock.folder(), hall)), stderr);
    if (!hall) platform::showError(cli::folderInUseBox(lock.folder()));
    return false;
}

} // namespace

// The hall's view: no windows, no display needed. The broker's user, password and CA file come
// from the settings file, as a mat's do; the hall's files are in a folder of their own.
int runHall(int argc, char* argv[], const cli::Options& options, const hall::Settings& saved) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLINTHOR_VERSION));
    hall::HallOptions o;
    o.link.broker = *options.broker;
    o.link.user = saved.brokerUser;
    o.link.password = saved.brokerPassword;
    o.link.caFile = saved.brokerCaFile;
    o.bind = options.webBind;
    o.webPort = *options.webPort;
    o.folder = store::dataFolder() + QStringLiteral("/hall");
    const store::FolderLock lock(o.folder);
    if (!holdFolder(lock, true)) return cli::kFolderInUse;
    hall::HallService service(o);
    QString why;
    if (!service.start(&why)) {
        std::fputs(qPrintable(i18n::translate("Cli", "plinthor: salon başlatılamıyor: %1\n").arg(why)),
                   stderr);
        return 1;
    }
    std::fputs(
        qPrintable(i18n::translate("Cli", "PLINTHOR salonu: %1, sunucu %2, dosyalar %3 içinde\n")
                       .arg(service.server().addressText(), hall::brokerText(o.link.broker), o.folder)),
        stderr);
    // With PLINTHOR_REPORT_DRAWN set, prints "drawn <n> <ns>" for each drawing report of a page
    // opened with ?ack=1, ns on the monotonic clock: the hall's benchmark times its pages by
    // these lines, as processes on one machine share that clock.
    if (qEnvironmentVariableIsSet("PLINTHOR_REPORT_DRAWN"))
        QObject::connect(&service.server(), &web::BoardServer::frameDrawn, &app, [](qint64 n) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch(); // CLOCK_MONOTONIC
            std::printf("drawn %lld %lld\n", static_cast<long long>(n),
                        static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
        });
    // Stopped by a signal as it is: every kept result is on the disk already, and what comes
    // meanwhile waits in its session at the broker for the next start.
    return QCoreApplication::exec();
}

int main(int argc, char* argv[]) {
    platform::traceStart("main");
    platform::installCrashHandlers();
    // The list given at start, read with the command line; let go once it is loaded.
    std::shared_ptr<const list::ReadResult> listRead;
    // Read once: the language, the hall's broker account, the pictures to decode ahead.
    const hall::Settings saved = hall::loadSaved();
    // The language first: the command line's own messages are in it too.
    i18n::use(i18n::choose(saved.language));
    {
        QStringList args;
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        auto parsed = cli::parse(args);
        if (const auto* exit = std::get_if<cli::Exit>(&parsed)) {
            std::fputs(exit->out.toLocal8Bit().constData(), stdout);
            std::fputs(exit->err.toLocal8Bit().constData(), stderr);
            return exit->code;
        }
        cli::Options& options = std::get<cli::Options>(parsed);
        if (options.hall) return runHall(argc, argv, options, saved);
        listRead = std::move(options.list);
        cli::setOptions(options);
    }
    platform::traceStart("command line read");
    QApplication app(argc, argv);
    platform::traceStart("QApplication made (platform plugin, display connection)");
    QApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    QApplication::setApplicationVersion(QStringLiteral(PLINTHOR_VERSION));
    // With PLINTHOR_ERROR_BOXES=stdout the error boxes are lines on standard output instead,
    // for runs without anyone at the screen (the tests' second starts).
    if (qgetenv("PLINTHOR_ERROR_BOXES") == "stdout")
        platform::setErrorSink([](const QString& message) {
            std::printf("error box: %s\n",
                        qPrintable(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            std::fflush(stdout);
        });
    const store::FolderLock lock(store::dataFolder());
    if (!holdFolder(lock, false)) return cli::kFolderInUse;
    platform::trackInputForCrashReports();
    // The built-in pictures the windows will show first are decoded meanwhile, on threads of
    // their own; a hall's own pictures are read with the settings.
    pictures::decodeAhead(saved.emblem.path.isEmpty(), saved.logo.path.isEmpty());
    // Under Wayland the windows find their desktop entry, and so their icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.plinthor.Plinthor"));
    int rc = 0;
    {
        // The mat does the work; the console and the scoreboard show it and take the input.
        mat::Mat mat;
        TfrmMain frmMain(mat);
        platform::traceStart("console made");
        const cli::Options& options = cli::options();
        frmMain.startWithSettings(overridesOf(options));
        platform::traceStart("settings read and applied");
        frmMain.paintBoardAfterConsole();
        mat.keepBoutsIn(store::dataFolder());
        platform::traceStart("saved bout read, writer started");
        QString listError;
        mat::Mat::ListLoad load;
        if (!options.listFile.isEmpty()) {
            // Over a saved list this is loading the file again: refused when it would lose results.
            load = mat.loadList(*listRead, options.listFile);
            listRead.reset();
            listError = load.error;
        }
        if (!listError.isEmpty()) {
            std::fprintf(stderr, "plinthor: --list '%s': %s\n", qPrintable(options.listFile),
                         qPrintable(listError.replace(QLatin1Char('\n'), QLatin1Char(' '))));
            rc = 2;
        } else {
            std::unique_ptr<StartReport> report;
            if (qEnvironmentVariableIsSet("PLINTHOR_REPORT_START") ||
                qEnvironmentVariableIsSet("PLINTHOR_TRACE_START"))
                report = std::make_unique<StartReport>(frmMain);
            frmMain.show();
            platform::traceStart("console shown (show() returned)");
            // After the console, so that a list window with rows to look at lies above it.
            if (!options.listFile.isEmpty()) frmMain.listLoaded(load);
            rc = QApplication::exec();
        }
    }
    platform::setSoundOutput(nullptr); // release the audio before the application goes
    return rc;
}

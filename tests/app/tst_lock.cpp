// One program per data folder, with the real program in processes of its own: a second start on
// the folder of a running mat (or hall) is refused with its own exit status, names the folder on
// standard error and in an error box, and touches no file; once the first is killed with SIGKILL,
// a third start has the folder.
#include "cli.h"
#include "runner.h"
#include "store/folderLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

constexpr int kWaitMs = 30000; // a loaded machine; each wait ends as soon as it can

quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Every name under `root` with its kind, size, change times and bytes: what a start that
// touched nothing leaves as it was.
QStringList everything(const QString& root) {
    QStringList out;
    const auto add = [&out, &root](const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            out << path + QStringLiteral(" gone");
            return;
        }
        QString line = QStringLiteral("%1 mode %2 size %3 mtime %4.%5 ctime %6.%7")
                           .arg(QDir(root).relativeFilePath(path))
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_size)
                           .arg(st.st_mtim.tv_sec)
                           .arg(st.st_mtim.tv_nsec)
                           .arg(st.st_ctim.tv_sec)
                           .arg(st.st_ctim.tv_nsec);
        if (S_ISREG(st.st_mode)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                line += QStringLiteral(" sha1 ") +
                        QString::fromLatin1(
                            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        out << line;
    };
    add(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        add(it.next());
    out.sort();
    return out;
}

// `root` once the running program has stopped writing to it: the same for a whole second (its
// start's saves may come later than one look after another on a busy machine).
QStringList settled(const QString& root) {
    QStringList before = everything(root);
    int same = 0;
    for (int i = 0; i < 100 && same < 10; ++i) {
        QThread::msleep(100);
        QStringList now = everything(root);
        same = now == before ? same + 1 : 0;
        before = now;
    }
    return before;
}

class Run {
public:
    Run(const QString& home, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PLINTHOR_REPORT_START"), QStringLiteral("1"));
        env.insert(QStringLiteral("PLINTHOR_ERROR_BOXES"), QStringLiteral("stdout"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        m_p.setProcessEnvironment(env);
        m_p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_p.start(QStringLiteral(PLINTHOR_PROGRAM), args);
        m_p.waitForStarted();
    }
    ~Run() { kill(); }
    // Until `marker` is on standard output (`onError`: standard error) or the program ended.
    bool waitFor(const QByteArray& marker, bool onError = false) {
        QElapsedTimer t;
        t.start();
        while (!(onError ? m_err : m_out).contains(marker)) {
            if (t.elapsed() > kWaitMs || m_p.state() == QProcess::NotRunning) return false;
            m_p.waitForReadyRead(50);
            read();
        }
        return true;
    }
    bool finish() {
        const bool ended = m_p.waitForFinished(kWaitMs);
        read();
        return ended;
    }
    void kill() {
        if (m_p.state() == QProcess::NotRunning) return;
        ::kill(pid_t(m_p.processId()), SIGKILL);
        m_p.waitForFinished(kWaitMs);
        read();
    }
    QProcess& process() { return m_p; }
    const QByteArray& out() const { return m_out; }
    const QByteArray& err() const { return m_err; }

private:
    void read() {
        m_out += m_p.readAllStandardOutput();
        m_err += m_p.readAllStandardError();
    }
    QProcess m_p;
    QByteArray m_out, m_err;
};

} // namespace

class TestLock : public QObject {
    Q_OBJECT
private slots:
    void secondStartRefused_data();
    void secondStartRefused();
    void lockInProcess();
};

void TestLock::secondStartRefused_data() {
    QTest::addColumn<bool>("hall");
    QTest::newRow("mat") << false;
    QTest::newRow("hall") << true;
}

void TestLock::secondStartRefused() {
    QFETCH(bool, hall);
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("run"))));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The same port for both: a second start that got as far as the port would fail on it
    // with another status, or take it (a mat runs on without its web view).
    const QString port = QString::number(freePort());
    const QStringList args =
        hall ? QStringList{QStringLiteral("--hall"), QStringLiteral("--broker"),
                           QStringLiteral("127.0.0.1:%1").arg(freePort()), QStringLiteral("--web-port"), port}
             : QStringList{QStringLiteral("--web-port"), port};
    const QByteArray up = hall ? QByteArray("PLINTHOR hall:") : QByteArray("started");
    const QString folder =
        home.filePath(QStringLiteral("data/PLINTHOR")) + (hall ? QStringLiteral("/hall") : QString());

    auto first = std::make_unique<Run>(home.path(), args);
    QVERIFY2(first->waitFor(up, hall), first->err().constData());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QLatin1String(store::FolderLock::kFileName))));
    const QStringList before = settled(home.path());

    Run second(home.path(), args);
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), cli::kFolderInUse);
    const QString err = QString::fromLocal8Bit(second.err());
    QVERIFY2(err.contains(QStringLiteral(" is in use by another PLINTHOR")) && err.contains(folder),
             qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    // The error box: a mat's only; the hall has no windows.
    const QString box = QString::fromLocal8Bit(second.out());
    if (hall)
        QVERIFY2(!box.contains(QStringLiteral("error box")), qPrintable(box));
    else
        QVERIFY2(box.startsWith(QStringLiteral("error box: The data folder is in use:")) &&
                     box.contains(folder),
                 qPrintable(box));
    QCOMPARE(everything(home.path()), before);
    QVERIFY2(first->process().state() == QProcess::Running, first->err().constData());

    // Killed, it leaves nothing that holds the folder.
    first->kill();
    first.reset();
    Run third(home.path(), args);
    QVERIFY2(third.waitFor(up, hall), third.err().constData());
    QVERIFY2(!third.err().contains("in use"), third.err().constData());
}

// In one process: two locks on one folder, the second refused; the first let go, a new one has it.
void TestLock::lockInProcess() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("new/level"));
    {
        store::FolderLock a(folder);
        QCOMPARE(a.outcome(), store::FolderLock::Outcome::Held);
        store::FolderLock b(folder);
        QCOMPARE(b.outcome(), store::FolderLock::Outcome::InUse);
        store::FolderLock other(dir.path());
        QCOMPARE(other.outcome(), store::FolderLock::Outcome::Held);
    }
    store::FolderLock c(folder);
    QCOMPARE(c.outcome(), store::FolderLock::Outcome::Held);
    // A path that cannot be a folder: no lock, and why.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    store::FolderLock d(file.fileName());
    QCOMPARE(d.outcome(), store::FolderLock::Outcome::Failed);
    QVERIFY(!d.why().isEmpty());
}

PLINTHOR_TEST_GUILESS(TestLock)
#include "tst_lock.moc"

// A crash must leave a trace: the crash probe crashes on purpose, and its report is read back.
#include "runner.h"
#include <QProcess>
#include <QTest>

class TestCrash : public QObject {
    Q_OBJECT
private slots:
    void crashLeavesATrace_data();
    void crashLeavesATrace();
};

void TestCrash::crashLeavesATrace_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("function"); // the one that crashed
    QTest::addColumn<QStringList>("lines");
    const QString click = QStringLiteral("last input: click on QPushButton 'redYuko'");
    QTest::newRow("segmentation fault")
        << "segv"
        << "probeCrashBySegv"
        << QStringList{"plinthor: fatal error: segmentation fault (signal 11) at address 0x0", click};
    QTest::newRow("abort") << "abort"
                           << "probeCrashByAbort"
                           << QStringList{"plinthor: fatal error: abort (signal 6)", click};
    QTest::newRow("uncaught exception")
        << "throw"
        << "probeCrashByThrow"
        << QStringList{"plinthor: fatal error: uncaught exception: probe: the scores are out of step",
                       "plinthor: fatal error: abort (signal 6)", click};
    QTest::newRow("fatal Qt message") << "qfatal"
                                      << "probeCrashByQFatal"
                                      << QStringList{"plinthor: fatal: probe: a fatal Qt message",
                                                     "plinthor: fatal error: abort (signal 6)", click};
}

// A crash writes what happened, the last input and the call stack to standard error, and the
// program still dies of its signal, so that the system sees a crash too.
void TestCrash::crashLeavesATrace() {
    QFETCH(QString, how);
    QFETCH(QString, function);
    QFETCH(QStringList, lines);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(PLINTHOR_CRASH_PROBE), {how});
    QVERIFY(probe.waitForFinished(60000));
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    for (const QString& line : lines)
        QVERIFY2(err.contains(line), qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(line, err)));
    const qsizetype stack = err.indexOf(QStringLiteral("plinthor: call stack, innermost first:\n"));
    QVERIFY2(stack >= 0, qPrintable(err));
    // The stack names the function that crashed, below the report's own frames.
    QVERIFY2(err.indexOf(function, stack) > stack, qPrintable(err));
    QVERIFY2(err.trimmed().endsWith(QStringLiteral("plinthor: end of crash report")), qPrintable(err));
}

PLINTHOR_TEST_GUILESS(TestCrash)
#include "tst_crash.moc"

// Where the program finds its sound cues: beside the executable (a build, an unpacked copy) or in
// the installed data folder, relative to the executable whatever the prefix.
#include "forms/formMain.h"
#include "platform/paths.h"
#include "runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void soundFolder_data();
    void soundFolder();
    void consoleUsesTheInstalledCues();
};

void TestPaths::soundFolder_data() {
    QTest::addColumn<bool>("beside");     // <prefix>/bin/sesler is a folder
    QTest::addColumn<bool>("besideFile"); // <prefix>/bin/sesler is a plain file
    QTest::addColumn<bool>("installed");  // <prefix>/share/plinthor/sesler is a folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("beside only") << true << false << false << QStringLiteral("bin/sesler/");
    QTest::newRow("installed only") << false << false << true << QStringLiteral("share/plinthor/sesler/");
    QTest::newRow("both: the copy in hand wins") << true << false << true << QStringLiteral("bin/sesler/");
    QTest::newRow("neither: named beside") << false << false << false << QStringLiteral("bin/sesler/");
    QTest::newRow("a file named sesler is no folder")
        << false << true << true << QStringLiteral("share/plinthor/sesler/");
    QTest::newRow("only a file named sesler") << false << true << false << QStringLiteral("bin/sesler/");
}

void TestPaths::soundFolder() {
    QFETCH(bool, beside);
    QFETCH(bool, besideFile);
    QFETCH(bool, installed);
    QFETCH(QString, expected);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    if (beside) QVERIFY(root.mkpath(QStringLiteral("bin/sesler")));
    if (besideFile) {
        QFile f(root.filePath(QStringLiteral("bin/sesler")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (installed) QVERIFY(root.mkpath(QStringLiteral("share/plinthor/sesler")));

    QCOMPARE(platform::soundFolderFor(root.filePath(QStringLiteral("bin"))), root.filePath(expected));
}

// The console's cues follow the same lookup: with the copy beside the test moved away and an
// installed folder in its place, the console plays from the installed one.
void TestPaths::consoleUsesTheInstalledCues() {
    const QDir exeDir(QCoreApplication::applicationDirPath());
    const QString beside = exeDir.filePath(QStringLiteral("sesler"));
    QCOMPARE(platform::soundFolder(), beside + QLatin1Char('/'));

    const QString away = beside + QStringLiteral(".away");
    const QString share = QDir::cleanPath(exeDir.filePath(QStringLiteral("../share")));
    const QString installed = share + QStringLiteral("/plinthor/sesler");
    QVERIFY2(!QFileInfo::exists(share), qPrintable(share + QStringLiteral(" is in the way")));
    QVERIFY(QDir().rename(beside, away));
    const bool made = QDir().mkpath(installed);
    const QString found = platform::soundFolder();
    QDir(share).removeRecursively();
    QVERIFY(QDir().rename(away, beside));

    QVERIFY(made);
    QCOMPARE(found, installed + QLatin1Char('/'));
}

PLINTHOR_TEST_WIDGETS(TestPaths)
#include "tst_paths.moc"

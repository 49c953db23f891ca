// The program's language: which one a system gets, the catalogs answering before and after the
// application object exists, and numbers in messages formatted as the language does.
#include "i18n/language.h"
#include "runner.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

class TstI18n : public QObject {
    Q_OBJECT

private slots:
    void fromSystem_data() {
        QTest::addColumn<QStringList>("ui");
        QTest::addColumn<QString>("expected");
        QTest::newRow("turkish system") << QStringList{"tr-TR"} << "tr";
        QTest::newRow("turkish, no country") << QStringList{"tr"} << "tr";
        QTest::newRow("english system") << QStringList{"en-US"} << "en";
        QTest::newRow("no translation fits") << QStringList{"de-DE", "fr-FR"} << "en";
        QTest::newRow("turkish second, after one that does not fit") << QStringList{"de-DE", "tr-TR"} << "tr";
        QTest::newRow("english before turkish") << QStringList{"de-DE", "en-GB", "tr-TR"} << "en";
        QTest::newRow("C locale") << QStringList{"C"} << "en";
        QTest::newRow("nothing") << QStringList{} << "en";
    }
    void fromSystem() {
        QFETCH(QStringList, ui);
        QFETCH(QString, expected);
        QCOMPARE(i18n::fromSystem(ui), expected);
    }

    // A saved choice wins only when the program speaks it.
    void choose() {
        QCOMPARE(i18n::choose(QStringLiteral("en")), QStringLiteral("en"));
        QCOMPARE(i18n::choose(QStringLiteral("tr")), QStringLiteral("tr"));
        QCOMPARE(i18n::choose(QStringLiteral("xx")), i18n::fromSystem());
        QCOMPARE(i18n::choose(QString()), i18n::fromSystem());
    }

    // Before the application object exists (the command line is read then), the chosen
    // catalogs answer already; the application made afterwards gets them at once.
    void beforeAndAfterTheApplication() {
        QVERIFY(!QCoreApplication::instance());
        i18n::use(QStringLiteral("en"));
        QCOMPARE(i18n::current(), QStringLiteral("en"));
        QCOMPARE(i18n::translate(kContext, kSource), QString::fromUtf8(kEnglish));
        QCOMPARE(i18n::translateIn(QStringLiteral("tr"), kContext, kSource), QString::fromUtf8(kSource));
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1.5"));

        int argc = 1;
        char name[] = "tst_i18n";
        char* argv[] = {name, nullptr};
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        QCOMPARE(QCoreApplication::translate(kContext, kSource), QString::fromUtf8(kEnglish));
        // Changed while the application runs: the old catalogs go, the new ones answer.
        i18n::use(QStringLiteral("tr"));
        QCOMPARE(QCoreApplication::translate(kContext, kSource), QString::fromUtf8(kSource));
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
        i18n::use(QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate(kContext, kSource), QString::fromUtf8(kEnglish));
        // A language the program does not speak changes nothing.
        i18n::use(QStringLiteral("xx"));
        QCOMPARE(i18n::current(), QStringLiteral("en"));
        // Any language on demand, whatever the current one (a web page's ?lang=).
        QCOMPARE(i18n::translateIn(QStringLiteral("tr"), kContext, kSource), QString::fromUtf8(kSource));
        QCOMPARE(i18n::translateIn(QStringLiteral("xx"), kContext, kSource), QString::fromUtf8(kSource));
        i18n::use(QStringLiteral("tr"));
        app.reset();

        // A second application gets the language chosen after the first one went.
        i18n::use(QStringLiteral("en"));
        app = std::make_unique<QCoreApplication>(argc, argv);
        QCOMPARE(QCoreApplication::translate(kContext, kSource), QString::fromUtf8(kEnglish));
        i18n::use(QStringLiteral("tr"));
    }

    // Plurals: English has two forms, Turkish one; %n is the count, in both ways of asking.
    void plurals_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en 1") << "en" << 1 << "MAT · 1 bout, 0 done";
        QTest::newRow("en 12") << "en" << 12 << "MAT · 12 bouts, 0 done";
        QTest::newRow("tr 1") << "tr" << 1 << "MAT · 1 maç, 0 bitti";
        QTest::newRow("tr 12") << "tr" << 12 << "MAT · 12 maç, 0 bitti";
    }
    void plurals() {
        QFETCH(QString, language);
        QFETCH(int, n);
        QFETCH(QString, expected);
        const char* source = "%1 · %n maç, %2 bitti";
        QCOMPARE(
            i18n::translateIn(language, "TfrmList", source, nullptr, n).arg(QStringLiteral("MAT")).arg(0),
            expected);
        i18n::use(language);
        QCOMPARE(i18n::translate("TfrmList", source, nullptr, n).arg(QStringLiteral("MAT")).arg(0), expected);
        i18n::use(QStringLiteral("tr"));
    }

private:
    // A word of the board, from the console's catalog.
    static constexpr const char* kContext = "Scoreboard";
    static constexpr const char* kSource = "CEZA";
    static constexpr const char* kEnglish = "FOULS";
};

PLINTHOR_TEST_APPLESS(TstI18n)
#include "tst_i18n.moc"

// A declared result on every screen through each way the console is activated again: the list
// window closed, the settings closed, a message box closed, another program's window left. A
// bout of the list keeps it; a bout from the boxes keeps it only with the hall's setting on.
#include "forms/formList.h"
#include "forms/settingsDialog.h"
#include "platform/errors.h"
#include "runner.h"
#include "support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "7;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n"
                         "8;KIZ YILDIZLAR -48 KG;NUR EL;ORDU SK;SU AY;RİZE SK;\r\n";

enum class Origin { List, Boxes, BoxesKept };
enum class Path { ListWindow, Settings, MessageBox, OtherWindow };

// Counts the console's activations, whoever gives them.
struct Activations : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) ++count;
        return false;
    }
};

void activateConsole(Console& c) {
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(c.form.get(), &back);
}

SettingsDialog* openSettings(Console& c) {
    QTest::keyClick(c.form.get(), Qt::Key_F9);
    QApplication::processEvents();
    return c->findChild<SettingsDialog*>();
}

} // namespace

class TestResultStays : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        hall::setSettingsFile(m_dir.filePath("settings.conf"));
    }
    void init() { QFile::remove(m_dir.filePath("settings.conf")); }
    void throughEveryActivation_data();
    void throughEveryActivation();
    void olderSettingsFileReadsOff();

private:
    QTemporaryDir m_dir;
};

void TestResultStays::throughEveryActivation_data() {
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<Path>("path");
    QTest::addColumn<bool>("keptByPath");   // after the activations the path itself gives
    QTest::addColumn<bool>("keptAtReturn"); // after the operator's own return later
    const std::pair<const char*, Path> paths[] = {{"list window", Path::ListWindow},
                                                  {"settings", Path::Settings},
                                                  {"message box", Path::MessageBox},
                                                  {"another window", Path::OtherWindow}};
    for (const auto& [name, path] : paths) {
        QTest::addRow("list, %s", name) << Origin::List << path << true << true;
        QTest::addRow("boxes, setting on, %s", name) << Origin::BoxesKept << path << true << true;
        // Without a list and the setting, as it always was: the settings' and the box's own
        // activations are passed over, any other resets.
        const bool passedOver = path == Path::Settings || path == Path::MessageBox;
        QTest::addRow("boxes, %s", name) << Origin::Boxes << path << passedOver << false;
    }
}

void TestResultStays::throughEveryActivation() {
    QFETCH(Origin, origin);
    QFETCH(Path, path);
    QFETCH(bool, keptByPath);
    QFETCH(bool, keptAtReturn);
    QTemporaryDir dir;
    Console c;
    c->mat().keepBoutsIn(dir.filePath("data"));
    c->startWithSettings({});
    QVERIFY(bringConsoleForward(c));
    c.activate();
    if (origin == Origin::BoxesKept) {
        SettingsDialog* d = openSettings(c);
        QVERIFY(d);
        QVERIFY(!d->keepResultBox->isChecked());
        d->keepResultBox->setChecked(true);
        d->okButton->click();
        QVERIFY(hall::loadSaved().keepResult);
        activateConsole(c);                                                  // the dialog's own, given back
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog
    }
    QVERIFY(c->mat().settings().keepResult == (origin == Origin::BoxesKept));
    if (origin == Origin::List) {
        QFile f(dir.filePath("draw.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kList) == kList.size());
        f.close();
        c->listLoaded(c->mat().loadList(dir.filePath("draw.csv")));
        QTest::keyClick(c.form.get(), Qt::Key_F7);
        QCOMPARE(c.bout().card().number, 7);
    } else {
        c->boutMinutesBox->setText(QStringLiteral("00"));
        c->boutSecondsBox->setText(QStringLiteral("03"));
    }
    c.click(c->startButton);
    c.click(c->blueWazaari);
    c.click(c->endBoutButton, true);
    c.click(c->declareWinnerButton);
    QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
    QVERIFY(c.bout().resultDeclared());
    const QByteArray declared = c->mat().webStateJson();
    const auto shown = [&] {
        for (const TScoreDisplay* d : bothDisplays(c))
            if (d->blueScore->caption() != QStringLiteral("2") || !shownView(*d).blue.winner) return false;
        return c->mat().webStateJson() == declared;
    };
    QVERIFY(shown());

    Activations seen;
    c->installEventFilter(&seen);
    switch (path) {
    case Path::ListWindow:
        c->showList();
        QApplication::setActiveWindow(c->frmList);
        c->frmList->close();
        QApplication::setActiveWindow(c.form.get());
        break;
    case Path::Settings: {
        SettingsDialog* d = openSettings(c);
        QVERIFY(d);
        QApplication::setActiveWindow(d);
        d->reject();
        QApplication::setActiveWindow(c.form.get());
        break;
    }
    case Path::MessageBox:
        c->extraSecondsBox->setText(QStringLiteral("x"));
        c.click(c->extraStartButton);
        QCOMPARE(c.errors.size(), 1);
        c->extraSecondsBox->setText(QStringLiteral("10"));
        activateConsole(c); // given back as the box closes
        break;
    case Path::OtherWindow: {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(c.form.get());
        break;
    }
    }
    QApplication::processEvents();
    QVERIFY2(seen.count >= 1, "the path never activated the console");
    QCOMPARE(shown(), keptByPath);
    // Later the operator clicks into the console again.
    QTest::qWait(1); // a moment, not the two seconds that pass the settings' activation over
    activateConsole(c);
    activateConsole(c);
    QCOMPARE(shown(), keptAtReturn);
    QCOMPARE(c.bout().bluePoints, keptAtReturn ? 2 : 0);
    if (!keptAtReturn) return;
    // A new start takes the result off, as the next bout from the list does.
    if (origin == Origin::List) {
        QTest::keyClick(c.form.get(), Qt::Key_F7);
        QCOMPARE(c.bout().card().number, 8);
        QCOMPARE(c.board().blueName->caption(), QStringLiteral("SU AY"));
    } else {
        c.click(c->startButton);
        QVERIFY(c.bout().boutRunning);
    }
    QCOMPARE(c.board().blueScore->caption(), QStringLiteral("0"));
    QVERIFY(!shownView(c.board()).blue.winner);
}

// A settings file of an older program has no such key: the setting is off, the rest is read.
void TestResultStays::olderSettingsFileReadsOff() {
    QFile f(hall::settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\neightPointLead=true\norganisation=Ankara\n");
    f.close();
    hall::Settings s = hall::loadSaved();
    QVERIFY(s.leadRule);
    QCOMPARE(s.organisation, QStringLiteral("Ankara"));
    QVERIFY(!s.keepResult);
    s.keepResult = true;
    QVERIFY(hall::save(s));
    QCOMPARE(hall::loadSaved(), s);
}

PLINTHOR_TEST_WIDGETS(TestResultStays)
#include "tst_result_stays.moc"

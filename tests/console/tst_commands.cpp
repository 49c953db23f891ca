// Each of the console's buttons and keys gives the mat its command, with the Ctrl of the click
// or the key as the command's argument.
#include "runner.h"
#include "support.h"

#include <QJsonDocument>
#include <QSignalSpy>

Q_DECLARE_METATYPE(QJsonObject)

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndKeysGiveTheirCommand_data();
    void buttonsAndKeysGiveTheirCommand();
};

void TestCommands::buttonsAndKeysGiveTheirCommand_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("command"); // empty: refused, with `args` holding {"why": ...}
    QTest::addColumn<QJsonObject>("args");
    const auto json = [](const char* s) { return QJsonDocument::fromJson(s).object(); };
    struct Row {
        const char* button;
        int key;
        bool keypad, ctrl;
        const char* command;
        const char* args;
    };
    const Row rows[] = {
        {"BitBtnKirmiziYuko", Qt::Key_7, true, false, "point",
         R"({"side":"red","award":"yuko","ctrl":false})"},
        {"BitBtnKirmiziYuko", Qt::Key_7, true, true, "point", R"({"side":"red","award":"yuko","ctrl":true})"},
        {"BitBtnKirmiziWazaari", Qt::Key_8, true, false, "point",
         R"({"side":"red","award":"wazaari","ctrl":false})"},
        {"BitBtnKirmiziIppon", Qt::Key_9, true, true, "point",
         R"({"side":"red","award":"ippon","ctrl":true})"},
        {"BitBtnMaviYuko", Qt::Key_1, true, false, "point", R"({"side":"blue","award":"yuko","ctrl":false})"},
        {"BitBtnMaviWazaari", Qt::Key_2, true, true, "point",
         R"({"side":"blue","award":"wazaari","ctrl":true})"},
        {"BitBtnMaviIppon", Qt::Key_3, true, false, "point",
         R"({"side":"blue","award":"ippon","ctrl":false})"},
        {"BitBtn4", Qt::Key_W, false, false, "penaltyStep", R"({"side":"red","ctrl":false})"},
        {"BitBtn4", Qt::Key_W, false, true, "penaltyStep", R"({"side":"red","ctrl":true})"},
        {"BitBtn10", Qt::Key_S, false, true, "penaltyStep", R"({"side":"blue","ctrl":true})"},
        {"BitBtn13", Qt::Key_E, false, false, "penalty", R"({"side":"red","level":1})"},
        {"BitBtn14", Qt::Key_R, false, false, "penalty", R"({"side":"red","level":2})"},
        {"BitBtn15", Qt::Key_T, false, false, "penalty", R"({"side":"red","level":3})"},
        {"BitBtn16", Qt::Key_Y, false, false, "penalty", R"({"side":"red","level":4})"},
        {"BitBtn17", Qt::Key_U, false, false, "penalty", R"({"side":"red","level":5})"},
        {"BitBtn18", Qt::Key_D, false, false, "penalty", R"({"side":"blue","level":1})"},
        {"BitBtn19", Qt::Key_F, false, false, "penalty", R"({"side":"blue","level":2})"},
        {"BitBtn20", Qt::Key_G, false, false, "penalty", R"({"side":"blue","level":3})"},
        {"BitBtn21", Qt::Key_H, false, false, "penalty", R"({"side":"blue","level":4})"},
        {"BitBtn22", Qt::Key_J, false, false, "penalty", R"({"side":"blue","level":5})"},
        {"BitBtn5", Qt::Key_Q, false, false, "senshu", R"({"side":"red"})"},
        {"BitBtn11", Qt::Key_A, false, false, "senshu", R"({"side":"blue"})"},
        {"BitBtn6", Qt::Key_I, false, false, "vr", R"({"side":"red"})"},
        {"BitBtn12", Qt::Key_K, false, false, "vr", R"({"side":"blue"})"},
        {"BitBtnBaslatDurdur", Qt::Key_Space, false, false, "startPause", nullptr},
        {"BitBtnEkSureBaslatDurdur", Qt::Key_F4, false, false, "extraStartStop", "{}"},
        {"BitBtnScoreboard", Qt::Key_F2, false, false, "toggleBoard", nullptr},
        {"BitBtn24", Qt::Key_End, false, true, "endBout", R"({"ctrl":true})"},
        {"BitBtn25", Qt::Key_F8, false, false, "declareWinner", "{}"},
        {"BitBtn26", Qt::Key_Plus, false, false, "plusSecond", "{}"},
        {"BitBtn27", Qt::Key_Minus, false, false, "minusSecond", "{}"},
        {"BitBtn28", Qt::Key_F6, false, false, "declare", R"({"side":"red"})"},
        {"BitBtn29", Qt::Key_F10, false, false, "declare", R"({"side":"blue"})"},
        {"BitBtn1", Qt::Key_F12, false, false, "clearBoard", "{}"},
        // Without a list the table refuses the next bout, and the operator reads why.
        {"BitBtnSonrakiMac", Qt::Key_F7, false, false, "", R"({"why":"F5"})"},
    };
    for (const Row& r : rows) {
        // The start and the scoreboard's toggle also say whether the board's monitor is there.
        const QJsonObject args =
            r.args ? json(r.args) : QJsonObject{{QStringLiteral("monitor"), twoMonitors()}};
        QTest::addRow("%s%s", r.button, r.ctrl ? " with Ctrl" : "")
            << QString::fromLatin1(r.button) << r.key << r.keypad << r.ctrl << QString::fromLatin1(r.command)
            << args;
    }
}

void TestCommands::buttonsAndKeysGiveTheirCommand() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, ctrl);
    QFETCH(QString, command);
    QFETCH(QJsonObject, args);
    for (const bool byKey : {false, true}) {
        Console c;
        c.activate();
        auto* b = c->findChild<vcl::BitBtn*>(button);
        QVERIFY(b);
        QStringList ran;
        QObject::connect(c.mat.get(), &mat::Mat::ran, [&](const mat::Command& cmd, mat::Giver who) {
            QCOMPARE(who, mat::Giver::Console);
            ran << cmd.name + QLatin1Char(' ') +
                       QString::fromUtf8(QJsonDocument(cmd.args).toJson(QJsonDocument::Compact));
        });
        if (byKey) {
            Qt::KeyboardModifiers m;
            if (keypad) m |= Qt::KeypadModifier;
            if (ctrl) m |= Qt::ControlModifier;
            QTest::keyClick(&*c, Qt::Key(key), m);
        } else {
            c.click(b, ctrl);
        }
        const QString how = byKey ? QStringLiteral("by its key") : QStringLiteral("by a click");
        if (command.isEmpty()) {
            QVERIFY2(ran.isEmpty(), qPrintable(how));
            QCOMPARE(c.errors.size(), 1);
            QVERIFY2(c.errors.first().contains(args.value(QStringLiteral("why")).toString()),
                     qPrintable(c.errors.first()));
        } else {
            const QString want = command + QLatin1Char(' ') +
                                 QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
            QVERIFY2(ran == QStringList{want},
                     qPrintable(how + QStringLiteral(": ") + ran.join(QStringLiteral(" | "))));
        }
    }
}

PLINTHOR_TEST_WIDGETS(TestCommands)
#include "tst_commands.moc"

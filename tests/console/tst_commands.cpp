// Each of the console's buttons and keys gives the mat its command, with the Ctrl of the click
// or the key as the command's argument.
#include "runner.h"
#include "support.h"

#include <QJsonDocument>
#include <QSignalSpy>

// Checks from one table that a button and its key lead to the same command with the same
// arguments. The data slot turns plain literals into test rows, and the test slot plays each row
// twice, by click and by key, on a fresh console. It listens to the mat's `ran` signal and
// compares what ran, written as text, with the row. A row without a command expects a refusal
// instead: nothing runs and one error is reported.
Q_DECLARE_METATYPE(QJsonObject)

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndKeysGiveTheirCommand_data();
    void buttonsAndKeysGiveTheirCommand();
};

void TestCommands::buttonsAndKeysGiveTheirCommand_data() {
    // The order of the columns has to match the order in which the loop at the end streams the
    // fields of a row.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("command"); // empty: refused, with `args` holding {"why": ...}
    QTest::addColumn<QJsonObject>("args");
    // A literal that is not valid JSON gives an empty object rather than an error, so a typo in a
    // row shows up as a mismatch against `{}`.
    const auto json = [](const char* s) { return QJsonDocument::fromJson(s).object(); };
    struct Row {
        const char* button;
        int key;
        bool keypad, ctrl;
        const char* command;
        // A null pointer and "{}" mean different things here: null stands for the monitor argument
        // worked out at run time, "{}" for a command without arguments.
        const char* args;
    };
    // Where the arguments hold `ctrl`, it has to agree with the row's own Ctrl flag. The penalty
    // rows carry a level instead, 1 to 5 in the order C1, C2, C3, HC, H.
    const Row rows[] = {
        {"redYuko", Qt::Key_7, true, false, "point", R"({"side":"red","award":"yuko","ctrl":false})"},
        {"redYuko", Qt::Key_7, true, true, "point", R"({"side":"red","award":"yuko","ctrl":true})"},
        {"redWazaari", Qt::Key_8, true, false, "point", R"({"side":"red","award":"wazaari","ctrl":false})"},
        {"redIppon", Qt::Key_9, true, true, "point", R"({"side":"red","award":"ippon","ctrl":true})"},
        {"blueYuko", Qt::Key_1, true, false, "point", R"({"side":"blue","award":"yuko","ctrl":false})"},
        {"blueWazaari", Qt::Key_2, true, true, "point", R"({"side":"blue","award":"wazaari","ctrl":true})"},
        {"blueIppon", Qt::Key_3, true, false, "point", R"({"side":"blue","award":"ippon","ctrl":false})"},
        {"redPenaltyStep", Qt::Key_W, false, false, "penaltyStep", R"({"side":"red","ctrl":false})"},
        {"redPenaltyStep", Qt::Key_W, false, true, "penaltyStep", R"({"side":"red","ctrl":true})"},
        {"bluePenaltyStep", Qt::Key_S, false, true, "penaltyStep", R"({"side":"blue","ctrl":true})"},
        {"redC1", Qt::Key_E, false, false, "penalty", R"({"side":"red","level":1})"},
        {"redC2", Qt::Key_R, false, false, "penalty", R"({"side":"red","level":2})"},
        {"redC3", Qt::Key_T, false, false, "penalty", R"({"side":"red","level":3})"},
        {"redHC", Qt::Key_Y, false, false, "penalty", R"({"side":"red","level":4})"},
        {"redH", Qt::Key_U, false, false, "penalty", R"({"side":"red","level":5})"},
        {"blueC1", Qt::Key_D, false, false, "penalty", R"({"side":"blue","level":1})"},
        {"blueC2", Qt::Key_F, false, false, "penalty", R"({"side":"blue","level":2})"},
        {"blueC3", Qt::Key_G, false, false, "penalty", R"({"side":"blue","level":3})"},
        {"blueHC", Qt::Key_H, false, false, "penalty", R"({"side":"blue","level":4})"},
        {"blueH", Qt::Key_J, false, false, "penalty", R"({"side":"blue","level":5})"},
        {"redSenshu", Qt::Key_Q, false, false, "senshu", R"({"side":"red"})"},
        {"blueSenshu", Qt::Key_A, false, false, "senshu", R"({"side":"blue"})"},
        {"redVr", Qt::Key_I, false, false, "vr", R"({"side":"red"})"},
        {"blueVr", Qt::Key_K, false, false, "vr", R"({"side":"blue"})"},
        {"startButton", Qt::Key_Space, false, false, "startPause", nullptr},
        {"extraStartButton", Qt::Key_F4, false, false, "extraStartStop", "{}"},
        {"boardButton", Qt::Key_F2, false, false, "toggleBoard", nullptr},
        {"endBoutButton", Qt::Key_End, false, true, "endBout", R"({"ctrl":true})"},
        {"declareWinnerButton", Qt::Key_F8, false, false, "declareWinner", "{}"},
        {"plusSecondButton", Qt::Key_Plus, false, false, "plusSecond", "{}"},
        {"minusSecondButton", Qt::Key_Minus, false, false, "minusSecond", "{}"},
        {"declareRedButton", Qt::Key_F6, false, false, "declare", R"({"side":"red"})"},
        {"declareBlueButton", Qt::Key_F10, false, false, "declare", R"({"side":"blue"})"},
        {"clearBoardButton", Qt::Key_F12, false, false, "clearBoard", "{}"},
        // Without a list the table refuses the next bout, and the operator reads why.
        {"nextBoutButton", Qt::Key_F7, false, false, "", R"({"why":"F5"})"},
    };
    for (const Row& r : rows) {
        // The start and the scoreboard's toggle also say whether the board's monitor is there.
        const QJsonObject args =
            r.args ? json(r.args) : QJsonObject{{QStringLiteral("monitor"), twoMonitors()}};
        // The suffix keeps the names apart where a button appears both with and without Ctrl, as
        // redYuko does.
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
    // Each pass needs its own console because the first one changes the state: a second startPause
    // on the same console would pause the bout instead of starting it.
    for (const bool byKey : {false, true}) {
        Console c;
        c.activate();
        auto* b = c->findChild<widgets::BitBtn*>(button);
        QVERIFY(b);
        QStringList ran;
        // Records each command as its name, a space and its compact JSON. A QCOMPARE that fails in
        // here returns from the lambda only, so a command from the wrong giver marks the test as
        // failed and is left out of the list.
        QObject::connect(c.mat.get(), &mat::Mat::ran, [&](const mat::Command& cmd, mat::Giver who) {
            QCOMPARE(who, mat::Giver::Console);
            ran << cmd.name + QLatin1Char(' ') +
                       QString::fromUtf8(QJsonDocument(cmd.args).toJson(QJsonDocument::Compact));
        });
        if (byKey) {
            Qt::KeyboardModifiers m;
            // The digit on the keypad and the one in the top row share the same key code; this
            // modifier is what tells them apart.
            if (keypad) m |= Qt::KeypadModifier;
            if (ctrl) m |= Qt::ControlModifier;
            // The key goes to the console window, not to the button, so the window's own handling
            // of keys is what gets tested.
            QTest::keyClick(&*c, Qt::Key(key), m);
        } else {
            c.click(b, ctrl);
        }
        const QString how = byKey ? QStringLiteral("by its key") : QStringLiteral("by a click");
        if (command.isEmpty()) {
            QVERIFY2(ran.isEmpty(), qPrintable(how));
            QCOMPARE(c.errors.size(), 1);
            // Every string contains the empty string, so a refusal row needs a real text under
            // "why" for this check to mean anything.
            QVERIFY2(c.errors.first().contains(args.value(QStringLiteral("why")).toString()),
                     qPrintable(c.errors.first()));
        } else {
            // QJsonObject keeps its keys sorted, so the order written in the table does not
            // matter. The first row becomes `point {"award":"yuko","ctrl":false,"side":"red"}` on
            // both sides.
            const QString want = command + QLatin1Char(' ') +
                                 QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
            // Comparing whole lists demands exactly one command, so a key that also triggers a
            // second one, or the same one twice, fails. The message lists all that ran.
            QVERIFY2(ran == QStringList{want},
                     qPrintable(how + QStringLiteral(": ") + ran.join(QStringLiteral(" | "))));
        }
    }
}

PLINTHOR_TEST_WIDGETS(TestCommands)
#include "tst_commands.moc"

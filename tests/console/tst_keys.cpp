// The operator's keyboard: the keys of the console's buttons, and the boxes that take typing.
#include "runner.h"
#include "support.h"

#include <QApplication>
#include <QLineEdit>

// Sends synthetic key events to a console and checks which buttons click and what the bout, the
// scoreboard and the focus show afterwards. Every test builds its own Console, so no state passes
// from one to the next. Tests of the key map alone, or of what a key changes in the bout, send
// keys straight to the window. Tests about typing and focus first make the window active, since Qt
// reports a focus widget only then. Where the clicks themselves matter, a ClickLog is made once
// the setup is done, so that it holds only what the keys caused.
class TestKeys : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there, so the two must be renamed together.
    void keyMap_data();
    void keyMap();
    void aBoutFromTheKeyboard();
    void keysKeepTheButtonsRules();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void keysTypeInTheBoxes_data();
    void keysTypeInTheBoxes();
    void enterSendsATypedName();
    void noKeyClicksTheFocusedButton();
    void noBoxHasTheFocusAtStart();
    void keysWorkWhileTheScoreboardIsActive();
    void tabOnTheScoreboardGoesToTheNames();
    void tooltipsNameTheKeys_data();
    void tooltipsNameTheKeys();
};

namespace {

// Every click of a console button, by name, with "^" when the handler saw Ctrl held.
class ClickLog {
public:
    // The connections are made once, for the buttons that exist now. They live as long as the
    // button and hold a pointer to this log, so the log must stay in place while keys are still
    // being sent.
    explicit ClickLog(Console& c) {
        // The search covers the whole widget tree and takes check boxes too, which are also
        // QAbstractButtons. A key that toggles one by a click therefore shows up in the log.
        for (QAbstractButton* b : c->findChildren<QAbstractButton*>()) {
            // A BitBtn is followed through clickedWith alone, because that signal carries the Ctrl
            // state; connecting clicked as well could list one click twice.
            if (auto* bb = qobject_cast<widgets::BitBtn*>(b))
                QObject::connect(bb, &widgets::BitBtn::clickedWith, bb, [this, bb](bool ctrl) {
                    clicks.append(bb->objectName() + (ctrl ? QStringLiteral("^") : QString()));
                });
            else
                QObject::connect(b, &QAbstractButton::clicked, b,
                                 [this, b] { clicks.append(b->objectName()); });
        }
    }
    // In the order of the clicks. Tests compare the whole list, so an extra click fails them just
    // as a missing one does.
    QStringList clicks;
};

// Qt gives the keypad's 7 and the number row's 7 the same key code; only KeypadModifier tells them
// apart.
Qt::KeyboardModifiers mods(bool keypad, bool ctrl) {
    Qt::KeyboardModifiers m;
    if (keypad) m |= Qt::KeypadModifier;
    if (ctrl) m |= Qt::ControlModifier;
    return m;
}

// Press and release go straight to the given widget, whether or not it has the focus.
void key(QWidget* to, int k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(to, Qt::Key(k), m);
}

void keypad(QWidget* to, int k, bool ctrl = false) {
    key(to, k, mods(true, ctrl));
}

// Raw key events, as a held key sends them.
void send(QWidget* to, QEvent::Type type, int k, Qt::KeyboardModifiers m, bool autoRepeat, ulong time) {
    // Built by hand because keyClick can set neither the auto-repeat flag nor chosen time stamps
    // for the press and the release, and the held-key test needs both.
    QKeyEvent e(type, k, m, QString(), autoRepeat);
    e.setTimestamp(time);
    QApplication::sendEvent(to, &e);
}

// The console on screen and active, as the operator has it. The scoreboard is made first, so
// that its showing does not take the activation away.
bool showActive(Console& c) {
    c.activate();
    return bringConsoleForward(c);
}

} // namespace

// ---- The map ------------------------------------------------------------------------------

void TestKeys::keyMap_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("button"); // empty: no button

    struct Row {
        const char* name;
        int k;
        bool pad;
        const char* button;
    };
    // Without NumLock the keypad sends navigation codes, so each scoring key has two rows. The pad
    // flag decides between equal codes: Key_End is blueYuko from the keypad and endBoutButton from
    // the main block, and Key_Plus adds a second only from the main block.
    const Row rows[] = {
        {"Num 7", Qt::Key_7, true, "redYuko"},
        {"Num 8", Qt::Key_8, true, "redWazaari"},
        {"Num 9", Qt::Key_9, true, "redIppon"},
        {"Num 1", Qt::Key_1, true, "blueYuko"},
        {"Num 2", Qt::Key_2, true, "blueWazaari"},
        {"Num 3", Qt::Key_3, true, "blueIppon"},
        {"Num 7 without NumLock", Qt::Key_Home, true, "redYuko"},
        {"Num 8 without NumLock", Qt::Key_Up, true, "redWazaari"},
        {"Num 9 without NumLock", Qt::Key_PageUp, true, "redIppon"},
        {"Num 1 without NumLock", Qt::Key_End, true, "blueYuko"},
        {"Num 2 without NumLock", Qt::Key_Down, true, "blueWazaari"},
        {"Num 3 without NumLock", Qt::Key_PageDown, true, "blueIppon"},
        {"Q", Qt::Key_Q, false, "redSenshu"},
        {"W", Qt::Key_W, false, "redPenaltyStep"},
        {"E", Qt::Key_E, false, "redC1"},
        {"R", Qt::Key_R, false, "redC2"},
        {"T", Qt::Key_T, false, "redC3"},
        {"Y", Qt::Key_Y, false, "redHC"},
        {"U", Qt::Key_U, false, "redH"},
        {"I", Qt::Key_I, false, "redVr"},
        {"A", Qt::Key_A, false, "blueSenshu"},
        {"S", Qt::Key_S, false, "bluePenaltyStep"},
        {"D", Qt::Key_D, false, "blueC1"},
        {"F", Qt::Key_F, false, "blueC2"},
        {"G", Qt::Key_G, false, "blueC3"},
        {"H", Qt::Key_H, false, "blueHC"},
        {"J", Qt::Key_J, false, "blueH"},
        {"K", Qt::Key_K, false, "blueVr"},
        {"Space", Qt::Key_Space, false, "startButton"},
        {"+", Qt::Key_Plus, false, "plusSecondButton"},
        {"-", Qt::Key_Minus, false, "minusSecondButton"},
        {"End", Qt::Key_End, false, "endBoutButton"},
        {"F2", Qt::Key_F2, false, "boardButton"},
        {"F4", Qt::Key_F4, false, "extraStartButton"},
        {"F6", Qt::Key_F6, false, "declareRedButton"},
        {"F8", Qt::Key_F8, false, "declareWinnerButton"},
        {"F10", Qt::Key_F10, false, "declareBlueButton"},
        {"F12", Qt::Key_F12, false, "clearBoardButton"},
        {"F5", Qt::Key_F5, false, "listButton"},
        {"F7", Qt::Key_F7, false, "nextBoutButton"},
        // Free keys: the keypad's guard row and the rest of it, the number row, the Z row,
        // the F keys between the mapped ones, and the keys that click a focused button.
        {"Num 4", Qt::Key_4, true, ""},
        {"Num 5", Qt::Key_5, true, ""},
        {"Num 6", Qt::Key_6, true, ""},
        {"Num 5 without NumLock", Qt::Key_Clear, true, ""},
        {"Num 0", Qt::Key_0, true, ""},
        {"Num +", Qt::Key_Plus, true, ""},
        {"Num -", Qt::Key_Minus, true, ""},
        {"Num Enter", Qt::Key_Enter, true, ""},
        {"main 1", Qt::Key_1, false, ""},
        {"main 7", Qt::Key_7, false, ""},
        {"Z", Qt::Key_Z, false, ""},
        {"B", Qt::Key_B, false, ""},
        {"L", Qt::Key_L, false, ""},
        {"O", Qt::Key_O, false, ""},
        {"F1", Qt::Key_F1, false, ""},
        {"F3", Qt::Key_F3, false, ""},
        {"F11", Qt::Key_F11, false, ""},
        {"Home", Qt::Key_Home, false, ""},
        {"Return", Qt::Key_Return, false, ""},
        {"Escape", Qt::Key_Escape, false, ""},
    };
    // Each row runs twice, plain and with Ctrl, so a free key must stay free with Ctrl as well.
    for (const Row& r : rows)
        for (bool ctrl : {false, true})
            QTest::addRow("%s%s", ctrl ? "Ctrl+" : "", r.name)
                << r.k << r.pad << ctrl << QString::fromLatin1(r.button);
}

// Checks the mapping and not the effect: no bout is running, so a handler may refuse the
// operation, but the click is logged all the same.
void TestKeys::keyMap() {
    QFETCH(int, k);
    QFETCH(bool, pad);
    QFETCH(bool, ctrl);
    QFETCH(QString, button);
    Console c;
    c.activate();
    ClickLog log(c);
    key(&*c, k, mods(pad, ctrl));
    QStringList expected;
    // For a free key the list stays empty, and the comparison then proves that nothing clicked.
    if (!button.isEmpty()) expected << button + (ctrl ? QStringLiteral("^") : QString());
    QCOMPARE(log.clicks, expected);
    // Ctrl is the key's, for its click only: the same key without it clicks without it.
    if (ctrl && !button.isEmpty()) {
        // The log is not cleared in between, so both clicks are expected in order, for example
        // "redYuko^" and then "redYuko".
        key(&*c, k, mods(pad, false));
        QCOMPARE(log.clicks, expected << button);
    }
}

// The key names here are written out separately from keyMap_data(), so a key that moves to another
// button has to be changed in both tables.
void TestKeys::tooltipsNameTheKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    const char* rows[][2] = {
        {"redYuko", "Kırmızıya Yuko: 1 puan\nTuş: Num 7 (Ctrl+Num 7 geri alır)"},
        {"redWazaari", "Kırmızıya Waza-ari: 2 puan\nTuş: Num 8 (Ctrl+Num 8 geri alır)"},
        {"redIppon", "Kırmızıya Ippon: 3 puan\nTuş: Num 9 (Ctrl+Num 9 geri alır)"},
        {"blueYuko", "Maviye Yuko: 1 puan\nTuş: Num 1 (Ctrl+Num 1 geri alır)"},
        {"blueWazaari", "Maviye Waza-ari: 2 puan\nTuş: Num 2 (Ctrl+Num 2 geri alır)"},
        {"blueIppon", "Maviye Ippon: 3 puan\nTuş: Num 3 (Ctrl+Num 3 geri alır)"},
        {"redSenshu", "Kırmızıya senshu verir ya da geri alır\nTuş: Q"},
        {"redPenaltyStep", "Kırmızının cezasını bir basamak artırır\nTuş: W (Ctrl+W cezayı düşürür)"},
        {"redC1", "Kırmızıya C1 cezası\nTuş: E"},
        {"redC2", "Kırmızıya C2 cezası\nTuş: R"},
        {"redC3", "Kırmızıya C3 cezası\nTuş: T"},
        {"redHC", "Kırmızıya HC cezası\nTuş: Y"},
        {"redH", "Kırmızıya H cezası\nTuş: U"},
        {"redVr", "Kırmızının VR işaretini açar ya da kapatır\nTuş: I"},
        {"blueSenshu", "Maviye senshu verir ya da geri alır\nTuş: A"},
        {"bluePenaltyStep", "Mavinin cezasını bir basamak artırır\nTuş: S (Ctrl+S cezayı düşürür)"},
        {"blueC1", "Maviye C1 cezası\nTuş: D"},
        {"blueC2", "Maviye C2 cezası\nTuş: F"},
        {"blueC3", "Maviye C3 cezası\nTuş: G"},
        {"blueHC", "Maviye HC cezası\nTuş: H"},
        {"blueH", "Maviye H cezası\nTuş: J"},
        {"blueVr", "Mavinin VR işaretini açar ya da kapatır\nTuş: K"},
        {"startButton", "Maçı başlatır, durdurur ya da sürdürür\nTuş: Space"},
        {"plusSecondButton", "Saniye Ekle\nTuş: +"},
        {"minusSecondButton", "Saniye Çıkar\nTuş: -"},
        {"endBoutButton", "Maçı hemen bitirir; yalnız Ctrl ile\nTuş: Ctrl+End"},
        {"extraStartButton", "Ek süreyi başlatır ya da durdurur\nTuş: F4"},
        {"boardButton", "Skor tablosu penceresini gösterir ya da gizler\nTuş: F2"},
        {"declareRedButton", "Kırmızıyı galip ilan eder\nTuş: F6"},
        {"declareWinnerButton", "Galibi skora göre ilan eder\nTuş: F8"},
        {"declareBlueButton", "Maviyi galip ilan eder\nTuş: F10"},
        {"clearBoardButton", "Skor tablosunu temizler; isimler AKA ve AO olur\nTuş: F12"},
        {"listButton", "Maç listesini açar (maçlar arasında)\nTuş: F5"},
        {"nextBoutButton", "Listeden sıradaki maçı yükler (maçlar arasında)\nTuş: F7"},
        {"redNameSend", "Pano Güncelle\nTuş: isim kutusunda Enter"},
        {"blueNameSend", "Pano Güncelle\nTuş: isim kutusunda Enter"},
    };
    // The tips hold Turkish letters and are decoded as UTF-8; the object names are plain ASCII.
    for (const auto& r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
}

void TestKeys::tooltipsNameTheKeys() {
    QFETCH(QString, button);
    QFETCH(QString, tip);
    Console c;
    auto* b = c->findChild<QAbstractButton*>(button);
    // A button that is missing or renamed fails its row here, before the pointer is used.
    QVERIFY(b);
    QCOMPARE(b->toolTip(), tip);
}

// ---- Keys run the buttons' operations -----------------------------------------------------

void TestKeys::aBoutFromTheKeyboard() {
    // One bout from start to clearing. Each check builds on the state left by the keys before it,
    // so a step moved or added changes the numbers further down.
    Console c;
    c.activate();
    QWidget* w = &*c;
    // Set before the start, which takes the duration from the boxes: the preset 180 seconds and
    // these 30 make the 210 expected below.
    c->boutSecondsBox->setText(QStringLiteral("30"));

    key(w, Qt::Key_Space);
    QVERIFY(c->mat().bout().boutRunning);
    QCOMPARE(c->startButton->caption(), QStringLiteral("D U R D U R"));
    QCOMPARE(c->mat().bout().boutLeft, 210);

    // Red gets 1 + 2 + 3 = 6, and taking the Ippon back leaves 3, with the count in the button's
    // caption at 0 again. Blue gets 1 and keeps it, since the refused key subtracts nothing.
    keypad(w, Qt::Key_7);
    keypad(w, Qt::Key_8);
    keypad(w, Qt::Key_9);
    keypad(w, Qt::Key_1);
    keypad(w, Qt::Key_9, true); // Ctrl takes red's Ippon back
    keypad(w, Qt::Key_3, true); // refused: blue has no Ippon
    QCOMPARE(c->mat().bout().redPoints, 3);
    QCOMPARE(c->mat().bout().bluePoints, 1);
    QCOMPARE(c->redIppon->caption(), QStringLiteral("Ippon 3 (0)"));
    QCOMPARE(c.board().redScore->caption(), QStringLiteral("3"));

    // Two steps up and one down: 0, 1, 2, 1.
    key(w, Qt::Key_W);
    key(w, Qt::Key_W);
    key(w, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(c->mat().bout().redPenalty, 1);
    // The H key gives HC, not the H penalty, which is on J. It goes from 0 straight to level 4, so
    // four of the five lamps are lit.
    key(w, Qt::Key_H); // blue HC
    QCOMPARE(c->mat().bout().bluePenalty, 4);
    QCOMPARE(lampPattern(c.board(), false), QStringLiteral("11110"));
    key(w, Qt::Key_A); // blue senshu
    QVERIFY(c->mat().bout().blueSenshu && !c->mat().bout().redSenshu);
    key(w, Qt::Key_I); // red VR
    QVERIFY(shown(c.board().redVrMark));

    // The second Space pauses. The caption names what the next press will do, so it tells a paused
    // bout from a running one.
    key(w, Qt::Key_Space);
    QCOMPARE(c->startButton->caption(), QStringLiteral("D E V A M"));
    // Many keyboard layouts need Shift to type "+", so the key must act with Shift held too. From
    // 210, two up and one down give 211.
    key(w, Qt::Key_Plus, Qt::ShiftModifier);
    key(w, Qt::Key_Plus, Qt::ShiftModifier);
    key(w, Qt::Key_Minus);
    QCOMPARE(c->mat().bout().boutLeft, 211);
    key(w, Qt::Key_Space);
    QCOMPARE(c->startButton->caption(), QStringLiteral("D U R D U R"));

    key(w, Qt::Key_End); // without Ctrl, as a plain click: nothing
    QVERIFY(c->mat().bout().boutRunning);
    key(w, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!c->mat().bout().boutRunning);
    QCOMPARE(c->startButton->caption(), QStringLiteral("B A Ş L A T"));
    QCOMPARE(c.sounds.last(), QStringLiteral("buzzertwice.wav"));

    key(w, Qt::Key_F8); // 3 : 1, red wins
    QVERIFY(shown(c.board().redWinnerFlag) && !shown(c.board().blueWinnerFlag));
    // A later declaration replaces the earlier one, even against the score: one flag goes on and
    // the other goes off.
    key(w, Qt::Key_F10);
    QVERIFY(!shown(c.board().redWinnerFlag) && shown(c.board().blueWinnerFlag));
    key(w, Qt::Key_F6);
    QVERIFY(shown(c.board().redWinnerFlag) && !shown(c.board().blueWinnerFlag));
    QCOMPARE(c.sounds.last(), QStringLiteral("kazanan.wav"));

    key(w, Qt::Key_F4);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("DURDUR"));
    QVERIFY(shown(c.board().extraClock));
    key(w, Qt::Key_F4);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("BAŞLAT"));

    // The box starts with "AKA", so it needs another name first for the reset by F12 to be seen.
    c->redNameEdit->setText(QStringLiteral("ALİ"));
    key(w, Qt::Key_F12);
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("AKA"));
    QCOMPARE(c->mat().bout().redPoints, 0);
    QVERIFY(!shown(c.board().redWinnerFlag));

    // With a single monitor F2 leaves the scoreboard's visibility as it was, so the test compares
    // with the state before the key instead of a fixed value.
    const bool before = c.board().isVisible();
    key(w, Qt::Key_F2);
    QCOMPARE(c.board().isVisible(), twoMonitors() ? !before : before);
}

// Keys go through the same gates as the clicks: edit gate, "only while no bout", Ctrl.
void TestKeys::keysKeepTheButtonsRules() {
    Console c;
    c.activate();
    QWidget* w = &*c;
    // No bout, box unticked: the scoring keys do nothing.
    for (int k : {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_I})
        key(w, k);
    // The key does click its button, as keyMap() shows; it is the button's handler that refuses,
    // and the score stays 0.
    keypad(w, Qt::Key_7);
    QCOMPARE(c->mat().bout().redPoints, 0);
    QCOMPARE(c->mat().bout().redPenalty, 0);
    QVERIFY(!c->mat().bout().redSenshu && !shown(c.board().redVrMark));
    key(w, Qt::Key_Plus);
    QCOMPARE(c->mat().bout().boutLeft, 180);
    // Ticked, they correct the result.
    c->editAfterBoutBox->setChecked(true);
    // The ticked box alone opens the gate here, as no bout has been started yet.
    keypad(w, Qt::Key_2);
    QCOMPARE(c->mat().bout().bluePoints, 2);

    // During a bout the clear and winner keys do nothing.
    key(w, Qt::Key_Space);
    keypad(w, Qt::Key_9);
    // A name and a score to lose: a clear that got through would put "AO" in the box and 0 in
    // place of red's 3. Ctrl is held because it opens the End key's gate and must not open these.
    c->blueNameEdit->setText(QStringLiteral("VELİ"));
    for (int k : {Qt::Key_F12, Qt::Key_F6, Qt::Key_F8, Qt::Key_F10})
        key(w, k, Qt::ControlModifier);
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("VELİ"));
    QCOMPARE(c->mat().bout().redPoints, 3);
    QVERIFY(!shown(c.board().redWinnerFlag) && !shown(c.board().blueWinnerFlag));
    // The extra time does not start while the clock runs.
    key(w, Qt::Key_F4);
    QCOMPARE(c->extraStartButton->caption(), QStringLiteral("BAŞLAT"));
}

void TestKeys::heldKeyActsOnce_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("marked"); // repeats marked as such, or only by their time stamps
    // Some systems flag repeats as such. In the other rows the flag stays false, and a repeat
    // shows only in its release and press having the same time.
    for (bool marked : {true, false}) {
        const char* how = marked ? "marked" : "X11 pairs";
        QTest::addRow("Num 7, %s", how) << int(Qt::Key_7) << true << "redYuko" << marked;
        QTest::addRow("W, %s", how) << int(Qt::Key_W) << false << "redPenaltyStep" << marked;
        QTest::addRow("Space, %s", how) << int(Qt::Key_Space) << false << "startButton" << marked;
        QTest::addRow("+, %s", how) << int(Qt::Key_Plus) << false << "plusSecondButton" << marked;
        QTest::addRow("F4, %s", how) << int(Qt::Key_F4) << false << "extraStartButton" << marked;
    }
}

void TestKeys::heldKeyActsOnce() {
    QFETCH(int, k);
    QFETCH(bool, pad);
    QFETCH(QString, button);
    QFETCH(bool, marked);
    Console c;
    c.activate();
    // The two keys that start a clock begin from an idle console, the others during a bout. The
    // log comes after startBout(), so the start itself is not counted.
    if (button != QStringLiteral("startButton") && button != QStringLiteral("extraStartButton"))
        c.startBout();
    ClickLog log(c);
    const Qt::KeyboardModifiers m = mods(pad, false);
    // The key goes down at 1000 and repeats at 1660, 1700 and so on up to 1980. That makes nine
    // pairs, and of the ten presses only this first one may click.
    send(&*c, QEvent::KeyPress, k, m, false, 1000);
    for (ulong t = 1660; t < 2000; t += 40) {
        // A held key repeats as release and press pairs, both with the time of the repeat.
        send(&*c, QEvent::KeyRelease, k, m, marked, t);
        send(&*c, QEvent::KeyPress, k, m, marked, t);
    }
    // No press has the same time as this release, so it is the real one and the key is free to act
    // again.
    send(&*c, QEvent::KeyRelease, k, m, false, 2010);
    QCOMPARE(log.clicks, QStringList{button});

    // Quick presses of one's own are each an action.
    log.clicks.clear();
    // The second press comes 1 ms after the release. That is enough to count as a new press, so a
    // repeat must be recognised by equal times and not by a short gap.
    send(&*c, QEvent::KeyPress, k, m, false, 3000);
    send(&*c, QEvent::KeyRelease, k, m, false, 3030);
    send(&*c, QEvent::KeyPress, k, m, false, 3031);
    send(&*c, QEvent::KeyRelease, k, m, false, 3060);
    QCOMPARE(log.clicks, (QStringList{button, button}));
}

// ---- Typing -------------------------------------------------------------------------------

void TestKeys::keysTypeInTheBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // what the box shows afterwards
    // The name boxes turn typing into Turkish capitals: "qweiash" becomes "QWEİASH", with the
    // dotted capital, followed by a space, 7, a space, "+" and "-".
    QTest::newRow("red name") << "redNameEdit"
                              << "QWEİASH 7 +-";
    QTest::newRow("blue name") << "blueNameEdit"
                               << "QWEİASH 7 +-";
    // The duration boxes take digits only: the other keys are refused there, and still act not.
    QTest::newRow("bout minutes") << "boutMinutesBox"
                                  << "7";
    QTest::newRow("extra seconds") << "extraSecondsBox"
                                   << "7";
}

void TestKeys::keysTypeInTheBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    Console c;
    QVERIFY(showActive(c));
    // With a bout running, a key that slipped past the box would do something: Space would pause
    // it and Ctrl+End would end it.
    c.startBout();
    // Asked for again after the start, as the focus checks below hold only while the console is
    // the active window.
    QVERIFY(showActive(c));
    ClickLog log(c);
    auto* target = c->findChild<QWidget*>(box);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    // A name box is a line edit itself, while a duration box contains one. Keys go to the outer
    // widget, which has the focus, and the text is read from the inner edit.
    QLineEdit* line = qobject_cast<QLineEdit*>(target);
    if (!line) line = target->findChild<QLineEdit*>();
    QVERIFY(line);
    line->clear();

    // Letters, digits of the keypad, Space, "+" and "-": typed where the box takes them, none acts.
    QTest::keyClicks(target, QStringLiteral("qweiash"));
    key(target, Qt::Key_Space);
    keypad(target, Qt::Key_7);
    key(target, Qt::Key_Space);
    key(target, Qt::Key_Plus);
    key(target, Qt::Key_Minus);
    // Keys the box has no use for do nothing either (F4 is left out: it opens a drop-down).
    for (int k : {Qt::Key_F2, Qt::Key_F6, Qt::Key_F8, Qt::Key_F10, Qt::Key_F12})
        key(target, k);
    key(target, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(log.clicks, QStringList());
    QCOMPARE(line->text(), typed);
    QVERIFY(c->mat().bout().boutRunning);

    // Esc leaves the box; then the keys act again.
    key(target, Qt::Key_Escape);
    // The focus goes to the console window itself, not to the next box, where typing would be
    // caught again. The text typed so far stays.
    QCOMPARE(QApplication::focusWidget(), &*c);
    QCOMPARE(log.clicks, QStringList());
    QCOMPARE(line->text(), typed);
    // Sent to whatever has the focus now: a keypad digit that was typed a moment ago scores for
    // red.
    key(QApplication::focusWidget(), Qt::Key_8, Qt::KeypadModifier);
    QCOMPARE(log.clicks, QStringList{QStringLiteral("redWazaari")});
}

void TestKeys::enterSendsATypedName() {
    Console c;
    QVERIFY(showActive(c));
    ClickLog log(c);
    c->blueNameEdit->setFocus();
    c->blueNameEdit->clear();
    QTest::keyClicks(c->blueNameEdit, QStringLiteral("jiu"));
    key(c->blueNameEdit, Qt::Key_Return);
    QCOMPARE(log.clicks, QStringList{QStringLiteral("blueNameSend")});
    QCOMPARE(c.board().blueName->caption(), QStringLiteral("JİU"));
    QCOMPARE(QApplication::focusWidget(), &*c);

    // Enter in a duration box only leaves it.
    c->boutSecondsBox->setFocus();
    // With the preset selected, the first digit replaces it, so 4 and 5 give "45" and are not
    // added to the old text.
    c->boutSecondsBox->lineEdit()->selectAll();
    keypad(c->boutSecondsBox, Qt::Key_4);
    keypad(c->boutSecondsBox, Qt::Key_5);
    keypad(c->boutSecondsBox, Qt::Key_Enter);
    QCOMPARE(c->boutSecondsBox->text(), QStringLiteral("45"));
    QCOMPARE(QApplication::focusWidget(), &*c);
    // Still the one entry from the name box: Enter in the duration box clicked nothing.
    QCOMPARE(log.clicks, QStringList{QStringLiteral("blueNameSend")});
}

void TestKeys::noKeyClicksTheFocusedButton() {
    Console c;
    QVERIFY(showActive(c));
    c.startBout();
    QVERIFY(showActive(c));
    ClickLog log(c);
    // A clear would turn this into "AKA", so the name shows whether the focused button was
    // clicked.
    c->redNameEdit->setText(QStringLiteral("ALİ"));
    // "Scoreboard Temizle" took the focus with an earlier click.
    c->clearBoardButton->setFocus();
    QCOMPARE(QApplication::focusWidget(), c->clearBoardButton);
    // Qt lets some keys click a focused button by itself, Space and Select among them. The console
    // has to take them first.
    for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select})
        key(c->clearBoardButton, k);
    QCOMPARE(log.clicks, QStringList());
    key(c->clearBoardButton, Qt::Key_Space);
    QCOMPARE(log.clicks, QStringList{QStringLiteral("startButton")});
    QCOMPARE(c->startButton->caption(), QStringLiteral("D E V A M"));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("ALİ"));

    // Nor is a focused check box toggled: Space only pauses and resumes.
    c->editAfterBoutBox->setFocus();
    QCOMPARE(QApplication::focusWidget(), c->editAfterBoutBox);
    key(c->editAfterBoutBox, Qt::Key_Space); // resumes, which unticks the box by the start rule
    QVERIFY(!c->editAfterBoutBox->isChecked());
    key(c->editAfterBoutBox, Qt::Key_Space); // pauses, which leaves the box alone
    QVERIFY(!c->editAfterBoutBox->isChecked());
    // Set from code, which emits no click and so adds nothing to the log. Ticked, the box would
    // show a toggle by Return.
    c->editAfterBoutBox->setChecked(true);
    key(c->editAfterBoutBox, Qt::Key_Return);
    QVERIFY(c->editAfterBoutBox->isChecked());
    const QString start = QStringLiteral("startButton");
    // One pause from the focused button, then the resume and the pause from the check box. The
    // box's own name would appear here had a key clicked it.
    QCOMPARE(log.clicks, (QStringList{start, start, start}));
}

void TestKeys::noBoxHasTheFocusAtStart() {
    Console c;
    QVERIFY(showActive(c));
    QCOMPARE(QApplication::focusWidget(), &*c);
    ClickLog log(c);
    // If a name box had the focus at start, this Space would go into the name instead of starting
    // the bout.
    key(&*c, Qt::Key_Space);
    QVERIFY(c->mat().bout().boutRunning);
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("AKA"));
    // Tab still enters the name boxes, in the tab order.
    QVERIFY(showActive(c));
    QTest::keyClick(&*c, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c->redNameEdit);
    QCOMPARE(log.clicks, QStringList{QStringLiteral("startButton")});
}

void TestKeys::keysWorkWhileTheScoreboardIsActive() {
    Console c;
    c.activate();
    c.startBout();
    ClickLog log(c);
    // Sent once to the scoreboard window and once to a widget inside it, since a key may arrive at
    // either.
    keypad(&c.board(), Qt::Key_8);
    key(c.board().boutClock, Qt::Key_Space);
    QCOMPARE(log.clicks, (QStringList{QStringLiteral("redWazaari"), QStringLiteral("startButton")}));
    QCOMPARE(c->mat().bout().redPoints, 2);
    // Another window of the program is not the console's.
    QWidget stranger;
    // The same key to a window that belongs to neither: red stays at 2 and does not go to 4.
    keypad(&stranger, Qt::Key_8);
    QCOMPARE(c->mat().bout().redPoints, 2);
}

void TestKeys::tabOnTheScoreboardGoesToTheNames() {
    Console c;
    QVERIFY(showActive(c));
    ClickLog log(c);
    // Only with two monitors is the scoreboard made the active window first, and only then must
    // Tab also bring the console forward.
    if (twoMonitors()) {
        c.board().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.board()));
    }
    key(&c.board(), Qt::Key_Tab);
    // This asks the console window for its own focus widget, which is known even while the window
    // is not active. QApplication::focusWidget() would need it active.
    QCOMPARE(c->focusWidget(), c->redNameEdit);
    if (twoMonitors()) {
        QVERIFY(QTest::qWaitForWindowActive(&*c));
        QCOMPARE(QApplication::focusWidget(), c->redNameEdit);
    }
    // As with Tab into the box, the name is selected and typing replaces it.
    QCOMPARE(c->redNameEdit->selectedText(), QStringLiteral("AKA"));
    // Typed over the selection the box holds "Q"; without the selection the old name would still
    // be in it.
    QTest::keyClicks(c->redNameEdit, QStringLiteral("q"));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("Q"));
    QCOMPARE(log.clicks, QStringList());
}

PLINTHOR_TEST_WIDGETS(TestKeys)
#include "tst_keys.moc"

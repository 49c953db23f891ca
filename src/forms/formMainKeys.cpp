// The operator's keyboard, and the hall's screen kept awake during a bout.
//
// A key clicks its button, so it runs that button's handler under that button's rules; Ctrl
// held with the key counts as Ctrl held with a click. One press is one click: held keys repeat
// nothing, and a key never also clicks the button that has the focus. While a name or duration
// box has the focus the keys type; Esc and Enter leave the box, Tab moves on as usual, and Tab
// on the scoreboard window comes back to the console's name boxes.
#include "formMain.h"

#include "formScoreboard.h"
#include "platform/inhibit.h"
#include "platform/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

enum class Pad { Main, Keypad };

// What Ctrl does to the button, for its tooltip.
enum class CtrlNote { None, TakesBack, Lowers, Needed };

struct Binding {
    int key;
    Pad pad;
    vcl::BitBtn* TfrmMain::*button;
    const char* name; // as the tooltip and the README show it; none for a second key
    CtrlNote ctrl = CtrlNote::None;
};

// The keypad scores: red on its top row, blue on its bottom row, as the console's rows lie,
// with the middle row free between the sides. With NumLock off the same keys send the cursor
// keys, which count the same.
//
// Letters follow the console's rows too: red on the Q row, blue on the A row below it, each
// column one kind (Senshu, CEZA, C1, C2, C3, HC, H, VR, from the left). The Z row and the
// number row stay free, so that neither the space bar nor a digit lands on a scoring key.
//
// Clock and bout keys lie apart from the scoring keys: Space starts and pauses, "+" and "-"
// correct by a second, Ctrl+End ends the bout. The rare and weighty ones are every other
// F key, so that no two of them are neighbours.
const Binding kMap[] = {
    {Qt::Key_7, Pad::Keypad, &TfrmMain::BitBtnKirmiziYuko, "Num 7", CtrlNote::TakesBack},
    {Qt::Key_8, Pad::Keypad, &TfrmMain::BitBtnKirmiziWazaari, "Num 8", CtrlNote::TakesBack},
    {Qt::Key_9, Pad::Keypad, &TfrmMain::BitBtnKirmiziIppon, "Num 9", CtrlNote::TakesBack},
    {Qt::Key_1, Pad::Keypad, &TfrmMain::BitBtnMaviYuko, "Num 1", CtrlNote::TakesBack},
    {Qt::Key_2, Pad::Keypad, &TfrmMain::BitBtnMaviWazaari, "Num 2", CtrlNote::TakesBack},
    {Qt::Key_3, Pad::Keypad, &TfrmMain::BitBtnMaviIppon, "Num 3", CtrlNote::TakesBack},
    {Qt::Key_Home, Pad::Keypad, &TfrmMain::BitBtnKirmiziYuko, nullptr},
    {Qt::Key_Up, Pad::Keypad, &TfrmMain::BitBtnKirmiziWazaari, nullptr},
    {Qt::Key_PageUp, Pad::Keypad, &TfrmMain::BitBtnKirmiziIppon, nullptr},
    {Qt::Key_End, Pad::Keypad, &TfrmMain::BitBtnMaviYuko, nullptr},
    {Qt::Key_Down, Pad::Keypad, &TfrmMain::BitBtnMaviWazaari, nullptr},
    {Qt::Key_PageDown, Pad::Keypad, &TfrmMain::BitBtnMaviIppon, nullptr},

    {Qt::Key_Q, Pad::Main, &TfrmMain::BitBtn5, "Q"},
    {Qt::Key_W, Pad::Main, &TfrmMain::BitBtn4, "W", CtrlNote::Lowers},
    {Qt::Key_E, Pad::Main, &TfrmMain::BitBtn13, "E"},
    {Qt::Key_R, Pad::Main, &TfrmMain::BitBtn14, "R"},
    {Qt::Key_T, Pad::Main, &TfrmMain::BitBtn15, "T"},
    {Qt::Key_Y, Pad::Main, &TfrmMain::BitBtn16, "Y"},
    {Qt::Key_U, Pad::Main, &TfrmMain::BitBtn17, "U"},
    {Qt::Key_I, Pad::Main, &TfrmMain::BitBtn6, "I"},
    {Qt::Key_A, Pad::Main, &TfrmMain::BitBtn11, "A"},
    {Qt::Key_S, Pad::Main, &TfrmMain::BitBtn10, "S", CtrlNote::Lowers},
    {Qt::Key_D, Pad::Main, &TfrmMain::BitBtn18, "D"},
    {Qt::Key_F, Pad::Main, &TfrmMain::BitBtn19, "F"},
    {Qt::Key_G, Pad::Main, &TfrmMain::BitBtn20, "G"},
    {Qt::Key_H, Pad::Main, &TfrmMain::BitBtn21, "H"},
    {Qt::Key_J, Pad::Main, &TfrmMain::BitBtn22, "J"},
    {Qt::Key_K, Pad::Main, &TfrmMain::BitBtn12, "K"},

    {Qt::Key_Space, Pad::Main, &TfrmMain::BitBtnBaslatDurdur, "Space"},
    {Qt::Key_Plus, Pad::Main, &TfrmMain::BitBtn26, "+"},
    {Qt::Key_Minus, Pad::Main, &TfrmMain::BitBtn27, "-"},
    {Qt::Key_End, Pad::Main, &TfrmMain::BitBtn24, "Ctrl+End", CtrlNote::Needed},

    {Qt::Key_F2, Pad::Main, &TfrmMain::BitBtnScoreboard, "F2"},
    {Qt::Key_F4, Pad::Main, &TfrmMain::BitBtnEkSureBaslatDurdur, "F4"},
    {Qt::Key_F6, Pad::Main, &TfrmMain::BitBtn28, "F6"},
    {Qt::Key_F8, Pad::Main, &TfrmMain::BitBtn25, "F8"},
    {Qt::Key_F10, Pad::Main, &TfrmMain::BitBtn29, "F10"},
    {Qt::Key_F12, Pad::Main, &TfrmMain::BitBtn1, "F12"},
};

const Binding* binding(int key, Qt::KeyboardModifiers mods) {
    const Pad pad = mods.testFlag(Qt::KeypadModifier) ? Pad::Keypad : Pad::Main;
    for (const Binding& b : kMap)
        if (b.key == key && b.pad == pad) return &b;
    return nullptr;
}

// Keys that a focused push button or check box takes as a click.
bool clicksFocused(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

bool leavesBox(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isTyping(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w)) return true;
        if (const auto* c = qobject_cast<const QComboBox*>(w); c && c->isEditable()) return true;
        if (w->isWindow()) break;
    }
    return false;
}

// Clicks a button with Ctrl held as the key event says, whatever the key state is by the
// time the event is handled.
void clickWithCtrl(QAbstractButton* b, bool ctrl) {
    struct Restore {
        std::optional<bool> before = platform::controlDownOverride();
        ~Restore() { platform::setControlDownOverride(before); }
    } restore;
    platform::setControlDownOverride(ctrl);
    b->click();
}

class ConsoleKeys final : public QObject {
public:
    explicit ConsoleKeys(TfrmMain* form)
        : QObject(form)
        , m_form(form) {
        qApp->installEventFilter(this);
    }

    // The console goes, and with it any hold on the screen.
    ~ConsoleKeys() override { platform::keepScreenAwake(false); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type == QEvent::Close && watched == m_form) platform::keepScreenAwake(false);
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        const auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !ours(w->window())) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool repeat = repeated(*k);
        const bool press = type == QEvent::KeyPress && !repeat;
        // Alt and the system key belong to the system (Alt+F4 closes, it starts nothing).
        if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;

        QWidget* focus = QApplication::focusWidget();
        if (isTyping(focus) && ours(focus->window())) {
            if (!leavesBox(k->key())) return false;
            if (press) leaveBox(focus, k->key());
            return true;
        }
        // The scoreboard has nothing to type into: Tab there goes back to the console's boxes.
        if (w->window() != m_form && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            if (press) backToConsole();
            return true;
        }
        const Binding* b = binding(k->key(), k->modifiers());
        if (!b && !clicksFocused(k->key())) return false;
        if (b && press) clickWithCtrl(m_form->*(b->button), k->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }

private:
    // A held key repeats. X11 sends each repeat as a release and a press with the same time
    // stamp, and Qt does not always mark them: the stamp tells them from a new press.
    bool repeated(const QKeyEvent& k) {
        const quint32 id = k.nativeScanCode() ? k.nativeScanCode() : quint32(k.key());
        if (k.type() == QEvent::KeyRelease) {
            m_releasedKey = id;
            m_releasedAt = k.timestamp();
            return false;
        }
        return k.isAutoRepeat() ||
               (k.timestamp() != 0 && id == m_releasedKey && k.timestamp() == m_releasedAt);
    }

    bool ours(const QWidget* window) const {
        return window && (window == m_form || (m_form->frmScoreboard && window == m_form->frmScoreboard));
    }

    // Enter in a name box sends the name to the scoreboard, as its ">" does.
    void leaveBox(QWidget* box, int key) {
        if (key != Qt::Key_Escape) {
            if (box == m_form->EditKirmiziSporcu) clickWithCtrl(m_form->SpeedButton1, false);
            if (box == m_form->EditMaviSporcu) clickWithCtrl(m_form->SpeedButton2, false);
        }
        m_form->setFocus(Qt::OtherFocusReason);
    }

    // Activating the console is what a click into it does, reset outside a bout included.
    void backToConsole() {
        m_form->EditKirmiziSporcu->setFocus(Qt::TabFocusReason);
        m_form->EditKirmiziSporcu->selectAll(); // as Tab into a box does: typing replaces the name
        m_form->raise();
        m_form->activateWindow();
    }

    TfrmMain* m_form;
    quint32 m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

QString keyTip(const Binding& b) {
    const QString name = QString::fromLatin1(b.name);
    switch (b.ctrl) {
    case CtrlNote::TakesBack:
        return QStringLiteral("Tuş: %1 (Ctrl+%1 geri alır)").arg(name);
    case CtrlNote::Lowers:
        return QStringLiteral("Tuş: %1 (Ctrl+%1 cezayı düşürür)").arg(name);
    case CtrlNote::Needed:
    case CtrlNote::None:
        break;
    }
    return QStringLiteral("Tuş: %1").arg(name);
}

void addTip(QWidget* w, const QString& tip) {
    const QString hint = w->toolTip();
    w->setToolTip(hint.isEmpty() ? tip : hint + QStringLiteral(" (") + tip + QLatin1Char(')'));
}

} // namespace

void TfrmMain::installKeysAndWake() {
    new ConsoleKeys(this);
    for (const Binding& b : kMap)
        if (b.name) addTip(this->*(b.button), keyTip(b));
    addTip(SpeedButton1, QStringLiteral("Tuş: isim kutusunda Enter"));
    addTip(SpeedButton2, QStringLiteral("Tuş: isim kutusunda Enter"));
    // No box has the focus at start, so that the first key acts instead of typing; Tab or a
    // click enters the name boxes.
    setFocus(Qt::OtherFocusReason);
}

// The operator's keyboard, and the hall's screen kept awake during a bout.
//
// A key clicks its button, so it runs that button's handler under that button's rules; Ctrl
// held with the key counts as Ctrl held with a click. One press is one click: held keys repeat
// nothing, and a key never also clicks the button that has the focus. While a name or duration
// box has the focus the keys type; Esc and Enter leave the box, Tab moves on as usual, and Tab
// on the scoreboard window comes back to the console's name boxes.
#include "formMain.h"

#include "formList.h"
#include "formMainButtons.h"
#include "formScoreboard.h"
#include "platform/inhibit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using console::CtrlNote;
using console::Pad;

const console::Button* binding(int key, Qt::KeyboardModifiers mods) {
    const Pad pad = mods.testFlag(Qt::KeypadModifier) ? Pad::Keypad : Pad::Main;
    for (const console::Button& b : console::buttons())
        if (b.key.pad == pad && (b.key.key == key || (b.key.numLockOff && b.key.numLockOff == key)))
            return &b;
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
        // F1 and F9 are no button's keys.
        if (!k->modifiers().testFlag(Qt::ControlModifier))
            for (const console::OtherKey& o : console::otherKeys())
                if (o.key && o.key == k->key()) {
                    if (press) command(o.command);
                    return true;
                }
        const console::Button* b = binding(k->key(), k->modifiers());
        if (!b && !clicksFocused(k->key())) return false;
        // Ctrl is the key event's, whatever the key state is by the time it is handled.
        if (b && press) (m_form->*(b->member))->clickWith(k->modifiers().testFlag(Qt::ControlModifier));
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

    void command(console::OtherKey::Command c) {
        switch (c) {
        case console::OtherKey::KeyCard:
            m_form->showKeyCard();
            return;
        case console::OtherKey::Settings:
            m_form->openSettingsDialog();
            return;
        case console::OtherKey::None:
            break;
        }
    }

    bool ours(const QWidget* window) const {
        return window && (window == m_form || (m_form->frmScoreboard && window == m_form->frmScoreboard) ||
                          (m_form->frmList && window == m_form->frmList));
    }

    // Enter in a name box sends the name to the scoreboard, as its ">" does.
    void leaveBox(QWidget* box, int key) {
        if (key != Qt::Key_Escape) {
            if (box == m_form->redNameEdit) m_form->redNameSend->click();
            if (box == m_form->blueNameEdit) m_form->blueNameSend->click();
        }
        m_form->setFocus(Qt::OtherFocusReason);
    }

    // Activating the console is what a click into it does, reset outside a bout included.
    void backToConsole() {
        m_form->redNameEdit->setFocus(Qt::TabFocusReason);
        m_form->redNameEdit->selectAll(); // as Tab into a box does: typing replaces the name
        m_form->raise();
        m_form->activateWindow();
    }

    TfrmMain* m_form;
    quint32 m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

QString keyTip(const console::Key& k) {
    const QString name = QString::fromLatin1(k.name);
    switch (k.ctrl) {
    case CtrlNote::TakesBack:
        return QCoreApplication::translate("TfrmMain", "Tuş: %1 (Ctrl+%1 geri alır)").arg(name);
    case CtrlNote::Lowers:
        return QCoreApplication::translate("TfrmMain", "Tuş: %1 (Ctrl+%1 cezayı düşürür)").arg(name);
    case CtrlNote::Needed:
    case CtrlNote::None:
        break;
    }
    return QCoreApplication::translate("TfrmMain", "Tuş: %1").arg(name);
}

// What the control does on the first line, its key on the second.
void addTip(QWidget* w, const QString& tip) {
    const QString hint = w->toolTip();
    w->setToolTip(hint.isEmpty() ? tip : hint + QLatin1Char('\n') + tip);
}

QString ctrlNote(const console::Key& k) {
    const QString name = QString::fromLatin1(k.name);
    switch (k.ctrl) {
    case CtrlNote::TakesBack:
        return QCoreApplication::translate("TfrmMain", "Ctrl+%1 geri alır").arg(name);
    case CtrlNote::Lowers:
        return QCoreApplication::translate("TfrmMain", "Ctrl+%1 cezayı düşürür").arg(name);
    case CtrlNote::Needed:
    case CtrlNote::None:
        break;
    }
    return {};
}

} // namespace

QList<console::KeyLine> console::keyCard() {
    QList<KeyLine> lines;
    for (const Button& b : buttons()) {
        QString does = QCoreApplication::translate("TfrmMain", b.hint);
        if (const QString note = ctrlNote(b.key); !note.isEmpty()) does += QStringLiteral(" (") + note + u')';
        lines.append({QString::fromLatin1(b.key.name), does});
    }
    for (const OtherKey& o : otherKeys())
        lines.append({QString::fromLatin1(o.name), QCoreApplication::translate("TfrmMain", o.does)});
    return lines;
}

void TfrmMain::installKeysAndWake() {
    new ConsoleKeys(this);
    // Tooltips show on hover even while another window is the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    for (const console::Button& b : console::buttons())
        addTip(this->*(b.member), keyTip(b.key));
    addTip(redNameSend, tr("Tuş: isim kutusunda Enter"));
    addTip(blueNameSend, tr("Tuş: isim kutusunda Enter"));
    // No box has the focus at start, so that the first key acts instead of typing; Tab or a
    // click enters the name boxes.
    setFocus(Qt::OtherFocusReason);
}

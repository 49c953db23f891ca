#pragma once
// Typing as the operator does: into the box that has the keyboard focus in the active console,
// one key at a time with the key's own code, so that the console's keyboard shortcuts see
// exactly what they would see at the table.
#include "support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>

// Shows the console and makes it the active window, as a click into it does. Its activation
// resets the bout when none is in progress; the first one may show the scoreboard, which takes
// the focus, and then the operator clicks again. False if the console never stayed active.
inline bool bringConsoleForward(Console& c) {
    if (!c->isVisible()) c->show();
    for (int click = 0; click < 3; ++click) {
        if (QApplication::activeWindow() == c.form.get()) return true;
        // Wait for the window system to answer: the console active, or (when its activation
        // showed the scoreboard) another window.
        QWidget* before = QApplication::activeWindow();
        c->activateWindow();
        for (int wait = 0; wait < 2000 && QApplication::activeWindow() == before; ++wait) {
            QCoreApplication::processEvents();
            if (QApplication::activeWindow() == before) QThread::msleep(1);
        }
    }
    QCoreApplication::processEvents();
    return QApplication::activeWindow() == c.form.get();
}

// The key code a keyboard sends with a character: letters, digits and the Latin-1 signs have
// their own, anything else comes through an input method with none.
inline int keyFor(QChar ch) {
    const char16_t u = ch.toUpper().unicode();
    if (ch == QLatin1Char(' ')) return Qt::Key_Space;
    return u >= 0x21 && u < 0x100 && u != 0x7f ? int(u) : 0;
}

// Types `text` into `box`, which takes the focus first (a combo box's text field passes it to
// its combo box, which hands the keys on); a surrogate pair is one key. False if the box could
// not take the focus.
inline bool typeKeys(QWidget* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != box && focus != box->focusProxy())) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        const int code = n == 1 ? keyFor(key.at(0)) : 0;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, key);
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
        i += n - 1;
    }
    return true;
}

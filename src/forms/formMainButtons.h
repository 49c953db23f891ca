#pragma once
// The console's buttons, once: where each goes, what it reads, what it calls, its place in the
// tab order and its key. The layout, the binding, the tab order, the tooltips and the keyboard
// are all made from this table.
#include "formMain.h"

#include <vector>

namespace console {

enum class Pad { Main, Keypad };

// What Ctrl does to the button, for its tooltip.
enum class CtrlNote { None, TakesBack, Lowers, Needed };

struct Key {
    int key = 0;
    Pad pad = Pad::Main;
    const char* name = nullptr; // as the tooltip and the README show it
    CtrlNote ctrl = CtrlNote::None;
    int numLockOff = 0; // the keypad key's code with NumLock off, which counts the same
};

struct Button {
    widgets::BitBtn* TfrmMain::*member;
    const char* name;
    bool inClockPanel; // on the clock panel, else on the control area
    QRect rect;
    widgets::Anchors anchors;
    const char* caption;
    widgets::FontSpec font;
    const char* hint;
    void (TfrmMain::*handler)(bool ctrl);
    int tab; // position in the console's tab order
    Key key;
};

const std::vector<Button>& buttons();

// The keys that click no button: acted on by the console's keyboard (a key given) or by a box
// and the system (none), listed on the key card beside the buttons' keys.
struct OtherKey {
    enum Command { None, KeyCard, Settings };
    int key;
    Command command;
    const char* name;
    const char* does; // for the console's catalog
};
const std::vector<OtherKey>& otherKeys();

// A line of the key card, in the console's language.
struct KeyLine {
    QString key;
    QString does;
};
// Every key of the console, from the tables the keyboard and the tooltips are made from.
QList<KeyLine> keyCard();
// The key card as a page to print or keep.
QString keyCardHtml();

} // namespace console

#pragma once
// The mat's commands: every operator action, by name, with its arguments as they would come over
// a wire (JSON). The console's buttons, its keys and the list window give them; other devices will
// give the same ones, each only those it may. A command is checked whole before it acts: an
// unknown name, a giver that may not give it, a missing, extra or bad argument, or a bout in the
// way is refused with why, and nothing changes.
#include "core/types.h"

#include <QJsonObject>
#include <QString>

#include <span>

namespace mat {

// Who gives a command. Each is a bit, so a command names all who may give it.
enum class Giver : unsigned { Console = 1u << 0 };

// One command: {"name": ..., "args": {...}}.
struct Command {
    QString name;
    QJsonObject args;
};

// What an argument holds, and so which JSON values it takes.
enum class ArgKind {
    Side,  // "red", "blue"
    Award, // "yuko", "wazaari", "ippon"
    Level, // a penalty, 1 (C1) to 5 (H)
    Flag,  // true, false
    Index, // a bout of the list, from 0
};

struct ArgSpec {
    const char* name;
    ArgKind kind;
};

enum class CommandId {
    Point,
    PenaltyStep,
    Penalty,
    Senshu,
    Vr,
    DeclareWinner,
    Declare,
    StartPause,
    PlusSecond,
    MinusSecond,
    EndBout,
    ExtraStartStop,
    EditAfterBout,
    ClearBoard,
    ToggleBoard,
    SendName,
    LoadListBout,
    LoadNextBout,
    ResolveConflict,
};

struct CommandSpec {
    CommandId id;
    const char* name;
    std::span<const ArgSpec> args;
    unsigned givers; // Giver bits
    // Refused with this text (the source of its translation) while a bout is in progress,
    // running or paused; null: given at any time.
    const char* notDuringBout;
};

// Every command the mat takes, in the console's order.
std::span<const CommandSpec> commandTable();
const CommandSpec* findCommand(const QString& name);

// A command's arguments once checked.
struct Args {
    core::Side side = core::Side::Red;
    core::Award award = core::Award::Yuko;
    int level = 0;
    int index = -1;
    bool ctrl = false;    // "ctrl": the operator held Ctrl (take back, or allow)
    bool monitor = false; // "monitor": the scoreboard's monitor is there
    bool on = false;      // "on": a switch's new state
    bool takeFile = false;
    const CommandSpec* spec = nullptr; // the table's row of the command
};

// Done, or refused with why (in the program's language).
struct Outcome {
    bool done = false;
    QString why;
    static Outcome ok() { return {true, {}}; }
    static Outcome refused(QString why) { return {false, std::move(why)}; }
};

// Checks `c` against its spec: `out` holds its arguments when it passes.
Outcome checkCommand(const Command& c, Giver who, Args* out);

// Builders for the givers' side: the JSON names of a side and an award.
QString sideName(core::Side side);
QString awardName(core::Award award);

} // namespace mat

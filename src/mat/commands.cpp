/*
 * Holds the table of commands and checks a command against it before anything acts. checkCommand
 * finds the row by name, tests the giver's bit, converts each listed argument through read() into
 * an Args, and then looks for arguments the row does not list. The rows and their argument lists
 * are constants that live as long as the program, so the pointers and spans handed out stay valid.
 * A row's notDuringBout is only carried along: checkCommand knows nothing of the bout and does not
 * test it.
 */
#include "commands.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace mat {
namespace {

// A mask rather than a Giver, so that a row can let in several givers by or-ing their bits.
constexpr unsigned kConsole = unsigned(Giver::Console);

// In these lists every argument is required, and their order is the order of checking: with
// several faults, the first one listed is the one reported.
constexpr ArgSpec kSide[] = {{"side", ArgKind::Side}};
constexpr ArgSpec kPoint[] = {{"side", ArgKind::Side}, {"award", ArgKind::Award}, {"ctrl", ArgKind::Flag}};
constexpr ArgSpec kSideCtrl[] = {{"side", ArgKind::Side}, {"ctrl", ArgKind::Flag}};
constexpr ArgSpec kPenalty[] = {{"side", ArgKind::Side}, {"level", ArgKind::Level}};
constexpr ArgSpec kMonitor[] = {{"monitor", ArgKind::Flag}};
constexpr ArgSpec kCtrl[] = {{"ctrl", ArgKind::Flag}};
constexpr ArgSpec kOn[] = {{"on", ArgKind::Flag}};
constexpr ArgSpec kIndex[] = {{"index", ArgKind::Index}};
constexpr ArgSpec kConflict[] = {{"index", ArgKind::Index}, {"takeFile", ArgKind::Flag}};
// A command with this list refuses any argument at all as unknown.
constexpr std::span<const ArgSpec> none{};
// Why a list's bout is not loaded during a bout, as the list window has always said it.
constexpr const char* kListDuringBout = QT_TRANSLATE_NOOP("Mat", "Maç sürerken listeden maç yüklenemez.");

// The names are what a command is looked up by, so they have to be unique: findCommand returns the
// first match.
constexpr CommandSpec kTable[] = {
    {CommandId::Point, "point", kPoint, kConsole, nullptr},
    {CommandId::PenaltyStep, "penaltyStep", kSideCtrl, kConsole, nullptr},
    {CommandId::Penalty, "penalty", kPenalty, kConsole, nullptr},
    {CommandId::Senshu, "senshu", kSide, kConsole, nullptr},
    {CommandId::Vr, "vr", kSide, kConsole, nullptr},
    {CommandId::DeclareWinner, "declareWinner", none, kConsole, nullptr},
    {CommandId::Declare, "declare", kSide, kConsole, nullptr},
    {CommandId::StartPause, "startPause", kMonitor, kConsole, nullptr},
    {CommandId::PlusSecond, "plusSecond", none, kConsole, nullptr},
    {CommandId::MinusSecond, "minusSecond", none, kConsole, nullptr},
    {CommandId::EndBout, "endBout", kCtrl, kConsole, nullptr},
    {CommandId::ExtraStartStop, "extraStartStop", none, kConsole, nullptr},
    {CommandId::EditAfterBout, "editAfterBout", kOn, kConsole, nullptr},
    {CommandId::ClearBoard, "clearBoard", none, kConsole, nullptr},
    {CommandId::ToggleBoard, "toggleBoard", kMonitor, kConsole, nullptr},
    {CommandId::SendName, "sendName", kSide, kConsole, nullptr},
    {CommandId::LoadListBout, "loadListBout", kIndex, kConsole, kListDuringBout},
    {CommandId::LoadNextBout, "loadNextBout", none, kConsole, kListDuringBout},
    {CommandId::ResolveConflict, "resolveConflict", kConflict, kConsole, nullptr},
};

// The value `v` as `kind` into `out`; false when it is not one.
bool read(const QJsonValue& v, ArgKind kind, const char* name, Args* out) {
    // Empty when the value is not a string, so a number given as a side or an award matches no
    // name and is refused.
    const QString s = v.toString();
    switch (kind) {
    case ArgKind::Side:
        if (s == QLatin1String("red"))
            out->side = core::Side::Red;
        else if (s == QLatin1String("blue"))
            out->side = core::Side::Blue;
        else
            return false;
        return true;
    case ArgKind::Award:
        if (s == QLatin1String("yuko"))
            out->award = core::Award::Yuko;
        else if (s == QLatin1String("wazaari"))
            out->award = core::Award::Wazaari;
        else if (s == QLatin1String("ippon"))
            out->award = core::Award::Ippon;
        else
            return false;
        return true;
    case ArgKind::Level:
    case ArgKind::Index: {
        // A whole number, as JSON has it: 2.0 is 2, 2.5 and "2" are not numbers of a bout.
        if (!v.isDouble()) return false;
        const double d = v.toDouble();
        // Checked before it is made an int: a huge or fractional number is no level or bout.
        if (!(d >= -1e6 && d <= 1e6) || std::trunc(d) != d) return false;
        // Exact by now: 3.0 gives 3, while 2.5 and 1e9 have been turned away. The limits of the
        // kind itself follow.
        const int i = int(d);
        if (kind == ArgKind::Level) {
            if (i < 1 || i > 5) return false;
            out->level = i;
        } else {
            // Only the lower end is checked here; how many bouts the list has is not known at this
            // point.
            if (i < 0) return false;
            out->index = i;
        }
        return true;
    }
    case ArgKind::Flag: {
        if (!v.isBool()) return false;
        const bool b = v.toBool();
        const QLatin1String n(name);
        // Flags share one kind, so the name chooses the field. A new flag in the lists above needs
        // a branch here too, or every command that carries it is refused as invalid.
        if (n == QLatin1String("ctrl"))
            out->ctrl = b;
        else if (n == QLatin1String("monitor"))
            out->monitor = b;
        else if (n == QLatin1String("on"))
            out->on = b;
        else if (n == QLatin1String("takeFile"))
            out->takeFile = b;
        else
            return false;
        return true;
    }
    }
    return false;
}

} // namespace

std::span<const CommandSpec> commandTable() {
    return kTable;
}

const CommandSpec* findCommand(const QString& name) {
    for (const CommandSpec& c : kTable)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// Fills a local Args and copies it out only at the end, so a refusal leaves the caller's `out`
// untouched.
Outcome checkCommand(const Command& c, Giver who, Args* out) {
    const CommandSpec* spec = findCommand(c.name);
    if (!spec)
        return Outcome::refused(QCoreApplication::translate("Mat", "Bilinmeyen komut: %1.").arg(c.name));
    if (!(spec->givers & unsigned(who)))
        return Outcome::refused(
            QCoreApplication::translate("Mat", "Bu komutu veremezsiniz: %1.").arg(c.name));
    Args args;
    args.spec = spec;
    for (const ArgSpec& a : spec->args) {
        const QString name = QLatin1String(a.name);
        // Tested apart from read(), which would also reject a missing value, so that the operator
        // hears "missing" rather than "invalid".
        if (!c.args.contains(name))
            return Outcome::refused(
                QCoreApplication::translate("Mat", "%1 komutunda %2 eksik.").arg(c.name, name));
        if (!read(c.args.value(name), a.kind, a.name, &args))
            return Outcome::refused(
                QCoreApplication::translate("Mat", "%1 komutunda %2 geçersiz.").arg(c.name, name));
    }
    // Catches what the first loop cannot see: senshu with {"side": "red", "level": 2} has all it
    // needs, yet is refused over "level".
    for (auto it = c.args.begin(); it != c.args.end(); ++it) {
        bool known = false;
        for (const ArgSpec& a : spec->args)
            known = known || it.key() == QLatin1String(a.name);
        if (!known)
            return Outcome::refused(
                QCoreApplication::translate("Mat", "%1 komutunda bilinmeyen %2.").arg(c.name, it.key()));
    }
    // A null `out` asks only whether the command would pass.
    if (out) *out = args;
    return Outcome::ok();
}

// These two have to spell the names as read() compares them, or commands built with them are
// refused.
QString sideName(core::Side side) {
    return side == core::Side::Red ? QStringLiteral("red") : QStringLiteral("blue");
}

QString awardName(core::Award award) {
    switch (award) {
    case core::Award::Yuko:
        return QStringLiteral("yuko");
    case core::Award::Wazaari:
        return QStringLiteral("wazaari");
    case core::Award::Ippon:
        return QStringLiteral("ippon");
    }
    return {};
}

} // namespace mat

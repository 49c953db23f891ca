/*
 * Takes the operator's commands and box texts, checks them and turns them into calls on the bout,
 * while the draw keeps which listed bout is on the mat and how it ended. The bout's timer requests
 * go to the clock, whose ticks come back to the bout through tick(); its results go out as a
 * signal and, once declared, into the draw. Starting, clearing and loading a bout read both
 * durations first, since a bad box throws, and only then change anything. Edits to the draw emit
 * drawEdited before listChanged. After a restart restore() must come before restoreDraw(), which
 * asks the bout what it holds.
 */
#include "session.h"

#include "i18n/language.h"

#include "core/convert.h"
#include "list/boutList.h"
#include "store/disk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <limits>

namespace mat {

using core::Side;

namespace {

// A duration box's name in a message, so that the operator knows which box to put right.
QString boxName(Input which) {
    // durationPart() is asked for the four duration boxes only, so what falls through to the end
    // is the extra seconds.
    switch (which) {
    case Input::BoutMinutes:
        return i18n::translate("Mat", "Maç süresi (dakika)");
    case Input::BoutSeconds:
        return i18n::translate("Mat", "Maç süresi (saniye)");
    case Input::ExtraMinutes:
        return i18n::translate("Mat", "Ek süre (dakika)");
    default:
        break;
    }
    return i18n::translate("Mat", "Ek süre (saniye)");
}

// One duration box: a whole number that is not negative.
qint64 durationPart(const QString& text, Input which) {
    int v = 0;
    try {
        v = core::StrToInt(text);
    } catch (const core::ConvertError&) {
        // The conversion error is replaced by one of the same type that names the box and quotes
        // its text.
        throw core::ConvertError(i18n::translate("Mat", "%1: '%2' geçerli bir tam sayı değil")
                                     .arg(boxName(which), core::quotedInMessage(text)));
    }
    if (v < 0)
        throw core::ConvertError(i18n::translate("Mat", "%1: '%2' geçerli bir süre değil: eksi olamaz")
                                     .arg(boxName(which), core::quotedInMessage(text)));
    // Returned in 64 bits so that the caller can multiply by 60 without overflow: 2147483647
    // minutes are 128849018820 seconds.
    return v;
}

} // namespace

const QString& inputOf(const Inputs& in, Input which) {
    // The cast only lets both overloads share one switch: the other one picks a reference and
    // writes nothing, and the result is const again.
    return inputOf(const_cast<Inputs&>(in), which);
}

QString& inputOf(Inputs& in, Input which) {
    switch (which) {
    case Input::Red:
        return in.red;
    case Input::Blue:
        return in.blue;
    case Input::BoutMinutes:
        return in.boutMinutes;
    case Input::BoutSeconds:
        return in.boutSeconds;
    case Input::ExtraMinutes:
        return in.extraMinutes;
    case Input::ExtraSeconds:
        break;
    }
    return in.extraSeconds;
}

qint32 duration(const QString& minutes, const QString& seconds, bool extra) {
    // Seconds are not held below 60: "1" and "90" give 60 + 90 = 150. The flag `extra` only
    // chooses which box names an error shows.
    const qint64 total = durationPart(minutes, extra ? Input::ExtraMinutes : Input::BoutMinutes) * 60 +
                         durationPart(seconds, extra ? Input::ExtraSeconds : Input::BoutSeconds);
    // The total must fit a qint32: 35791394 minutes and 7 seconds make exactly 2147483647 and
    // pass, one second more is refused.
    if (total > std::numeric_limits<qint32>::max())
        throw core::ConvertError(
            i18n::translate("Mat",
                            "%1: '%2:%3' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun")
                .arg(extra ? i18n::translate("Mat", "Ek süre") : i18n::translate("Mat", "Maç süresi"),
                     core::quotedInMessage(minutes), core::quotedInMessage(seconds)));
    return qint32(total);
}

Session::Session(TimeSource* time, QObject* parent)
    : QObject(parent)
    , m_clock(time) {
    m_bout.onChange = [this] { boutChanged(); };
    m_bout.onCue = [this](core::Cue c) { emit cue(c); };
    // The bout does not keep time itself: it asks for a timer here, and the clock answers through
    // onTick below.
    m_bout.onTimer = [this](core::TimerId id, core::TimerOp op) { m_clock.run(id, op); };
    m_clock.onTick = [this](core::TimerId id) { tick(id); };
    // Kept first, then recorded in the list.
    m_bout.onResult = [this](const core::Result& r) {
        // Results that are not declared are signalled too, but they leave the list as it is.
        emit result(r);
        if (r.declared) recordResult(r);
    };
}

qint32 Session::boutDuration() const {
    // Read from the boxes at each call, so it throws for as long as one of the two texts is bad.
    return duration(m_inputs.boutMinutes, m_inputs.boutSeconds);
}

qint32 Session::extraDuration() const {
    return duration(m_inputs.extraMinutes, m_inputs.extraSeconds, true);
}

void Session::boutChanged() {
    // The mark set by restore() lasts only while the bout is still paused; a later pause does not
    // bring it back.
    if (m_bout.boutPhase() != core::Phase::Paused) m_restoredPaused = false;
    emit changed();
}

void Session::setRules(bool leadRule, bool keepResult) {
    m_bout.setLeadRule(leadRule);
    m_keepResult = keepResult;
}

void Session::setInput(Input which, const QString& text) {
    QString& f = inputOf(m_inputs, which);
    // inputEdited stands for a real edit. Texts that the session itself puts into the boxes are
    // announced by inputsChanged.
    if (f == text) return;
    f = text;
    emit inputEdited();
}

void Session::activate() {
    if (!m_bout.activationResets() || keepsDeclaredResult()) return;
    // The separators keep different boxes apart: "1" and "23" do not look like "12" and "3". Even
    // four empty boxes give three separators, so the key never equals the cleared one. The names
    // are left out, as they cannot cause the error.
    const QString texts = m_inputs.boutMinutes + QChar(0) + m_inputs.boutSeconds + QChar(0) +
                          m_inputs.extraMinutes + QChar(0) + m_inputs.extraSeconds;
    qint32 boutTime = 0;
    qint32 extraTime = 0;
    try {
        boutTime = boutDuration();
        extraTime = extraDuration();
        // Once the boxes read well the memory is dropped, so the same bad texts typed again later
        // are reported again.
        m_activationErrorTexts.clear();
    } catch (const core::Error&) {
        // Closing the error box activates the console again: the same texts are not reported twice.
        if (texts == m_activationErrorTexts) return;
        m_activationErrorTexts = texts;
        throw;
    }
    m_bout.resetAll(m_inputs.red, m_inputs.blue, boutTime, extraTime);
}

// A list's bout keeps its declared result until the next bout is called, the board cleared or a
// bout started: the audience and the hall must not lose it to a window closing. Without a list,
// only when the hall asks for it.
bool Session::keepsDeclaredResult() const {
    return m_bout.resultDeclared() && (m_bout.card().number > 0 || m_keepResult);
}

void Session::setCard(const core::Card& card) {
    m_bout.setCard(card);
}

void Session::sendName(Side side) {
    m_bout.sendName(side, side == Side::Red ? m_inputs.red : m_inputs.blue);
}

// Showing the board sends both names to it, as the toggle always has.
void Session::showBoard(bool monitorPresent) {
    m_bout.markDisplayCreated();
    // Without a monitor the board still counts as hidden, so the next toggle or start comes
    // through here again.
    m_boardShown = monitorPresent;
}

void Session::toggleBoard(bool monitorPresent) {
    core::Bout::Change one(m_bout);
    if (m_boardShown)
        m_boardShown = false;
    else
        showBoard(monitorPresent);
    // The names are sent when the board is hidden as well as when it is shown.
    m_bout.sendName(Side::Red, m_inputs.red);
    m_bout.sendName(Side::Blue, m_inputs.blue);
}

void Session::boardHidden() {
    m_boardShown = false;
}

void Session::boardCreated(bool monitorPresent) {
    // Only records what happened; unlike showBoard() it tells the bout nothing.
    m_boardShown = monitorPresent;
}

void Session::clearBoard() {
    if (m_bout.boutRunning) return;
    // A bad duration stops the click before the names are touched.
    const qint32 boutTime = boutDuration();
    const qint32 extraTime = extraDuration();
    core::Bout::Change one(m_bout);
    m_inputs.red = QStringLiteral("AKA");
    m_inputs.blue = QStringLiteral("AO");
    emit inputsChanged();
    // The empty card takes away the list number, so a later result is not recorded against the
    // bout that left.
    m_bout.setCard({});
    m_bout.resetAll(m_inputs.red, m_inputs.blue, boutTime, extraTime);
    // The list's bout leaves the mat with the names; it waits to be fought.
    if (m_draw.onMat() >= 0) setOnMat(-1);
}

void Session::point(Side side, core::Award award, bool ctrl) {
    m_bout.point(side, award, ctrl);
}

void Session::penaltyStep(Side side, bool ctrl) {
    m_bout.penaltyStep(side, ctrl);
}

void Session::penalty(Side side, qint32 level) {
    m_bout.penalty(side, level);
}

void Session::senshu(Side side) {
    m_bout.senshu(side);
}

void Session::vr(Side side) {
    m_bout.vr(side);
}

void Session::declareWinner() {
    m_bout.declareWinner();
}

void Session::declare(Side side) {
    m_bout.declare(side);
}

void Session::startPause(bool monitorPresent) {
    // In a running bout the button only pauses or goes on. The boxes are not read, so a new
    // duration typed meanwhile waits for the next start.
    if (m_bout.boutRunning) {
        m_bout.pauseOrGoOn();
        return;
    }
    // Both durations are read first: a bad one stops the start before anything changes.
    const qint32 boutTime = boutDuration();
    const qint32 extraTime = extraDuration();
    core::Bout::Change one(m_bout);
    m_bout.resetAll(m_inputs.red, m_inputs.blue, boutTime, extraTime);
    // A start brings up a hidden board, and then sends it the names; a board already shown is not
    // sent them here.
    if (!m_boardShown) {
        showBoard(monitorPresent);
        m_bout.sendName(Side::Red, m_inputs.red);
        m_bout.sendName(Side::Blue, m_inputs.blue);
    }
    m_bout.start(boutTime);
}

void Session::plusSecond() {
    m_bout.plusSecond();
}

void Session::minusSecond() {
    m_bout.minusSecond();
}

void Session::endBout(bool ctrl) {
    m_bout.endBout(ctrl);
}

// Stopping always works; only then is the duration read again, which may fail.
void Session::extraStartStop() {
    if (!m_bout.extraButtonWorks()) return;
    if (m_bout.extraPhase() == core::Phase::Rest) {
        // The duration is read before startExtra() is entered, so a bad box throws with the extra
        // time still at rest.
        m_bout.startExtra(extraDuration());
        return;
    }
    core::Bout::Change one(m_bout);
    m_bout.stopExtra();
    m_bout.loadExtra(extraDuration());
}

void Session::setEditAfterBout(bool on) {
    // Setting the value it already has does not reach the bout.
    if (m_bout.editAfterBout == on) return;
    m_bout.setEditAfterBout(on);
}

void Session::tick(core::TimerId id) {
    switch (id) {
    case core::TimerId::Bout:
        m_bout.boutTick();
        return;
    case core::TimerId::Tenths:
        m_bout.tenthsTick();
        return;
    case core::TimerId::Extra:
        break;
    }
    m_bout.extraTick();
}

void Session::refreshPreview() {
    m_bout.refreshPreview();
}

Session::ListLoad Session::loadList(const QString& path) {
    return loadList(list::readBoutListFile(path), path);
}

Session::ListLoad Session::loadList(const list::ReadResult& read, const QString& path) {
    ListLoad out;
    // An unreadable file ends here with its error, and the draw in use stays.
    if (!read.list) {
        out.error = read.error;
        return out;
    }
    out.problems = read.problems;
    // The merge gives a new draw instead of changing m_draw, so an error leaves the old list whole
    // and emits nothing. The path is made absolute so that it does not depend on the working
    // directory.
    const Merge m = mergeDraw(m_draw, *read.list, QFileInfo(path).absoluteFilePath(), read.problems);
    if (!m.error.isEmpty()) {
        out.error = m.error;
        return out;
    }
    m_draw = m.draw;
    out.added = m.added;
    out.updated = m.updated;
    out.kept = m.kept;
    out.removed = m.removed;
    out.conflicts = m.conflicts;
    emit drawEdited();
    emit listChanged();
    // A merge can add, change or remove waiting bouts, so the bout that is next may be another
    // one.
    emit nextUpChanged();
    return out;
}

bool Session::loadListBout(int index, QString* why) {
    // Refusals come back as false with a reason, but a bad duration box throws from further down:
    // callers must be ready for both.
    const auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (index < 0 || index >= int(m_draw.bouts.size()))
        return refuse(QCoreApplication::translate("Mat", "Listede yüklenecek maç yok."));
    if (m_bout.boutRunning)
        return refuse(QCoreApplication::translate("Mat", "Maç sürerken listeden maç yüklenemez."));
    if (!m_bout.activationResets())
        return refuse(
            QCoreApplication::translate("Mat", "Bildirilmemiş bir sonuç var: önce galibi ilan edin."));
    // Refers into m_draw and is still read after setOnMat() has emitted its signals, so a slot on
    // those must not replace the list.
    const DrawBout& b = m_draw.bouts[size_t(index)];
    if (b.state == BoutState::Done)
        return refuse(
            QCoreApplication::translate("Mat", "Maç %1 oynandı; sonucu kaydedildi.").arg(b.row.number));
    // Works on a copy: if a duration throws, the boxes keep what they had.
    Inputs in = m_inputs;
    in.red = b.row.redName;
    in.blue = b.row.blueName;
    // A row's duration is split over the two boxes, padded to two digits: 185 seconds give "03"
    // and "05". A row without one leaves the boxes' own time in force.
    if (b.row.durationSeconds) {
        in.boutMinutes = QStringLiteral("%1").arg(*b.row.durationSeconds / 60, 2, 10, QLatin1Char('0'));
        in.boutSeconds = QStringLiteral("%1").arg(*b.row.durationSeconds % 60, 2, 10, QLatin1Char('0'));
    }
    const qint32 boutTime = duration(in.boutMinutes, in.boutSeconds);
    // Rows set no extra time, so this is read from the boxes as they stand.
    const qint32 extraTime = extraDuration();
    setOnMat(index); // the list first: after a kill it brings this bout back
    core::Bout::Change one(m_bout);
    m_inputs = in;
    emit inputsChanged();
    // The number on the card is what recordResult() later uses to find this bout in the list.
    m_bout.setCard({b.row.number, b.row.category, b.row.redClub, b.row.blueClub});
    m_bout.resetAll(in.red, in.blue, boutTime, extraTime);
    m_bout.sendName(Side::Red, in.red);
    m_bout.sendName(Side::Blue, in.blue);
    return true;
}

Outcome Session::run(const Command& command, Giver who) {
    Args a;
    // a.spec may be used only after this check has passed.
    if (Outcome checked = checkCommand(command, who, &a); !checked.done) return checked;
    const CommandSpec& spec = *a.spec;
    // The field is both the ban and its message: null means that the command is allowed during a
    // bout.
    if (spec.notDuringBout && m_bout.boutRunning)
        return Outcome::refused(QCoreApplication::translate("Mat", spec.notDuringBout));
    // Filled by the two commands that load a bout, the only ones here that refuse with a reason of
    // their own.
    QString why;
    try {
        switch (spec.id) {
        case CommandId::Point:
            point(a.side, a.award, a.ctrl);
            break;
        case CommandId::PenaltyStep:
            penaltyStep(a.side, a.ctrl);
            break;
        case CommandId::Penalty:
            penalty(a.side, a.level);
            break;
        case CommandId::Senshu:
            senshu(a.side);
            break;
        case CommandId::Vr:
            vr(a.side);
            break;
        case CommandId::DeclareWinner:
            declareWinner();
            break;
        case CommandId::Declare:
            declare(a.side);
            break;
        case CommandId::StartPause:
            startPause(a.monitor);
            break;
        case CommandId::PlusSecond:
            plusSecond();
            break;
        case CommandId::MinusSecond:
            minusSecond();
            break;
        case CommandId::EndBout:
            endBout(a.ctrl);
            break;
        case CommandId::ExtraStartStop:
            extraStartStop();
            break;
        case CommandId::EditAfterBout:
            setEditAfterBout(a.on);
            break;
        case CommandId::ClearBoard:
            clearBoard();
            break;
        case CommandId::ToggleBoard:
            toggleBoard(a.monitor);
            break;
        case CommandId::SendName:
            sendName(a.side);
            break;
        case CommandId::LoadListBout:
            if (!loadListBout(a.index, &why)) return Outcome::refused(why);
            break;
        case CommandId::LoadNextBout:
            if (!loadNextBout(&why)) return Outcome::refused(why);
            break;
        case CommandId::ResolveConflict:
            resolveConflict(a.index, a.takeFile);
            break;
        }
    } catch (const core::Error& e) {
        // A bad duration box: found before anything changes.
        return Outcome::refused(e.message());
    }
    // Emitted for commands that were carried out, not for refused ones. One that found nothing to
    // do, such as setting a value already set, counts as carried out.
    emit ran(command, who);
    return Outcome::ok();
}

bool Session::loadNextBout(QString* why) {
    // The same choice as in nextUp(), so the bout announced as next is the one that gets loaded.
    const int next = m_draw.nextWaiting();
    if (next < 0) {
        if (why)
            *why = m_draw.isEmpty() ? QCoreApplication::translate("Mat", "Maç listesi yüklenmedi (F5).")
                                    : QCoreApplication::translate("Mat", "Listede bekleyen maç kalmadı.");
        return false;
    }
    return loadListBout(next, why);
}

void Session::resolveConflict(int index, bool takeFile) {
    if (index < 0 || index >= int(m_draw.bouts.size())) return;
    DrawBout& b = m_draw.bouts[size_t(index)];
    // An index outside the list or a conflict already settled is passed over in silence, so
    // answering twice does no harm.
    if (!b.conflict) return;
    // Taking the file's row drops the recorded result, which belonged to the old row, and the bout
    // waits to be fought again. Otherwise row, result and state stay as they are.
    if (takeFile) {
        b.row = *b.conflict;
        b.result.reset();
        b.state = BoutState::Waiting;
    }
    // Cleared whichever side won, and only after the row was copied from it.
    b.conflict.reset();
    emit drawEdited();
    emit listChanged();
    emit nextUpChanged();
}

bool Session::exportResults(const QString& path, QString* why) const {
    return store::disk::writeFileDurably(path, m_draw.exportCsv(), why);
}

std::optional<core::NextUp> Session::nextUp() const {
    const int i = m_draw.nextWaiting();
    // No value when the list is empty or has no waiting bout left.
    if (i < 0) return std::nullopt;
    const list::BoutRow& r = m_draw.bouts[size_t(i)].row;
    return core::NextUp{r.number, r.category, r.redName, r.redClub, r.blueName, r.blueClub};
}

// One bout on the mat at most; the one that leaves without a result waits again.
void Session::setOnMat(int index) {
    // Walks the whole list, so an earlier bout on the mat is always released: Done if it has a
    // result, otherwise Waiting. An index of -1 matches no bout and leaves the mat empty.
    for (size_t i = 0; i < m_draw.bouts.size(); ++i) {
        DrawBout& b = m_draw.bouts[i];
        if (int(i) == index)
            b.state = BoutState::OnMat;
        else if (b.state == BoutState::OnMat)
            b.state = b.result ? BoutState::Done : BoutState::Waiting;
    }
    emit drawEdited();
    emit listChanged();
}

void Session::recordResult(const core::Result& r) {
    const int i = m_draw.find(m_bout.card().number);
    // Bouts fought without a list, or whose number is no longer in it, leave no entry here.
    if (m_bout.card().number <= 0 || i < 0) return;
    DrawBout& b = m_draw.bouts[size_t(i)];
    // Points and names are taken from the bout and its board as they stand now, not from the
    // list's row. Declaring again overwrites the earlier entry.
    b.result = BoutResult{r.winner,
                          m_bout.redPoints,
                          m_bout.bluePoints,
                          r.decision,
                          m_bout.board().red.name,
                          m_bout.board().blue.name,
                          QDateTime::currentDateTime()};
    // From here on loadListBout() refuses the bout.
    b.state = BoutState::Done;
    emit drawEdited();
    emit listChanged();
}

void Session::restore(const Inputs& boxes, const core::Snapshot& snapshot) {
    // Set before the bout is restored, so that a change reported during the restore can still
    // clear it.
    m_restoredPaused = snapshot.inProgress();
    m_inputs = boxes;
    emit inputsChanged();
    m_bout.restore(snapshot);
}

void Session::restoreDraw(const Draw& draw) {
    m_draw = draw;
    // Reads the card of the bout that restore() has put back; a number of 0 or less means it came
    // from no list.
    const int number = m_bout.card().number;
    const int onBout = number > 0 ? m_draw.find(number) : -1;
    // A bout worth restoring wins over the mark in the saved list. One already done keeps its
    // state, so its result is not reopened.
    if (m_bout.snapshot().worthRestoring()) {
        // The restored bout says which bout is on the mat.
        if (onBout >= 0 && m_draw.bouts[size_t(onBout)].state != BoutState::Done) setOnMat(onBout);
        emit listChanged();
        return;
    }
    // With no such bout the list's own mark decides: the bout that was on the mat is loaded
    // afresh.
    const int onMat = m_draw.onMat();
    emit listChanged();
    if (onMat >= 0) {
        try {
            // No reason is asked for: if the load is refused, the list simply stays as restored.
            loadListBout(onMat);
        } catch (const core::Error&) {
            // A bad extra-time box: the operator sees it at the next activation.
        }
    }
}

} // namespace mat

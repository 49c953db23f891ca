/*
 * Holds the state of one bout and draws it into a board view, which refreshPreview() copies to a
 * preview. The operator's calls change points, penalties, marks and clocks, then redraw what they
 * touched. The timers run outside: this code tracks their phases, gives orders through onTimer and
 * is called back by the tick methods. Whether by the clock, by "-", by hand or by a lead, a bout
 * ends in endOfBout(), which reports a result without a winner; declareWinner() or declare() then
 * reports the final one. showBoutClock() does more than draw: at zero it ends a bout in progress,
 * so callers must look at boutRunning again after it.
 */
#include "bout.h"

#include <algorithm>
#include <limits>

namespace core {

namespace {

constexpr qint32 kMax = std::numeric_limits<qint32>::max();

// Returns a reference, so the callers step the stored counter in place.
qint32& count(SideAwards& t, Award a) {
    switch (a) {
    case Award::Yuko:
        return t.Yuko;
    case Award::Wazaari:
        return t.Wazaari;
    case Award::Ippon:
        break;
    }
    return t.Ippon;
}

} // namespace

// ---- Outputs -------------------------------------------------------------------------------

void Bout::play(Cue c) {
    // The callbacks may be left unset; the bout then keeps its state without sound, timers or
    // reports.
    if (onCue) onCue(c);
}

Phase& Bout::timerPhase(TimerId id) {
    switch (id) {
    case TimerId::Bout:
        // This is the phase of the timer itself. m_boutButton is kept apart: it is what colours
        // the clock and goes into the snapshot.
        return m_boutClock;
    case TimerId::Tenths:
        return m_tenthsClock;
    case TimerId::Extra:
        break;
    }
    return m_extraClock;
}

// The timers' own rules: enabling a running timer changes nothing, disabling forgets a pause.
void Bout::timer(TimerId id, bool on) {
    Phase& p = timerPhase(id);
    if (on && p == Phase::Running) return;
    if (!on && p == Phase::Rest) return;
    // Switching on a paused timer sends Start, not Resume, so its remaining fraction is not
    // carried on; resumeTimer() is the way to keep it.
    p = on ? Phase::Running : Phase::Rest;
    if (onTimer) onTimer(id, on ? TimerOp::Start : TimerOp::Stop);
}

void Bout::pauseTimer(TimerId id) {
    Phase& p = timerPhase(id);
    // A timer at rest is left alone, so pauseOrGoOn() can pause the tenths without asking whether
    // they run.
    if (p != Phase::Running) return;
    p = Phase::Paused;
    if (onTimer) onTimer(id, TimerOp::Pause);
}

void Bout::resumeTimer(TimerId id) {
    Phase& p = timerPhase(id);
    // A timer at rest would be sent Resume without ever having been started, so callers check for
    // a pause first where that can happen.
    if (p == Phase::Running) return;
    p = Phase::Running;
    if (onTimer) onTimer(id, TimerOp::Resume);
}

namespace {

void showCard(View& v, const Card& card) {
    v.title = cardTitle(card);
    v.red.club = card.redClub;
    v.blue.club = card.blueClub;
}

} // namespace

// ---- Reading -------------------------------------------------------------------------------

Phase Bout::extraPhase() const {
    // The button decides, not the timer. Extra time that has run out has its timer at rest but its
    // button still at stop, and is reported as Paused.
    if (!m_extraButtonStops) return Phase::Rest;
    return m_extraClock == Phase::Running ? Phase::Running : Phase::Paused;
}

Snapshot Bout::snapshot() const {
    Snapshot s;
    // Copies the whole MatchState base at once, so a field added there reaches the snapshot
    // without a line here.
    static_cast<MatchState&>(s) = *this;
    s.board = m_board;
    s.boutClock = m_boutButton;
    s.tenthsClock = m_tenthsClock;
    s.extraClock = extraPhase();
    s.editAfterBout = editAfterBout;
    s.displayCreated = m_displayCreated;
    s.resultPending = m_resultPending;
    s.endedBy = m_endedBy;
    s.durationSet = m_durationSet;
    s.secondsRun = m_secondsRun;
    s.card = m_card;
    return s;
}

void Bout::restore(const Snapshot& s) {
    Change c(*this);
    // Stopped first, because timer() ignores a start for one that still runs: the restored bout
    // would then go on with the old bout's partial second.
    for (TimerId id : {TimerId::Bout, TimerId::Tenths, TimerId::Extra})
        timer(id, false);
    m_board = s.board;
    static_cast<MatchState&>(*this) = s;
    editAfterBout = s.editAfterBout;
    m_displayCreated = s.displayCreated;
    m_resultPending = s.resultPending;
    // Not in the snapshot: after a restore no result counts as declared.
    m_resultDeclared = false;
    m_endedBy = s.endedBy;
    m_durationSet = s.durationSet;
    m_secondsRun = s.secondsRun;
    m_card = s.card;
    // The preview gets the card directly too, since refreshPreview() does nothing while no display
    // has been created.
    showCard(m_board, m_card);
    showCard(m_preview, m_card);
    boutRunning = s.inProgress();
    // A bout in progress comes back paused, its tenths too, with a full period to go.
    m_boutButton = boutRunning ? Phase::Paused : Phase::Rest;
    m_extraButtonStops = s.extraClock != Phase::Rest;
    if (boutRunning) {
        // Start and then Pause, so that the later Resume finds a timer that was started;
        // pauseTimer() would ignore one at rest.
        timer(TimerId::Bout, true);
        pauseTimer(TimerId::Bout);
        if (s.tenthsClock != Phase::Rest && tenthsLeft > 0) {
            timer(TimerId::Tenths, true);
            pauseTimer(TimerId::Tenths);
        }
        m_board.clockColour = Colour::White;
    }
    refreshPreview();
}

// ---- The shell -----------------------------------------------------------------------------

View& Bout::display() {
    // Asking for the view counts as creating it. Code that must not do so tests m_displayCreated
    // and writes to m_board itself.
    m_displayCreated = true;
    return m_board;
}

void Bout::markDisplayCreated() {
    Change c(*this);
    m_displayCreated = true;
}

void Bout::setCard(const Card& card) {
    Change c(*this);
    m_card = card;
    // Both views are written without refreshPreview(), which would also carry over a name still
    // waiting to reach the preview.
    showCard(m_board, m_card);
    showCard(m_preview, m_card);
}

void Bout::setEditAfterBout(bool on) {
    Change c(*this);
    editAfterBout = on;
}

// The preview is a copy of the scoreboard, made only here: a name sent with ">" reaches it at
// the next refresh that another operation makes.
void Bout::refreshPreview() {
    Change c(*this);
    if (m_displayCreated) m_preview = m_board;
}

void Bout::sendName(Side side, const QString& name) {
    Change c(*this);
    // Before the display exists the name is dropped, not kept for later.
    if (m_displayCreated) m_board.of(side).name = name;
}

// The durations come parsed: a bad box stops the reset before anything changes.
void Bout::resetAll(const QString& redName, const QString& blueName, qint32 boutSeconds,
                    qint32 extraSeconds) {
    Change c(*this);
    m_resultPending = false;
    m_resultDeclared = false;
    redPoints = bluePoints = redPenalty = bluePenalty = 0;
    redSenshu = blueSenshu = false;
    boutLeft = boutSeconds;
    extraLeft = extraSeconds;
    clearAwards();
    // Drawn before the scoreboard exists on the very first reset: the new scoreboard then
    // keeps its "00:00" until the next redraw. Kept as it was.
    showBoutClock();
    m_displayCreated = true;
    m_board.red.name = redName;
    m_board.blue.name = blueName;
    // Draws the senshu marks as well; with both totals at zero they are cleared in any case.
    showScores();
    showPenalty(Side::Red, redPenalty);
    showPenalty(Side::Blue, bluePenalty);
    m_board.red.vr = m_board.blue.vr = false;
    m_board.red.winner = m_board.blue.winner = false;
    m_board.extraShown = false;
    refreshPreview();
}

// ---- Points --------------------------------------------------------------------------------

void Bout::addAward(Side side, Award award) {
    Change c(*this);
    qint32& n = count(awards.of(side), award);
    // Stops at the largest value, since overflowing a signed integer is undefined in C++.
    if (n < kMax) ++n;
}

bool Bout::takeBackAward(Side side, Award award) {
    Change c(*this);
    qint32& n = count(awards.of(side), award);
    // With nothing to take back the answer is false, and point() then leaves the total alone.
    if (n <= 0) return false;
    --n;
    return true;
}

bool Bout::addOrTakeBackAward(Side side, Award award, bool ctrl) {
    Change c(*this);
    if (ctrl) return takeBackAward(side, award);
    addAward(side, award);
    return true;
}

qint32 Bout::pointsAfter(qint32 points, qint32 amount, bool ctrl) {
    // Worked out in 64 bits and then clamped: 2 points less 3 give 0, and the largest total plus 1
    // stays the largest.
    const qint64 r = ctrl ? qint64(points) - amount : qint64(points) + amount;
    return qint32(std::clamp<qint64>(r, 0, kMax));
}

void Bout::showSenshuMarks() {
    // Taking back the only point, 1:0 to 0:0, also drops the mark. senshuDisplay() does not pass
    // through here, so a mark set by hand at 0:0 stays until the scores are next drawn.
    if (redPoints == 0 && bluePoints == 0) redSenshu = blueSenshu = false;
}

void Bout::showScores() {
    Change c(*this);
    showSenshuMarks();
    View& v = display();
    v.red.score = QString::number(redPoints);
    v.blue.score = QString::number(bluePoints);
    v.red.senshu = redSenshu;
    v.blue.senshu = blueSenshu;
    refreshPreview();
}

void Bout::point(Side side, Award award, bool ctrl) {
    Change c(*this);
    if (!editGateOpen()) return;
    const bool accepted = addOrTakeBackAward(side, award, ctrl);
    qint32& total = side == Side::Red ? redPoints : bluePoints;
    if (accepted) total = pointsAfter(total, awardValue(award), ctrl);
    showScores();
    // Running or paused alike: the clock stops where it is, the result waits to be declared.
    if (m_leadRule && boutRunning && qAbs(redPoints - bluePoints) >= kLeadToWin) {
        // endOfBout() stops the bout timer but not the tenths. boutLeft is not touched, so the
        // board keeps the time at which the lead was reached.
        timer(TimerId::Tenths, false);
        m_endingBy = EndedBy::Lead;
        endOfBout();
    }
}

// ---- Penalties -----------------------------------------------------------------------------

qint32 Bout::penaltyAfterStep(qint32 level, bool ctrl) {
    return ctrl ? qMax(0, level - 1) : qMin(kPenaltyLevels, level + 1);
}

void Bout::showPenalty(Side side, qint32 level) {
    Change c(*this);
    auto& lamps = display().of(side).lamps;
    // Lamps add up: level 2 lights the first two. At the top level these stay lit and the last
    // lamp joins them.
    for (int k = 1; k < kPenaltyLevels; ++k)
        lamps[size_t(k - 1)] = level >= k;
    lamps[kPenaltyLevels - 1] = level == kPenaltyLevels; // H lights alone at the top level
    refreshPreview();
}

void Bout::penaltyStep(Side side, bool ctrl) {
    Change c(*this);
    if (!editGateOpen()) return;
    qint32& level = side == Side::Red ? redPenalty : bluePenalty;
    level = penaltyAfterStep(level, ctrl);
    showPenalty(side, level);
}

void Bout::penalty(Side side, qint32 level) {
    Change c(*this);
    if (!editGateOpen()) return;
    // Brought into range first, since showPenalty() lights the last lamp on an exact match and a
    // higher level would leave it dark.
    level = std::clamp(level, 0, kPenaltyLevels);
    (side == Side::Red ? redPenalty : bluePenalty) = level;
    showPenalty(side, level);
}

// ---- Senshu and VR -------------------------------------------------------------------------

void Bout::senshuDisplay() {
    View& v = display();
    v.red.senshu = redSenshu;
    v.blue.senshu = blueSenshu;
    refreshPreview();
}

void Bout::senshu(Side side) {
    Change c(*this);
    if (!editGateOpen()) return;
    bool& mine = side == Side::Red ? redSenshu : blueSenshu;
    bool& other = side == Side::Red ? blueSenshu : redSenshu;
    if (mine) {
        mine = false;
    } else {
        mine = true;
        // Setting one side's mark clears the other's, so this method leaves at most one.
        other = false;
    }
    senshuDisplay();
}

void Bout::vr(Side side) {
    Change c(*this);
    if (!editGateOpen()) return;
    bool& vr = display().of(side).vr;
    vr = !vr;
    refreshPreview();
}

// ---- Results -------------------------------------------------------------------------------

void Bout::declared(std::optional<Side> winner, Decision how) {
    // The flags change before the callback, so a snapshot taken from within it already shows the
    // result as settled.
    m_resultPending = false;
    m_resultDeclared = true;
    if (onResult)
        onResult(Result{true, winner, how, m_endedBy, m_durationSet, qint64(m_secondsRun) * kSecondMs});
}

// ---- Winner --------------------------------------------------------------------------------

std::optional<Side> Bout::awardsLeader() const {
    const SideAwards& r = awards.red;
    const SideAwards& b = awards.blue;
    // Compared from the highest award down, and the first difference decides: 2 Ippon alone beat 1
    // Ippon with 3 Wazaari. Equal in all three gives no leader.
    if (r.Ippon != b.Ippon) return r.Ippon > b.Ippon ? Side::Red : Side::Blue;
    if (r.Wazaari != b.Wazaari) return r.Wazaari > b.Wazaari ? Side::Red : Side::Blue;
    if (r.Yuko != b.Yuko) return r.Yuko > b.Yuko ? Side::Red : Side::Blue;
    return std::nullopt;
}

void Bout::declareWinner() {
    Change c(*this);
    if (boutRunning) return;
    bool decided = false;
    Decision how = Decision::None;
    View& v = display();
    // Points come first, then senshu on equal points, then the awards. At 5:5 with blue's mark
    // set, blue wins by Senshu; with no mark, awardsLeader() is asked.
    if (redPoints > bluePoints || (redPoints == bluePoints && redSenshu)) {
        v.red.winner = true;
        v.blue.winner = false;
        decided = true;
        how = redPoints == bluePoints ? Decision::Senshu : Decision::Score;
    }
    if (redPoints < bluePoints || (redPoints == bluePoints && blueSenshu)) {
        v.red.winner = false;
        v.blue.winner = true;
        decided = true;
        how = redPoints == bluePoints ? Decision::Senshu : Decision::Score;
    }
    if (!decided) {
        if (const auto leader = awardsLeader()) {
            v.red.winner = *leader == Side::Red;
            v.blue.winner = *leader == Side::Blue;
            decided = true;
            how = Decision::Awards;
        }
    }
    refreshPreview();
    // Nothing decided is nothing declared: the result keeps waiting for the operator.
    if (decided) declared(v.red.winner ? Side::Red : Side::Blue, how);
    if (decided) play(Cue::Winner);
}

void Bout::declare(Side side) {
    Change c(*this);
    if (boutRunning) return;
    View& v = display();
    // The operator's choice stands whatever the score says, and is reported as ByHand.
    v.red.winner = side == Side::Red;
    v.blue.winner = side == Side::Blue;
    refreshPreview();
    declared(side, Decision::ByHand);
    play(Cue::Winner);
}

// ---- Bout clock ----------------------------------------------------------------------------

void Bout::showBoutClock() {
    Change c(*this);
    // Settled before drawing but acted on after it, so that the white clock and cleared VR marks
    // set by endOfBout() are not painted over.
    const bool ends = boutLeft <= 0 && boutRunning;
    if (ends) {
        // The bout's time is out, and with it the tenths of its last second.
        timer(TimerId::Tenths, false);
        tenthsLeft = 0;
    }
    if (m_displayCreated) {
        m_board.clock = timeText(boutLeft);
        // For a running clock 16 seconds left is yellow and 15 is red; paused or at rest it is
        // white.
        m_board.clockColour = m_boutButton != Phase::Running ? Colour::White
                              : boutLeft > kWarningSeconds   ? Colour::Yellow
                                                             : Colour::Red;
        // The last second's texts, kept as they were: "00:01.10" for its first tenth, then
        // "00:00.9" to "00:00.0"; a last second reached with "-" skips straight to "00:00.0".
        if (boutLeft <= 1 && tenthsLeft >= 0) {
            if (tenthsLeft == kTenthsInLastSecond)
                m_board.clock += QStringLiteral(".10");
            else
                m_board.clock = QStringLiteral("00:00.") + QString::number(tenthsLeft);
        }
    }
    refreshPreview();
    // Every redraw at 15 seconds buzzes, a reset with a 00:15 preset too. Kept as it was.
    if (boutLeft == kWarningSeconds) play(Cue::Buzzer);
    if (ends) endOfBout();
}

// Runs once per bout: only a bout in progress can end.
void Bout::endOfBout() {
    timer(TimerId::Bout, false);
    boutRunning = false;
    m_boutButton = Phase::Rest;
    m_resultPending = true;
    // The caller sets m_endingBy just before the end. It is used once and goes back to Clock, so
    // the next bout does not inherit this one's reason.
    m_endedBy = m_endingBy;
    m_endingBy = EndedBy::Clock;
    // Reported without a winner, after the pending flag is set and before the board is tidied.
    if (onResult)
        onResult(Result{false, std::nullopt, Decision::None, m_endedBy, m_durationSet,
                        qint64(m_secondsRun) * kSecondMs});
    if (m_displayCreated) {
        m_board.clockColour = Colour::White;
        m_board.red.vr = m_board.blue.vr = false;
    }
    refreshPreview();
    play(Cue::BuzzerTwice);
}

void Bout::boutTick() {
    Change c(*this);
    if (boutLeft > 0) {
        --boutLeft;
        // Counts seconds that really ran: "+" and "-" move boutLeft but not this.
        if (boutRunning && m_secondsRun < kMax) ++m_secondsRun;
    }
    // From 2 seconds, one tick leaves 1 and starts ten tenths; the next leaves 0, and
    // showBoutClock() ends the bout.
    if (boutLeft == 1) {
        tenthsLeft = kTenthsInLastSecond;
        timer(TimerId::Tenths, true);
    }
    showBoutClock();
}

void Bout::tenthsTick() {
    Change c(*this);
    if (tenthsLeft > 0) --tenthsLeft;
    // Running out of tenths does not end the bout: boutLeft is still 1, the board shows "00:00.0",
    // and the end comes with boutTick().
    if (tenthsLeft <= 0) timer(TimerId::Tenths, false);
    showBoutClock();
}

void Bout::pauseOrGoOn() {
    Change c(*this);
    if (!boutRunning) return;
    // Pause and resume keep the rest of the running second: the bout's time stays exact.
    if (m_boutClock == Phase::Running) {
        pauseTimer(TimerId::Bout);
        pauseTimer(TimerId::Tenths);
        m_boutButton = Phase::Paused;
        // The colour is set directly; a redraw through showBoutClock() at 15 seconds would sound
        // the buzzer.
        display().clockColour = Colour::White;
        refreshPreview();
        play(Cue::Stop);
    } else {
        resumeTimer(TimerId::Bout);
        // Tenths at rest must stay so: resumeTimer() would set them going outside the last second.
        if (tenthsLeft > 0 && m_tenthsClock == Phase::Paused) resumeTimer(TimerId::Tenths);
        clockRuns();
    }
}

// The running clock shows in its colour, the extra time stops and hides, and corrections
// close until the bout is over.
void Bout::clockRuns() {
    // Set before the redraw, which picks the clock's colour from it.
    m_boutButton = Phase::Running;
    showBoutClock();
    display().extraShown = false;
    timer(TimerId::Extra, false);
    editAfterBout = false;
    refreshPreview();
    play(Cue::Start);
}

void Bout::start(qint32 boutSeconds) {
    Change c(*this);
    if (boutRunning) return;
    boutLeft = boutSeconds;
    // Remembered for the result as it was asked for; later corrections with "+" or "-" leave it
    // alone.
    m_durationSet = boutSeconds;
    m_secondsRun = 0;
    // Must be set before the first draw, or a bout of 0 seconds would not be seen to end there.
    boutRunning = true;
    showBoutClock();
    if (!boutRunning) return; // a bout of no time is over as soon as it starts
    timer(TimerId::Bout, true);
    clockRuns();
}

void Bout::plusSecond() {
    Change c(*this);
    if (!boutRunning) return;
    if (boutLeft < kMax) ++boutLeft;
    showBoutClock();
}

void Bout::minusSecond() {
    Change c(*this);
    if (!boutRunning) return;
    if (boutLeft > 0) --boutLeft;
    // The reason is set beforehand because the redraw may end the bout: from 1 second, "-" leaves
    // 0 and the end is reported as Minus. From 20 it leaves 19, and the reason goes back to Clock
    // for a later run-out.
    m_endingBy = EndedBy::Minus;
    showBoutClock();
    m_endingBy = EndedBy::Clock;
}

void Bout::endBout(bool ctrl) {
    Change c(*this);
    if (!boutRunning || !ctrl) return;
    // At rest before the redraw, so the final zero is drawn white.
    m_boutButton = Phase::Rest;
    // The time left is thrown away, but m_secondsRun is kept, so the result still tells how long
    // the bout ran.
    boutLeft = 0;
    m_endingBy = EndedBy::ByHand;
    showBoutClock(); // the end of the bout, with its one buzzer
    timer(TimerId::Bout, false);
    boutRunning = false;
    refreshPreview();
}

// ---- Extra-time clock ----------------------------------------------------------------------

void Bout::startExtra(qint32 extraSeconds) {
    Change c(*this);
    if (!extraButtonWorks() || m_extraButtonStops) return;
    extraLeft = extraSeconds;
    View& v = display();
    v.extra = timeText(extraLeft);
    v.extraShown = true;
    // From here the button stops the extra time; a second start is refused until stopExtra() turns
    // it back.
    m_extraButtonStops = true;
    refreshPreview();
    timer(TimerId::Extra, true);
}

// Stopping always works; only then is the duration read again, which may fail.
void Bout::stopExtra() {
    Change c(*this);
    if (!extraButtonWorks() || !m_extraButtonStops) return;
    m_extraButtonStops = false;
    timer(TimerId::Extra, false);
    display().extraShown = false;
    refreshPreview();
}

void Bout::loadExtra(qint32 extraSeconds) {
    Change c(*this);
    // Changes the time and its text but neither shows the clock nor starts it.
    extraLeft = extraSeconds;
    display().extra = timeText(extraLeft);
    refreshPreview();
}

void Bout::extraTick() {
    Change c(*this);
    if (extraLeft > 0) --extraLeft;
    // Tested rather than calling display(), so that a tick does not bring the display into being.
    if (m_displayCreated) {
        m_board.extra = timeText(extraLeft);
        refreshPreview();
    }
    // The timer stops, but "00:00" stays on the board and the button stays at stop, until
    // stopExtra() or a started bout clock hides it.
    if (extraLeft <= 0) {
        timer(TimerId::Extra, false);
        play(Cue::Stop);
    }
}

} // namespace core

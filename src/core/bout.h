#pragma once
// One bout: its state, its rules and its clocks, without windows. The console's handlers call
// in with what the operator did (Ctrl and the parsed durations are parameters), the timers call
// in with their ticks, and the bout answers with cues, timer commands, and a snapshot that the
// displays, the saved state and the web view read.
#include "snapshot.h"
#include "types.h"

#include <functional>
#include <optional>

namespace core {

class Bout : public MatchState {
public:
    // ---- State beyond the score and the counts of MatchState -------------------------------
    bool boutRunning = false;
    // "Maç sonrası skor düzenle": corrections allowed after the bout.
    bool editAfterBout = false;

    // ---- Outputs ---------------------------------------------------------------------------
    std::function<void(Cue)> onCue;
    std::function<void(TimerId, TimerOp)> onTimer;
    // A bout ended, or a winner was declared.
    std::function<void(const Result&)> onResult;
    // After every operation that may have changed what is shown or kept.
    std::function<void()> onChange;

    // ---- Reading ---------------------------------------------------------------------------
    // What the scoreboard shows.
    const View& board() const { return m_board; }
    // What the console's preview shows: the scoreboard as of the last refreshPreview.
    const View& preview() const { return m_preview; }
    Phase boutPhase() const { return m_boutButton; }
    Phase extraPhase() const;
    Phase tenthsPhase() const { return m_tenthsClock; }
    bool displayCreated() const { return m_displayCreated; }
    bool editGateOpen() const { return boutRunning || editAfterBout; }
    // A result nobody declared yet: the console's activation must not wipe it.
    bool resultPending() const { return m_resultPending; }
    // The activation of the console resets the bout only between bouts: not during one, and
    // not over a result that waits for its winner to be declared.
    bool activationResets() const { return !boutRunning && !m_resultPending; }
    // A winner declared and still on the board: the next reset takes it off.
    bool resultDeclared() const { return m_resultDeclared; }
    Snapshot snapshot() const;
    // Carries on a saved bout: paused where the audience last saw it, the extra time stopped.
    void restore(const Snapshot& s);

    // ---- The shell: reset, the display, names ----------------------------------------------
    // The scoreboard window exists from now on; writes that wait for it are done from now on.
    void markDisplayCreated();
    void resetAll(const QString& redName, const QString& blueName, qint32 boutSeconds, qint32 extraSeconds);
    void refreshPreview();
    // A name sent to the scoreboard (">" or the toggle); the preview follows at its next refresh.
    void sendName(Side side, const QString& name);
    void setEditAfterBout(bool on);
    // The 8-point rule: a lead of kLeadToWin stops the bout as its time running out would.
    void setLeadRule(bool on) { m_leadRule = on; }
    bool leadRule() const { return m_leadRule; }
    // The tournament list's card: the board and the preview show it at once, and it stays
    // through every reset until the next card.
    void setCard(const Card& card);
    const Card& card() const { return m_card; }

    // ---- Points ----------------------------------------------------------------------------
    void clearAwards() { awards = AwardCounts{}; }
    void addAward(Side side, Award award);
    bool takeBackAward(Side side, Award award);
    bool addOrTakeBackAward(Side side, Award award, bool ctrl);
    static qint32 pointsAfter(qint32 points, qint32 amount, bool ctrl);
    void showSenshuMarks();
    void showScores();
    // A point button: the edit gate, the count, and the total when the count was accepted.
    void point(Side side, Award award, bool ctrl);

    // ---- Penalties, senshu, VR, winner -----------------------------------------------------
    static qint32 penaltyAfterStep(qint32 level, bool ctrl);
    void showPenalty(Side side, qint32 level);
    // "CEZA": one level up, or down with Ctrl.
    void penaltyStep(Side side, bool ctrl);
    // "C1 >" to "H": straight to a level.
    void penalty(Side side, qint32 level);
    void senshu(Side side);
    void vr(Side side);
    // The side the award counts favour, if any: Ippon first, then Waza-ari, then Yuko.
    std::optional<Side> awardsLeader() const;
    // "GALİBİ İLAN ET".
    void declareWinner();
    // "KIRMIZI GALİP İLAN ET", "MAVİ GALİP İLAN ET".
    void declare(Side side);

    // ---- Clocks ----------------------------------------------------------------------------
    void showBoutClock();
    void boutTick();
    void tenthsTick();
    void extraTick();
    // The start button during a bout: pause, or go on.
    void pauseOrGoOn();
    // The start button from rest, after the shell has reset the bout and shown the scoreboard.
    void start(qint32 boutSeconds);
    void plusSecond();  // "+"
    void minusSecond(); // "-"
    void endBout(bool ctrl);
    // The extra-time button works only while the bout clock is at rest or paused.
    bool extraButtonWorks() const { return m_boutButton != Phase::Running; }
    void startExtra(qint32 extraSeconds);
    void stopExtra();
    // The extra time reloaded from its boxes after a stop.
    void loadExtra(qint32 extraSeconds);

    // Every public operation is one change: onChange runs once, when the outermost one ends.
    // A caller that makes several operations of one action holds one around them.
    class Change {
    public:
        explicit Change(Bout& b)
            : m_b(b) {
            ++m_b.m_depth;
        }
        ~Change() {
            if (--m_b.m_depth == 0 && m_b.onChange) m_b.onChange();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        Bout& m_b;
    };

private:
    View& display();
    void endOfBout();
    // The start button turns the clock on, from rest or from a pause.
    void clockRuns();
    void declared(std::optional<Side> winner, Decision how);
    void play(Cue c);
    void timer(TimerId id, bool on);
    void pauseTimer(TimerId id);
    void resumeTimer(TimerId id);
    Phase& timerPhase(TimerId id);
    void showWinner(bool red);
    void senshuDisplay();

    View m_board;
    View m_preview;
    Card m_card;
    bool m_displayCreated = false;
    // The start button's state, which is the clock's colour rule's; the timers' own phases.
    Phase m_boutButton = Phase::Rest;
    bool m_extraButtonStops = false; // the extra-time button reads "DURDUR"
    Phase m_boutClock = Phase::Rest;
    Phase m_tenthsClock = Phase::Rest;
    Phase m_extraClock = Phase::Rest;
    int m_depth = 0;
    bool m_resultPending = false;
    bool m_resultDeclared = false;
    EndedBy m_endingBy = EndedBy::Clock; // how the bout that is ending now ends
    bool m_leadRule = false;
    EndedBy m_endedBy = EndedBy::None;
    qint32 m_durationSet = 0;
    qint32 m_secondsRun = 0;
};

} // namespace core

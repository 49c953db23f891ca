#pragma once
// The values of one bout, without windows.
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace core {

enum class Side { Red, Blue };
enum class Award { Yuko, Wazaari, Ippon };
// A clock at rest (its start button reads "start"), running, or stopped part way.
enum class Phase { Rest, Running, Paused };
enum class Colour { White, Yellow, Red };
enum class Cue { Start, Stop, Buzzer, BuzzerTwice, Winner };
// The three periodic timers: the bout's seconds, its last second's tenths, the extra time's.
enum class TimerId { Bout, Tenths, Extra };
enum class TimerOp { Start, Stop, Pause, Resume };
// How a bout ended: its clock ran out, "-" took its last second, or "Maçı Bitir" with Ctrl.
// A lead of kLeadToWin points ends it too, where the hall has that rule on.
enum class EndedBy { None, Clock, Minus, ByHand, Lead };
// What decided a declared winner.
enum class Decision { None, Score, Senshu, Awards, ByHand };

inline constexpr qint32 kPenaltyLevels = 5;       // C1, C2, C3, HC, H
inline constexpr qint32 kLeadToWin = 8;           // the lead that ends a bout under the 8-point rule
inline constexpr qint32 kWarningSeconds = 15;     // the last-seconds warning
inline constexpr qint32 kTenthsInLastSecond = 10; // tenths left when the last second starts
inline constexpr int kSecondMs = 1000;
inline constexpr int kTenthMs = 100;

// One side's award counts.
struct SideAwards {
    qint32 Yuko = 0;
    qint32 Wazaari = 0;
    qint32 Ippon = 0;
    bool operator==(const SideAwards&) const = default;
};

struct AwardCounts {
    SideAwards red;
    SideAwards blue;
    bool operator==(const AwardCounts&) const = default;
    SideAwards& of(Side s) { return s == Side::Red ? red : blue; }
    const SideAwards& of(Side s) const { return s == Side::Red ? red : blue; }
};

// The score and the clocks' counts: the bout holds them, and its snapshot carries them.
struct MatchState {
    AwardCounts awards;
    qint32 redPoints = 0;
    qint32 bluePoints = 0;
    qint32 redPenalty = 0;
    qint32 bluePenalty = 0;
    bool redSenshu = false;
    bool blueSenshu = false;
    qint32 boutLeft = 0;
    qint32 extraLeft = 0;
    qint32 tenthsLeft = 0;
    bool operator==(const MatchState&) const = default;
};

// What one display shows of a side.
struct SideView {
    QString name = QStringLiteral("...");
    QString score = QStringLiteral("0");
    bool senshu = false;
    bool vr = false;
    bool winner = false;
    std::array<bool, kPenaltyLevels> lamps{};
    QString club; // the tournament list's, empty without a card
    bool operator==(const SideView&) const = default;
};

// What one display shows: the scoreboard, or the console's preview as of its last refresh.
// A new display reads "...", "0" and "00:00", with every mark and lamp out.
struct View {
    SideView red;
    SideView blue;
    QString clock = QStringLiteral("00:00");
    Colour clockColour = Colour::White;
    bool extraShown = false;
    QString extra = QStringLiteral("00:00");
    QString title; // the bout's card in one line, empty without a card
    bool operator==(const View&) const = default;
    SideView& of(Side s) { return s == Side::Red ? red : blue; }
    const SideView& of(Side s) const { return s == Side::Red ? red : blue; }
};

// The tournament list's bout on the mat: its number, its category and the sides' clubs.
struct Card {
    int number = 0; // 0: none
    QString category;
    QString redClub, blueClub;
    bool operator==(const Card&) const = default;
    bool isEmpty() const; // no number, no category, no clubs
    const QString& club(Side s) const;
};

// The next waiting bout of the list, for "next up" on the web view.
struct NextUp {
    int number = 0;
    QString category;
    QString redName, redClub, blueName, blueClub;
    bool operator==(const NextUp&) const = default;
};

// The card's line on the board: "ERKEK BÜYÜKLER -60 KG · MAÇ 12", only "MAÇ 12" without a
// category, only the category without a number, empty without either.
QString cardTitle(const Card& c);
// The same line in the language in use ("… · BOUT 12"), for a window only: cardTitle()'s is
// the one kept in the saved bout and sent to the web view, in every language the same.
QString cardTitleShown(const Card& c);
// A kept line (a view's title, read back from a saved bout too) in the language in use: only its
// bout number's word changes, the category stays as the list has it.
QString cardTitleShown(const QString& kept);

// A bout that ended, or a winner declared: what the results log keeps beside the snapshot.
struct Result {
    bool declared = false; // false: the bout ended
    std::optional<Side> winner;
    Decision decision = Decision::None;
    EndedBy endedBy = EndedBy::None;
    qint32 durationSet = 0; // seconds, as the bout was started
    qint64 timeRunMs = 0;   // as the bout clock counted it
};

// The side keys as the operator reads them.
QString sideKey(Side s);    // "KIRMIZI", "MAVİ"
QString awardKey(Award a);  // "YUKO", "WAZAARI", "IPPON"
qint32 awardValue(Award a); // 1, 2, 3
QString cueFile(Cue c);     // "baslat.wav", ...

// The names written to disk and to the web view: one spelling each, shared by every writer.
QString sideName(Side s);         // "red", "blue"
QString decisionName(Decision d); // "" for None, "score", "senshu", "awards", "by hand"
QString endedByName(EndedBy e);   // "" for None, "clock", "minus", "by hand"

// Minutes and seconds, two digits each ("03:00"); zeroPadded pads or cuts to `digits` digits.
QString zeroPadded(qint64 value, int digits);
QString timeText(qint64 seconds);

// The capital a typed letter becomes in a name: Turkish rules, dotted and dotless i apart.
QChar upperCaseLetter(QChar key);

} // namespace core

#pragma once
// Everything the audience sees and everything needed to carry on the bout, as one value.
#include "jsonWriter.h"
#include "types.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace core {

struct Snapshot : MatchState {
    View board;
    Phase boutClock = Phase::Rest;   // the bout clock, as its start button shows it
    Phase tenthsClock = Phase::Rest; // the tenths of the last second
    Phase extraClock = Phase::Rest;  // the extra-time clock
    bool editAfterBout = false;
    bool displayCreated = false;
    // A bout ended and its winner not declared yet: nothing may wipe it but the operator.
    bool resultPending = false;
    EndedBy endedBy = EndedBy::None;
    qint32 durationSet = 0; // the last bout's duration as started, in seconds
    qint32 secondsRun = 0;  // seconds its clock has counted
    Card card;              // the tournament list's, kept through every reset

    // Whether there is anything to bring back after a restart.
    bool worthRestoring() const { return inProgress() || resultPending; }

    bool operator==(const Snapshot&) const = default;
    bool inProgress() const { return boutClock != Phase::Rest; }

    // The saved bout as compact JSON, the bytes QJsonDocument::toJson(Compact) makes of the same
    // object (keys in its order), written without building one; writeJson() writes it as a value
    // into a larger object.
    QByteArray toJsonBytes() const;
    void writeJson(JsonWriter& w) const;
    // Nothing is trusted: a missing field, a wrong type or a value out of range gives no
    // snapshot, and `why` says what was wrong. The card and its texts on the board are written
    // only when there are any, and missing they are none: older saves restore without a card.
    static std::optional<Snapshot> fromJson(const QJsonObject& o, QString* why = nullptr);
};

// What the web view shows: names, scores, counts, penalty levels, marks and both clocks, as
// {"red": {...}, "blue": {...}, "clock": {"text", "colour", "running"}, "extra": {"text", "shown"}}.
// With a card, "bout": {"number", "category"} and each side's "club"; with `next`,
// "next": {"number", "category", "red": {"name", "club"}, "blue": {"name", "club"}}; while
// files of the mat cannot be written, "unsaved": their names (absent, not empty, otherwise).
// Compact bytes, those QJsonDocument::toJson(Compact) makes of the same object.
QByteArray webStateJson(const Snapshot& s, const NextUp* next = nullptr, const QStringList& unsaved = {});

QString phaseName(Phase p);
QString colourName(Colour c);

} // namespace core

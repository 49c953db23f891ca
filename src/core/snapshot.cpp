/*
 * Turns a bout's state into compact JSON bytes, once for saving and once for the web view, and
 * reads a saved bout back with checks. Both writers push keys and values straight through a
 * JsonWriter, which places the commas but does not sort, so the order of the calls is the order of
 * the bytes. Snapshot::writeJson() and Snapshot::fromJson() are a pair: a key or a spelling
 * changed in one has to change in the other. On the way back a Reader notes faults while the
 * fields are filled, and the snapshot is handed out only if there were none.
 */
#include "snapshot.h"

#include "i18n/language.h"
#include "jsonReader.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace core {
namespace {

// The writers below give each object's keys in QJsonObject's order (see jsonWriter.h).

void writeSide(JsonWriter& w, const SideView& v) {
    // The club is written only when there is one, and Reader::side() reads it as a text that may
    // be absent. It stands first because "club" sorts before "lamps".
    w.beginObject();
    if (!v.club.isEmpty()) {
        w.key("club");
        w.string(v.club);
    }
    w.key("lamps");
    w.beginArray();
    // One flag per lamp, the lowest penalty first: with the first two lit the array is
    // [true,true,false,false,false]. Reader::side() refuses an array of another length.
    for (bool l : v.lamps)
        w.boolean(l);
    w.endArray();
    w.key("name");
    w.string(v.name);
    w.key("score");
    w.string(v.score);
    w.key("senshu");
    w.boolean(v.senshu);
    w.key("vr");
    w.boolean(v.vr);
    w.key("winner");
    w.boolean(v.winner);
    w.endObject();
}

// All four members are written even when empty, because Reader::card() asks for each of them once
// the card's object is there. A card with nothing in it is left out by writeJson() before it gets
// here.
void writeCard(JsonWriter& w, const Card& c) {
    w.beginObject();
    w.key("blueClub");
    w.string(c.blueClub);
    w.key("category");
    w.string(c.category);
    w.key("number");
    w.integer(c.number);
    w.key("redClub");
    w.string(c.redClub);
    w.endObject();
}

// The keys go in sorted order, the reverse of the order of the fields in SideAwards.
// Reader::counts() finds them by key, so the two orders need not agree.
void writeCounts(JsonWriter& w, const SideAwards& t) {
    w.beginObject();
    w.key("ippon");
    w.integer(t.Ippon);
    w.key("wazaari");
    w.integer(t.Wazaari);
    w.key("yuko");
    w.integer(t.Yuko);
    w.endObject();
}

// The level as the lamps show it: the highest lit one.
int penaltyLevel(const SideView& v) {
    // The loop does not stop at the first lit lamp, so a later one overwrites the level: lamps 0
    // and 2 lit give 3, none lit gives 0.
    int penalty = 0;
    for (int k = 0; k < kPenaltyLevels; ++k)
        if (v.lamps[size_t(k)]) penalty = k + 1;
    return penalty;
}

// A fault in a saved bout: the key as it is in the file, what is wrong with it in the language
// in use.
QString described(const QString& key, const char* what) {
    // Both places are filled by one arg() call, so a percent sign inside the key is not taken for
    // a place. QT_TRANSLATE_NOOP only marks the callers' texts for the translators; the
    // translation itself happens here, when the fault is described.
    return QStringLiteral("\"%1\" %2").arg(key, i18n::translate("Core", what));
}

// Given to CheckedJson by Reader's constructor as the wording of its faults. The two numbers are
// left unnamed because no text here uses them. The three kinds that break out of the switch share
// the wording after it.
QString faultWords(CheckedJson::Fault fault, const QString& key, int, int) {
    switch (fault) {
    case CheckedJson::Fault::NotText:
        return described(key, QT_TRANSLATE_NOOP("Core", "bir metin değil"));
    case CheckedJson::Fault::NotFlag:
        return described(key, QT_TRANSLATE_NOOP("Core", "doğru ya da yanlış değil"));
    case CheckedJson::Fault::NotInteger:
        return described(key, QT_TRANSLATE_NOOP("Core", "aralıkta bir tam sayı değil"));
    case CheckedJson::Fault::NotObject:
    case CheckedJson::Fault::NotList: // a saved bout holds no list of texts
    case CheckedJson::Fault::NotTexts:
        break;
    }
    return described(key, QT_TRANSLATE_NOOP("Core", "bir nesne değil"));
}

// The saved bout's own values on the checked reader.
class Reader : public CheckedJson {
public:
    Reader()
        : CheckedJson(faultWords) {}

    // A missing card is no fault and gives an empty one, which is how writeJson() saves a bout
    // without a card. A key that is there must hold a whole card. The number may be anything in
    // the qint32 range, since only 0 has a meaning of its own.
    Card card(const QJsonObject& o, const char* key) {
        if (!o.contains(QLatin1String(key))) return {};
        const QJsonObject c = object(o, QLatin1String(key));
        constexpr int lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
        Card card;
        card.number = integer(c, "number", lo, hi);
        card.category = text(c, "category");
        card.redClub = text(c, "redClub");
        card.blueClub = text(c, "blueClub");
        return card;
    }
    // Compares the text with phaseName() of each phase, so the spellings live in one place; a new
    // phase has to be added to this list too. The Rest returned after fail() only fills the field,
    // as fromJson() asks ok() before it gives the snapshot out.
    Phase phase(const QJsonObject& o, const char* key) {
        const QString t = text(o, key);
        for (Phase p : {Phase::Rest, Phase::Running, Phase::Paused})
            if (t == phaseName(p)) return p;
        fail(described(QLatin1String(key), QT_TRANSLATE_NOOP("Core", "bir saat evresi değil")));
        return Phase::Rest;
    }
    // Works as phase() does, with colourName() for the spellings and White as the filler after a
    // fault.
    Colour colour(const QJsonObject& o, const char* key) {
        const QString t = text(o, key);
        for (Colour c : {Colour::White, Colour::Yellow, Colour::Red})
            if (t == colourName(c)) return c;
        fail(described(QLatin1String(key), QT_TRANSLATE_NOOP("Core", "bir saat rengi değil")));
        return Colour::White;
    }
    // The side's key is the sideName() that writeJson() wrote it under. Only the club is read with
    // newerText(), because writeSide() leaves that key out when it is empty.
    SideView side(const QJsonObject& o, Side which) {
        const QJsonObject s = object(o, sideName(which));
        SideView v;
        v.name = text(s, "name");
        v.score = text(s, "score");
        v.senshu = flag(s, "senshu");
        v.vr = flag(s, "vr");
        v.winner = flag(s, "winner");
        v.club = newerText(s, "club");
        // toArray() gives an empty array when the key is missing or holds something else, so the
        // length test below catches those cases as well.
        const QJsonArray lamps = s.value(QStringLiteral("lamps")).toArray();
        if (lamps.size() != kPenaltyLevels)
            fail(described(QStringLiteral("lamps"), QT_TRANSLATE_NOOP("Core", "beş lamba içermiyor")));
        // Bounded by both lengths: after a wrong length the loop still runs, but reads no entry
        // the file lacks and writes none past the fifth lamp.
        for (int k = 0; k < kPenaltyLevels && k < lamps.size(); ++k) {
            if (!lamps.at(k).isBool()) fail(Fault::NotFlag, QStringLiteral("lamps"));
            v.lamps[size_t(k)] = lamps.at(k).toBool();
        }
        return v;
    }
    SideAwards counts(const QJsonObject& o, const char* key) {
        const QJsonObject c = object(o, QLatin1String(key));
        constexpr int max = std::numeric_limits<qint32>::max();
        // The braces fill SideAwards by position, so this order has to follow its fields: Yuko,
        // Wazaari, Ippon. Counts below zero are refused.
        return {integer(c, "yuko", 0, max), integer(c, "wazaari", 0, max), integer(c, "ippon", 0, max)};
    }
};

} // namespace

// These spellings are in the saved bouts and Reader::phase() matches them exactly, so a changed
// one makes older saves unreadable.
QString phaseName(Phase p) {
    switch (p) {
    case Phase::Rest:
        return QStringLiteral("rest");
    case Phase::Running:
        return QStringLiteral("running");
    case Phase::Paused:
        return QStringLiteral("paused");
    }
    return {};
}

// Both the saved bout and the web view's state carry these spellings, and Reader::colour() reads
// them back.
QString colourName(Colour c) {
    switch (c) {
    case Colour::White:
        return QStringLiteral("white");
    case Colour::Yellow:
        return QStringLiteral("yellow");
    case Colour::Red:
        return QStringLiteral("red");
    }
    return {};
}

// The writer lives for this one call, since take() leaves it without its buffer. To put the
// snapshot inside a larger object, call writeJson() on that object's writer instead.
QByteArray Snapshot::toJsonBytes() const {
    JsonWriter w;
    writeJson(w);
    return w.take();
}

// The side keys come from sideName(): "blue" sorts first, "red" last.
void Snapshot::writeJson(JsonWriter& w) const {
    w.beginObject();
    w.key("board");
    w.beginObject();
    w.key(sideName(Side::Blue));
    writeSide(w, board.blue);
    w.key("clock");
    w.string(board.clock);
    w.key("clockColour");
    w.string(colourName(board.clockColour));
    w.key("extra");
    w.string(board.extra);
    w.key("extraShown");
    w.boolean(board.extraShown);
    w.key(sideName(Side::Red));
    writeSide(w, board.red);
    // An empty title is left out, and fromJson() reads it with newerText() for that reason.
    if (!board.title.isEmpty()) {
        w.key("title");
        w.string(board.title);
    }
    w.endObject();
    w.key("boutClock");
    w.string(phaseName(boutClock));
    w.key("boutSeconds");
    w.integer(boutLeft);
    // The key is written only after the test, since a key with no value behind it would break the
    // object.
    if (!card.isEmpty()) {
        w.key("card");
        writeCard(w, card);
    }
    // Several keys differ from their fields: this one carries editAfterBout, "boutSeconds" carries
    // boutLeft and "totalBlue" carries bluePoints. A renamed field must not rename its key, or
    // older saves would not load.
    w.key("correction");
    w.boolean(editAfterBout);
    w.key("countsBlue");
    writeCounts(w, awards.blue);
    w.key("countsRed");
    writeCounts(w, awards.red);
    w.key("displayCreated");
    w.boolean(displayCreated);
    w.key("durationSet");
    w.integer(durationSet);
    w.key("endedBy");
    // Saved as the enumerator's number, None 0 up to Lead 4. A value put in the middle of EndedBy
    // would give the numbers in older saves another meaning.
    w.integer(int(endedBy));
    w.key("extraClock");
    w.string(phaseName(extraClock));
    w.key("extraSeconds");
    w.integer(extraLeft);
    w.key("penaltyBlue");
    w.integer(bluePenalty);
    w.key("penaltyRed");
    w.integer(redPenalty);
    w.key("resultPending");
    w.boolean(resultPending);
    w.key("secondsRun");
    w.integer(secondsRun);
    w.key("senshuBlue");
    w.boolean(blueSenshu);
    w.key("senshuRed");
    w.boolean(redSenshu);
    w.key("tenths");
    w.integer(tenthsLeft);
    w.key("tenthsClock");
    w.string(phaseName(tenthsClock));
    w.key("totalBlue");
    w.integer(bluePoints);
    w.key("totalRed");
    w.integer(redPoints);
    w.endObject();
}

// Reads all the fields first and asks ok() once at the end, so no line in between has to test for
// a fault. Fields are found by key, so their order here is free.
std::optional<Snapshot> Snapshot::fromJson(const QJsonObject& o, QString* why) {
    Reader r;
    constexpr int max = std::numeric_limits<qint32>::max();
    Snapshot s;
    const QJsonObject view = r.object(o, QStringLiteral("board"));
    s.board.red = r.side(view, Side::Red);
    s.board.blue = r.side(view, Side::Blue);
    s.board.clock = r.text(view, "clock");
    s.board.clockColour = r.colour(view, "clockColour");
    s.board.extraShown = r.flag(view, "extraShown");
    s.board.extra = r.text(view, "extra");
    s.board.title = r.newerText(view, "title");
    s.card = r.card(o, "card");
    s.awards.red = r.counts(o, "countsRed");
    s.awards.blue = r.counts(o, "countsBlue");
    s.redPoints = r.integer(o, "totalRed", 0, max);
    s.bluePoints = r.integer(o, "totalBlue", 0, max);
    s.redPenalty = r.integer(o, "penaltyRed", 0, kPenaltyLevels);
    s.bluePenalty = r.integer(o, "penaltyBlue", 0, kPenaltyLevels);
    s.redSenshu = r.flag(o, "senshuRed");
    s.blueSenshu = r.flag(o, "senshuBlue");
    s.boutLeft = r.integer(o, "boutSeconds", 0, max);
    s.extraLeft = r.integer(o, "extraSeconds", 0, max);
    // The upper end is included: the last second starts with all 10 tenths left, so 10 is valid
    // and 11 is refused.
    s.tenthsLeft = r.integer(o, "tenths", 0, kTenthsInLastSecond);
    s.boutClock = r.phase(o, "boutClock");
    s.tenthsClock = r.phase(o, "tenthsClock");
    s.extraClock = r.phase(o, "extraClock");
    s.editAfterBout = r.flag(o, "correction");
    s.displayCreated = r.flag(o, "displayCreated");
    s.resultPending = r.flag(o, "resultPending");
    // The range is checked before the cast, so the number is one of the enumerators from None to
    // Lead. A new last enumerator has to replace Lead here.
    s.endedBy = EndedBy(r.integer(o, "endedBy", int(EndedBy::None), int(EndedBy::Lead)));
    s.durationSet = r.integer(o, "durationSet", 0, max);
    s.secondsRun = r.integer(o, "secondsRun", 0, max);
    // `why` may be null when the caller wants no reason. The partly filled snapshot is dropped
    // here.
    if (!r.ok()) {
        if (why) *why = r.why();
        return std::nullopt;
    }
    return s;
}

// A smaller state than the saved one, for display only: nothing here reads it back. 512 bytes are
// the starting room, and the writer grows past them when names or file names are long.
QByteArray webStateJson(const Snapshot& s, const NextUp* next, const QStringList& unsaved) {
    JsonWriter w(512);
    // One test decides both the "bout" object and the clubs of the two sides, so they appear or
    // stay away together. With a card, a side without a club still gets the key, with an empty
    // text.
    const bool card = !s.card.isEmpty();
    const auto side = [&](Side which) {
        const SideView& v = s.board.of(which);
        const SideAwards& t = s.awards.of(which);
        w.key(sideName(which));
        w.beginObject();
        if (card) {
            w.key("club");
            w.string(s.card.club(which));
        }
        w.key("ippon");
        w.integer(t.Ippon);
        w.key("name");
        w.string(v.name);
        w.key("penalty");
        // Taken from the lamps on the board rather than from bluePenalty or redPenalty, so the
        // page agrees with what the display shows.
        w.integer(penaltyLevel(v));
        // A score that reads as a number goes as one.
        w.key("score");
        bool isNumber = false;
        // "7" goes out as the number 7; an empty text, or one too large for an int, fails the
        // conversion and goes out as the text it is.
        const int score = v.score.toInt(&isNumber);
        if (isNumber)
            w.integer(score);
        else
            w.string(v.score);
        w.key("senshu");
        w.boolean(v.senshu);
        w.key("vr");
        w.boolean(v.vr);
        w.key("wazaari");
        w.integer(t.Wazaari);
        w.key("winner");
        w.boolean(v.winner);
        w.key("yuko");
        w.integer(t.Yuko);
        w.endObject();
    };
    const auto nextSide = [&](Side which, const QString& name, const QString& club) {
        w.key(sideName(which));
        w.beginObject();
        w.key("club");
        w.string(club);
        w.key("name");
        w.string(name);
        w.endObject();
    };
    w.beginObject();
    // The sides are written far apart because the keys are sorted: "blue" before "bout" and
    // "clock", "red" after "next".
    side(Side::Blue);
    if (card) {
        w.key("bout");
        w.beginObject();
        w.key("category");
        w.string(s.card.category);
        w.key("number");
        w.integer(s.card.number);
        w.endObject();
    }
    w.key("clock");
    w.beginObject();
    w.key("colour");
    w.string(colourName(s.board.clockColour));
    w.key("running");
    w.boolean(s.boutClock == Phase::Running);
    w.key("text");
    w.string(s.board.clock);
    w.endObject();
    w.key("extra");
    w.beginObject();
    w.key("shown");
    w.boolean(s.board.extraShown);
    w.key("text");
    w.string(s.board.extra);
    w.endObject();
    if (next) {
        w.key("next");
        w.beginObject();
        nextSide(Side::Blue, next->blueName, next->blueClub);
        w.key("category");
        w.string(next->category);
        w.key("number");
        w.integer(next->number);
        nextSide(Side::Red, next->redName, next->redClub);
        w.endObject();
    }
    side(Side::Red);
    if (!unsaved.isEmpty()) {
        w.key("unsaved");
        w.beginArray();
        for (const QString& file : unsaved)
            w.string(file);
        w.endArray();
    }
    w.endObject();
    return w.take();
}

} // namespace core

#pragma once
// Random texts and snapshots for the tests that compare our JSON bytes with Qt's: the texts are
// made of the pieces a JSON writer gets wrong (escapes, control characters, UTF-8 of every length,
// surrogate pairs and lone halves), the snapshots take every value their fields can hold.
#include "core/jsonReader.h"
#include "core/snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <iterator>
#include <limits>

namespace randomjson {

// One piece of text of a random kind.
inline QString piece(QRandomGenerator& g) {
    static const char16_t kEscaped[] = u"\"\\/\b\f\n\r\t\x7f";
    static const QString kTurkish = QStringLiteral("ÇçĞğİıÖöŞşÜü");
    switch (g.bounded(12)) {
    case 0: // printable ASCII
        return QString(QChar(char16_t(g.bounded(0x20, 0x7f))));
    case 1:
        return QString(QChar(kEscaped[g.bounded(int(std::size(kEscaped) - 1))]));
    case 2: // control characters
        return QString(QChar(char16_t(g.bounded(0x20))));
    case 3:
        return QString(kTurkish.at(g.bounded(int(kTurkish.size()))));
    case 4: // two bytes of UTF-8
        return QString(QChar(char16_t(g.bounded(0x80, 0x800))));
    case 5: { // three bytes, surrogates left out
        const auto u = char16_t(g.bounded(0x800, 0xf800));
        return QString(QChar(char16_t(u >= 0xd800 ? u + 0x800 : u)));
    }
    case 6: { // four bytes: a surrogate pair
        const char32_t c = g.bounded(0x10000u, 0x110000u);
        return QString::fromUcs4(&c, 1);
    }
    case 7: // a high surrogate alone, a low one alone, or the two the wrong way round
        switch (g.bounded(3)) {
        case 0:
            return QString(QChar(char16_t(g.bounded(0xd800, 0xdc00))));
        case 1:
            return QString(QChar(char16_t(g.bounded(0xdc00, 0xe000))));
        default:
            return QString(QChar(char16_t(g.bounded(0xdc00, 0xe000)))) +
                   QChar(char16_t(g.bounded(0xd800, 0xdc00)));
        }
    case 8: { // the ends of the planes and the characters some writers escape
        static const char16_t kEdges[] = {0x80, 0x7ff, 0x800, 0xfeff, 0xfffe, 0xffff, 0x2028, 0x2029, 0xe000};
        return QString(QChar(kEdges[g.bounded(int(std::size(kEdges)))]));
    }
    case 9: // any code unit at all
        return QString(QChar(char16_t(g.bounded(0x10000))));
    default: // words, as names mostly are
        return QStringLiteral("AYŞE ");
    }
}

inline QString text(QRandomGenerator& g, int maxPieces = 12) {
    QString s;
    for (int n = g.bounded(maxPieces + 1); n > 0; --n)
        s += piece(g);
    return s;
}

// A count of any size, the edges more often than chance would give them.
inline qint32 count(QRandomGenerator& g) {
    constexpr qint32 max = std::numeric_limits<qint32>::max();
    switch (g.bounded(6)) {
    case 0:
        return 0;
    case 1:
        return max;
    case 2:
        return qint32(g.bounded(10));
    case 3: // negative too: the writer must not care
        return qint32(g.generate());
    default:
        return qint32(g.bounded(max) + 1);
    }
}

// What a score box can read: a number, something close to one, or any text.
inline QString score(QRandomGenerator& g) {
    static const char* const kNear[] = {"0",    "-0",         "+7",         " 12",         "12 ",
                                        "007",  "2147483647", "2147483648", "-2147483648", "1e3",
                                        "0x1F", "3.5",        "",           "--1"};
    switch (g.bounded(3)) {
    case 0:
        return QString::number(count(g));
    case 1:
        return QString::fromLatin1(kNear[g.bounded(int(std::size(kNear)))]);
    default:
        return text(g, 4);
    }
}

inline core::SideView side(QRandomGenerator& g) {
    core::SideView v;
    v.name = text(g);
    v.score = score(g);
    v.senshu = g.bounded(2);
    v.vr = g.bounded(2);
    v.winner = g.bounded(2);
    for (bool& l : v.lamps)
        l = g.bounded(2);
    if (g.bounded(2)) v.club = text(g);
    return v;
}

inline core::SideAwards counts(QRandomGenerator& g) {
    return {count(g), count(g), count(g)};
}

// A card with any of its parts, or none of them.
inline core::Card card(QRandomGenerator& g) {
    core::Card c;
    if (g.bounded(2)) c.number = count(g);
    if (g.bounded(2)) c.category = text(g);
    if (g.bounded(2)) c.redClub = text(g);
    if (g.bounded(2)) c.blueClub = text(g);
    return c;
}

inline core::NextUp nextUp(QRandomGenerator& g) {
    return {count(g), text(g), text(g), text(g), text(g), text(g)};
}

inline core::Snapshot snapshot(QRandomGenerator& g) {
    const auto phase = [&] { return core::Phase(g.bounded(3)); };
    core::Snapshot s;
    s.awards = {counts(g), counts(g)};
    s.redPoints = count(g);
    s.bluePoints = count(g);
    s.redPenalty = qint32(g.bounded(core::kPenaltyLevels + 1));
    s.bluePenalty = qint32(g.bounded(core::kPenaltyLevels + 1));
    s.redSenshu = g.bounded(2);
    s.blueSenshu = g.bounded(2);
    s.boutLeft = count(g);
    s.extraLeft = count(g);
    s.tenthsLeft = qint32(g.bounded(core::kTenthsInLastSecond + 1));
    s.board.red = side(g);
    s.board.blue = side(g);
    s.board.clock = g.bounded(2) ? core::timeText(count(g)) : text(g, 4);
    s.board.clockColour = core::Colour(g.bounded(3));
    s.board.extraShown = g.bounded(2);
    s.board.extra = g.bounded(2) ? core::timeText(count(g)) : text(g, 4);
    s.boutClock = phase();
    s.tenthsClock = phase();
    s.extraClock = phase();
    s.editAfterBout = g.bounded(2);
    s.displayCreated = g.bounded(2);
    s.resultPending = g.bounded(2);
    s.endedBy = core::EndedBy(g.bounded(4));
    s.durationSet = count(g);
    s.secondsRun = count(g);
    if (g.bounded(2)) s.board.title = text(g);
    if (g.bounded(2)) s.card = card(g);
    return s;
}

// Where our bytes first part from Qt's, with a little of each around it; empty when they agree.
inline QString difference(const QByteArray& ours, const QByteArray& qts) {
    if (ours == qts) return {};
    qsizetype at = 0;
    while (at < ours.size() && at < qts.size() && ours[at] == qts[at])
        ++at;
    const qsizetype from = qMax(qsizetype(0), at - 30);
    return QStringLiteral("bytes differ at %1 of %2 (Qt's %3):\n ours ...%4\n Qt's ...%5")
        .arg(at)
        .arg(ours.size())
        .arg(qts.size())
        .arg(QString::fromLatin1(ours.mid(from, 60).toPercentEncoding(" {}[]:,\"\\")),
             QString::fromLatin1(qts.mid(from, 60).toPercentEncoding(" {}[]:,\"\\")));
}

// Qt's own bytes of the object that `bytes` hold: the same bytes when ours are written as Qt
// writes (its order of keys, its escapes and numbers).
inline QByteArray asQtWritesIt(const QByteArray& bytes) {
    return QJsonDocument(core::readJson(bytes).object()).toJson(QJsonDocument::Compact);
}

// The web view's state as the page reads it, taken field by field from the snapshot: what the
// program's bytes must hold.
inline QJsonObject expectedWebState(const core::Snapshot& s, const core::NextUp* next = nullptr,
                                    const QStringList& unsaved = {}) {
    const bool card = !s.card.isEmpty();
    const auto side = [&](core::Side which) {
        const core::SideView& v = s.board.of(which);
        const core::SideAwards& t = s.awards.of(which);
        int penalty = 0; // the highest lamp lit
        for (int k = 0; k < core::kPenaltyLevels; ++k)
            if (v.lamps[size_t(k)]) penalty = k + 1;
        bool isNumber = false;
        const int score = v.score.toInt(&isNumber);
        QJsonObject o{{"name", v.name},     {"score", isNumber ? QJsonValue(score) : QJsonValue(v.score)},
                      {"yuko", t.Yuko},     {"wazaari", t.Wazaari},
                      {"ippon", t.Ippon},   {"penalty", penalty},
                      {"senshu", v.senshu}, {"vr", v.vr},
                      {"winner", v.winner}};
        if (card) o.insert("club", s.card.club(which));
        return o;
    };
    QJsonObject o{{"red", side(core::Side::Red)},
                  {"blue", side(core::Side::Blue)},
                  {"clock", QJsonObject{{"text", s.board.clock},
                                        {"colour", core::colourName(s.board.clockColour)},
                                        {"running", s.boutClock == core::Phase::Running}}},
                  {"extra", QJsonObject{{"text", s.board.extra}, {"shown", s.board.extraShown}}}};
    if (card) o.insert("bout", QJsonObject{{"number", s.card.number}, {"category", s.card.category}});
    if (next) {
        const auto nextSide = [](const QString& name, const QString& club) {
            return QJsonObject{{"name", name}, {"club", club}};
        };
        o.insert("next", QJsonObject{{"number", next->number},
                                     {"category", next->category},
                                     {"red", nextSide(next->redName, next->redClub)},
                                     {"blue", nextSide(next->blueName, next->blueClub)}});
    }
    if (!unsaved.isEmpty()) o.insert("unsaved", QJsonArray::fromStringList(unsaved));
    return o;
}

// Where the web view's bytes part from what they must be: Qt's bytes of the expected state.
inline QString webStateDifference(const core::Snapshot& s, const core::NextUp* next = nullptr,
                                  const QStringList& unsaved = {}) {
    return difference(core::webStateJson(s, next, unsaved),
                      QJsonDocument(expectedWebState(s, next, unsaved)).toJson(QJsonDocument::Compact));
}

} // namespace randomjson

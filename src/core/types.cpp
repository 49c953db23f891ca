/*
 * Holds the small rules behind the values of a bout: the card's title line, the fixed names of the
 * enumerators, and the formatting of clock times and capitals. The functions keep no state of
 * their own apart from one compiled pattern. Two kinds of text must stay apart: the fixed ones
 * that are saved, and the translated ones that are only shown. The card's title exists in both
 * kinds, and the shown form can also be made from a kept line.
 */
#include "types.h"

#include "i18n/language.h"

#include <QRegularExpression>

namespace core {

// A single filled field makes the card count as present, and it is then saved and sent to the web
// view.
bool Card::isEmpty() const {
    return number == 0 && category.isEmpty() && redClub.isEmpty() && blueClub.isEmpty();
}

// The reference points into the card, so it must not outlive it.
const QString& Card::club(Side s) const {
    return s == Side::Red ? redClub : blueClub;
}

namespace {

// boutWord carries the place for the number. Category "A" with number 12 gives "A · MAÇ 12";
// without either the result is empty.
QString titleWith(const Card& c, const QString& boutWord) {
    const QString bout = c.number != 0 ? boutWord.arg(c.number) : QString();
    if (c.category.isEmpty()) return bout;
    if (bout.isEmpty()) return c.category;
    return c.category + QStringLiteral(" · ") + bout;
}

} // namespace

QString cardTitle(const Card& c) {
    return titleWith(c, QStringLiteral("MAÇ %1"));
}

QString cardTitleShown(const Card& c) {
    return titleWith(c, i18n::translate("Core", "MAÇ %1"));
}

QString cardTitleShown(const QString& kept) {
    // The number is the kept line's last part: "MAÇ 12" alone or after " · ".
    static const QRegularExpression bout(QStringLiteral("(^| · )MAÇ ([0-9]+)$"));
    // The pattern has to follow the fixed word and the separator of cardTitle(). A line with only
    // a category does not match and comes back unchanged.
    const QRegularExpressionMatch m = bout.match(kept);
    if (!m.hasMatch()) return kept;
    // "MAÇ " is four characters long, so stepping back four from the digits leaves what stands
    // before the word. In "A · MAÇ 12" the digits start at 8, and left(4) keeps "A · ".
    return kept.left(m.capturedStart(2) - 4) + i18n::translate("Core", "MAÇ %1").arg(m.captured(2));
}

QString sideKey(Side s) {
    // Only shown, never kept: in the language in use.
    return s == Side::Red ? i18n::translate("Core", "KIRMIZI") : i18n::translate("Core", "MAVİ");
}

// Also used as object keys by the JSON writers, whose order relies on "blue" sorting before "red".
QString sideName(Side s) {
    return s == Side::Red ? QStringLiteral("red") : QStringLiteral("blue");
}

QString decisionName(Decision d) {
    switch (d) {
    case Decision::Score:
        return QStringLiteral("score");
    case Decision::Senshu:
        return QStringLiteral("senshu");
    case Decision::Awards:
        return QStringLiteral("awards");
    case Decision::ByHand:
        return QStringLiteral("by hand");
    case Decision::None:
        break;
    }
    return {};
}

QString endedByName(EndedBy e) {
    switch (e) {
    case EndedBy::Clock:
        return QStringLiteral("clock");
    case EndedBy::Minus:
        return QStringLiteral("minus");
    case EndedBy::ByHand:
        return QStringLiteral("by hand");
    case EndedBy::Lead:
        return QStringLiteral("lead");
    case EndedBy::None:
        break;
    }
    return {};
}

QString awardKey(Award a) {
    switch (a) {
    case Award::Yuko:
        return QStringLiteral("YUKO");
    case Award::Wazaari:
        return QStringLiteral("WAZAARI");
    case Award::Ippon:
        return QStringLiteral("IPPON");
    }
    return {};
}

qint32 awardValue(Award a) {
    switch (a) {
    case Award::Yuko:
        return 1;
    case Award::Wazaari:
        return 2;
    case Award::Ippon:
        return 3;
    }
    return 0;
}

QString cueFile(Cue c) {
    switch (c) {
    case Cue::Start:
        return QStringLiteral("baslat.wav");
    case Cue::Stop:
        return QStringLiteral("durdur.wav");
    case Cue::Buzzer:
        return QStringLiteral("buzzer.wav");
    case Cue::BuzzerTwice:
        return QStringLiteral("buzzertwice.wav");
    case Cue::Winner:
        return QStringLiteral("kazanan.wav");
    }
    return {};
}

// A longer number keeps its leading digits: with two digits, 7 gives "07" and 123 gives "12".
QString zeroPadded(qint64 value, int digits) {
    const QString s = QString::number(value);
    if (s.size() < digits) return QString(digits - s.size(), QLatin1Char('0')) + s;
    return s.left(digits);
}

// 185 seconds are 3 minutes and 5 seconds, "03:05". The quick branch takes 0 to 5999 seconds; its
// tests matter because each character is made from one digit from 0 to 9.
QString timeText(qint64 seconds) {
    const qint64 m = seconds / 60, s = seconds % 60;
    if (m >= 0 && m < 100 && s >= 0) {
        // Every tick writes it: built in place, one allocation instead of four.
        QString t(5, Qt::Uninitialized);
        // The string starts uninitialized, so all five characters have to be set.
        QChar* c = t.data();
        c[0] = QLatin1Char(char('0' + m / 10));
        c[1] = QLatin1Char(char('0' + m % 10));
        c[2] = QLatin1Char(':');
        c[3] = QLatin1Char(char('0' + s / 10));
        c[4] = QLatin1Char(char('0' + s % 10));
        return t;
    }
    return zeroPadded(m, 2) + QLatin1Char(':') + zeroPadded(s, 2);
}

QChar upperCaseLetter(QChar key) {
    switch (key.unicode()) {
    case u'i':
        return QChar(0x0130); // dotted capital İ
    case 0x0131:
        return QLatin1Char('I'); // dotless ı
    case 0x00E7:
        return QChar(0x00C7);
    case 0x011F:
        return QChar(0x011E);
    case 0x00F6:
        return QChar(0x00D6);
    case 0x015F:
        return QChar(0x015E);
    case 0x00FC:
        return QChar(0x00DC);
    default:
        break;
    }
    // Small and capital ASCII letters lie 0x20 apart. Digits, signs and letters that are capitals
    // already pass through unchanged.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z')) return QChar(key.unicode() - 0x20);
    return key;
}

} // namespace core

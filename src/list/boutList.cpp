#include "boutList.h"

#include "text.h"

#include "i18n/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>

namespace list {

namespace {

enum class Role { Number, Category, RedName, RedClub, BlueName, BlueClub, Duration };
constexpr int kRoles = 7;

// The operator's name of each column, for messages.
const char* const kRoleNames[kRoles] = {"Maç No", "Kategori",   "Kırmızı", "Kırmızı Kulüp",
                                        "Mavi",   "Mavi Kulüp", "Süre"};

// Header names as fold() leaves them.
struct Known {
    const char16_t* folded;
    Role role;
};
constexpr Known kKnown[] = {
    {u"macno", Role::Number},      {u"mac", Role::Number},           {u"no", Role::Number},
    {u"bout", Role::Number},       {u"match", Role::Number},         {u"kategori", Role::Category},
    {u"category", Role::Category}, {u"kirmizi", Role::RedName},      {u"aka", Role::RedName},
    {u"red", Role::RedName},       {u"kirmizikulup", Role::RedClub}, {u"akakulup", Role::RedClub},
    {u"redclub", Role::RedClub},   {u"mavi", Role::BlueName},        {u"ao", Role::BlueName},
    {u"blue", Role::BlueName},     {u"mavikulup", Role::BlueClub},   {u"aokulup", Role::BlueClub},
    {u"blueclub", Role::BlueClub}, {u"sure", Role::Duration},        {u"duration", Role::Duration},
};

QString notAList(const QString& why) {
    return i18n::translate("List", "Bu dosya bir maç listesi değil: %1").arg(why);
}

// Case, white space and the Turkish letters folded away, so that "MAÇ NO", "Maç No" and "macno"
// are one name. Turkish dotted and dotless i are both i: a file may write either in either case.
QString fold(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    for (const QChar c : composed) {
        if (c.isSpace()) continue;
        switch (c.unicode()) {
        case u'ç':
        case u'Ç':
            out += u'c';
            break;
        case u'ğ':
        case u'Ğ':
            out += u'g';
            break;
        case u'ı':
        case u'I':
        case u'İ':
            out += u'i';
            break;
        case u'ö':
        case u'Ö':
            out += u'o';
            break;
        case u'ş':
        case u'Ş':
            out += u's';
            break;
        case u'ü':
        case u'Ü':
            out += u'u';
            break;
        case 0x0307: // the dot left over from a lower-cased İ
            break;
        default:
            out += c.toLower();
        }
    }
    return out;
}

std::optional<Role> roleOf(const QString& headerField) {
    constexpr qsizetype kLongestName = 64; // longer is no name of ours, and is not folded
    if (headerField.size() > kLongestName) return std::nullopt;
    const QString folded = fold(headerField);
    for (const Known& k : kKnown)
        if (folded == QStringView(k.folded)) return k.role;
    return std::nullopt;
}

// A cell's value in a message, cut short so that a huge cell makes no huge message.
QString shown(const QString& value) {
    constexpr qsizetype kShown = 40;
    const QString v = value.trimmed();
    return v.size() <= kShown ? v : v.left(kShown) + QChar(0x2026);
}

// RFC 4180 records over the decoded text. Lines end in CR LF, LF or a lone CR; inside quotes
// they are part of the field, and counted, so that every record knows its physical line.
class Records {
public:
    enum class Next { Record, End, Unterminated, TooManyCells };

    Records(QStringView text, QChar separator)
        : m_text(text)
        , m_sep(separator) {}

    Next next(QStringList& fields, int& line, bool& crlf) {
        fields.clear();
        const qsizetype n = m_text.size();
        if (m_pos >= n) return Next::End;
        line = m_line;
        for (;;) {
            if (fields.size() >= m_cellsLeft) return Next::TooManyCells;
            QString field;
            if (m_pos < n && m_text[m_pos] == u'"') {
                m_openedAt = m_line;
                ++m_pos;
                for (;;) {
                    const qsizetype q = m_text.indexOf(u'"', m_pos);
                    if (q < 0) return Next::Unterminated;
                    countLines(m_pos, q);
                    field += m_text.sliced(m_pos, q - m_pos);
                    m_pos = q + 1;
                    if (m_pos < n && m_text[m_pos] == u'"') {
                        field += u'"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted text, or what a spreadsheet keeps after a closing quote: up to the separator
            // or the line end.
            qsizetype end = m_pos;
            while (end < n) {
                const QChar c = m_text[end];
                if (c == m_sep || c == u'\n' || c == u'\r') break;
                ++end;
            }
            if (field.isEmpty())
                field = m_text.sliced(m_pos, end - m_pos).toString();
            else
                field += m_text.sliced(m_pos, end - m_pos);
            m_pos = end;
            fields.append(std::move(field));
            if (m_pos < n && m_text[m_pos] == m_sep) {
                ++m_pos;
                continue;
            }
            crlf = false;
            if (m_pos < n) {
                if (m_text[m_pos] == u'\r' && m_pos + 1 < n && m_text[m_pos + 1] == u'\n') {
                    crlf = true;
                    ++m_pos;
                }
                ++m_pos;
                ++m_line;
            }
            return Next::Record;
        }
    }

    // The line an unterminated quote was opened on.
    int openedAt() const { return m_openedAt; }
    // The fields of a record that is kept count against kMaxCells; a blank one's do not.
    void keep(const QStringList& fields) { m_cellsLeft -= fields.size(); }

private:
    void countLines(qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = m_text[i];
            if (c == u'\n' || (c == u'\r' && (i + 1 >= m_text.size() || m_text[i + 1] != u'\n'))) ++m_line;
        }
    }

    QStringView m_text;
    QChar m_sep;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_openedAt = 0;
    qint64 m_cellsLeft = kMaxCells;
};

bool isBlank(const QStringList& fields) {
    for (const QString& f : fields)
        for (const QChar c : f)
            if (!c.isSpace()) return false;
    return true;
}

// Trimmed, with each inner run of white space made one space. Most cells need nothing, and then
// share the field's text rather than copy it.
QString tidy(const QString& cell) {
    bool space = true; // as if before the first character: a leading space needs tidying
    for (const QChar c : cell) {
        const bool s = c.isSpace();
        if (s && (space || c != u' ')) return cell.simplified();
        space = s;
    }
    return space && !cell.isEmpty() ? cell.simplified() : cell;
}

// The next record that is not blank; a spreadsheet saves empty rows as lines of separators.
Records::Next nextFilled(Records& records, QStringList& fields, int& line, bool& crlf) {
    for (;;) {
        const Records::Next next = records.next(fields, line, crlf);
        if (next != Records::Next::Record) return next;
        if (!isBlank(fields)) {
            records.keep(fields);
            return next;
        }
    }
}

bool asciiDigits(QStringView s) {
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.isEmpty();
}

// 1 to kMaxBoutNumber, digits only.
std::optional<int> boutNumber(const QString& cell) {
    const QString s = cell.trimmed();
    if (!asciiDigits(s) || s.size() > 9) return std::nullopt;
    const int n = s.toInt();
    if (n < 1 || n > kMaxBoutNumber) return std::nullopt;
    return n;
}

// The longest bout a file may give: what two digits of minutes hold.
constexpr qint32 kMaxDurationSeconds = 99 * 60 + 59;

// A duration cell's seconds.
struct Duration {
    qint32 seconds = 0;
    bool wholeSeconds = true; // decimal minutes that come to a part of a second are not
};

// Whole minutes ("2"), m:ss or mm:ss, a spreadsheet's time h:mm:ss or hh:mm:ss ("00:02:00"), or
// decimal minutes with a point or a comma ("2,5" is 2:30). Seconds and minutes after a colon are
// two digits, 00 to 59; a bout of no time cannot be run, nor one of 100 minutes or more.
std::optional<Duration> durationSeconds(const QString& cell) {
    const QString s = cell.trimmed();
    const QStringView v(s);
    const auto inRange = [](qint64 total) -> std::optional<Duration> {
        if (total < 1 || total > kMaxDurationSeconds) return std::nullopt;
        return Duration{qint32(total), true};
    };
    const auto twoDigits = [](QStringView part) {
        return part.size() == 2 && asciiDigits(part) && part.toInt() < 60;
    };
    const auto upToTwo = [](QStringView part) { return part.size() <= 2 && asciiDigits(part); };
    if (upToTwo(v)) return inRange(v.toInt() * 60);

    const QList<QStringView> parts = v.split(u':');
    if (parts.size() == 2 && upToTwo(parts[0]) && twoDigits(parts[1]))
        return inRange(parts[0].toInt() * 60 + parts[1].toInt());
    if (parts.size() == 3 && upToTwo(parts[0]) && twoDigits(parts[1]) && twoDigits(parts[2]))
        return inRange(qint64(parts[0].toInt()) * 3600 + parts[1].toInt() * 60 + parts[2].toInt());
    if (parts.size() != 1) return std::nullopt;

    const qsizetype mark = std::max(v.indexOf(u'.'), v.indexOf(u','));
    if (mark < 1) return std::nullopt;
    const QStringView whole = v.first(mark), fraction = v.sliced(mark + 1);
    constexpr qsizetype kFractionDigits = 9; // 60 times what nine digits hold still fits
    if (!upToTwo(whole) || !asciiDigits(fraction) || fraction.size() > kFractionDigits) return std::nullopt;
    qint64 scale = 1;
    for (qsizetype i = 0; i < fraction.size(); ++i)
        scale *= 10;
    const qint64 sixtieths = fraction.toLongLong() * 60; // the fraction's seconds, times `scale`
    auto d = inRange(whole.toInt() * 60 + sixtieths / scale);
    if (d) d->wholeSeconds = sixtieths % scale == 0;
    return d;
}

QString cell(const QStringList& fields, int column) {
    return column >= 0 && column < fields.size() ? fields[column] : QString();
}

// Each role's place in Columns, in the order of Role.
constexpr int Columns::*kColumnOf[kRoles] = {&Columns::number,  &Columns::category, &Columns::redName,
                                             &Columns::redClub, &Columns::blueName, &Columns::blueClub,
                                             &Columns::duration};

// How many known columns the header names when split at `separator`.
struct HeaderTry {
    QChar separator;
    Records::Next next = Records::Next::End;
    QStringList fields;
    int line = 0, openedAt = 0, known = 0;
    bool crlf = false;
};

HeaderTry tryHeader(QStringView text, QChar separator) {
    HeaderTry t;
    t.separator = separator;
    Records records(text, separator);
    t.next = nextFilled(records, t.fields, t.line, t.crlf);
    t.openedAt = records.openedAt();
    if (t.next != Records::Next::Record) return t;
    std::array<bool, kRoles> seen{};
    for (const QString& f : t.fields)
        if (const auto role = roleOf(f)) seen[size_t(*role)] = true;
    for (const bool s : seen)
        t.known += s ? 1 : 0;
    return t;
}

QString missingNames(const Columns& c) {
    const QString red = i18n::translate("List", "“Kırmızı” (Aka, Red)");
    const QString blue = i18n::translate("List", "“Mavi” (Ao, Blue)");
    if (c.redName < 0 && c.blueName < 0)
        return i18n::translate("List", "başlık satırında %1 ve %2 sütunları yok.").arg(red, blue);
    return i18n::translate("List", "başlık satırında %1 sütunu yok.").arg(c.redName < 0 ? red : blue);
}

QString unterminated(int line) {
    return i18n::translate("List", "bir tırnak (\") açılmış ama kapanmamış (satır %1).").arg(line);
}

QString tooManyCells() {
    return i18n::translate("List", "çok fazla alan var (en çok %1).")
        .arg(i18n::localeOf(i18n::current()).toString(kMaxCells));
}

struct Candidate {
    BoutRow row;
    QStringList reasons;
};

ReadResult failed(const QString& error) {
    ReadResult r;
    r.error = error;
    return r;
}

} // namespace

QString encodingName(Encoding encoding) {
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1254");
}

ReadResult readBoutList(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileBytes)
        return failed(
            notAList(i18n::translate("List", "dosya çok büyük (en çok %1 MB).").arg(kMaxFileBytes >> 20)));
    const DecodedText decoded = decodeText(bytes);
    if (!decoded.error.isEmpty()) return failed(notAList(decoded.error));
    const QStringView text(decoded.text);

    // The separator is the one that finds the most known columns in the header, however often
    // the others occur in it.
    HeaderTry header;
    int unterminatedAt = 0;
    bool blank = false; // nothing but separators for one of them
    for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        HeaderTry t = tryHeader(text, separator);
        if (t.next == Records::Next::TooManyCells) return failed(notAList(tooManyCells()));
        if (t.next == Records::Next::Unterminated && !unterminatedAt) unterminatedAt = t.openedAt;
        if (t.next == Records::Next::End) blank = true;
        if (header.separator.isNull() || t.known > header.known) header = std::move(t);
    }
    if (header.known == 0 && unterminatedAt) return failed(notAList(unterminated(unterminatedAt)));
    if (header.known == 0 && blank) return failed(notAList(i18n::translate("List", "dosya boş.")));

    BoutList list;
    list.header = header.fields;
    list.separator = header.separator;
    list.encoding = decoded.encoding;
    list.hasBom = decoded.hasBom;
    list.crlf = header.crlf;
    std::array<int, kRoles> firstAt;
    firstAt.fill(-1);
    for (int i = 0; i < list.header.size(); ++i) {
        const auto role = roleOf(list.header[i]);
        if (!role) continue;
        int& first = firstAt[size_t(*role)];
        if (first >= 0) {
            return failed(notAList(i18n::translate("List", "“%1” sütunu iki kez var (%2. ve %3. sütun).")
                                       .arg(QString::fromUtf8(kRoleNames[size_t(*role)]))
                                       .arg(first + 1)
                                       .arg(i + 1)));
        }
        first = i;
        list.columns.*kColumnOf[size_t(*role)] = i;
    }
    const Columns& col = list.columns;
    if (col.redName < 0 || col.blueName < 0) return failed(notAList(missingNames(col)));

    // Each data row on its own first; the numbers across rows after.
    Records records(text, list.separator);
    {
        QStringList skip;
        int line = 0;
        bool crlf = false;
        nextFilled(records, skip, line, crlf); // the header
    }
    std::vector<Candidate> candidates;
    for (int position = 1;; ++position) {
        QStringList fields;
        int line = 0;
        bool crlf = false;
        const Records::Next next = nextFilled(records, fields, line, crlf);
        if (next == Records::Next::End) break;
        if (next == Records::Next::Unterminated) return failed(notAList(unterminated(records.openedAt())));
        if (next == Records::Next::TooManyCells) return failed(notAList(tooManyCells()));
        if (position > kMaxRows)
            return failed(notAList(i18n::translate("List", "çok fazla satır var (en çok %1 maç).")
                                       .arg(i18n::localeOf(i18n::current()).toString(kMaxRows))));

        Candidate c;
        BoutRow& row = c.row;
        row.line = line;
        row.category = tidy(cell(fields, col.category));
        row.redName = tidy(cell(fields, col.redName));
        row.redClub = tidy(cell(fields, col.redClub));
        row.blueName = tidy(cell(fields, col.blueName));
        row.blueClub = tidy(cell(fields, col.blueClub));
        if (row.redName.isEmpty()) c.reasons << i18n::translate("List", "Kırmızı adı boş");
        if (row.blueName.isEmpty()) c.reasons << i18n::translate("List", "Mavi adı boş");

        const QString duration = cell(fields, col.duration);
        if (!duration.trimmed().isEmpty()) {
            const auto d = durationSeconds(duration);
            if (!d)
                c.reasons << i18n::translate("List",
                                             "süre “%1” okunamadı (dakika: 2, 2:30, 00:02:30 ya da 2,5; "
                                             "sıfırdan büyük, 100 dakikadan kısa)")
                                 .arg(shown(duration));
            else if (!d->wholeSeconds)
                c.reasons
                    << i18n::translate("List", "süre “%1” okunamadı: tam saniye değil").arg(shown(duration));
            else
                row.durationSeconds = d->seconds;
        }
        const QString number = cell(fields, col.number);
        row.number = position;
        if (!number.trimmed().isEmpty()) {
            if (const auto n = boutNumber(number)) {
                row.number = *n;
                row.numbered = true;
            } else {
                c.reasons << i18n::translate("List",
                                             "maç numarası “%1” geçersiz (1–%2 arası bir sayı olmalı)")
                                 .arg(shown(number),
                                      i18n::localeOf(i18n::current()).toString(kMaxBoutNumber));
            }
        }
        row.fields = std::move(fields);
        candidates.push_back(std::move(c));
    }

    // The file's own numbers first: a row without one takes its position only where no other
    // row claims that number, wherever in the file that row is.
    QHash<int, int> lineOfNumber;
    for (Candidate& c : candidates) {
        if (!c.reasons.isEmpty() || !c.row.numbered) continue;
        if (const auto it = lineOfNumber.constFind(c.row.number); it != lineOfNumber.constEnd())
            c.reasons << i18n::translate("List", "maç numarası %1 daha önce var (satır %2)")
                             .arg(c.row.number)
                             .arg(*it);
        else
            lineOfNumber.insert(c.row.number, c.row.line);
    }
    for (Candidate& c : candidates) {
        if (!c.reasons.isEmpty() || c.row.numbered) continue;
        if (const auto it = lineOfNumber.constFind(c.row.number); it != lineOfNumber.constEnd())
            c.reasons << i18n::translate(
                             "List", "maç numarası boş; sırası olan %1 başka bir maçın numarası (satır %2)")
                             .arg(c.row.number)
                             .arg(*it);
    }

    ReadResult result;
    list.rows.reserve(candidates.size());
    for (Candidate& c : candidates) {
        if (c.reasons.isEmpty())
            list.rows.push_back(std::move(c.row));
        else
            result.problems.append({c.row.line, c.reasons.join(QStringLiteral("; ")), std::move(c.row.fields),
                                    int(list.rows.size())});
    }
    result.list = std::move(list);
    return result;
}

QString csvLine(const QStringList& fields, QChar separator, const QList<bool>& isText) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        QString f = fields[i];
        // What a spreadsheet would run as a formula is shown as text.
        static const QString risky = QStringLiteral("=+-@\t\r");
        if (i < isText.size() && isText[i] && !f.isEmpty() && risky.contains(f.front())) f.prepend(u'\'');
        if (f.contains(separator) || f.contains(u'"') || f.contains(u'\r') || f.contains(u'\n')) {
            f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            f = u'"' + f + u'"';
        }
        out += f;
    }
    return out;
}

ReadResult readBoutListFile(const QString& path) {
    const QString where = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) return failed(i18n::translate("List", "Dosya bulunamadı: %1").arg(where));
    if (info.isDir()) return failed(notAList(i18n::translate("List", "bir klasör.")));
    if (!info.isFile()) return failed(notAList(i18n::translate("List", "sıradan bir dosya değil.")));
    if (info.size() > kMaxFileBytes)
        return failed(
            notAList(i18n::translate("List", "dosya çok büyük (en çok %1 MB).").arg(kMaxFileBytes >> 20)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(i18n::translate("List", "Dosya açılamadı: %1 (%2)").arg(where, file.errorString()));
    // One byte past the limit tells a file that grew since it was looked at.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(i18n::translate("List", "Dosya okunamadı: %1 (%2)").arg(where, file.errorString()));
    return readBoutList(bytes);
}

} // namespace list

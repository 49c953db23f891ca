/*
 * Keeps the draw together with what happened to each bout: it is built from a read list, merged
 * with a newer one, saved as JSON and exported as CSV. drawFromList makes a draw with every bout
 * waiting; mergeDraw starts from such a draw and lays the old states and results over it by bout
 * number. toJson and fromJson are a pair and have to agree on keys and words. Rows that could not
 * be read stand in a list of their own, tied to the bouts by position, which lets exportCsv put
 * them back in their places.
 */
#include "draw.h"

#include "i18n/language.h"

#include "core/jsonReader.h"
#include "list/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace mat {

namespace {

// fromJson accepts only these exact values, so raising kVersion shuts out every list saved before.
// A key that may be absent can be added without raising it, as "refused" and "lastLoad" are.
constexpr const char* kFormat = "plinthor-list";
constexpr int kVersion = 1;

// These words go both into list.json and into the State column of the export. fromJson compares
// against its own copies, so a changed word has to change there as well.
const char* stateKey(BoutState s) {
    switch (s) {
    case BoutState::Waiting:
        return "waiting";
    case BoutState::OnMat:
        return "mat";
    case BoutState::Done:
        break;
    }
    return "done";
}

// The counterpart of Reader::row, used for a bout's own row and for the conflicting one; a field
// added here is lost on reloading unless it is read there.
QJsonObject rowJson(const list::BoutRow& r) {
    QJsonObject o{
        {"number", r.number},     {"numbered", r.numbered}, {"category", r.category},
        {"redName", r.redName},   {"redClub", r.redClub},   {"blueName", r.blueName},
        {"blueClub", r.blueClub}, {"line", r.line},         {"fields", QJsonArray::fromStringList(r.fields)}};
    // Left out when the file gave no duration. Reader::row goes by the key's presence, so "none"
    // stays distinct from 0 seconds.
    if (r.durationSeconds) o.insert("duration", *r.durationSeconds);
    return o;
}

// The wording CheckedJson is given for its faults. `lo` and `hi` matter only for an integer; the
// first two cases share the last message.
QString faultWords(core::CheckedJson::Fault fault, const QString& key, int lo, int hi) {
    using Fault = core::CheckedJson::Fault;
    switch (fault) {
    case Fault::NotObject: // list.json's reader asks for no object by its key
    case Fault::NotText:
        break;
    case Fault::NotFlag:
        return i18n::translate("Mat", "%1 doğru ya da yanlış değil").arg(key);
    case Fault::NotInteger:
        return i18n::translate("Mat", "%1, %2 ile %3 arası bir sayı değil").arg(key).arg(lo).arg(hi);
    case Fault::NotList:
        return i18n::translate("Mat", "%1 bir liste değil").arg(key);
    case Fault::NotTexts:
        return i18n::translate("Mat", "%1 metin olmayan bir şey içeriyor").arg(key);
    }
    return i18n::translate("Mat", "%1 bir metin değil").arg(key);
}

// Reading list.json: every value is checked, the first fault ends the read.
struct Reader : core::CheckedJson {
    Reader()
        : CheckedJson(faultWords) {}

    // After a fault the row returned is empty or partly filled, so callers have to look at ok()
    // before relying on it. A missing "row" key arrives as an undefined value and fails the object
    // test.
    list::BoutRow row(const QJsonValue& v) {
        list::BoutRow r;
        if (!v.isObject()) {
            fail(i18n::translate("Mat", "bir satır nesne değil"));
            return r;
        }
        const QJsonObject o = v.toObject();
        r.number = integer(o, "number", 1, list::kMaxBoutNumber);
        r.numbered = flag(o, "numbered");
        r.category = text(o, "category");
        r.redName = text(o, "redName");
        r.redClub = text(o, "redClub");
        r.blueName = text(o, "blueName");
        r.blueClub = text(o, "blueClub");
        r.line = integer(o, "line", 0, std::numeric_limits<int>::max());
        r.fields = texts(o.value("fields"), "fields");
        // At most one day, 86400 seconds.
        if (o.contains("duration")) r.durationSeconds = integer(o, "duration", 0, 24 * 3600);
        return r;
    }
    std::optional<core::Side> side(const QJsonValue& v) {
        // Null is a recorded draw. A missing "winner" is undefined, not null, so it goes on to the
        // fault below; both return nullopt, and only ok() tells them apart.
        if (v.isNull()) return std::nullopt;
        for (const core::Side s : {core::Side::Red, core::Side::Blue})
            if (v == QJsonValue(core::sideName(s))) return s;
        fail(i18n::translate("Mat", "bir galip ne kırmızı ne mavi"));
        return std::nullopt;
    }
    core::Decision decision(const QJsonValue& v) {
        // Compares with the names toJson writes, by the same function, so the two cannot drift
        // apart. A decision missing from this list would be saved but refused on reading.
        for (const core::Decision d : {core::Decision::None, core::Decision::Score, core::Decision::Senshu,
                                       core::Decision::Awards, core::Decision::ByHand})
            if (v == QJsonValue(core::decisionName(d))) return d;
        fail(i18n::translate("Mat", "bir sonuç bilinen bir yolla belirlenmemiş"));
        return core::Decision::None;
    }
};

// Takes the name stored with the result, not the row's. Empty when there is no result or the bout
// was drawn.
QString winnerName(const DrawBout& b) {
    if (!b.result || !b.result->winner) return {};
    return *b.result->winner == core::Side::Red ? b.result->redName : b.result->blueName;
}

} // namespace

int Draw::find(int number) const {
    for (size_t i = 0; i < bouts.size(); ++i)
        if (bouts[i].row.number == number) return int(i);
    return -1;
}

// One index is enough: fromJson refuses a list with two bouts on the mat.
int Draw::onMat() const {
    for (size_t i = 0; i < bouts.size(); ++i)
        if (bouts[i].state == BoutState::OnMat) return int(i);
    return -1;
}

// The first in the list's order, which need not be the lowest number: with bouts 7, 3 and 5 all
// waiting, it is 7.
int Draw::nextWaiting() const {
    for (size_t i = 0; i < bouts.size(); ++i)
        if (bouts[i].state == BoutState::Waiting) return int(i);
    return -1;
}

// A bout on the mat counts even without a result, and so does a waiting bout that has one;
// mergeDraw uses the same test when it decides what to keep.
bool Draw::hasRecorded() const {
    for (const DrawBout& b : bouts)
        if (b.state != BoutState::Waiting || b.result) return true;
    return false;
}

QByteArray Draw::toJson() const {
    QJsonArray rows;
    for (const DrawBout& b : bouts) {
        QJsonObject o{{"row", rowJson(b.row)}, {"state", QLatin1String(stateKey(b.state))}};
        // No "result" key means the bout has no result, while a result whose winner is null is a
        // draw.
        if (b.result) {
            const BoutResult& r = *b.result;
            o.insert("result",
                     QJsonObject{{"winner", r.winner ? QJsonValue(core::sideName(*r.winner)) : QJsonValue()},
                                 {"redScore", r.redScore},
                                 {"blueScore", r.blueScore},
                                 {"decision", core::decisionName(r.decision)},
                                 {"redName", r.redName},
                                 {"blueName", r.blueName},
                                 {"time", r.time.toString(Qt::ISODateWithMs)}});
        }
        if (b.conflict) o.insert("conflict", rowJson(*b.conflict));
        rows.append(o);
    }
    // Both are new since the first lists: a reader that does not know them reads the rest. A
    // refused row's reason is in the operator's language, and list.json is the same in every
    // language: the reason stays in memory only.
    QJsonArray refusedRows;
    for (const RefusedRow& r : refused)
        refusedRows.append(QJsonObject{
            {"line", r.line}, {"position", r.position}, {"fields", QJsonArray::fromStringList(r.fields)}});
    const QJsonObject c{{"number", columns.number},     {"category", columns.category},
                        {"redName", columns.redName},   {"redClub", columns.redClub},
                        {"blueName", columns.blueName}, {"blueClub", columns.blueClub},
                        {"duration", columns.duration}};
    const QJsonObject all{{"format", QLatin1String(kFormat)},
                          {"version", kVersion},
                          {"source", source},
                          {"header", QJsonArray::fromStringList(header)},
                          {"separator", QString(separator)},
                          {"encoding", list::encodingName(encoding)},
                          {"bom", hasBom},
                          {"crlf", crlf},
                          {"columns", c},
                          {"bouts", rows}};
    QJsonObject out = all;
    // Written only when there are such rows; fromJson takes a missing key as none.
    if (!refused.empty()) out.insert("refused", refusedRows);
    if (lastLoad)
        out.insert("lastLoad", QJsonObject{{"added", lastLoad->added},
                                           {"updated", lastLoad->updated},
                                           {"kept", lastLoad->kept},
                                           {"removed", lastLoad->removed},
                                           {"conflicts", lastLoad->conflicts}});
    return QJsonDocument(out).toJson(QJsonDocument::Indented);
}

std::optional<Draw> Draw::fromJson(const QByteArray& bytes, QString* why) {
    QJsonParseError err{};
    const QJsonDocument doc = core::readJson(bytes, &err);
    Reader rd;
    // A document that is not an object gives an empty one below. The later checks ask ok() first,
    // so the reason stays "damaged" and not a complaint about the format.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) rd.fail(i18n::translate("Mat", "bozuk"));
    const QJsonObject o = doc.object();
    if (rd.ok() && o.value("format") != QJsonValue(QLatin1String(kFormat)))
        rd.fail(i18n::translate("Mat", "kayıtlı bir liste değil"));
    // Compared as JSON values, so the type counts too: the text "1" is not version 1.
    if (rd.ok() && o.value("version") != QJsonValue(kVersion))
        rd.fail(i18n::translate("Mat", "programın başka bir sürümüyle kaydedilmiş"));
    Draw d;
    if (rd.ok()) {
        d.source = rd.text(o, "source");
        d.header = rd.texts(o.value("header"), "header");
        const QString sep = rd.text(o, "separator");
        if (sep.size() != 1) rd.fail(i18n::translate("Mat", "ayırıcı tek karakter değil"));
        // front() may not be called on an empty string; the comma only stands in until the fault
        // just raised ends the read.
        d.separator = sep.isEmpty() ? QLatin1Char(',') : sep.front();
        const QString enc = rd.text(o, "encoding");
        if (enc == list::encodingName(list::Encoding::Windows1254))
            d.encoding = list::Encoding::Windows1254;
        else if (enc != list::encodingName(list::Encoding::Utf8))
            rd.fail(i18n::translate("Mat", "kodlama bilinmiyor"));
        d.hasBom = rd.flag(o, "bom");
        d.crlf = rd.flag(o, "crlf");
        const QJsonObject c = o.value("columns").toObject();
        // The last index of the header, so that no column can point outside it: 8 fields allow -1
        // to 7, and an empty header allows only -1.
        const int cols = int(d.header.size()) - 1;
        d.columns.number = rd.integer(c, "number", -1, cols);
        d.columns.category = rd.integer(c, "category", -1, cols);
        d.columns.redName = rd.integer(c, "redName", -1, cols);
        d.columns.redClub = rd.integer(c, "redClub", -1, cols);
        d.columns.blueName = rd.integer(c, "blueName", -1, cols);
        d.columns.blueClub = rd.integer(c, "blueClub", -1, cols);
        d.columns.duration = rd.integer(c, "duration", -1, cols);
        if (!o.value("bouts").isArray()) rd.fail(i18n::translate("Mat", "bouts bir liste değil"));
        for (const QJsonValue& v : o.value("bouts").toArray()) {
            if (!rd.ok()) break;
            // An entry that is not an object becomes an empty one here, and rd.row() then fails on
            // its missing row.
            const QJsonObject b = v.toObject();
            DrawBout bout;
            bout.row = rd.row(b.value("row"));
            const QString state = rd.text(b, "state");
            if (state == QLatin1String("waiting"))
                bout.state = BoutState::Waiting;
            else if (state == QLatin1String("mat"))
                bout.state = BoutState::OnMat;
            else if (state == QLatin1String("done"))
                bout.state = BoutState::Done;
            else
                rd.fail(i18n::translate("Mat", "bir maçın durumu bilinmiyor"));
            // The key's presence decides. A "result" that is not an object becomes an empty one
            // and fails at its winner.
            if (b.contains("result")) {
                const QJsonObject r = b.value("result").toObject();
                BoutResult res;
                res.winner = rd.side(r.value("winner"));
                res.redScore = rd.integer(r, "redScore", 0, 1'000'000);
                res.blueScore = rd.integer(r, "blueScore", 0, 1'000'000);
                res.decision = rd.decision(r.value("decision"));
                res.redName = rd.text(r, "redName");
                res.blueName = rd.text(r, "blueName");
                res.time = QDateTime::fromString(rd.text(r, "time"), Qt::ISODateWithMs);
                bout.result = res;
            }
            // stateText dereferences the result of a finished bout without testing it and relies
            // on this check. The reverse is allowed: a bout that is not finished may have a
            // result.
            if (bout.state == BoutState::Done && !bout.result)
                rd.fail(i18n::translate("Mat", "biten bir maçın sonucu yok"));
            if (b.contains("conflict")) bout.conflict = rd.row(b.value("conflict"));
            // Looks only among the bouts already stored, so it has to run before push_back, or
            // each bout would find itself. Unique numbers are what mergeDraw's matching rests on.
            if (rd.ok() && d.find(bout.row.number) >= 0)
                rd.fail(i18n::translate("Mat", "bir maç numarası iki kez var"));
            if (rd.ok() && bout.state == BoutState::OnMat && d.onMat() >= 0)
                rd.fail(i18n::translate("Mat", "iki maç birden minderde"));
            d.bouts.push_back(std::move(bout));
        }
        // Missing in a list saved before they were kept: no rows left out, no report.
        if (rd.ok() && o.contains("refused")) {
            if (!o.value("refused").isArray()) rd.fail(i18n::translate("Mat", "refused bir liste değil"));
            for (const QJsonValue& v : o.value("refused").toArray()) {
                if (!rd.ok()) break;
                const QJsonObject r = v.toObject();
                RefusedRow row;
                row.line = rd.integer(r, "line", 0, std::numeric_limits<int>::max());
                // The upper end is the count itself, not one less: with 3 bouts, position 3 is a
                // row after the last. The bouts have all been read by now, so their count is
                // final.
                row.position = rd.integer(r, "position", 0, int(d.bouts.size()));
                row.fields = rd.texts(r.value("fields"), "fields");
                // exportCsv walks these rows once, with an index that only moves forward, so
                // positions may not fall. Equal ones are fine: they are rows left out next to each
                // other.
                if (rd.ok() && !d.refused.empty() && row.position < d.refused.back().position)
                    rd.fail(i18n::translate("Mat", "dosyanın okunmayan satırları sırasında değil"));
                d.refused.push_back(std::move(row));
            }
        }
        if (rd.ok() && o.contains("lastLoad")) {
            const QJsonObject l = o.value("lastLoad").toObject();
            // Twice the rows of a file, because `kept` counts both rows of the new file and old
            // bouts carried over beside them, and so can pass the limit for one file.
            constexpr int kMost = 2 * list::kMaxRows;
            LoadReport report;
            report.added = rd.integer(l, "added", 0, kMost);
            report.updated = rd.integer(l, "updated", 0, kMost);
            report.kept = rd.integer(l, "kept", 0, kMost);
            report.removed = rd.integer(l, "removed", 0, kMost);
            report.conflicts = rd.integer(l, "conflicts", 0, kMost);
            d.lastLoad = report;
        }
    }
    // Any fault discards the whole draw; a list is never returned half read. `why` may be null.
    if (!rd.ok()) {
        if (why) *why = rd.why();
        return std::nullopt;
    }
    return d;
}

// exportCsv appends its values in this order and has one text flag for each of these seven, so a
// column added here needs both there.
QStringList Draw::resultColumns() {
    return {QStringLiteral("State"),      QStringLiteral("Winner"),     QStringLiteral("Winner side"),
            QStringLiteral("Red score"),  QStringLiteral("Blue score"), QStringLiteral("Decided by"),
            QStringLiteral("Result time")};
}

QByteArray Draw::exportCsv() const {
    const QString lineEnd = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The results start after the widest row, so that they stay in their columns.
    qsizetype width = header.size();
    // Rows may be longer than the header: with 6 header fields and one row of 8, the results begin
    // in the ninth column on every line.
    for (const DrawBout& b : bouts)
        width = qMax(width, b.row.fields.size());
    for (const RefusedRow& r : refused)
        width = qMax(width, r.fields.size());
    // Only ever adds empty fields. Since `width` is the maximum over the header and all rows,
    // nothing is cut off.
    const auto padded = [width](QStringList fields) {
        while (fields.size() < width)
            fields << QString();
        return fields;
    };
    // All the file's own columns count as text, for what they hold came from outside. Of the
    // result columns only Winner does, being a name; the rest are fixed words, numbers and a time.
    QList<bool> text(width, true);
    text += QList<bool>{false, true, false, false, false, false, false};
    QString out = list::csvLine(padded(header) + resultColumns(), separator, text) + lineEnd;
    size_t next = 0; // the next refused row to write, in the file's order
    const auto refusedUpTo = [&](size_t position) {
        // Writes the rows that belong before the bout at `position`. With positions 0, 2, 2 and
        // three bouts, the first goes out before bout 0 and the other two before bout 2.
        for (; next < refused.size() && size_t(refused[next].position) <= position; ++next) {
            QStringList fields = padded(refused[next].fields);
            // Stands in the State column, and the other result columns stay empty, so the line is
            // as wide as the rest.
            fields << QStringLiteral("not read");
            while (fields.size() < width + resultColumns().size())
                fields << QString();
            out += list::csvLine(fields, separator, text) + lineEnd;
        }
    };
    for (size_t i = 0; i < bouts.size(); ++i) {
        refusedUpTo(i);
        const DrawBout& b = bouts[i];
        const BoutResult* r = b.result ? &*b.result : nullptr;
        QStringList fields = padded(b.row.fields);
        // A draw leaves the winner and the side empty but still has its scores; a bout without a
        // result has only its state.
        fields << QString::fromLatin1(stateKey(b.state)) << winnerName(b)
               << (r && r->winner ? core::sideName(*r->winner) : QString())
               << (r ? QString::number(r->redScore) : QString())
               << (r ? QString::number(r->blueScore) : QString())
               << (r ? core::decisionName(r->decision) : QString())
               << (r ? r->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
        out += list::csvLine(fields, separator, text) + lineEnd;
    }
    // The loop stops before the last bout, so rows that follow it in the file are still waiting to
    // be written.
    refusedUpTo(std::numeric_limits<size_t>::max());
    return list::encodeText(out, encoding, encoding == list::Encoding::Utf8 && hasBom);
}

Draw drawFromList(const list::BoutList& l, const QString& source, const QList<list::Problem>& problems) {
    Draw d;
    d.source = source;
    d.header = l.header;
    d.separator = l.separator;
    d.encoding = l.encoding;
    d.hasBom = l.hasBom;
    d.crlf = l.crlf;
    d.columns = l.columns;
    // The braces fill the members by position, here and for RefusedRow below, so reordering either
    // struct's members would mix up the values.
    for (const list::BoutRow& r : l.rows)
        d.bouts.push_back(DrawBout{r, BoutState::Waiting, {}, {}});
    for (const list::Problem& p : problems)
        d.refused.push_back(RefusedRow{p.line, p.position, p.reason, p.fields});
    return d;
}

// Bouts are matched by number alone. For example, with bout 1 done and 2 and 3 waiting, a file
// with 1, 2 and 4 and the same names gives 1 kept, 1 updated, 1 added and 1 removed.
Merge mergeDraw(const Draw& old, const list::BoutList& fresh, const QString& source,
                const QList<list::Problem>& problems) {
    Merge m;
    // Already holds the new file when the error below is returned, without any old result, so a
    // caller has to look at `error` before taking the draw.
    m.draw = drawFromList(fresh, source, problems);
    // A row without its own number is numbered by its place, so one row inserted at the top would
    // move every recorded result to the next pair. While nothing is recorded there is nothing to
    // misplace, and such a file is let through.
    const bool numbered =
        std::all_of(fresh.rows.begin(), fresh.rows.end(), [](const list::BoutRow& r) { return r.numbered; });
    if (old.hasRecorded() && !numbered) {
        m.error = i18n::translate("Mat", "Bu dosyada maç numarası yok: kaydedilmiş sonuçların üstüne "
                                         "yüklenemez. Liste değişmedi.");
        return m;
    }
    // Goes by index in the old draw; what is still false after the loop is missing from the new
    // file.
    std::vector<bool> seen(old.bouts.size(), false);
    for (DrawBout& b : m.draw.bouts) {
        const int i = old.find(b.row.number);
        if (i < 0) {
            ++m.added;
            continue;
        }
        seen[size_t(i)] = true;
        const DrawBout& was = old.bouts[size_t(i)];
        // Only the two names decide. A new club, category or duration is simply taken from the
        // file, while red and blue swapped counts as renamed.
        const bool renamed = b.row.redName != was.row.redName || b.row.blueName != was.row.blueName;
        if (was.result && renamed) {
            // Nothing recorded is overwritten: the recorded row stays, the file's waits beside it.
            const list::BoutRow incoming = b.row;
            // Overwrites b.row, which is why the file's row was copied first. Any conflict from an
            // earlier load comes along with `was` and is replaced by the newer one on the next
            // line.
            b = was;
            b.conflict = incoming;
            ++m.conflicts;
        } else {
            // The row stays the file's; only the state and the result come from the old draw.
            b.state = was.state;
            b.result = was.result;
            // The old bout's conflict is not carried over: once the file agrees with the recorded
            // names again, it is settled.
            b.conflict.reset();
            // "Updated" means matched with nothing recorded, even if the row did not change.
            ++(was.result || was.state != BoutState::Waiting ? m.kept : m.updated);
        }
    }
    for (size_t i = 0; i < old.bouts.size(); ++i) {
        if (seen[i]) continue;
        const DrawBout& was = old.bouts[i];
        if (was.result || was.state != BoutState::Waiting) {
            // Added at the end, even if the bout once stood earlier: the refused rows' positions
            // count the new file's rows, and an insertion in between would shift them.
            m.draw.bouts.push_back(was);
            ++m.kept;
        } else {
            ++m.removed;
        }
    }
    // Kept inside the draw as well, so that the report is saved with it and is still there after a
    // restart.
    m.draw.lastLoad = LoadReport{m.added, m.updated, m.kept, m.removed, m.conflicts};
    return m;
}

QString stateText(const DrawBout& b) {
    QString text;
    switch (b.state) {
    case BoutState::Waiting:
        text = i18n::translate("Mat", "bekliyor");
        break;
    case BoutState::OnMat:
        text = i18n::translate("Mat", "minderde");
        break;
    case BoutState::Done: {
        // Relies on a finished bout having a result, as fromJson demands.
        const BoutResult& r = *b.result;
        const QString who = !r.winner                      ? i18n::translate("Mat", "berabere")
                            : *r.winner == core::Side::Red ? QStringLiteral("AKA")
                                                           : QStringLiteral("AO");
        // Red's score comes first whoever won: a blue win by 5 to 3 reads "AO 3 - 5".
        text = QStringLiteral("%1 %2 - %3").arg(who).arg(r.redScore).arg(r.blueScore);
        break;
    }
    }
    // Added to whichever state text was chosen, so the state or score stays visible beside the
    // conflict.
    if (b.conflict) text = i18n::translate("Mat", "%1 · ÇAKIŞMA").arg(text);
    return text;
}

} // namespace mat

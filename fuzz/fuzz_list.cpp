// The organiser's list as "Dosya aç..." and --list read it: any bytes, as a spreadsheet or
// anything else may have saved them. Besides not crashing, what the reader accepts must keep the
// promises the rest of the program relies on: the list is saved in list.json and read back
// after a restart, loading the file again keeps a recorded result, and it is written back.
#include "list/boutList.h"
#include "list/text.h"
#include "mat/draw.h"

#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_list: %s\n", what);
    std::abort();
}

bool tidy(const QString& s) {
    return s == s.simplified();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Bytes taken as UTF-8 are exactly the text's UTF-8: nothing replaced, nothing dropped but
    // the byte-order mark (Qt drops a second one at the start too, which no header wants).
    const list::DecodedText text = list::decodeText(bytes);
    if (text.error.isEmpty() && text.encoding == list::Encoding::Utf8) {
        QByteArray expected = text.hasBom ? bytes.sliced(3) : bytes;
        if (expected.startsWith("\xEF\xBB\xBF")) expected.remove(0, 3);
        require(text.text.toUtf8() == expected, "UTF-8 read otherwise than written");
    }

    const list::ReadResult r = list::readBoutList(bytes);
    require(r.list.has_value() == r.error.isEmpty(), "a list and an error together, or neither");
    if (!r.list) return 0;
    const list::BoutList& l = *r.list;
    require(l.columns.redName >= 0 && l.columns.redName < l.header.size() && l.columns.blueName >= 0 &&
                l.columns.blueName < l.header.size(),
            "a list without both names' columns");
    QSet<int> numbers;
    int lastLine = 0;
    for (const list::BoutRow& row : l.rows) {
        require(!row.redName.isEmpty() && !row.blueName.isEmpty(), "a bout without both names");
        require(tidy(row.redName) && tidy(row.blueName) && tidy(row.category) && tidy(row.redClub) &&
                    tidy(row.blueClub),
                "a name or club not trimmed to single spaces");
        require(row.number >= 1 && row.number <= list::kMaxBoutNumber, "a bout number out of range");
        require(!numbers.contains(row.number), "a bout number twice");
        numbers.insert(row.number);
        require(row.line > lastLine, "rows out of the file's order");
        lastLine = row.line;
        require(!row.durationSeconds || *row.durationSeconds > 0, "a bout of no time");
    }

    // Saved in list.json and read back at the next start.
    const mat::Draw draw = mat::drawFromList(l, QStringLiteral("list.csv"));
    const QByteArray json = draw.toJson();
    QString why;
    const auto back = mat::Draw::fromJson(json, &why);
    require(back.has_value(), "a list the program saves is one it cannot read back");
    require(back->toJson() == json, "a list read back from list.json differs");

    // Loaded again over a recorded result: the result stays wherever the file can say which bout
    // it was, and the list it makes can be saved too.
    if (!draw.isEmpty()) {
        mat::Draw played = draw;
        mat::DrawBout& first = played.bouts.front();
        first.state = mat::BoutState::Done;
        first.result = mat::BoutResult{core::Side::Blue,
                                       1,
                                       4,
                                       core::Decision::Score,
                                       first.row.redName,
                                       first.row.blueName,
                                       QDateTime(QDate(2026, 12, 17), QTime(10, 30), Qt::UTC)};
        const mat::Merge m = mat::mergeDraw(played, l, QStringLiteral("list.csv"));
        if (m.error.isEmpty()) {
            const int at = m.draw.find(first.row.number);
            require(at >= 0 && m.draw.bouts[size_t(at)].result == first.result,
                    "loading the list again lost a recorded result");
            require(mat::Draw::fromJson(m.draw.toJson()).has_value(), "a list loaded again cannot be saved");
        }
    }

    // Written back, it is a file the reader takes again, with a record for every bout.
    const list::ReadResult written = list::readBoutList(draw.exportCsv());
    if (written.list)
        require(written.list->rows.size() + size_t(written.problems.size()) == draw.bouts.size(),
                "the list written back has another number of bouts");
    return 0;
}

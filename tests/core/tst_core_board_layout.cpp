// The board's arrangement: its JSON carries the table without loss, and the designed bands
// fill the designed window.
#include "core/boardLayout.h"
#include "runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace core::board;

namespace {

// Reads the four numbers as x, y, width and height. An array of another length, or a missing key,
// gives a null rectangle instead of reading past the end.
QRect rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// ORs one bit per name, so order and repeats don't matter: ["left","top"] gives AnchorLeft |
// AnchorTop. A missing key gives 0, the same as an empty array.
int anchorsOf(const QJsonValue& v) {
    int bits = 0;
    for (const QJsonValue& a : v.toArray()) {
        const QString s = a.toString();
        bits |= s == QLatin1String("left")     ? AnchorLeft
                : s == QLatin1String("top")    ? AnchorTop
                : s == QLatin1String("right")  ? AnchorRight
                : s == QLatin1String("bottom") ? AnchorBottom
                                               : 1 << 8; // unknown: never equal to a table's
    }
    return bits;
}

// Parses afresh on each call. Bytes that don't parse only warn here and give an empty object, so
// the callers' size comparisons are what fail the test.
QJsonObject layout() {
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(core::boardLayoutJson(), &error);
    if (error.error != QJsonParseError::NoError) qWarning("%s", qPrintable(error.errorString()));
    return d.object();
}

} // namespace

// The first two tests hold the JSON against the C++ tables entry by entry. The third checks the
// geometry of the tables themselves and reads no JSON.
class TestCoreBoardLayout : public QObject {
    Q_OBJECT
private slots:
    void jsonCarriesEveryElement();
    void jsonCarriesTheBands();
    void bandsFillTheWindow();
};

void TestCoreBoardLayout::jsonCarriesEveryElement() {
    const QJsonArray list = layout().value(QLatin1String("elements")).toArray();
    // Must come before the loop: a failed QCOMPARE leaves the test, so list[i] below stays within
    // the array.
    QCOMPARE(list.size(), qsizetype(ElementCount));
    QSet<QString> keys;
    for (int i = 0; i < ElementCount; ++i) {
        // Entries are paired by index, so the JSON must keep the table's order as well as its
        // values.
        const Place& p = elements()[size_t(i)];
        const QJsonObject o = list[i].toObject();
        const QString key = o.value(QLatin1String("band")).toString() + QLatin1Char('.') +
                            o.value(QLatin1String("name")).toString();
        QVERIFY2(!keys.contains(key), qPrintable(key)); // the page finds each element by its band and name
        keys.insert(key);
        QCOMPARE(o.value(QLatin1String("band")).toString(), QLatin1String(band(p.band).name));
        QCOMPARE(o.value(QLatin1String("name")).toString(), QLatin1String(p.name));
        QCOMPARE(rectOf(o.value(QLatin1String("rect"))), p.rect);
        QCOMPARE(anchorsOf(o.value(QLatin1String("anchors"))), p.anchors);
        // The default of -1 keeps a missing or non-numeric font from passing as 0.
        QCOMPARE(o.value(QLatin1String("font")).toInt(-1), p.fontPx);
        // The default is the opposite of the expected value, so a missing key fails whether the
        // table says bold or not.
        QCOMPARE(o.value(QLatin1String("bold")).toBool(!p.bold), p.bold);
        // Elements lie in the bands that hold them, never in the frame around the sides.
        QVERIFY2(p.band != Band::Upper, qPrintable(key));
    }
}

void TestCoreBoardLayout::jsonCarriesTheBands() {
    const QJsonObject root = layout();
    const QJsonArray designed = root.value(QLatin1String("designed")).toArray();
    QCOMPARE(QSize(designed[0].toInt(), designed[1].toInt()), kDesigned);
    const QJsonArray list = root.value(QLatin1String("bands")).toArray();
    QCOMPARE(list.size(), qsizetype(kBandCount));
    // Indexed by the value of Align, so the names must stand in the order of that enum.
    const char* const aligns[] = {"top", "bottom", "client"};
    for (int i = 0; i < kBandCount; ++i) {
        const BandPlace& b = bands()[size_t(i)];
        const QJsonObject o = list[i].toObject();
        QCOMPARE(o.value(QLatin1String("name")).toString(), QLatin1String(b.name));
        // A band without a parent is expected to read as an empty string, which a missing key also
        // gives.
        QCOMPARE(o.value(QLatin1String("parent")).toString(),
                 b.parent ? QLatin1String(band(*b.parent).name) : QLatin1String());
        QCOMPARE(o.value(QLatin1String("align")).toString(), QLatin1String(aligns[int(b.align)]));
        QCOMPARE(rectOf(o.value(QLatin1String("rect"))), b.rect);
        QCOMPARE(o.value(QLatin1String("frame")).toInt(-1), b.frame);
        // No share and a share are told apart: the page aligns the band differently.
        const QJsonArray share = o.value(QLatin1String("share")).toArray();
        if (b.shareNum > 0) {
            QCOMPARE(share.size(), qsizetype(2));
            QCOMPARE(share[0].toInt(), b.shareNum);
            QCOMPARE(share[1].toInt(), b.shareDen);
        } else {
            QVERIFY(!o.contains(QLatin1String("share")));
        }
    }
}

void TestCoreBoardLayout::bandsFillTheWindow() {
    // Aligned strips, top and bottom first and the client area last, inside their parent's frame.
    const QRect window(QPoint(0, 0), kDesigned);
    // Two passes: the bands with no parent against the whole window, then those inside Upper
    // against its rectangle less its frame.
    for (const std::optional<Band> parent : {std::optional<Band>(), std::optional<Band>(Band::Upper)}) {
        const QRect outer = parent ? band(*parent).rect : window;
        const int inset = parent ? band(*parent).frame : 0;
        // Starts at the inset, not at the parent's own corner, because a child's rectangle is
        // relative to its parent. A 100 by 50 parent with a frame of 2 leaves 96 by 46 at (2, 2).
        const QRect inner(QPoint(inset, inset), outer.size() - QSize(2 * inset, 2 * inset));
        int covered = 0;
        for (const BandPlace& b : bands()) {
            // Compares two optionals: an empty parent matches only bands that have none.
            if (b.parent != parent) continue;
            QCOMPARE(b.rect.left(), inner.left());
            QCOMPARE(b.rect.width(), inner.width());
            QVERIFY2(inner.contains(b.rect), b.name);
            if (b.align == Align::Top) QCOMPARE(b.rect.top(), inner.top());
            if (b.align == Align::Bottom) QCOMPARE(b.rect.bottom(), inner.bottom());
            covered += b.rect.height();
            // The denominator must be positive even for a band with no share, whose numerator is
            // 0.
            QVERIFY2(b.shareNum >= 0 && b.shareNum <= b.shareDen && b.shareDen > 0, b.name);
            QVERIFY2(!(b.align == Align::Client && b.shareNum > 0), b.name); // the rest has no share
        }
        // Each band spans the full inner width, so heights alone are summed: a gap by itself
        // leaves the sum short, an overlap by itself takes it over.
        QCOMPARE(covered, inner.height());
    }
    // Every element's designed rectangle lies inside its band.
    for (const Place& p : elements())
        QVERIFY2(
            QRect(QPoint(0, 0), band(p.band).rect.size()).contains(p.rect),
            qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(band(p.band).name), QLatin1String(p.name))));
}

PLINTHOR_TEST_GUILESS(TestCoreBoardLayout)
#include "tst_core_board_layout.moc"

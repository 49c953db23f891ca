// The look of both windows: placement, every element's geometry, captions, fonts and fills,
// the console's fixed parts, and what grab() shows.
#include "runner.h"
#include "support.h"

#include "forms/formList.h"
#include "forms/pictures.h"
#include "platform/monitors.h"
#include "widgets/colors.h"
#include "widgets/placement.h"

#include <QFontInfo>
#include <QLabel>

using namespace widgets;

namespace {

// The two band colours are written out here instead of being read from the widgets, so bandColours
// and lampsAndCaptions compare grabbed pixels with a fixed expectation. Whoever changes a band's
// fill has to change the value here too.
const QColor kRedBand(37, 18, 18);
const QColor kBlueBand(0, 0, 100);

// One expected element. The parent is the object name of the direct parent widget, not of some
// ancestor, and the rectangle is relative to that parent. The strings are plain literals because
// addGeometryRows copies them into QStrings as it fills the test table.
struct Geometry {
    const char* name;
    const char* parent;
    const char* kind; // class name without its namespace
    QRect rect;       // for labels only the top left corner counts: their size follows the text
};

// findChild looks only at descendants, so the root's own name is tested first. The search goes
// down through the levels and hands back a single match, or null when the name is unknown. Callers
// check for null before they use the result.
QWidget* element(QWidget* root, const char* name) {
    if (root->objectName() == QLatin1String(name)) return root;
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

// Streams the fields in the order addGeometryColumns declares them, so that function has to run
// first in the same _data slot. The setting goes in front of the name in the row's tag, which
// shows in a failure which window size was being tested.
void addGeometryRows(const char* setting, std::initializer_list<Geometry> rows) {
    for (const Geometry& g : rows)
        QTest::addRow("%s %s", setting, g.name)
            << QString::fromLatin1(g.name) << QString::fromLatin1(g.parent) << QString::fromLatin1(g.kind)
            << g.rect;
}

// The order here is the order in which rows must be streamed: name, parent, kind, rect.
// consoleResized_data puts a size column in front of these four and therefore fills its rows
// itself.
void addGeometryColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect");
}

// Reads the current row through QFETCH, so it works only inside a test whose table has the four
// geometry columns. A failing check returns from this helper and not from the test that called it,
// which is why the tests call it as their last step.
void checkGeometry(QWidget* root) {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QWidget* w = element(root, qPrintable(name));
    QVERIFY2(w, qPrintable(name));
    // Checking the direct parent catches an element that has the right name and rectangle but
    // hangs in the wrong band. The row must name a widget that has a parent, since the pointer is
    // used without a test.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // Takes what follows the last "::" of the class name: "widgets::Panel" becomes "Panel", while
    // "QWidget", which has no namespace, stays as it is.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1), kind);
    // A label's width and height depend on the installed font, so the sizes in the tables, such as
    // 63 x 88 for the board's redName, are for the reader only. The other kinds must match in all
    // four numbers.
    if (kind == QLatin1String("Label"))
        QCOMPARE(w->pos(), rect.topLeft());
    else
        QCOMPARE(w->geometry(), rect);
}

// Number of pixels of exactly this colour inside r.
int count(const QImage& img, const QRect& r, const QColor& c) {
    // The match is exact, so the blended pixels at the edge of smoothed text are not counted, and
    // callers set their minimum counts well below the full area of a glyph. A rectangle partly
    // outside the image is cut to it, and one wholly outside gives an empty area and the count 0.
    int n = 0;
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb()) ++n;
    return n;
}

// The widget's rectangle in the coordinates of its top-level window, which are those of the image
// from that window's grab(). This holds while one logical pixel is one image pixel, that is at a
// device pixel ratio of 1.
QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The point is relative to the widget, so a test can name a spot in a band without knowing where
// the band lies in the window. The widget may be hidden: it still has its geometry, and the pixel
// then shows what lies beneath it.
QColor at(const QImage& img, const QWidget* w, QPoint p) {
    return img.pixelColor(w->mapTo(w->window(), p));
}

// The family a font resolved to, without the foundry some systems add in brackets.
QString resolvedFamily(const QFont& f) {
    // Cuts at the first " [", so "Arial [Foundry]" becomes "Arial", and a name without a bracket
    // comes back whole. Without this the comparison with the plain names from familiesFor and
    // installedFamily would fail on systems that add the bracket.
    return QFontInfo(f).family().section(QLatin1String(" ["), 0, 0);
}

// Comparing text makes a failed QCOMPARE print both colours as numbers, for instance (37, 18, 18)
// for the red band. It also leaves out the alpha value and the way the colour is stored, which
// plain QColor equality would take into account.
QString rgb(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot named X_data as the table for X. The
// class has no data members, and each test that needs a window makes its own on the stack, so no
// test depends on what an earlier one left behind.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void alignedChildren();
    void anchoredChildren_data();
    void anchoredChildren();
    void autoSizedChildOnlyMoves();

    void scoreboardWindow();
    void scoreboardGeometry_data();
    void scoreboardGeometry();
    void scoreboardElements_data();
    void scoreboardElements();
    void previewElements_data();
    void previewElements();
    void consoleGeometry_data();
    void consoleGeometry();
    void consoleResized_data();
    void consoleResized();
    void consoleFixedParts();
    void listWindowBeside_data();
    void listWindowBeside();
    void listWindowOpensBesideTheConsole();
    void durationBoxes_data();
    void durationBoxes();
    void tabOrder();
    void facesResolveToTheirLookAlikes();
    void pictures();

    void bandColours();
    void lampsAndCaptions();
    void vrFillAndMarks();
    void wideScoreIsCutAtBothEdges();
    void panelsLieOverTheirBand();
};

// ---- The placement routine -----------------------------------------------------------------

void TestLayout::alignedChildren() {
    QWidget box;
    box.resize(200, 100);
    auto* top = new QWidget(&box);
    auto* bottom = new QWidget(&box);
    auto* client = new QWidget(&box);
    place(client, {0, 0, 10, 10}, akDefault, Align::Client); // order of creation does not matter
    place(bottom, {0, 0, 10, 30}, akDefault, Align::Bottom);
    place(top, {0, 0, 10, 20}, akDefault, Align::Top);
    // The inset is set after the children were placed, so the expected values also prove that it
    // reaches children already there. It keeps one pixel free on each side, which makes the usable
    // width 198 of 200.
    setAlignInset(&box, 1);
    box.show();
    // Top and bottom keep their designed heights and the client takes what remains. The bottom
    // strip starts at 100 - 1 - 30 = 69, and the client runs from 21 to there, which is 48 pixels.
    QCOMPARE(top->geometry(), QRect(1, 1, 198, 20));
    QCOMPARE(bottom->geometry(), QRect(1, 69, 198, 30));
    QCOMPARE(client->geometry(), QRect(1, 21, 198, 48));

    // At 160 high the bottom strip starts at 160 - 1 - 30 = 129, so the client grows to 129 - 21 =
    // 108 while the two strips only widen.
    box.resize(300, 160);
    QCOMPARE(top->geometry(), QRect(1, 1, 298, 20));
    QCOMPARE(bottom->geometry(), QRect(1, 129, 298, 30));
    QCOMPARE(client->geometry(), QRect(1, 21, 298, 108));

    // The new height must move the neighbours at once, as no resize or event pass follows. The
    // client now starts at 51 and ends before the bottom strip at 129, which leaves 78.
    setAlignedHeight(top, 50);
    QCOMPARE(top->geometry(), QRect(1, 1, 298, 50));
    QCOMPARE(client->geometry(), QRect(1, 51, 298, 78));
}

void TestLayout::anchoredChildren_data() {
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("rect");
    // Designed at (20, 10, 50, 30) in 200 x 100; the parent grows to 300 x 160.
    QTest::newRow("left top") << int(akLeft | akTop) << QRect(20, 10, 50, 30);
    // An edge with an anchor keeps its distance to the same edge of the parent. Anchored left and
    // right, the child takes the parent's 100 extra pixels as width: 50 becomes 150.
    QTest::newRow("left top right") << int(akLeft | akTop | akRight) << QRect(20, 10, 150, 30);
    // With the right anchor alone the child moves instead of growing. It was 200 - 70 = 130 from
    // the right edge, and in 300 that puts its left side at 300 - 130 - 50 = 120.
    QTest::newRow("top right") << int(akTop | akRight) << QRect(120, 10, 50, 30);
    QTest::newRow("left bottom") << int(akLeft | akBottom) << QRect(20, 70, 50, 30);
    QTest::newRow("right bottom") << int(akRight | akBottom) << QRect(120, 70, 50, 30);
    // The two directions are independent: across, only the right edge is held, so x moves to 120,
    // while down, both edges are held, so the height grows by 60 to 90.
    QTest::newRow("top right bottom") << int(akTop | akRight | akBottom) << QRect(120, 10, 50, 90);
    QTest::newRow("all four") << int(akLeft | akTop | akRight | akBottom) << QRect(20, 10, 150, 90);
}

void TestLayout::anchoredChildren() {
    QFETCH(int, anchors);
    QFETCH(QRect, rect);
    QWidget box;
    box.resize(200, 100);
    auto* child = new QWidget(&box);
    place(child, {20, 10, 50, 30}, anchors);
    // Qt sends a resize event at once only to a visible widget and holds it back for a hidden one
    // until it is shown. The box is therefore shown at its designed size before the resizes whose
    // effect is checked.
    box.show();
    box.resize(300, 160);
    QCOMPARE(child->geometry(), rect);
    // Going back to the first size must give the first rectangle exactly, which would fail if each
    // resize added a small error to the one before.
    box.resize(200, 100); // and back to the designed place
    QCOMPARE(child->geometry(), QRect(20, 10, 50, 30));
}

void TestLayout::autoSizedChildOnlyMoves() {
    QWidget box;
    box.resize(200, 100);
    // The designed size of 10 x 10 is deliberately too small for the text. The label takes the
    // size its caption needs, and only the designed position counts for the placement.
    Label* caption = label(&box, "L", {20, 60, 10, 10}, akLeft | akBottom, QStringLiteral("CEZA"),
                           {"Tahoma", 19, true, clRed});
    const QSize own = caption->size();
    QVERIFY(own.width() > 10);
    box.show();
    box.resize(300, 160);
    // The parent grows by 60, so the bottom anchor moves the label from y 60 to 120. Its size
    // stays the one measured before the resize, where an ordinary child would be set back to its
    // designed size.
    QCOMPARE(caption->geometry(), QRect(QPoint(20, 120), own));
}

// ---- The scoreboard --------------------------------------------------------------------------

void TestLayout::scoreboardWindow() {
    // The window is made directly and not through Console, because the console changes the band
    // heights when it is activated. That gives the test the bands as designed: 499 + 301 = 800,
    // and inside the upper band 241 + 256 = 497, which leaves the one-pixel frame at top and
    // bottom.
    TfrmScoreboard b;
    QCOMPARE(b.windowTitle(), QStringLiteral("frmScoreboard"));
    QVERIFY(b.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(b.size(), QSize(1438, 800));
    QVERIFY(!b.windowIcon().isNull());
    // Designed bands, before the console sets their heights.
    QCOMPARE(b.bottomBand->geometry(), QRect(0, 499, 1438, 301));
    QCOMPARE(b.upperBand->geometry(), QRect(0, 0, 1438, 499));
    QCOMPARE(b.redBand->geometry(), QRect(1, 1, 1436, 241));
    QCOMPARE(b.blueBand->geometry(), QRect(1, 242, 1436, 256));
    // The board only shows things, so none of its widgets may take the keyboard focus, whether by
    // click or by Tab.
    for (QWidget* w : b.findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void TestLayout::scoreboardGeometry_data() {
    // clang-format off
    addGeometryColumns();
    // The table depends on the machine the tests run on, and scoreboardGeometry asks the same
    // twoMonitors() for the expected window size. Both tables follow one rule: bottom band height
    // / 3, red band half of the rest, blue band what remains inside the frame. For 1080 that is
    // 360, 720 / 2 = 360 and 720 - 2 - 360 = 358. Elements anchored right move by 1920 - 1438 =
    // 482, such as redScore from 965 to 1447.
    if (twoMonitors()) {
        // Maximised on the 1920 x 1080 monitor.
        addGeometryRows("1920x1080", {
            {"bottomBand", "frmScoreboard", "Panel", {0, 720, 1920, 360}},
            {"upperBand", "frmScoreboard", "Panel", {0, 0, 1920, 720}},
            {"redBand", "upperBand", "Panel", {1, 1, 1918, 360}},
            {"blueBand", "upperBand", "Panel", {1, 361, 1918, 358}},
            {"logo", "bottomBand", "Image", {1720, 227, 189, 97}},
            {"boutClock", "bottomBand", "Panel", {328, 6, 1353, 131}},
            {"extraClock", "bottomBand", "Panel", {408, 143, 1193, 130}},
            {"redName", "redBand", "Label", {172, 40, 63, 88}},
            {"redLamp1", "redBand", "Shape", {135, 282, 122, 59}},
            {"redLamp2", "redBand", "Shape", {300, 282, 117, 59}},
            {"redLamp3", "redBand", "Shape", {463, 282, 122, 59}},
            {"redLamp4", "redBand", "Shape", {631, 282, 122, 59}},
            {"redLamp5", "redBand", "Shape", {799, 282, 122, 59}},
            {"redLampCaption1", "redBand", "Label", {163, 282, 64, 55}},
            {"redLampCaption2", "redBand", "Label", {327, 282, 64, 55}},
            {"redLampCaption3", "redBand", "Label", {491, 282, 64, 55}},
            {"redLampCaption4", "redBand", "Label", {659, 282, 73, 55}},
            {"redLampCaption5", "redBand", "Label", {841, 282, 38, 55}},
            {"redPenaltyCaption", "redBand", "Label", {62, 307, 50, 23}},
            {"redEmblem", "redBand", "Image", {16, 18, 120, 120}},
            {"redSenshuMark", "redBand", "Panel", {1378, 7, 63, 330}},
            {"redVrMark", "redBand", "Panel", {1754, 13, 154, 333}},
            {"redScore", "redBand", "Panel", {1447, 10, 217, 333}},
            {"redWinnerFlag", "redBand", "Panel", {1685, 13, 63, 330}},
            {"blueName", "blueBand", "Label", {172, 40, 63, 88}},
            {"blueLamp1", "blueBand", "Shape", {135, 286, 122, 59}},
            {"blueLampCaption1", "blueBand", "Label", {163, 287, 64, 55}},
            {"blueLamp2", "blueBand", "Shape", {300, 286, 117, 59}},
            {"blueLampCaption2", "blueBand", "Label", {327, 287, 64, 55}},
            {"blueLamp3", "blueBand", "Shape", {464, 286, 121, 59}},
            {"blueLampCaption3", "blueBand", "Label", {491, 287, 64, 55}},
            {"blueLamp4", "blueBand", "Shape", {633, 286, 120, 59}},
            {"blueLampCaption4", "blueBand", "Label", {659, 287, 73, 55}},
            {"blueLamp5", "blueBand", "Shape", {800, 286, 121, 59}},
            {"blueLampCaption5", "blueBand", "Label", {841, 287, 38, 55}},
            {"bluePenaltyCaption", "blueBand", "Label", {62, 308, 50, 23}},
            {"blueEmblem", "blueBand", "Image", {16, 26, 120, 120}},
            {"blueVrMark", "blueBand", "Panel", {1754, 15, 154, 331}},
            {"blueScore", "blueBand", "Panel", {1447, 6, 217, 327}},
            {"blueSenshuMark", "blueBand", "Panel", {1378, 6, 63, 330}},
            {"blueWinnerFlag", "blueBand", "Panel", {1685, 21, 63, 313}},
            {"cardTitle", "redBand", "Label", {172, 1, 0, 0}},
            {"redClub", "redBand", "Label", {172, 128, 0, 0}},
            {"blueClub", "blueBand", "Label", {172, 128, 0, 0}},
        });
    } else {
        // At the designed size, with the band heights the console sets (800 / 3, 534 / 2).
        addGeometryRows("1438x800", {
            {"bottomBand", "frmScoreboard", "Panel", {0, 534, 1438, 266}},
            {"upperBand", "frmScoreboard", "Panel", {0, 0, 1438, 534}},
            {"redBand", "upperBand", "Panel", {1, 1, 1436, 267}},
            {"blueBand", "upperBand", "Panel", {1, 268, 1436, 265}},
            {"logo", "bottomBand", "Image", {1238, 133, 189, 97}},
            {"boutClock", "bottomBand", "Panel", {328, 6, 871, 131}},
            {"extraClock", "bottomBand", "Panel", {408, 143, 711, 130}}, // reaches below the band
            {"redName", "redBand", "Label", {172, 40, 63, 88}},
            {"redLamp1", "redBand", "Shape", {135, 189, 122, 59}},
            {"redLamp2", "redBand", "Shape", {300, 189, 117, 59}},
            {"redLamp3", "redBand", "Shape", {463, 189, 122, 59}},
            {"redLamp4", "redBand", "Shape", {631, 189, 122, 59}},
            {"redLamp5", "redBand", "Shape", {799, 189, 122, 59}},
            {"redLampCaption1", "redBand", "Label", {163, 189, 64, 55}},
            {"redLampCaption2", "redBand", "Label", {327, 189, 64, 55}},
            {"redLampCaption3", "redBand", "Label", {491, 189, 64, 55}},
            {"redLampCaption4", "redBand", "Label", {659, 189, 73, 55}},
            {"redLampCaption5", "redBand", "Label", {841, 189, 38, 55}},
            {"redPenaltyCaption", "redBand", "Label", {62, 214, 50, 23}},
            {"redEmblem", "redBand", "Image", {16, 18, 120, 120}},
            {"redSenshuMark", "redBand", "Panel", {896, 7, 63, 237}},
            {"redVrMark", "redBand", "Panel", {1272, 13, 154, 240}},
            {"redScore", "redBand", "Panel", {965, 10, 217, 240}},
            {"redWinnerFlag", "redBand", "Panel", {1203, 13, 63, 237}},
            {"blueName", "blueBand", "Label", {172, 40, 63, 88}},
            {"blueLamp1", "blueBand", "Shape", {135, 193, 122, 59}},
            {"blueLampCaption1", "blueBand", "Label", {163, 194, 64, 55}},
            {"blueLamp2", "blueBand", "Shape", {300, 193, 117, 59}},
            {"blueLampCaption2", "blueBand", "Label", {327, 194, 64, 55}},
            {"blueLamp3", "blueBand", "Shape", {464, 193, 121, 59}},
            {"blueLampCaption3", "blueBand", "Label", {491, 194, 64, 55}},
            {"blueLamp4", "blueBand", "Shape", {633, 193, 120, 59}},
            {"blueLampCaption4", "blueBand", "Label", {659, 194, 73, 55}},
            {"blueLamp5", "blueBand", "Shape", {800, 193, 121, 59}},
            {"blueLampCaption5", "blueBand", "Label", {841, 194, 38, 55}},
            {"bluePenaltyCaption", "blueBand", "Label", {62, 215, 50, 23}},
            {"blueEmblem", "blueBand", "Image", {16, 26, 120, 120}},
            {"blueVrMark", "blueBand", "Panel", {1272, 15, 154, 238}},
            {"blueScore", "blueBand", "Panel", {965, 6, 217, 234}},
            {"blueSenshuMark", "blueBand", "Panel", {896, 6, 63, 237}},
            {"blueWinnerFlag", "blueBand", "Panel", {1203, 21, 63, 220}},
            {"cardTitle", "redBand", "Label", {172, 1, 0, 0}},
            {"redClub", "redBand", "Label", {172, 128, 0, 0}},
            {"blueClub", "blueBand", "Label", {172, 128, 0, 0}},
        });
    }
    // clang-format on
}

void TestLayout::scoreboardGeometry() {
    Console c;
    // Activation has to come first, because it is what gives the board its final size and band
    // heights. Before it the bands are still the ones checked in scoreboardWindow.
    c.activate();
    QCOMPARE(c.board().size(), twoMonitors() ? QSize(1920, 1080) : QSize(1438, 800));
    checkGeometry(&c.board());
}

namespace {

// One row serves panels, labels and shapes, and checkLook compares only what the kind has. A shape
// uses fill and shownAtStart alone, and a label's fill is not compared. Bold counts for Arial,
// Tahoma and the faces starting with "@", while for the others the value in the row has no effect.
struct Look {
    const char* name;
    const char* caption;
    const char* face;
    int height;
    bool bold;
    QColor color;
    QColor fill; // invalid: none
    bool shownAtStart;
};

// The columns stand in the order of the fields of Look, and addLookRows streams them in that
// order. A new field has to go into the struct, this list, the rows and the QFETCH lines of
// checkLook together.
void addLookColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("shownAtStart");
}

// The tag is the bare element name, so a name should appear only once in a table. Captions are
// read as UTF-8 and the other strings as Latin-1, which is enough for object names and font faces.
void addLookRows(std::initializer_list<Look> rows) {
    for (const Look& l : rows)
        QTest::newRow(l.name) << QString::fromLatin1(l.name) << QString::fromUtf8(l.caption)
                              << QString::fromLatin1(l.face) << l.height << l.bold << l.color << l.fill
                              << l.shownAtStart;
}

void checkLook(QWidget* root) {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QColor, color);
    QFETCH(QColor, fill);
    QFETCH(bool, shownAtStart);
    QWidget* w = element(root, qPrintable(name));
    QVERIFY2(w, qPrintable(name));
    // isHidden() tells whether the widget itself is hidden, even when its window has not been
    // shown. isVisible() would be false for all elements of these windows and could not tell a
    // hidden lamp from a shown score.
    QCOMPARE(!w->isHidden(), shownAtStart);
    // A shape has neither caption nor font, so its check ends here. Going on would reach the QFAIL
    // below, which is there for a row that names some other kind of widget.
    if (auto* s = qobject_cast<Shape*>(w)) {
        QCOMPARE(s->brush(), fill);
        return;
    }
    if (auto* p = qobject_cast<Panel*>(w)) {
        QCOMPARE(p->caption(), caption);
        QCOMPARE(p->fontColor(), color);
        // A panel without a fill gives the default QColor, which is invalid and equals the "none"
        // of the tables. A panel that gains a fill by mistake therefore fails here.
        QCOMPARE(p->fill().value_or(QColor()), fill);
        // In the tables the face "Wingdings" stands for a panel that draws the flag glyph. Any
        // other face means that the panel shows its caption as text, so the glyph kind is checked
        // in both directions.
        QCOMPARE(p->glyph(), face == QLatin1String("Wingdings") ? Glyph::Flag : Glyph::Text);
    } else if (auto* l = qobject_cast<Label*>(w)) {
        QCOMPARE(l->caption(), caption);
        QCOMPARE(l->fontColor(), color);
    } else {
        QFAIL("not a panel, label or shape");
    }
    if (face == QLatin1String("Wingdings")) return; // drawn by us
    QCOMPARE(w->font().pixelSize(), height);
    // The face asked for need not be installed, so the family the font really resolved to must be
    // one of those listed for the face. The message names both, as the result differs between
    // systems.
    QVERIFY2(familiesFor(face).contains(resolvedFamily(w->font())),
             qPrintable(resolvedFamily(w->font()) + QLatin1String(" for ") + face));
    // The look-alikes of the display faces are drawn bold to reach their weight.
    if (face == QLatin1String("Arial") || face == QLatin1String("Tahoma") ||
        face.startsWith(QLatin1Char('@')))
        QCOMPARE(w->font().bold(), bold);
}

} // namespace

void TestLayout::scoreboardElements_data() {
    // clang-format off
    addLookColumns();
    // A default QColor is invalid. In the fill column it means no fill, and in the colour column
    // of the shapes it is a filler that is not compared.
    const QColor none;
    const QColor text = clWindowText();
    const char* clock = "Arial Rounded MT Bold";
    const char* cooper = "Cooper Black";
    // The values are those of a new window: names "...", scores "0", clocks "00:00". Lamps, winner
    // flags, senshu and VR marks, the extra clock, the card title and the clubs start hidden,
    // while the captions of the lamps are shown from the beginning.
    addLookRows({
        {"boutClock", "00:00", clock, 171, false, clWhite, clBlack, true},
        {"extraClock", "00:00", clock, 128, false, clYellow, clBlack, false},
        {"redName", "...", "Arial", 75, true, clRed, none, true},
        {"redLamp1", "", "", 0, false, none, clRed, false},
        {"redLamp5", "", "", 0, false, none, clRed, false},
        {"redLampCaption1", "C1", cooper, 48, false, text, none, true},
        {"redLampCaption2", "C2", cooper, 48, false, text, none, true},
        {"redLampCaption3", "C3", cooper, 48, false, text, none, true},
        {"redLampCaption4", "HC", cooper, 48, false, text, none, true},
        {"redLampCaption5", "H", cooper, 48, false, text, none, true},
        {"redPenaltyCaption", "CEZA", "Tahoma", 19, true, clRed, none, true},
        {"redSenshuMark", "o", "@Arial Unicode MS", 96, false, clRed, none, false},
        {"redVrMark", "VR", "Tahoma", 96, true, clBlack, clRed, false},
        {"redScore", "0", "Impact", 200, false, clRed, none, true},
        {"redWinnerFlag", "O", "Wingdings", 96, true, clRed, none, false},
        {"blueName", "...", "Arial", 75, true, clAqua, none, true},
        {"blueLamp1", "", "", 0, false, none, clAqua, false},
        {"blueLamp4", "", "", 0, false, none, clAqua, false},
        {"blueLampCaption1", "C1", cooper, 48, false, text, none, true},
        {"blueLampCaption4", "HC", cooper, 48, false, text, none, true},
        {"blueLampCaption5", "H", cooper, 48, false, text, none, true},
        {"bluePenaltyCaption", "CEZA", "Tahoma", 19, true, clAqua, none, true},
        {"blueVrMark", "VR", "Tahoma", 96, true, clBlack, clAqua, false},
        {"blueScore", "0", "Impact", 200, false, clAqua, none, true},
        {"blueSenshuMark", "o", "@Arial Unicode MS", 96, false, clAqua, none, false},
        {"blueWinnerFlag", "O", "Wingdings", 96, true, clAqua, none, false},
        {"cardTitle", "", "Arial", 28, true, clWhite, none, false},
        {"redClub", "", "Arial", 26, false, clRed, none, false},
        {"blueClub", "", "Arial", 26, false, clAqua, none, false},
    });
    // clang-format on
}

void TestLayout::scoreboardElements() {
    TfrmScoreboard b; // as created, before the console writes anything
    checkLook(&b);
}

void TestLayout::previewElements_data() {
    // clang-format off
    addLookColumns();
    const QColor none;
    const QColor text = clWindowText();
    const char* clock = "Arial Rounded MT Bold";
    const char* cooper = "Cooper Black";
    // The preview uses the same object names as the board but its own fonts: redScore is 96 pixels
    // high here and 200 there, and the two names are not bold here though they are on the board.
    addLookRows({
        {"boutClock", "00:00", clock, 64, false, clWhite, clBlack, true},
        {"extraClock", "00:00", clock, 48, false, clYellow, clBlack, false},
        {"redName", "...", "Arial", 35, false, clRed, none, true},
        {"redLamp2", "", "", 0, false, none, clRed, false},
        {"redLampCaption1", "C1", cooper, 29, false, text, none, true},
        {"redLampCaption4", "HC", cooper, 29, false, text, none, true},
        {"redLampCaption5", "H", cooper, 29, false, text, none, true},
        {"redPenaltyCaption", "CEZA", "Tahoma", 13, true, clRed, none, true},
        {"redVrMark", "VR", "Tahoma", 48, true, clBlack, clRed, false},
        {"redScore", "0", "Impact", 96, false, clRed, none, true},
        {"redSenshuMark", "o", "@Arial Unicode MS", 48, false, clRed, none, false},
        {"redWinnerFlag", "O", "Wingdings", 48, true, clRed, none, false},
        {"blueName", "...", "Arial", 35, false, clAqua, none, true},
        {"blueLamp3", "", "", 0, false, none, clAqua, false},
        {"blueLampCaption2", "C2", cooper, 29, false, text, none, true},
        {"blueLampCaption3", "C3", cooper, 29, false, text, none, true},
        {"bluePenaltyCaption", "CEZA", "Tahoma", 13, true, clAqua, none, true},
        {"blueVrMark", "VR", "Tahoma", 48, true, clBlack, clAqua, false},
        {"blueScore", "0", "Impact", 96, false, clAqua, none, true},
        {"blueSenshuMark", "o", "@Arial Unicode MS", 48, false, clAqua, none, false},
        {"blueWinnerFlag", "O", "Wingdings", 48, true, clAqua, none, false},
        {"cardTitle", "", "Arial", 17, true, clWhite, none, false},
        {"redClub", "", "Arial", 21, false, clRed, none, false},
        {"blueClub", "", "Arial", 21, false, clAqua, none, false},
    });
    // clang-format on
}

void TestLayout::previewElements() {
    Console c; // as created, before the first activation
    // The search starts at the preview's client area and not at the console window, so a control
    // elsewhere in the console cannot be taken for a preview element.
    checkLook(c->previewScroll->client());
}

// ---- The console -----------------------------------------------------------------------------

void TestLayout::consoleGeometry_data() {
    // clang-format off
    addGeometryColumns();
    // The numbers depend on each other. Down the window, 305 + 457 + 17 = 779. The preview loses 2
    // pixels on each side to its frame and again to the scroll box, so 457 becomes 453 and then
    // 449, and the width 1212 becomes 1204. The bands are 457 / 3 = 152 twice, and blue gets 449 -
    // 304 = 145.
    addGeometryRows("1212x779", {
        {"controlArea", "frmMain", "Panel", {0, 0, 1212, 305}},
        {"statusBar", "frmMain", "StatusBar", {0, 762, 1212, 17}},
        {"previewFrame", "frmMain", "Panel", {0, 305, 1212, 457}},
        {"previewScroll", "previewFrame", "ScrollBox", {2, 2, 1208, 453}},
        {"client", "previewScroll", "QWidget", {2, 2, 1204, 449}},
        {"previewBottomBand", "client", "Panel", {0, 297, 1204, 152}},
        {"previewRedBand", "client", "Panel", {0, 0, 1204, 152}},
        {"previewBlueBand", "client", "Panel", {0, 152, 1204, 145}},

        {"redNameBox", "controlArea", "Panel", {16, 18, 209, 70}},
        {"redNameCaption", "redNameBox", "Label", {8, 13, 79, 16}},
        {"redNameSend", "redNameBox", "SpeedButton", {188, 30, 17, 25}},
        {"redNameEdit", "redNameBox", "Edit", {8, 32, 177, 21}},
        {"blueNameBox", "controlArea", "Panel", {16, 94, 209, 70}},
        {"blueNameCaption", "blueNameBox", "Label", {8, 13, 68, 16}},
        {"blueNameSend", "blueNameBox", "SpeedButton", {188, 33, 17, 25}},
        {"blueNameEdit", "blueNameBox", "Edit", {8, 35, 177, 21}},

        {"redSenshu", "controlArea", "BitBtn", {247, 17, 74, 70}},
        {"redYuko", "controlArea", "BitBtn", {343, 17, 114, 70}},
        {"redWazaari", "controlArea", "BitBtn", {463, 17, 126, 70}},
        {"redIppon", "controlArea", "BitBtn", {595, 17, 113, 70}},
        {"redPenaltyStep", "controlArea", "BitBtn", {730, 17, 99, 70}},
        {"redC1", "controlArea", "BitBtn", {835, 17, 45, 70}},
        {"redC2", "controlArea", "BitBtn", {886, 18, 45, 69}},
        {"redC3", "controlArea", "BitBtn", {935, 18, 45, 69}},
        {"redHC", "controlArea", "BitBtn", {986, 18, 45, 69}},
        {"redH", "controlArea", "BitBtn", {1037, 17, 45, 70}},
        {"redVr", "controlArea", "BitBtn", {1098, 17, 90, 70}},
        {"blueSenshu", "controlArea", "BitBtn", {247, 93, 74, 70}},
        {"blueYuko", "controlArea", "BitBtn", {343, 93, 114, 70}},
        {"blueWazaari", "controlArea", "BitBtn", {463, 93, 126, 70}},
        {"blueIppon", "controlArea", "BitBtn", {595, 93, 113, 70}},
        {"bluePenaltyStep", "controlArea", "BitBtn", {730, 93, 99, 70}},
        {"blueC1", "controlArea", "BitBtn", {835, 93, 45, 70}},
        {"blueC2", "controlArea", "BitBtn", {886, 94, 45, 69}},
        {"blueC3", "controlArea", "BitBtn", {935, 94, 45, 69}},
        {"blueHC", "controlArea", "BitBtn", {986, 94, 45, 69}},
        {"blueH", "controlArea", "BitBtn", {1037, 93, 45, 70}},
        {"blueVr", "controlArea", "BitBtn", {1098, 93, 90, 70}},

        {"clockPanel", "controlArea", "Panel", {16, 169, 1172, 119}},
        {"boutTimeCaption", "clockPanel", "Label", {16, 20, 35, 18}},
        {"extraTimeCaption", "clockPanel", "Label", {16, 84, 44, 16}},
        {"boutMinutesBox", "clockPanel", "ComboBox", {65, 17, 48, 21}},
        {"boutSecondsBox", "clockPanel", "ComboBox", {119, 17, 48, 21}},
        {"extraMinutesBox", "clockPanel", "ComboBox", {65, 81, 48, 21}},
        {"extraSecondsBox", "clockPanel", "ComboBox", {119, 81, 48, 21}},
        {"startButton", "clockPanel", "BitBtn", {184, 8, 121, 66}},
        {"extraStartButton", "clockPanel", "BitBtn", {184, 80, 121, 25}},
        {"boardButton", "clockPanel", "BitBtn", {1039, 8, 121, 57}},
        {"endBoutButton", "clockPanel", "BitBtn", {919, 71, 114, 34}},
        {"declareWinnerButton", "clockPanel", "BitBtn", {343, 8, 146, 97}},
        {"plusSecondButton", "clockPanel", "BitBtn", {65, 44, 48, 25}},
        {"minusSecondButton", "clockPanel", "BitBtn", {119, 44, 48, 25}},
        {"declareRedButton", "clockPanel", "BitBtn", {496, 8, 137, 49}},
        {"declareBlueButton", "clockPanel", "BitBtn", {495, 56, 137, 49}},
        {"editAfterBoutBox", "clockPanel", "CheckBox", {650, 80, 148, 17}},
        {"clearBoardButton", "controlArea", "BitBtn", {1055, 241, 121, 32}},

        // The preview, with the band heights layOutPreview gives: 152, 152 and 145.
        {"logo", "previewBottomBand", "Image", {1044, 65, 143, 63}},
        {"boutClock", "previewBottomBand", "Panel", {408, 6, 430, 59}},
        {"extraClock", "previewBottomBand", "Panel", {408, 63, 430, 50}},
        {"redName", "previewRedBand", "Label", {135, 24, 30, 40}},
        {"redLamp1", "previewRedBand", "Shape", {135, 95, 82, 41}},
        {"redLamp2", "previewRedBand", "Shape", {255, 95, 90, 41}},
        {"redLamp3", "previewRedBand", "Shape", {375, 95, 90, 41}},
        {"redLamp4", "previewRedBand", "Shape", {495, 95, 90, 41}},
        {"redLamp5", "previewRedBand", "Shape", {615, 95, 90, 41}},
        {"redLampCaption1", "previewRedBand", "Label", {154, 99, 38, 34}},
        {"redLampCaption2", "previewRedBand", "Label", {278, 99, 38, 34}},
        {"redLampCaption3", "previewRedBand", "Label", {398, 99, 38, 34}},
        {"redLampCaption4", "previewRedBand", "Label", {518, 99, 44, 34}},
        {"redLampCaption5", "previewRedBand", "Label", {644, 99, 23, 34}},
        {"redPenaltyCaption", "previewRedBand", "Label", {85, 119, 32, 16}},
        {"redEmblem", "previewRedBand", "Image", {16, 18, 90, 87}},
        {"redVrMark", "previewRedBand", "Panel", {1104, 13, 83, 123}},
        {"redScore", "previewRedBand", "Panel", {861, 2, 137, 134}},
        {"redSenshuMark", "previewRedBand", "Panel", {810, 3, 63, 134}},
        {"redWinnerFlag", "previewRedBand", "Panel", {998, 13, 63, 123}},
        {"blueName", "previewBlueBand", "Label", {135, 24, 30, 40}},
        {"blueLamp1", "previewBlueBand", "Shape", {134, 96, 82, 41}},
        {"blueLampCaption1", "previewBlueBand", "Label", {154, 98, 38, 34}},
        {"blueLamp2", "previewBlueBand", "Shape", {254, 96, 90, 41}},
        {"blueLampCaption2", "previewBlueBand", "Label", {277, 98, 38, 34}},
        {"blueLamp3", "previewBlueBand", "Shape", {374, 96, 90, 41}},
        {"blueLampCaption3", "previewBlueBand", "Label", {398, 98, 38, 34}},
        {"blueLamp4", "previewBlueBand", "Shape", {494, 96, 90, 41}},
        {"blueLampCaption4", "previewBlueBand", "Label", {518, 98, 44, 34}},
        {"blueLamp5", "previewBlueBand", "Shape", {614, 96, 90, 41}},
        {"blueLampCaption5", "previewBlueBand", "Label", {645, 98, 23, 34}},
        {"bluePenaltyCaption", "previewBlueBand", "Label", {85, 121, 32, 16}},
        {"blueEmblem", "previewBlueBand", "Image", {16, 18, 90, 87}},
        {"blueVrMark", "previewBlueBand", "Panel", {1104, 24, 83, 115}},
        {"blueScore", "previewBlueBand", "Panel", {861, 6, 137, 129}},
        {"blueSenshuMark", "previewBlueBand", "Panel", {811, 6, 63, 129}},
        {"blueWinnerFlag", "previewBlueBand", "Panel", {998, 6, 63, 129}},
        {"cardTitle", "previewRedBand", "Label", {135, 2, 0, 0}},
        {"redClub", "previewRedBand", "Label", {135, 66, 0, 0}},
        {"blueClub", "previewBlueBand", "Label", {135, 66, 0, 0}},
    });
    // clang-format on
}

void TestLayout::consoleGeometry() {
    // There is no activation here, so this layout must already hold when the console has just been
    // made. The window's size is compared first because the rectangles in the table are valid only
    // for that size.
    Console c;
    QCOMPARE(c->size(), QSize(1212, 779));
    checkGeometry(&*c);
}

// Window heights are chosen from the preview frame: 305 + 600 + 17 = 922. A change in width goes
// fully to what is anchored on both sides and shifts what is anchored on the right. At 1412 the
// clock panel grows by 200 to 1372 and boardButton moves from 1039 to 1239. At 1000 they lose 212
// and come to 960 and 827.
void TestLayout::consoleResized_data() {
    // clang-format off
    QTest::addColumn<QSize>("size");
    addGeometryColumns();
    // Does the work of addGeometryRows with the window size streamed first, to match the size
    // column added before the geometry columns. The rows of one call share one window size.
    const auto rows = [](const char* setting, QSize size, std::initializer_list<Geometry> list) {
        for (const Geometry& g : list)
            QTest::addRow("%s %s", setting, g.name) << size << QString::fromLatin1(g.name) << QString::fromLatin1(g.parent)
                                                    << QString::fromLatin1(g.kind) << g.rect;
    };
    // previewFrame 600 high: 200, 200 and 192 (600 - 8 - 400).
    rows("previewFrame 600", {1212, 922}, {
        {"previewFrame", "frmMain", "Panel", {0, 305, 1212, 600}},
        {"previewRedBand", "client", "Panel", {0, 0, 1204, 200}},
        {"previewBlueBand", "client", "Panel", {0, 200, 1204, 192}},
        {"previewBottomBand", "client", "Panel", {0, 392, 1204, 200}},
        {"redLamp1", "previewRedBand", "Shape", {135, 143, 82, 41}},
        {"redScore", "previewRedBand", "Panel", {861, 2, 137, 182}},
        {"blueLamp1", "previewBlueBand", "Shape", {134, 143, 82, 41}},
        {"logo", "previewBottomBand", "Image", {1044, 113, 143, 63}},
    });
    // previewFrame 602 high: the remainder of the division goes to the blue band.
    rows("previewFrame 602", {1212, 924}, {
        {"previewRedBand", "client", "Panel", {0, 0, 1204, 200}},
        {"previewBlueBand", "client", "Panel", {0, 200, 1204, 194}},
        {"previewBottomBand", "client", "Panel", {0, 394, 1204, 200}},
    });
    // Wider: the clock panel widens and takes its right-anchored buttons along.
    rows("wider", {1412, 779}, {
        {"controlArea", "frmMain", "Panel", {0, 0, 1412, 305}},
        {"clockPanel", "controlArea", "Panel", {16, 169, 1372, 119}},
        {"boardButton", "clockPanel", "BitBtn", {1239, 8, 121, 57}},
        {"endBoutButton", "clockPanel", "BitBtn", {1119, 71, 114, 34}},
        {"clearBoardButton", "controlArea", "BitBtn", {1255, 241, 121, 32}},
        {"declareWinnerButton", "clockPanel", "BitBtn", {343, 8, 146, 97}},
        {"redVr", "controlArea", "BitBtn", {1098, 17, 90, 70}},
        {"previewRedBand", "client", "Panel", {0, 0, 1404, 152}},
        {"boutClock", "previewBottomBand", "Panel", {408, 6, 630, 59}},
        {"redScore", "previewRedBand", "Panel", {1061, 2, 137, 134}},
        {"logo", "previewBottomBand", "Image", {1244, 65, 143, 63}},
    });
    // Narrower: the button rows keep their places and are cut off at the right edge.
    rows("narrower", {1000, 779}, {
        {"clockPanel", "controlArea", "Panel", {16, 169, 960, 119}},
        {"boardButton", "clockPanel", "BitBtn", {827, 8, 121, 57}},
        {"clearBoardButton", "controlArea", "BitBtn", {843, 241, 121, 32}},
        {"redVr", "controlArea", "BitBtn", {1098, 17, 90, 70}},
        {"boutClock", "previewBottomBand", "Panel", {408, 6, 218, 59}},
    });
    // clang-format on
}

void TestLayout::consoleResized() {
    QFETCH(QSize, size);
    Console c;
    // The console is shown at its normal size and resized afterwards, so the test goes the way an
    // operator does when dragging the window's edge. The event pass lets pending layout work
    // finish before anything is measured.
    c->show();
    c->resize(size);
    QApplication::processEvents();
    // If the window system or a minimum size refused the request, the test stops here with a clear
    // message instead of reporting a wrong rectangle for some inner element.
    QCOMPARE(c->size(), size);
    checkGeometry(&*c);
}

void TestLayout::consoleFixedParts() {
    Console c;
    QCOMPARE(c->windowTitle(), QStringLiteral("Yönetim Konsolu"));
    QVERIFY(!c->windowIcon().isNull());
    // The last panel is the hall's broker's, hidden while none is set.
    const QList<int> widths{110, 50, 220, 230, 50, 330, 200, 220};
    QCOMPARE(c->statusBar->panelCount(), widths.size());
    QCOMPARE(c->statusBar->panelText(0), QStringLiteral("PLINTHOR"));
    QCOMPARE(c->statusBar->panelText(1), QStringLiteral("Ver 1.0"));
    QVERIFY(!c->statusBar->panelText(2).isEmpty()); // the maker
    QVERIFY(!c->statusBar->panelText(3).isEmpty()); // the organisation
    QCOMPARE(c->statusBar->panelText(4), QString());
    // The labels come in the order they were created, which must be the order of the panels for
    // widths[i] to fit. A further QLabel in the status bar would upset this, so the number is
    // compared before the loop.
    const QList<QLabel*> panels = c->statusBar->findChildren<QLabel*>();
    QCOMPARE(panels.size(), widths.size());
    for (int i = 0; i < panels.size(); ++i)
        QCOMPARE(panels[i]->width(), widths[i]);
    // The hall's panel is hidden and empty, yet its width was checked with the others above. The
    // loop after this takes the panels before it, which must all be shown.
    QCOMPARE(panels[kPanelHall]->text(), QString());
    QVERIFY(panels[kPanelHall]->isHidden());
    for (int i = 0; i < kPanelHall; ++i)
        QVERIFY(!panels[i]->isHidden());

    // Hints; a note on the control's shortcut key may follow them.
    const QList<std::pair<QWidget*, QString>> hints{{c->redNameSend, QStringLiteral("Pano Güncelle")},
                                                    {c->blueNameSend, QStringLiteral("Pano Güncelle")},
                                                    {c->plusSecondButton, QStringLiteral("Saniye Ekle")},
                                                    {c->minusSecondButton, QStringLiteral("Saniye Çıkar")}};
    for (const auto& [w, hint] : hints)
        QVERIFY2(w->toolTip().startsWith(hint), qPrintable(w->toolTip()));
    QCOMPARE(c->editAfterBoutBox->text(), QStringLiteral("Maç sonrası skor düzenle"));
    QVERIFY(!c->editAfterBoutBox->isChecked());

    // The intervals are in milliseconds: the bout and extra clocks tick once a second and the
    // third timer ten times a second. None may be running in a console where no bout was started.
    const QList<std::pair<const mat::DeadlineTimer*, int>> timers{
        {&c.boutTimer(), 1000}, {&c.tenthsTimer(), 100}, {&c.extraTimer(), 1000}};
    for (const auto& [t, ms] : timers) {
        QCOMPARE(t->interval(), ms);
        QVERIFY(!t->enabled());
    }
}

void TestLayout::durationBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    const QStringList minutes{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
    // The text in the last column is what the box shows at the start, so the bout begins at 03:00
    // and the extra time at 00:10. The two lists of seconds are separate on purpose: only the one
    // for extra time offers "20".
    QTest::newRow("bout minutes") << "boutMinutesBox" << minutes << "03";
    QTest::newRow("bout seconds") << "boutSecondsBox" << QStringList{"00", "10", "15", "30", "45"} << "00";
    QTest::newRow("extra minutes") << "extraMinutesBox" << minutes << "00";
    QTest::newRow("extra seconds") << "extraSecondsBox" << QStringList{"00", "10", "15", "20", "30", "45"}
                                   << "10";
}

void TestLayout::durationBoxes() {
    QFETCH(QString, box);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    Console c;
    auto* combo = c->findChild<ComboBox*>(box);
    QVERIFY(combo);
    QStringList have;
    for (int i = 0; i < combo->count(); ++i)
        have << combo->itemText(i);
    QCOMPARE(have, items);
    QCOMPARE(combo->text(), text);
    // The text "03" is also an item of the list, yet no item may count as chosen. Code that reads
    // a duration therefore has to use the box's text, as the index says nothing about it.
    QCOMPARE(combo->currentIndex(), -1); // no item chosen, the text only
    QVERIFY(combo->isEditable());
}

void TestLayout::tabOrder() {
    Console c;
    c->show();
    // The first name stands at the end again, which proves that the ring closes after 41 controls.
    // The small send buttons beside the name fields are not in the list, so Tab must pass over
    // them. A new control that takes the focus has to be added here at its place.
    const QStringList expected{"redNameEdit",
                               "blueNameEdit",
                               "redSenshu",
                               "redYuko",
                               "redWazaari",
                               "redIppon",
                               "redPenaltyStep",
                               "redC1",
                               "redC2",
                               "redC3",
                               "redHC",
                               "redH",
                               "redVr",
                               "blueSenshu",
                               "blueYuko",
                               "blueWazaari",
                               "blueIppon",
                               "bluePenaltyStep",
                               "blueC1",
                               "blueC2",
                               "blueC3",
                               "blueHC",
                               "blueH",
                               "blueVr",
                               "boutMinutesBox",
                               "boutSecondsBox",
                               "extraMinutesBox",
                               "extraSecondsBox",
                               "startButton",
                               "extraStartButton",
                               "boardButton",
                               "endBoutButton",
                               "declareWinnerButton",
                               "plusSecondButton",
                               "minusSecondButton",
                               "declareRedButton",
                               "declareBlueButton",
                               "editAfterBoutBox",
                               "clearBoardButton",
                               "listButton",
                               "nextBoutButton",
                               "redNameEdit"};
    c->redNameEdit->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Asks the window which of its widgets has the focus, and not the application, so the test
        // does not depend on the window system making the console the active window.
        QWidget* f = c->focusWidget();
        QVERIFY(f);
        // An editable box takes the focus in its text field.
        if (qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
        visited << f->objectName();
        // The focus widget is read again because f may by now point to the combo box, while the
        // key has to go to the text field inside it.
        QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
}

void TestLayout::facesResolveToTheirLookAlikes() {
    // Every face of the layouts is on this machine, as itself or as one of its look-alikes.
    for (const char* face :
         {"Tahoma", "Arial", "Arial Rounded MT Bold", "Impact", "Cooper Black", "@Arial Unicode MS"}) {
        // Finding a family is only half of the check. The font built from the face must also
        // resolve to that same family, because Qt quietly puts another font in the place of one it
        // cannot find. "Wingdings" is not in the list, since the flag is drawn and needs no font.
        const QString family = installedFamily(QString::fromLatin1(face));
        QVERIFY2(!family.isEmpty(), face);
        const QFont f = makeFont({QString::fromLatin1(face), 40, false, {}});
        QCOMPARE(resolvedFamily(f), family);
        QCOMPARE(f.pixelSize(), 40);
    }
}

void TestLayout::pictures() {
    // The sizes are those of the stored pictures, which are much larger than the places they are
    // shown in, such as 120 x 120 for an emblem on the board. The alpha channel matters because
    // the pictures lie on coloured bands that must show through around them.
    QCOMPARE(pictures::emblem().size(), QSize(1920, 1914));
    QVERIFY(pictures::emblem().hasAlphaChannel());
    QCOMPARE(pictures::logo().size(), QSize(536, 260));
    QVERIFY(pictures::logo().hasAlphaChannel());
    // value(0) gives an invalid size when the icon has no picture at all, so a missing icon fails
    // the comparison instead of reading past the end of an empty list.
    QCOMPARE(pictures::appIcon().availableSizes().value(0), QSize(30, 32));
}

// ---- What grab() shows -----------------------------------------------------------------------

void TestLayout::bandColours() {
    Console c;
    c.activate();
    TfrmScoreboard& b = c.board();
    const QImage board = b.grab().toImage();
    // The points are chosen where nothing else is drawn: to the right of the short name and above
    // the lamps, and in the bottom band to the left of the clock, which starts at x 328. An
    // element moved over such a point would break this test without any fault in the colour.
    QCOMPARE(rgb(at(board, b.redBand, {700, 100})), rgb(kRedBand));
    QCOMPARE(rgb(at(board, b.blueBand, {700, 100})), rgb(kBlueBand));
    QCOMPARE(rgb(at(board, b.bottomBand, {100, 100})), rgb(clBlack));
    QCOMPARE(rgb(board.pixelColor(0, 0)), rgb(clBlack)); // the 1-pixel frame around the side bands
    // The last column of the window beside the blue band belongs to the frame. The band's y can be
    // used as a window coordinate because its parent, the upper band, starts at 0, 0.
    QCOMPARE(rgb(board.pixelColor(b.width() - 1, b.blueBand->y() + 10)), rgb(clBlack));

    const QImage console = c->grab().toImage();
    QCOMPARE(rgb(at(console, c->previewRedBand, {700, 60})), rgb(kRedBand));
    QCOMPARE(rgb(at(console, c->previewBlueBand, {700, 60})), rgb(kBlueBand));
    QCOMPARE(rgb(at(console, c->previewBottomBand, {100, 50})), rgb(clBlack));
    QCOMPARE(rgb(at(console, c->controlArea, {5, 5})), rgb(clGray));
    QCOMPARE(rgb(at(console, c->clockPanel, {5, 5})), rgb(clSilver));
}

// A lit lamp shows the side's colour inside a black outline with its caption over it; a hidden
// lamp leaves its caption on the band.
void TestLayout::lampsAndCaptions() {
    Console c;
    c.activate();
    // No bout is started in this test, so the box for editing the score after a bout is ticked
    // before the first penalty click. vrFillAndMarks does the same before its clicks.
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redC2);  // red C2: lamps 1 and 2
    c.click(c->blueHC); // blue HC: lamps 1 to 4
    // One side of one window: the display that gives the lamps, the window to grab and the side's
    // five captions. The captions must stand in the order of the lamps, since the loop uses the
    // same index for both. The pointers own nothing, and the console outlives the list.
    struct Side {
        const TScoreDisplay* d;
        QWidget* window;
        std::array<Label*, 5> captions;
        bool red;
    };
    const TfrmScoreboard& b = c.board();
    const QList<Side> sides{
        {&b,
         c->frmScoreboard,
         {b.redLampCaption1, b.redLampCaption2, b.redLampCaption3, b.redLampCaption4, b.redLampCaption5},
         true},
        {&b,
         c->frmScoreboard,
         {b.blueLampCaption1, b.blueLampCaption2, b.blueLampCaption3, b.blueLampCaption4, b.blueLampCaption5},
         false},
        {&*c,
         &*c,
         {c->redLampCaption1, c->redLampCaption2, c->redLampCaption3, c->redLampCaption4, c->redLampCaption5},
         true},
        {&*c,
         &*c,
         {c->blueLampCaption1, c->blueLampCaption2, c->blueLampCaption3, c->blueLampCaption4,
          c->blueLampCaption5},
         false},
    };
    for (const Side& s : sides) {
        // The picture is taken after both clicks, so the two sides and the two windows are judged
        // in the same state. The red side then expects lamps 1 and 2 lit, the blue side lamps 1 to
        // 4.
        const QImage img = s.window->grab().toImage();
        const auto lamps = s.red ? s.d->redLamps() : s.d->blueLamps();
        const QColor side = s.red ? clRed : clAqua;
        const QColor band = s.red ? kRedBand : kBlueBand;
        const int lit = s.red ? 2 : 4;
        for (int k = 0; k < 5; ++k) {
            const QString what = QStringLiteral("%1 lamp %2 in %3")
                                     .arg(s.red ? "red" : "blue")
                                     .arg(k + 1)
                                     .arg(s.window->objectName());
            Shape* lamp = lamps[size_t(k)];
            QCOMPARE(!lamp->isHidden(), k < lit);
            const int mid = lamp->height() / 2;
            // Four pixels in is past the outline and still short of the caption, which on the
            // board starts 28 pixels into lamp 1 (163 - 135). A hidden lamp keeps its geometry, so
            // the same point must then show the band's colour.
            const QColor inside = at(img, lamp, {4, mid}); // left of the caption
            QVERIFY2(inside == (k < lit ? side : band), qPrintable(what + QLatin1String(": ") + rgb(inside)));
            if (k < lit) {
                QVERIFY2(at(img, lamp, {0, mid}) == clBlack, qPrintable(what + QLatin1String(": outline")));
                // The corner pixel lies outside a rounded outline and shows the band. A plain
                // filled rectangle without an outline would have the side's colour there.
                QVERIFY2(at(img, lamp, {0, 0}) != side,
                         qPrintable(what + QLatin1String(": corner not rounded")));
            }
            // The caption's strokes, in its own colour, over the lamp or the band.
            Label* caption = s.captions[size_t(k)];
            // Counts only pixels in the pure text colour, so a caption covered by its lamp would
            // give almost none. The minimum of 30 is low enough for the small "H" of the preview.
            QVERIFY2(count(img, inWindow(caption), caption->fontColor()) > 30,
                     qPrintable(what + QLatin1String(": caption")));
            // Only the centre of the caption has to lie in the lamp, because the caption's size
            // follows the font and may differ a little between systems.
            QVERIFY2(inWindow(lamp).contains(inWindow(caption).center()),
                     qPrintable(what + QLatin1String(": caption off its lamp")));
        }
    }
}

void TestLayout::vrFillAndMarks() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redYuko);
    c.click(c->redVr);               // red VR
    c.click(c->blueVr);              // blue VR
    c.click(c->redSenshu);           // senshu to red
    // Red has one yuko and blue nothing, so the declaration gives red the win and only red's flag
    // may appear in the counts below.
    c.click(c->declareWinnerButton); // red wins: 1 to 0
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QWidget* window = d->redVrMark->window();
        const QImage img = window->grab().toImage();
        const QString where = window->objectName();
        // Three pixels in from the corner is inside the panel but away from the letters, so the
        // point shows the fill and not the text.
        QCOMPARE(rgb(at(img, d->redVrMark, {3, 3})), rgb(clRed));
        QCOMPARE(rgb(at(img, d->blueVrMark, {3, 3})), rgb(clAqua));
        // The caption in black over the fill.
        QVERIFY2(count(img, inWindow(d->redVrMark), clBlack) > 100, qPrintable(where));
        QVERIFY2(count(img, inWindow(d->blueVrMark), clBlack) > 100, qPrintable(where));
        // The winner's flag and the senshu "o" in the side's colour; the loser has neither.
        QVERIFY2(count(img, inWindow(d->redWinnerFlag), clRed) > 200, qPrintable(where));
        QVERIFY2(count(img, inWindow(d->redSenshuMark), clRed) > 50, qPrintable(where));
        // The panel of a hidden mark still has its rectangle, and in that area no pixel may have
        // blue's text colour. In the preview the blue senshu mark overlaps the score panel by 13
        // pixels (811 + 63 - 861). The count stays 0 because the single "0" is centred and does
        // not reach that strip.
        QCOMPARE(count(img, inWindow(d->blueWinnerFlag), clAqua), 0);
        QCOMPARE(count(img, inWindow(d->blueSenshuMark), clAqua), 0);
    }
}

// "888888" does not fit the score panel: centred and cut at both edges, nothing beyond them.
void TestLayout::wideScoreIsCutAtBothEdges() {
    Console c;
    c.activate();
    Panel* score = c.board().redScore;
    // The caption is written straight to the panel and not through the score keys, since the test
    // is about drawing only. Nothing may refresh the board between this line and the grab, or the
    // text would be replaced.
    score->setCaption(QStringLiteral("888888"));
    const QImage img = c.board().grab().toImage();
    const QRect r = inWindow(score);
    const QFontMetrics fm(score->font());
    // Keeps to the rows where the digits stand when centred: capHeight() rows in the middle of the
    // panel. Above and below them there is only the band.
    const int top = r.top() + (r.height() - fm.capHeight()) / 2, bottom = top + fm.capHeight() - 1;
    // The nine columns just inside each edge must hold some of the digits' colour, which shows
    // that the text reaches both edges and was not moved to one side.
    QVERIFY(count(img, QRect(QPoint(r.left(), top), QPoint(r.left() + 8, bottom)), clRed) > 0);
    QVERIFY(count(img, QRect(QPoint(r.right() - 8, top), QPoint(r.right(), bottom)), clRed) > 0);
    // Five columns fit into the gap beside the panel. The senshu mark ends six pixels before the
    // score (896 + 63 = 959, and the score starts at 965), so neither it nor the winner flag on
    // the right can add red pixels here.
    QCOMPARE(count(img, QRect(QPoint(r.left() - 5, top), QPoint(r.left() - 1, bottom)), clRed), 0);
    QCOMPARE(count(img, QRect(QPoint(r.right() + 1, top), QPoint(r.right() + 5, bottom)), clRed), 0);
}

// Panels are drawn over the labels, shapes and pictures of their band.
void TestLayout::panelsLieOverTheirBand() {
    Console c;
    c.activate();
    for (QWidget* band :
         {static_cast<QWidget*>(c.board().redBand), static_cast<QWidget*>(c.board().blueBand),
          static_cast<QWidget*>(c.board().bottomBand), static_cast<QWidget*>(c->previewBottomBand),
          static_cast<QWidget*>(c->previewRedBand), static_cast<QWidget*>(c->previewBlueBand)}) {
        bool panelSeen = false;
        // Qt keeps the child widgets in their stacking order, so the test needs no picture. Once a
        // panel has been met, each widget after it must be a panel too, or it would be drawn over
        // one. Children that are not widgets have no place in the stack and are skipped.
        for (QObject* o : band->children()) { // bottom to top
            if (!o->isWidgetType()) continue;
            const bool isPanel = qobject_cast<Panel*>(o) != nullptr;
            QVERIFY2(isPanel || !panelSeen, qPrintable(o->objectName() + QLatin1String(" above a panel")));
            panelSeen = panelSeen || isPanel;
        }
        // Without this a band that has lost its panels would pass, as the loop would have found
        // nothing to object to.
        QVERIFY(panelSeen);
    }
}

// The list window's place beside the console: where it fits beside, and where it must cover some
// of the console, the least of it, never on the audience's monitor while there is another.
void TestLayout::listWindowBeside_data() {
    QTest::addColumn<QList<QRect>>("monitors");
    // An index into the row's list of monitors for the one that shows the scoreboard, or -1 when
    // there is none.
    QTest::addColumn<int>("audience");
    QTest::addColumn<QRect>("console");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 2560, 1440), a(0, 0, 1280, 1024), b(1280, 0, 1920, 1080);
    const QSize console(1212, 779);
    // The list window is 860 x 520 in these rows. Beside the console it needs 1212 + 860 = 2072
    // pixels, which the 2560 of this monitor give.
    QTest::newRow("fits on the right")
        << QList<QRect>{wide} << -1 << QRect({0, 0}, console) << QPoint(1212, 0);
    // The console ends at 1348 + 1212 = 2560, the monitor's right edge, so the window goes to the
    // left at 1348 - 860 = 488 and keeps the console's top.
    QTest::newRow("fits on the left")
        << QList<QRect>{wide} << -1 << QRect({1348, 40}, console) << QPoint(488, 40);
    // To the right, 2072 is more than 1920, and to the left there is nothing. Below, 779 + 520 =
    // 1299 still fits into 1440.
    QTest::newRow("fits below") << QList<QRect>{QRect(0, 0, 1920, 1440)} << -1 << QRect({0, 0}, console)
                                << QPoint(0, 779);
    // Nothing fits beside: the corner that covers 792 x 275 of the console.
    QTest::newRow("one monitor") << QList<QRect>{a} << -1 << QRect({0, 0}, console) << QPoint(420, 504);
    QTest::newRow("two, the board on the second")
        << QList<QRect>{a, b} << 1 << QRect({0, 0}, console) << QPoint(420, 504);
    // Where the rule for the monitor and the rule for covering point different ways: the
    // audience's monitor stays free although the window would cover nothing there.
    QTest::newRow("two, no board") << QList<QRect>{a, b} << -1 << QRect({0, 0}, console) << QPoint(1280, 0);
    // The second monitor ends at 3200 and is 1080 high, so the window fits neither beside nor
    // below the console. It goes into the corner at 3200 - 860 = 2340 and 1080 - 520 = 560, where
    // it covers 152 x 219 of the console, and leaves the audience's monitor alone.
    QTest::newRow("console on the second, the board on the first")
        << QList<QRect>{a, b} << 0 << QRect({1280, 0}, console) << QPoint(2340, 560);
}

void TestLayout::listWindowBeside() {
    QFETCH(QList<QRect>, monitors);
    QFETCH(int, audience);
    QFETCH(QRect, console);
    QFETCH(QPoint, expected);
    // placeBeside works from the rectangles it is given and needs no window, so monitor layouts
    // that this machine does not have can be tested too.
    QCOMPARE(TfrmList::placeBeside(console, {860, 520}, monitors, audience), expected);
}

// The real window: on the console's monitor, covering no more of the console than any place
// there could (every place tried), and off the scoreboard's monitor.
void TestLayout::listWindowOpensBesideTheConsole() {
    Console c;
    c->show();
    // The console is activated before the list is opened, so the board is already in its place and
    // the list has to keep clear of its monitor.
    c.activate();
    c->showList();
    QVERIFY(c->frmList && c->frmList->isVisible());
    // The frame geometry includes the title bar and borders, which cover the console just as the
    // content does. Both windows are measured this way.
    const QRect list = c->frmList->frameGeometry(), console = c->frameGeometry();
    const QList<QRect> monitors = platform::monitors();
    QVERIFY(monitors.first().contains(console));
    QVERIFY2(monitors.first().contains(list),
             qPrintable(QStringLiteral("%1,%2").arg(list.x()).arg(list.y())));
    if (twoMonitors()) QVERIFY(!list.intersects(monitors.at(1)));
    // The common part of two rectangles that do not meet is an empty one of size 0 x 0, so such a
    // place counts as covering nothing.
    const auto covered = [&console](const QRect& r) {
        const QRect common = r & console;
        return qint64(common.width()) * common.height();
    };
    const QRect m = monitors.first();
    qint64 least = std::numeric_limits<qint64>::max();
    // QRect::bottom() and right() name the last pixel inside, hence the + 1: the window may end
    // exactly at the monitor's edge. If the window did not fit the monitor at all, the loops would
    // not run and least would keep its huge start value, but the check above has ruled that out.
    for (int y = m.top(); y + list.height() <= m.bottom() + 1; ++y)
        for (int x = m.left(); x + list.width() <= m.right() + 1; ++x)
            least = std::min(least, covered(QRect({x, y}, list.size())));
    // Compares the covered areas and not the positions, because several places may cover equally
    // little and any of them will do.
    QCOMPARE(covered(list), least);
    // Less than the old place over the preview.
    QVERIFY(
        covered(list) <
        covered(QRect(c->controlArea->mapToGlobal(QPoint(40, c->controlArea->height() + 20)), list.size())));
}

PLINTHOR_TEST_WIDGETS(TestLayout)
#include "tst_layout.moc"

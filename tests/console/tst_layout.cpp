// The look of both windows: placement, every element's geometry, captions, fonts and fills,
// the console's fixed parts, and what grab() shows.
#include "runner.h"
#include "support.h"

#include "forms/formList.h"
#include "forms/pictures.h"
#include "platform/monitors.h"
#include "vcl/colors.h"
#include "vcl/placement.h"

#include <QFontInfo>
#include <QLabel>

using namespace vcl;

namespace {

const QColor kRedBand(37, 18, 18);
const QColor kBlueBand(0, 0, 100);

struct Geometry {
    const char* name;
    const char* parent;
    const char* kind; // class name without its namespace
    QRect rect;       // for labels only the top left corner counts: their size follows the text
};

QWidget* element(QWidget* root, const char* name) {
    if (root->objectName() == QLatin1String(name)) return root;
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

void addGeometryRows(const char* setting, std::initializer_list<Geometry> rows) {
    for (const Geometry& g : rows)
        QTest::addRow("%s %s", setting, g.name)
            << QString::fromLatin1(g.name) << QString::fromLatin1(g.parent) << QString::fromLatin1(g.kind)
            << g.rect;
}

void addGeometryColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect");
}

void checkGeometry(QWidget* root) {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QWidget* w = element(root, qPrintable(name));
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1), kind);
    if (kind == QLatin1String("Label"))
        QCOMPARE(w->pos(), rect.topLeft());
    else
        QCOMPARE(w->geometry(), rect);
}

// Number of pixels of exactly this colour inside r.
int count(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb()) ++n;
    return n;
}

QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QColor at(const QImage& img, const QWidget* w, QPoint p) {
    return img.pixelColor(w->mapTo(w->window(), p));
}

// The family a font resolved to, without the foundry some systems add in brackets.
QString resolvedFamily(const QFont& f) {
    return QFontInfo(f).family().section(QLatin1String(" ["), 0, 0);
}

QString rgb(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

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
    setAlignInset(&box, 1);
    box.show();
    QCOMPARE(top->geometry(), QRect(1, 1, 198, 20));
    QCOMPARE(bottom->geometry(), QRect(1, 69, 198, 30));
    QCOMPARE(client->geometry(), QRect(1, 21, 198, 48));

    box.resize(300, 160);
    QCOMPARE(top->geometry(), QRect(1, 1, 298, 20));
    QCOMPARE(bottom->geometry(), QRect(1, 129, 298, 30));
    QCOMPARE(client->geometry(), QRect(1, 21, 298, 108));

    setAlignedHeight(top, 50);
    QCOMPARE(top->geometry(), QRect(1, 1, 298, 50));
    QCOMPARE(client->geometry(), QRect(1, 51, 298, 78));
}

void TestLayout::anchoredChildren_data() {
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("rect");
    // Designed at (20, 10, 50, 30) in 200 x 100; the parent grows to 300 x 160.
    QTest::newRow("left top") << int(akLeft | akTop) << QRect(20, 10, 50, 30);
    QTest::newRow("left top right") << int(akLeft | akTop | akRight) << QRect(20, 10, 150, 30);
    QTest::newRow("top right") << int(akTop | akRight) << QRect(120, 10, 50, 30);
    QTest::newRow("left bottom") << int(akLeft | akBottom) << QRect(20, 70, 50, 30);
    QTest::newRow("right bottom") << int(akRight | akBottom) << QRect(120, 70, 50, 30);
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
    box.show();
    box.resize(300, 160);
    QCOMPARE(child->geometry(), rect);
    box.resize(200, 100); // and back to the designed place
    QCOMPARE(child->geometry(), QRect(20, 10, 50, 30));
}

void TestLayout::autoSizedChildOnlyMoves() {
    QWidget box;
    box.resize(200, 100);
    Label* caption = label(&box, "L", {20, 60, 10, 10}, akLeft | akBottom, QStringLiteral("CEZA"),
                           {"Tahoma", 19, true, clRed});
    const QSize own = caption->size();
    QVERIFY(own.width() > 10);
    box.show();
    box.resize(300, 160);
    QCOMPARE(caption->geometry(), QRect(QPoint(20, 120), own));
}

// ---- The scoreboard --------------------------------------------------------------------------

void TestLayout::scoreboardWindow() {
    TfrmScoreboard b;
    QCOMPARE(b.windowTitle(), QStringLiteral("frmScoreboard"));
    QVERIFY(b.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(b.size(), QSize(1438, 800));
    QVERIFY(!b.windowIcon().isNull());
    // Designed bands, before the console sets their heights.
    QCOMPARE(b.Panel4->geometry(), QRect(0, 499, 1438, 301));
    QCOMPARE(b.Panel5->geometry(), QRect(0, 0, 1438, 499));
    QCOMPARE(b.Panel2->geometry(), QRect(1, 1, 1436, 241));
    QCOMPARE(b.Panel3->geometry(), QRect(1, 242, 1436, 256));
    for (QWidget* w : b.findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void TestLayout::scoreboardGeometry_data() {
    // clang-format off
    addGeometryColumns();
    if (twoMonitors()) {
        // Maximised on the 1920 x 1080 monitor.
        addGeometryRows("1920x1080", {
            {"Panel4", "frmScoreboard", "Panel", {0, 720, 1920, 360}},
            {"Panel5", "frmScoreboard", "Panel", {0, 0, 1920, 720}},
            {"Panel2", "Panel5", "Panel", {1, 1, 1918, 360}},
            {"Panel3", "Panel5", "Panel", {1, 361, 1918, 358}},
            {"Image3", "Panel4", "Image", {1720, 227, 189, 97}},
            {"PanelMacSaat", "Panel4", "Panel", {328, 6, 1353, 131}},
            {"PanelEkSaat", "Panel4", "Panel", {408, 143, 1193, 130}},
            {"LabelKirmiziSporcu", "Panel2", "Label", {172, 40, 63, 88}},
            {"Shape_KirmiziCeza1", "Panel2", "Shape", {135, 282, 122, 59}},
            {"Shape_KirmiziCeza2", "Panel2", "Shape", {300, 282, 117, 59}},
            {"Shape_KirmiziCeza3", "Panel2", "Shape", {463, 282, 122, 59}},
            {"Shape_KirmiziCeza4", "Panel2", "Shape", {631, 282, 122, 59}},
            {"Shape_KirmiziCeza5", "Panel2", "Shape", {799, 282, 122, 59}},
            {"LabelKirmiziCezaC1", "Panel2", "Label", {163, 282, 64, 55}},
            {"LabelKirmiziCezaC2", "Panel2", "Label", {327, 282, 64, 55}},
            {"LabelKirmiziCezaC3", "Panel2", "Label", {491, 282, 64, 55}},
            {"LabelKirmiziCezaC4", "Panel2", "Label", {659, 282, 73, 55}},
            {"LabelKirmiziCezaC5", "Panel2", "Label", {841, 282, 38, 55}},
            {"Label1", "Panel2", "Label", {62, 307, 50, 23}},
            {"Image1", "Panel2", "Image", {16, 18, 120, 120}},
            {"PanelSenshuKirmizi", "Panel2", "Panel", {1378, 7, 63, 330}},
            {"PanelKirmiziVR", "Panel2", "Panel", {1754, 13, 154, 333}},
            {"PanelKirmiziPuan", "Panel2", "Panel", {1447, 10, 217, 333}},
            {"PanelGalipKirmizi", "Panel2", "Panel", {1685, 13, 63, 330}},
            {"LabelMaviSporcu", "Panel3", "Label", {172, 40, 63, 88}},
            {"Shape_MaviCeza1", "Panel3", "Shape", {135, 286, 122, 59}},
            {"LabelMaviCezaC1", "Panel3", "Label", {163, 287, 64, 55}},
            {"Shape_MaviCeza2", "Panel3", "Shape", {300, 286, 117, 59}},
            {"LabelMaviCezaC2", "Panel3", "Label", {327, 287, 64, 55}},
            {"Shape_MaviCeza3", "Panel3", "Shape", {464, 286, 121, 59}},
            {"LabelMaviCezaC3", "Panel3", "Label", {491, 287, 64, 55}},
            {"Shape_MaviCeza4", "Panel3", "Shape", {633, 286, 120, 59}},
            {"LabelMaviCezaC4", "Panel3", "Label", {659, 287, 73, 55}},
            {"Shape_MaviCeza5", "Panel3", "Shape", {800, 286, 121, 59}},
            {"LabelMaviCezaC5", "Panel3", "Label", {841, 287, 38, 55}},
            {"Label2", "Panel3", "Label", {62, 308, 50, 23}},
            {"Image2", "Panel3", "Image", {16, 26, 120, 120}},
            {"PanelMaviVR", "Panel3", "Panel", {1754, 15, 154, 331}},
            {"PanelMaviPuan", "Panel3", "Panel", {1447, 6, 217, 327}},
            {"PanelSenshuMavi", "Panel3", "Panel", {1378, 6, 63, 330}},
            {"PanelGalipMavi", "Panel3", "Panel", {1685, 21, 63, 313}},
            {"LabelBaslik", "Panel2", "Label", {172, 1, 0, 0}},
            {"LabelKirmiziKulup", "Panel2", "Label", {172, 128, 0, 0}},
            {"LabelMaviKulup", "Panel3", "Label", {172, 128, 0, 0}},
        });
    } else {
        // At the designed size, with the band heights the console sets (800 / 3, 534 / 2).
        addGeometryRows("1438x800", {
            {"Panel4", "frmScoreboard", "Panel", {0, 534, 1438, 266}},
            {"Panel5", "frmScoreboard", "Panel", {0, 0, 1438, 534}},
            {"Panel2", "Panel5", "Panel", {1, 1, 1436, 267}},
            {"Panel3", "Panel5", "Panel", {1, 268, 1436, 265}},
            {"Image3", "Panel4", "Image", {1238, 133, 189, 97}},
            {"PanelMacSaat", "Panel4", "Panel", {328, 6, 871, 131}},
            {"PanelEkSaat", "Panel4", "Panel", {408, 143, 711, 130}}, // reaches below the band
            {"LabelKirmiziSporcu", "Panel2", "Label", {172, 40, 63, 88}},
            {"Shape_KirmiziCeza1", "Panel2", "Shape", {135, 189, 122, 59}},
            {"Shape_KirmiziCeza2", "Panel2", "Shape", {300, 189, 117, 59}},
            {"Shape_KirmiziCeza3", "Panel2", "Shape", {463, 189, 122, 59}},
            {"Shape_KirmiziCeza4", "Panel2", "Shape", {631, 189, 122, 59}},
            {"Shape_KirmiziCeza5", "Panel2", "Shape", {799, 189, 122, 59}},
            {"LabelKirmiziCezaC1", "Panel2", "Label", {163, 189, 64, 55}},
            {"LabelKirmiziCezaC2", "Panel2", "Label", {327, 189, 64, 55}},
            {"LabelKirmiziCezaC3", "Panel2", "Label", {491, 189, 64, 55}},
            {"LabelKirmiziCezaC4", "Panel2", "Label", {659, 189, 73, 55}},
            {"LabelKirmiziCezaC5", "Panel2", "Label", {841, 189, 38, 55}},
            {"Label1", "Panel2", "Label", {62, 214, 50, 23}},
            {"Image1", "Panel2", "Image", {16, 18, 120, 120}},
            {"PanelSenshuKirmizi", "Panel2", "Panel", {896, 7, 63, 237}},
            {"PanelKirmiziVR", "Panel2", "Panel", {1272, 13, 154, 240}},
            {"PanelKirmiziPuan", "Panel2", "Panel", {965, 10, 217, 240}},
            {"PanelGalipKirmizi", "Panel2", "Panel", {1203, 13, 63, 237}},
            {"LabelMaviSporcu", "Panel3", "Label", {172, 40, 63, 88}},
            {"Shape_MaviCeza1", "Panel3", "Shape", {135, 193, 122, 59}},
            {"LabelMaviCezaC1", "Panel3", "Label", {163, 194, 64, 55}},
            {"Shape_MaviCeza2", "Panel3", "Shape", {300, 193, 117, 59}},
            {"LabelMaviCezaC2", "Panel3", "Label", {327, 194, 64, 55}},
            {"Shape_MaviCeza3", "Panel3", "Shape", {464, 193, 121, 59}},
            {"LabelMaviCezaC3", "Panel3", "Label", {491, 194, 64, 55}},
            {"Shape_MaviCeza4", "Panel3", "Shape", {633, 193, 120, 59}},
            {"LabelMaviCezaC4", "Panel3", "Label", {659, 194, 73, 55}},
            {"Shape_MaviCeza5", "Panel3", "Shape", {800, 193, 121, 59}},
            {"LabelMaviCezaC5", "Panel3", "Label", {841, 194, 38, 55}},
            {"Label2", "Panel3", "Label", {62, 215, 50, 23}},
            {"Image2", "Panel3", "Image", {16, 26, 120, 120}},
            {"PanelMaviVR", "Panel3", "Panel", {1272, 15, 154, 238}},
            {"PanelMaviPuan", "Panel3", "Panel", {965, 6, 217, 234}},
            {"PanelSenshuMavi", "Panel3", "Panel", {896, 6, 63, 237}},
            {"PanelGalipMavi", "Panel3", "Panel", {1203, 21, 63, 220}},
            {"LabelBaslik", "Panel2", "Label", {172, 1, 0, 0}},
            {"LabelKirmiziKulup", "Panel2", "Label", {172, 128, 0, 0}},
            {"LabelMaviKulup", "Panel3", "Label", {172, 128, 0, 0}},
        });
    }
    // clang-format on
}

void TestLayout::scoreboardGeometry() {
    Console c;
    c.activate();
    QCOMPARE(c.board().size(), twoMonitors() ? QSize(1920, 1080) : QSize(1438, 800));
    checkGeometry(&c.board());
}

namespace {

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
    QCOMPARE(!w->isHidden(), shownAtStart);
    if (auto* s = qobject_cast<Shape*>(w)) {
        QCOMPARE(s->brush(), fill);
        return;
    }
    if (auto* p = qobject_cast<Panel*>(w)) {
        QCOMPARE(p->caption(), caption);
        QCOMPARE(p->fontColor(), color);
        QCOMPARE(p->fill().value_or(QColor()), fill);
        QCOMPARE(p->glyph(), face == QLatin1String("Wingdings") ? Glyph::Flag : Glyph::Text);
    } else if (auto* l = qobject_cast<Label*>(w)) {
        QCOMPARE(l->caption(), caption);
        QCOMPARE(l->fontColor(), color);
    } else {
        QFAIL("not a panel, label or shape");
    }
    if (face == QLatin1String("Wingdings")) return; // drawn by us
    QCOMPARE(w->font().pixelSize(), height);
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
    const QColor none;
    const QColor text = clWindowText();
    const char* clock = "Arial Rounded MT Bold";
    const char* cooper = "Cooper Black";
    addLookRows({
        {"PanelMacSaat", "00:00", clock, 171, false, clWhite, clBlack, true},
        {"PanelEkSaat", "00:00", clock, 128, false, clYellow, clBlack, false},
        {"LabelKirmiziSporcu", "...", "Arial", 75, true, clRed, none, true},
        {"Shape_KirmiziCeza1", "", "", 0, false, none, clRed, false},
        {"Shape_KirmiziCeza5", "", "", 0, false, none, clRed, false},
        {"LabelKirmiziCezaC1", "C1", cooper, 48, false, text, none, true},
        {"LabelKirmiziCezaC2", "C2", cooper, 48, false, text, none, true},
        {"LabelKirmiziCezaC3", "C3", cooper, 48, false, text, none, true},
        {"LabelKirmiziCezaC4", "HC", cooper, 48, false, text, none, true},
        {"LabelKirmiziCezaC5", "H", cooper, 48, false, text, none, true},
        {"Label1", "CEZA", "Tahoma", 19, true, clRed, none, true},
        {"PanelSenshuKirmizi", "o", "@Arial Unicode MS", 96, false, clRed, none, false},
        {"PanelKirmiziVR", "VR", "Tahoma", 96, true, clBlack, clRed, false},
        {"PanelKirmiziPuan", "0", "Impact", 200, false, clRed, none, true},
        {"PanelGalipKirmizi", "O", "Wingdings", 96, true, clRed, none, false},
        {"LabelMaviSporcu", "...", "Arial", 75, true, clAqua, none, true},
        {"Shape_MaviCeza1", "", "", 0, false, none, clAqua, false},
        {"Shape_MaviCeza4", "", "", 0, false, none, clAqua, false},
        {"LabelMaviCezaC1", "C1", cooper, 48, false, text, none, true},
        {"LabelMaviCezaC4", "HC", cooper, 48, false, text, none, true},
        {"LabelMaviCezaC5", "H", cooper, 48, false, text, none, true},
        {"Label2", "CEZA", "Tahoma", 19, true, clAqua, none, true},
        {"PanelMaviVR", "VR", "Tahoma", 96, true, clBlack, clAqua, false},
        {"PanelMaviPuan", "0", "Impact", 200, false, clAqua, none, true},
        {"PanelSenshuMavi", "o", "@Arial Unicode MS", 96, false, clAqua, none, false},
        {"PanelGalipMavi", "O", "Wingdings", 96, true, clAqua, none, false},
        {"LabelBaslik", "", "Arial", 28, true, clWhite, none, false},
        {"LabelKirmiziKulup", "", "Arial", 26, false, clRed, none, false},
        {"LabelMaviKulup", "", "Arial", 26, false, clAqua, none, false},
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
    addLookRows({
        {"PanelMacSaat", "00:00", clock, 64, false, clWhite, clBlack, true},
        {"PanelEkSaat", "00:00", clock, 48, false, clYellow, clBlack, false},
        {"LabelKirmiziSporcu", "...", "Arial", 35, false, clRed, none, true},
        {"Shape_KirmiziCeza2", "", "", 0, false, none, clRed, false},
        {"LabelKirmiziCezaC1", "C1", cooper, 29, false, text, none, true},
        {"LabelKirmiziCezaC4", "HC", cooper, 29, false, text, none, true},
        {"LabelKirmiziCezaC5", "H", cooper, 29, false, text, none, true},
        {"Label7", "CEZA", "Tahoma", 13, true, clRed, none, true},
        {"PanelKirmiziVR", "VR", "Tahoma", 48, true, clBlack, clRed, false},
        {"PanelKirmiziPuan", "0", "Impact", 96, false, clRed, none, true},
        {"PanelSenshuKirmizi", "o", "@Arial Unicode MS", 48, false, clRed, none, false},
        {"PanelGalipKirmizi", "O", "Wingdings", 48, true, clRed, none, false},
        {"LabelMaviSporcu", "...", "Arial", 35, false, clAqua, none, true},
        {"Shape_MaviCeza3", "", "", 0, false, none, clAqua, false},
        {"LabelMaviCezaC2", "C2", cooper, 29, false, text, none, true},
        {"LabelMaviCezaC3", "C3", cooper, 29, false, text, none, true},
        {"Label8", "CEZA", "Tahoma", 13, true, clAqua, none, true},
        {"PanelMaviVR", "VR", "Tahoma", 48, true, clBlack, clAqua, false},
        {"PanelMaviPuan", "0", "Impact", 96, false, clAqua, none, true},
        {"PanelSenshuMavi", "o", "@Arial Unicode MS", 48, false, clAqua, none, false},
        {"PanelGalipMavi", "O", "Wingdings", 48, true, clAqua, none, false},
        {"LabelBaslik", "", "Arial", 17, true, clWhite, none, false},
        {"LabelKirmiziKulup", "", "Arial", 21, false, clRed, none, false},
        {"LabelMaviKulup", "", "Arial", 21, false, clAqua, none, false},
    });
    // clang-format on
}

void TestLayout::previewElements() {
    Console c; // as created, before the first activation
    checkLook(c->ScrollBox1->client());
}

// ---- The console -----------------------------------------------------------------------------

void TestLayout::consoleGeometry_data() {
    // clang-format off
    addGeometryColumns();
    addGeometryRows("1212x779", {
        {"Panel1", "frmMain", "Panel", {0, 0, 1212, 305}},
        {"StatusBar1", "frmMain", "StatusBar", {0, 762, 1212, 17}},
        {"Panel5", "frmMain", "Panel", {0, 305, 1212, 457}},
        {"ScrollBox1", "Panel5", "ScrollBox", {2, 2, 1208, 453}},
        {"client", "ScrollBox1", "QWidget", {2, 2, 1204, 449}},
        {"Panel6", "client", "Panel", {0, 297, 1204, 152}},
        {"Panel7", "client", "Panel", {0, 0, 1204, 152}},
        {"Panel8", "client", "Panel", {0, 152, 1204, 145}},

        {"Panel2", "Panel1", "Panel", {16, 18, 209, 70}},
        {"Label1", "Panel2", "Label", {8, 13, 79, 16}},
        {"SpeedButton1", "Panel2", "SpeedButton", {188, 30, 17, 25}},
        {"EditKirmiziSporcu", "Panel2", "Edit", {8, 32, 177, 21}},
        {"Panel3", "Panel1", "Panel", {16, 94, 209, 70}},
        {"Label2", "Panel3", "Label", {8, 13, 68, 16}},
        {"SpeedButton2", "Panel3", "SpeedButton", {188, 33, 17, 25}},
        {"EditMaviSporcu", "Panel3", "Edit", {8, 35, 177, 21}},

        {"BitBtn5", "Panel1", "BitBtn", {247, 17, 74, 70}},
        {"BitBtnKirmiziYuko", "Panel1", "BitBtn", {343, 17, 114, 70}},
        {"BitBtnKirmiziWazaari", "Panel1", "BitBtn", {463, 17, 126, 70}},
        {"BitBtnKirmiziIppon", "Panel1", "BitBtn", {595, 17, 113, 70}},
        {"BitBtn4", "Panel1", "BitBtn", {730, 17, 99, 70}},
        {"BitBtn13", "Panel1", "BitBtn", {835, 17, 45, 70}},
        {"BitBtn14", "Panel1", "BitBtn", {886, 18, 45, 69}},
        {"BitBtn15", "Panel1", "BitBtn", {935, 18, 45, 69}},
        {"BitBtn16", "Panel1", "BitBtn", {986, 18, 45, 69}},
        {"BitBtn17", "Panel1", "BitBtn", {1037, 17, 45, 70}},
        {"BitBtn6", "Panel1", "BitBtn", {1098, 17, 90, 70}},
        {"BitBtn11", "Panel1", "BitBtn", {247, 93, 74, 70}},
        {"BitBtnMaviYuko", "Panel1", "BitBtn", {343, 93, 114, 70}},
        {"BitBtnMaviWazaari", "Panel1", "BitBtn", {463, 93, 126, 70}},
        {"BitBtnMaviIppon", "Panel1", "BitBtn", {595, 93, 113, 70}},
        {"BitBtn10", "Panel1", "BitBtn", {730, 93, 99, 70}},
        {"BitBtn18", "Panel1", "BitBtn", {835, 93, 45, 70}},
        {"BitBtn19", "Panel1", "BitBtn", {886, 94, 45, 69}},
        {"BitBtn20", "Panel1", "BitBtn", {935, 94, 45, 69}},
        {"BitBtn21", "Panel1", "BitBtn", {986, 94, 45, 69}},
        {"BitBtn22", "Panel1", "BitBtn", {1037, 93, 45, 70}},
        {"BitBtn12", "Panel1", "BitBtn", {1098, 93, 90, 70}},

        {"Panel4", "Panel1", "Panel", {16, 169, 1172, 119}},
        {"Label3", "Panel4", "Label", {16, 20, 35, 18}},
        {"Label4", "Panel4", "Label", {16, 84, 44, 16}},
        {"ComboBoxMacDakika", "Panel4", "ComboBox", {65, 17, 48, 21}},
        {"ComboBoxMacSaniye", "Panel4", "ComboBox", {119, 17, 48, 21}},
        {"ComboBoxEkDakika", "Panel4", "ComboBox", {65, 81, 48, 21}},
        {"ComboBoxEkSaniye", "Panel4", "ComboBox", {119, 81, 48, 21}},
        {"BitBtnBaslatDurdur", "Panel4", "BitBtn", {184, 8, 121, 66}},
        {"BitBtnEkSureBaslatDurdur", "Panel4", "BitBtn", {184, 80, 121, 25}},
        {"BitBtnScoreboard", "Panel4", "BitBtn", {1039, 8, 121, 57}},
        {"BitBtn24", "Panel4", "BitBtn", {919, 71, 114, 34}},
        {"BitBtn25", "Panel4", "BitBtn", {343, 8, 146, 97}},
        {"BitBtn26", "Panel4", "BitBtn", {65, 44, 48, 25}},
        {"BitBtn27", "Panel4", "BitBtn", {119, 44, 48, 25}},
        {"BitBtn28", "Panel4", "BitBtn", {496, 8, 137, 49}},
        {"BitBtn29", "Panel4", "BitBtn", {495, 56, 137, 49}},
        {"ChkSkorDuzenle", "Panel4", "CheckBox", {650, 80, 148, 17}},
        {"MediaPlayer1", "Panel1", "QWidget", {785, 177, 29, 30}},
        {"BitBtn1", "Panel1", "BitBtn", {1055, 241, 121, 32}},

        // The preview, with the band heights FormResize gives: 152, 152 and 145.
        {"Image3", "Panel6", "Image", {1044, 65, 143, 63}},
        {"PanelMacSaat", "Panel6", "Panel", {408, 6, 430, 59}},
        {"PanelEkSaat", "Panel6", "Panel", {408, 63, 430, 50}},
        {"LabelKirmiziSporcu", "Panel7", "Label", {135, 24, 30, 40}},
        {"Shape_KirmiziCeza1", "Panel7", "Shape", {135, 95, 82, 41}},
        {"Shape_KirmiziCeza2", "Panel7", "Shape", {255, 95, 90, 41}},
        {"Shape_KirmiziCeza3", "Panel7", "Shape", {375, 95, 90, 41}},
        {"Shape_KirmiziCeza4", "Panel7", "Shape", {495, 95, 90, 41}},
        {"Shape_KirmiziCeza5", "Panel7", "Shape", {615, 95, 90, 41}},
        {"LabelKirmiziCezaC1", "Panel7", "Label", {154, 99, 38, 34}},
        {"LabelKirmiziCezaC2", "Panel7", "Label", {278, 99, 38, 34}},
        {"LabelKirmiziCezaC3", "Panel7", "Label", {398, 99, 38, 34}},
        {"LabelKirmiziCezaC4", "Panel7", "Label", {518, 99, 44, 34}},
        {"LabelKirmiziCezaC5", "Panel7", "Label", {644, 99, 23, 34}},
        {"Label7", "Panel7", "Label", {85, 119, 32, 16}},
        {"Image1", "Panel7", "Image", {16, 18, 90, 87}},
        {"PanelKirmiziVR", "Panel7", "Panel", {1104, 13, 83, 123}},
        {"PanelKirmiziPuan", "Panel7", "Panel", {861, 2, 137, 134}},
        {"PanelSenshuKirmizi", "Panel7", "Panel", {810, 3, 63, 134}},
        {"PanelGalipKirmizi", "Panel7", "Panel", {998, 13, 63, 123}},
        {"LabelMaviSporcu", "Panel8", "Label", {135, 24, 30, 40}},
        {"Shape_MaviCeza1", "Panel8", "Shape", {134, 96, 82, 41}},
        {"LabelMaviCezaC1", "Panel8", "Label", {154, 98, 38, 34}},
        {"Shape_MaviCeza2", "Panel8", "Shape", {254, 96, 90, 41}},
        {"LabelMaviCezaC2", "Panel8", "Label", {277, 98, 38, 34}},
        {"Shape_MaviCeza3", "Panel8", "Shape", {374, 96, 90, 41}},
        {"LabelMaviCezaC3", "Panel8", "Label", {398, 98, 38, 34}},
        {"Shape_MaviCeza4", "Panel8", "Shape", {494, 96, 90, 41}},
        {"LabelMaviCezaC4", "Panel8", "Label", {518, 98, 44, 34}},
        {"Shape_MaviCeza5", "Panel8", "Shape", {614, 96, 90, 41}},
        {"LabelMaviCezaC5", "Panel8", "Label", {645, 98, 23, 34}},
        {"Label8", "Panel8", "Label", {85, 121, 32, 16}},
        {"Image2", "Panel8", "Image", {16, 18, 90, 87}},
        {"PanelMaviVR", "Panel8", "Panel", {1104, 24, 83, 115}},
        {"PanelMaviPuan", "Panel8", "Panel", {861, 6, 137, 129}},
        {"PanelSenshuMavi", "Panel8", "Panel", {811, 6, 63, 129}},
        {"PanelGalipMavi", "Panel8", "Panel", {998, 6, 63, 129}},
        {"LabelBaslik", "Panel7", "Label", {135, 2, 0, 0}},
        {"LabelKirmiziKulup", "Panel7", "Label", {135, 66, 0, 0}},
        {"LabelMaviKulup", "Panel8", "Label", {135, 66, 0, 0}},
    });
    // clang-format on
}

void TestLayout::consoleGeometry() {
    Console c;
    QCOMPARE(c->size(), QSize(1212, 779));
    checkGeometry(&*c);
}

void TestLayout::consoleResized_data() {
    // clang-format off
    QTest::addColumn<QSize>("size");
    addGeometryColumns();
    const auto rows = [](const char* setting, QSize size, std::initializer_list<Geometry> list) {
        for (const Geometry& g : list)
            QTest::addRow("%s %s", setting, g.name) << size << QString::fromLatin1(g.name) << QString::fromLatin1(g.parent)
                                                    << QString::fromLatin1(g.kind) << g.rect;
    };
    // Panel5 600 high: 200, 200 and 192 (600 - 8 - 400).
    rows("Panel5 600", {1212, 922}, {
        {"Panel5", "frmMain", "Panel", {0, 305, 1212, 600}},
        {"Panel7", "client", "Panel", {0, 0, 1204, 200}},
        {"Panel8", "client", "Panel", {0, 200, 1204, 192}},
        {"Panel6", "client", "Panel", {0, 392, 1204, 200}},
        {"Shape_KirmiziCeza1", "Panel7", "Shape", {135, 143, 82, 41}},
        {"PanelKirmiziPuan", "Panel7", "Panel", {861, 2, 137, 182}},
        {"Shape_MaviCeza1", "Panel8", "Shape", {134, 143, 82, 41}},
        {"Image3", "Panel6", "Image", {1044, 113, 143, 63}},
    });
    // Panel5 602 high: the remainder of the division goes to the blue band.
    rows("Panel5 602", {1212, 924}, {
        {"Panel7", "client", "Panel", {0, 0, 1204, 200}},
        {"Panel8", "client", "Panel", {0, 200, 1204, 194}},
        {"Panel6", "client", "Panel", {0, 394, 1204, 200}},
    });
    // Wider: the clock panel widens and takes its right-anchored buttons along.
    rows("wider", {1412, 779}, {
        {"Panel1", "frmMain", "Panel", {0, 0, 1412, 305}},
        {"Panel4", "Panel1", "Panel", {16, 169, 1372, 119}},
        {"BitBtnScoreboard", "Panel4", "BitBtn", {1239, 8, 121, 57}},
        {"BitBtn24", "Panel4", "BitBtn", {1119, 71, 114, 34}},
        {"BitBtn1", "Panel1", "BitBtn", {1255, 241, 121, 32}},
        {"BitBtn25", "Panel4", "BitBtn", {343, 8, 146, 97}},
        {"BitBtn6", "Panel1", "BitBtn", {1098, 17, 90, 70}},
        {"Panel7", "client", "Panel", {0, 0, 1404, 152}},
        {"PanelMacSaat", "Panel6", "Panel", {408, 6, 630, 59}},
        {"PanelKirmiziPuan", "Panel7", "Panel", {1061, 2, 137, 134}},
        {"Image3", "Panel6", "Image", {1244, 65, 143, 63}},
    });
    // Narrower: the button rows keep their places and are cut off at the right edge.
    rows("narrower", {1000, 779}, {
        {"Panel4", "Panel1", "Panel", {16, 169, 960, 119}},
        {"BitBtnScoreboard", "Panel4", "BitBtn", {827, 8, 121, 57}},
        {"BitBtn1", "Panel1", "BitBtn", {843, 241, 121, 32}},
        {"BitBtn6", "Panel1", "BitBtn", {1098, 17, 90, 70}},
        {"PanelMacSaat", "Panel6", "Panel", {408, 6, 218, 59}},
    });
    // clang-format on
}

void TestLayout::consoleResized() {
    QFETCH(QSize, size);
    Console c;
    c->show();
    c->resize(size);
    QApplication::processEvents();
    QCOMPARE(c->size(), size);
    checkGeometry(&*c);
}

void TestLayout::consoleFixedParts() {
    Console c;
    QCOMPARE(c->windowTitle(), QStringLiteral("Yönetim Konsolu"));
    QVERIFY(!c->windowIcon().isNull());
    // The last panel is the hall's broker's, hidden while none is set.
    const QList<int> widths{110, 50, 220, 230, 50, 330, 200, 220};
    QCOMPARE(c->StatusBar1->panelCount(), widths.size());
    QCOMPARE(c->StatusBar1->panelText(0), QStringLiteral("PLINTHOR"));
    QCOMPARE(c->StatusBar1->panelText(1), QStringLiteral("Ver 1.0"));
    QVERIFY(!c->StatusBar1->panelText(2).isEmpty()); // the maker
    QVERIFY(!c->StatusBar1->panelText(3).isEmpty()); // the organisation
    QCOMPARE(c->StatusBar1->panelText(4), QString());
    const QList<QLabel*> panels = c->StatusBar1->findChildren<QLabel*>();
    QCOMPARE(panels.size(), widths.size());
    for (int i = 0; i < panels.size(); ++i)
        QCOMPARE(panels[i]->width(), widths[i]);
    QCOMPARE(panels[kPanelSalon]->text(), QString());
    QVERIFY(panels[kPanelSalon]->isHidden());
    for (int i = 0; i < kPanelSalon; ++i)
        QVERIFY(!panels[i]->isHidden());

    // Hints; a note on the control's shortcut key may follow them.
    const QList<std::pair<QWidget*, QString>> hints{{c->SpeedButton1, QStringLiteral("Pano Güncelle")},
                                                    {c->SpeedButton2, QStringLiteral("Pano Güncelle")},
                                                    {c->BitBtn26, QStringLiteral("Saniye Ekle")},
                                                    {c->BitBtn27, QStringLiteral("Saniye Çıkar")}};
    for (const auto& [w, hint] : hints)
        QVERIFY2(w->toolTip().startsWith(hint), qPrintable(w->toolTip()));
    QCOMPARE(c->ChkSkorDuzenle->text(), QStringLiteral("Maç sonrası skor düzenle"));
    QVERIFY(!c->ChkSkorDuzenle->isChecked());
    QVERIFY(c->MediaPlayer1->isHidden());

    const QList<std::pair<const mat::DeadlineTimer*, int>> timers{
        {&c.timer1(), 1000}, {&c.timer2(), 100}, {&c.timer3(), 1000}};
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
    QTest::newRow("bout minutes") << "ComboBoxMacDakika" << minutes << "03";
    QTest::newRow("bout seconds") << "ComboBoxMacSaniye" << QStringList{"00", "10", "15", "30", "45"} << "00";
    QTest::newRow("extra minutes") << "ComboBoxEkDakika" << minutes << "00";
    QTest::newRow("extra seconds") << "ComboBoxEkSaniye" << QStringList{"00", "10", "15", "20", "30", "45"}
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
    QCOMPARE(combo->currentIndex(), -1); // no item chosen, the text only
    QVERIFY(combo->isEditable());
}

void TestLayout::tabOrder() {
    Console c;
    c->show();
    const QStringList expected{"EditKirmiziSporcu",
                               "EditMaviSporcu",
                               "BitBtn5",
                               "BitBtnKirmiziYuko",
                               "BitBtnKirmiziWazaari",
                               "BitBtnKirmiziIppon",
                               "BitBtn4",
                               "BitBtn13",
                               "BitBtn14",
                               "BitBtn15",
                               "BitBtn16",
                               "BitBtn17",
                               "BitBtn6",
                               "BitBtn11",
                               "BitBtnMaviYuko",
                               "BitBtnMaviWazaari",
                               "BitBtnMaviIppon",
                               "BitBtn10",
                               "BitBtn18",
                               "BitBtn19",
                               "BitBtn20",
                               "BitBtn21",
                               "BitBtn22",
                               "BitBtn12",
                               "ComboBoxMacDakika",
                               "ComboBoxMacSaniye",
                               "ComboBoxEkDakika",
                               "ComboBoxEkSaniye",
                               "BitBtnBaslatDurdur",
                               "BitBtnEkSureBaslatDurdur",
                               "BitBtnScoreboard",
                               "BitBtn24",
                               "BitBtn25",
                               "BitBtn26",
                               "BitBtn27",
                               "BitBtn28",
                               "BitBtn29",
                               "ChkSkorDuzenle",
                               "BitBtn1",
                               "BitBtnMacListesi",
                               "BitBtnSonrakiMac",
                               "EditKirmiziSporcu"};
    c->EditKirmiziSporcu->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* f = c->focusWidget();
        QVERIFY(f);
        // An editable box takes the focus in its text field.
        if (qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
        visited << f->objectName();
        QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
}

void TestLayout::facesResolveToTheirLookAlikes() {
    // Every face of the layouts is on this machine, as itself or as one of its look-alikes.
    for (const char* face :
         {"Tahoma", "Arial", "Arial Rounded MT Bold", "Impact", "Cooper Black", "@Arial Unicode MS"}) {
        const QString family = installedFamily(QString::fromLatin1(face));
        QVERIFY2(!family.isEmpty(), face);
        const QFont f = makeFont({QString::fromLatin1(face), 40, false, {}});
        QCOMPARE(resolvedFamily(f), family);
        QCOMPARE(f.pixelSize(), 40);
    }
}

void TestLayout::pictures() {
    QCOMPARE(pictures::emblem().size(), QSize(1920, 1914));
    QVERIFY(pictures::emblem().hasAlphaChannel());
    QCOMPARE(pictures::logo().size(), QSize(536, 260));
    QVERIFY(pictures::logo().hasAlphaChannel());
    QCOMPARE(pictures::appIcon().availableSizes().value(0), QSize(30, 32));
}

// ---- What grab() shows -----------------------------------------------------------------------

void TestLayout::bandColours() {
    Console c;
    c.activate();
    TfrmScoreboard& b = c.board();
    const QImage board = b.grab().toImage();
    QCOMPARE(rgb(at(board, b.Panel2, {700, 100})), rgb(kRedBand));
    QCOMPARE(rgb(at(board, b.Panel3, {700, 100})), rgb(kBlueBand));
    QCOMPARE(rgb(at(board, b.Panel4, {100, 100})), rgb(clBlack));
    QCOMPARE(rgb(board.pixelColor(0, 0)), rgb(clBlack)); // the 1-pixel frame around the side bands
    QCOMPARE(rgb(board.pixelColor(b.width() - 1, b.Panel3->y() + 10)), rgb(clBlack));

    const QImage console = c->grab().toImage();
    QCOMPARE(rgb(at(console, c->Panel7, {700, 60})), rgb(kRedBand));
    QCOMPARE(rgb(at(console, c->Panel8, {700, 60})), rgb(kBlueBand));
    QCOMPARE(rgb(at(console, c->Panel6, {100, 50})), rgb(clBlack));
    QCOMPARE(rgb(at(console, c->Panel1, {5, 5})), rgb(clGray));
    QCOMPARE(rgb(at(console, c->Panel4, {5, 5})), rgb(clSilver));
}

// A lit lamp shows the side's colour inside a black outline with its caption over it; a hidden
// lamp leaves its caption on the band.
void TestLayout::lampsAndCaptions() {
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtn14); // red C2: lamps 1 and 2
    c.click(c->BitBtn21); // blue HC: lamps 1 to 4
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
         {b.LabelKirmiziCezaC1, b.LabelKirmiziCezaC2, b.LabelKirmiziCezaC3, b.LabelKirmiziCezaC4,
          b.LabelKirmiziCezaC5},
         true},
        {&b,
         c->frmScoreboard,
         {b.LabelMaviCezaC1, b.LabelMaviCezaC2, b.LabelMaviCezaC3, b.LabelMaviCezaC4, b.LabelMaviCezaC5},
         false},
        {&*c,
         &*c,
         {c->LabelKirmiziCezaC1, c->LabelKirmiziCezaC2, c->LabelKirmiziCezaC3, c->LabelKirmiziCezaC4,
          c->LabelKirmiziCezaC5},
         true},
        {&*c,
         &*c,
         {c->LabelMaviCezaC1, c->LabelMaviCezaC2, c->LabelMaviCezaC3, c->LabelMaviCezaC4, c->LabelMaviCezaC5},
         false},
    };
    for (const Side& s : sides) {
        const QImage img = s.window->grab().toImage();
        const auto lamps = s.red ? s.d->kirmiziLamps() : s.d->maviLamps();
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
            const QColor inside = at(img, lamp, {4, mid}); // left of the caption
            QVERIFY2(inside == (k < lit ? side : band), qPrintable(what + QLatin1String(": ") + rgb(inside)));
            if (k < lit) {
                QVERIFY2(at(img, lamp, {0, mid}) == clBlack, qPrintable(what + QLatin1String(": outline")));
                QVERIFY2(at(img, lamp, {0, 0}) != side,
                         qPrintable(what + QLatin1String(": corner not rounded")));
            }
            // The caption's strokes, in its own colour, over the lamp or the band.
            Label* caption = s.captions[size_t(k)];
            QVERIFY2(count(img, inWindow(caption), caption->fontColor()) > 30,
                     qPrintable(what + QLatin1String(": caption")));
            QVERIFY2(inWindow(lamp).contains(inWindow(caption).center()),
                     qPrintable(what + QLatin1String(": caption off its lamp")));
        }
    }
}

void TestLayout::vrFillAndMarks() {
    Console c;
    c.activate();
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziYuko);
    c.click(c->BitBtn6);  // red VR
    c.click(c->BitBtn12); // blue VR
    c.click(c->BitBtn5);  // senshu to red
    c.click(c->BitBtn25); // red wins: 1 to 0
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QWidget* window = d->PanelKirmiziVR->window();
        const QImage img = window->grab().toImage();
        const QString where = window->objectName();
        QCOMPARE(rgb(at(img, d->PanelKirmiziVR, {3, 3})), rgb(clRed));
        QCOMPARE(rgb(at(img, d->PanelMaviVR, {3, 3})), rgb(clAqua));
        // The caption in black over the fill.
        QVERIFY2(count(img, inWindow(d->PanelKirmiziVR), clBlack) > 100, qPrintable(where));
        QVERIFY2(count(img, inWindow(d->PanelMaviVR), clBlack) > 100, qPrintable(where));
        // The winner's flag and the senshu "o" in the side's colour; the loser has neither.
        QVERIFY2(count(img, inWindow(d->PanelGalipKirmizi), clRed) > 200, qPrintable(where));
        QVERIFY2(count(img, inWindow(d->PanelSenshuKirmizi), clRed) > 50, qPrintable(where));
        QCOMPARE(count(img, inWindow(d->PanelGalipMavi), clAqua), 0);
        QCOMPARE(count(img, inWindow(d->PanelSenshuMavi), clAqua), 0);
    }
}

// "888888" does not fit the score panel: centred and cut at both edges, nothing beyond them.
void TestLayout::wideScoreIsCutAtBothEdges() {
    Console c;
    c.activate();
    Panel* score = c.board().PanelKirmiziPuan;
    score->setCaption(QStringLiteral("888888"));
    const QImage img = c.board().grab().toImage();
    const QRect r = inWindow(score);
    const QFontMetrics fm(score->font());
    const int top = r.top() + (r.height() - fm.capHeight()) / 2, bottom = top + fm.capHeight() - 1;
    QVERIFY(count(img, QRect(QPoint(r.left(), top), QPoint(r.left() + 8, bottom)), clRed) > 0);
    QVERIFY(count(img, QRect(QPoint(r.right() - 8, top), QPoint(r.right(), bottom)), clRed) > 0);
    QCOMPARE(count(img, QRect(QPoint(r.left() - 5, top), QPoint(r.left() - 1, bottom)), clRed), 0);
    QCOMPARE(count(img, QRect(QPoint(r.right() + 1, top), QPoint(r.right() + 5, bottom)), clRed), 0);
}

// Panels are drawn over the labels, shapes and pictures of their band.
void TestLayout::panelsLieOverTheirBand() {
    Console c;
    c.activate();
    for (QWidget* band : {static_cast<QWidget*>(c.board().Panel2), static_cast<QWidget*>(c.board().Panel3),
                          static_cast<QWidget*>(c.board().Panel4), static_cast<QWidget*>(c->Panel6),
                          static_cast<QWidget*>(c->Panel7), static_cast<QWidget*>(c->Panel8)}) {
        bool panelSeen = false;
        for (QObject* o : band->children()) { // bottom to top
            if (!o->isWidgetType()) continue;
            const bool isPanel = qobject_cast<Panel*>(o) != nullptr;
            QVERIFY2(isPanel || !panelSeen, qPrintable(o->objectName() + QLatin1String(" above a panel")));
            panelSeen = panelSeen || isPanel;
        }
        QVERIFY(panelSeen);
    }
}

// The list window's place beside the console: where it fits beside, and where it must cover some
// of the console, the least of it, never on the audience's monitor while there is another.
void TestLayout::listWindowBeside_data() {
    QTest::addColumn<QList<QRect>>("monitors");
    QTest::addColumn<int>("audience");
    QTest::addColumn<QRect>("console");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 2560, 1440), a(0, 0, 1280, 1024), b(1280, 0, 1920, 1080);
    const QSize console(1212, 779);
    QTest::newRow("fits on the right")
        << QList<QRect>{wide} << -1 << QRect({0, 0}, console) << QPoint(1212, 0);
    QTest::newRow("fits on the left")
        << QList<QRect>{wide} << -1 << QRect({1348, 40}, console) << QPoint(488, 40);
    QTest::newRow("fits below") << QList<QRect>{QRect(0, 0, 1920, 1440)} << -1 << QRect({0, 0}, console)
                                << QPoint(0, 779);
    // Nothing fits beside: the corner that covers 792 x 275 of the console.
    QTest::newRow("one monitor") << QList<QRect>{a} << -1 << QRect({0, 0}, console) << QPoint(420, 504);
    QTest::newRow("two, the board on the second")
        << QList<QRect>{a, b} << 1 << QRect({0, 0}, console) << QPoint(420, 504);
    // Where the rule for the monitor and the rule for covering point different ways: the
    // audience's monitor stays free although the window would cover nothing there.
    QTest::newRow("two, no board") << QList<QRect>{a, b} << -1 << QRect({0, 0}, console) << QPoint(1280, 0);
    QTest::newRow("console on the second, the board on the first")
        << QList<QRect>{a, b} << 0 << QRect({1280, 0}, console) << QPoint(2340, 560);
}

void TestLayout::listWindowBeside() {
    QFETCH(QList<QRect>, monitors);
    QFETCH(int, audience);
    QFETCH(QRect, console);
    QFETCH(QPoint, expected);
    QCOMPARE(TfrmList::placeBeside(console, {860, 520}, monitors, audience), expected);
}

// The real window: on the console's monitor, covering no more of the console than any place
// there could (every place tried), and off the scoreboard's monitor.
void TestLayout::listWindowOpensBesideTheConsole() {
    Console c;
    c->show();
    c.activate();
    c->showList();
    QVERIFY(c->frmList && c->frmList->isVisible());
    const QRect list = c->frmList->frameGeometry(), console = c->frameGeometry();
    const QList<QRect> monitors = platform::monitors();
    QVERIFY(monitors.first().contains(console));
    QVERIFY2(monitors.first().contains(list),
             qPrintable(QStringLiteral("%1,%2").arg(list.x()).arg(list.y())));
    if (twoMonitors()) QVERIFY(!list.intersects(monitors.at(1)));
    const auto covered = [&console](const QRect& r) {
        const QRect common = r & console;
        return qint64(common.width()) * common.height();
    };
    const QRect m = monitors.first();
    qint64 least = std::numeric_limits<qint64>::max();
    for (int y = m.top(); y + list.height() <= m.bottom() + 1; ++y)
        for (int x = m.left(); x + list.width() <= m.right() + 1; ++x)
            least = std::min(least, covered(QRect({x, y}, list.size())));
    QCOMPARE(covered(list), least);
    // Less than the old place over the preview.
    QVERIFY(covered(list) <
            covered(QRect(c->Panel1->mapToGlobal(QPoint(40, c->Panel1->height() + 20)), list.size())));
}

PLINTHOR_TEST_WIDGETS(TestLayout)
#include "tst_layout.moc"

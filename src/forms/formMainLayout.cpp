// The console's layout: one line per control, in creation order.
#include "formMain.h"
#include "formMainButtons.h"

#include "pictures.h"
#include "platform/startTrace.h"
#include "widgets/colors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QValidator>

#include <algorithm>

using namespace widgets;

namespace {
// The preview at the console's designed size: rectangle in its band, font height, bold.
const TScoreDisplay::Geometry kPreview = [] {
    using D = TScoreDisplay;
    // Each entry is {x, y, width, height} inside its band, then font height, then bold. What a
    // line leaves out keeps the value-initialised default, so lamps and emblems give only a
    // rectangle.
    D::Geometry g{};
    g[D::Logo] = {{1044, 24, 143, 63}};
    g[D::BoutClock] = {{408, 6, 430, 59}, 64};
    g[D::ExtraClock] = {{408, 63, 430, 50}, 48};

    g[D::RedName] = {{135, 24, 30, 40}, 35};
    // The lamps step by 120 pixels (135, 255, 375, 495, 615), though the first is 82 wide and the
    // others 90.
    g[D::RedLamp1] = {{135, 112, 82, 41}};
    g[D::RedLamp2] = {{255, 112, 90, 41}};
    g[D::RedLamp3] = {{375, 112, 90, 41}};
    g[D::RedLamp4] = {{495, 112, 90, 41}};
    g[D::RedLamp5] = {{615, 112, 90, 41}};
    // A caption is placed in the band's coordinates, not relative to its lamp: this one, x 154 to
    // 192, lies within RedLamp1, x 135 to 217. Move a lamp and its caption has to be moved by
    // hand.
    g[D::RedLampCaption1] = {{154, 116, 38, 34}, 29};
    g[D::RedLampCaption2] = {{278, 116, 38, 34}, 29};
    g[D::RedLampCaption3] = {{398, 116, 38, 34}, 29};
    g[D::RedLampCaption4] = {{518, 116, 44, 34}, 29};
    g[D::RedLampCaption5] = {{644, 116, 23, 34}, 29};
    g[D::RedPenaltyCaption] = {{85, 136, 32, 16}, 13, true};
    g[D::RedEmblem] = {{16, 18, 90, 87}};
    g[D::RedVr] = {{1104, 13, 83, 140}, 48, true};
    g[D::RedScore] = {{861, 2, 137, 151}, 96};
    g[D::RedSenshu] = {{810, 3, 63, 151}, 48};
    g[D::RedWinner] = {{998, 13, 63, 140}, 48, true};
    g[D::CardTitle] = {{135, 2, 30, 19}, 17, true};
    g[D::RedClub] = {{135, 66, 30, 24}, 21};

    g[D::BlueName] = {{135, 24, 30, 40}, 35};
    // The blue row is not a copy of the red one: its lamps sit one pixel further left and 8 lower,
    // ending at 120 + 41 = 161 of the band's 169.
    g[D::BlueLamp1] = {{134, 120, 82, 41}};
    g[D::BlueLamp2] = {{254, 120, 90, 41}};
    g[D::BlueLamp3] = {{374, 120, 90, 41}};
    g[D::BlueLamp4] = {{494, 120, 90, 41}};
    g[D::BlueLamp5] = {{614, 120, 90, 41}};
    g[D::BlueLampCaption1] = {{154, 122, 38, 34}, 29};
    g[D::BlueLampCaption2] = {{277, 122, 38, 34}, 29};
    g[D::BlueLampCaption3] = {{398, 122, 38, 34}, 29};
    g[D::BlueLampCaption4] = {{518, 122, 44, 34}, 29};
    g[D::BlueLampCaption5] = {{645, 122, 23, 34}, 29};
    g[D::BluePenaltyCaption] = {{85, 145, 32, 16}, 13, true};
    g[D::BlueEmblem] = {{16, 18, 90, 87}};
    g[D::BlueVr] = {{1104, 24, 83, 139}, 48, true};
    g[D::BlueScore] = {{861, 6, 137, 153}, 96};
    g[D::BlueSenshu] = {{811, 6, 63, 153}, 48};
    g[D::BlueWinner] = {{998, 6, 63, 153}, 48, true};
    g[D::BlueClub] = {{135, 66, 30, 24}, 21};
    return g;
}();

// T needs a constructor taking the parent widget. The parent owns the result and deletes it, so
// callers keep plain pointers; the rectangle is in the parent's coordinates.
template <class T> T* control(QWidget* parent, const char* name, QRect r, Anchors a = akDefault) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    place(w, r, a);
    return w;
}

Panel* box(QWidget* parent, const char* name, QRect r, const QColor& fill, Anchors a = akDefault) {
    auto* p = control<Panel>(parent, name, r, a);
    p->setFill(fill);
    return p;
}

Edit* edit(QWidget* parent, const char* name, QRect r, const QString& text) {
    auto* e = control<Edit>(parent, name, r);
    e->setText(text);
    return e;
}

// The hint becomes the tooltip's first line; installKeysAndWake later adds the key below it, so it
// has to run after this.
SpeedButton* speedButton(QWidget* parent, const char* name, QRect r, const QString& caption,
                         const QString& hint) {
    auto* b = control<SpeedButton>(parent, name, r);
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

// A duration box takes the digits 0 to 9 only, typed or pasted: the white space a spreadsheet's
// cell brings is dropped, anything else is refused whole and the box keeps its text.
class Digits final : public QValidator {
public:
    using QValidator::QValidator;
    // Pasting " 1 5" with the cursor at 4 gives "15" and cursor 2. Empty text, or white space
    // alone, is Acceptable too, and neither length nor range is checked: the box can hold nothing,
    // or "99".
    State validate(QString& input, int& pos) const override {
        int before = 0; // white space dropped before the cursor
        QString kept;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isSpace()) {
                // White space at or after the cursor does not move it, so only what lies before it
                // is counted.
                before += i < pos ? 1 : 0;
                continue;
            }
            // Compared with '0' and '9' because QChar::isDigit also takes the digits of other
            // scripts. Returning here leaves input and pos untouched, as both are written only
            // after the loop.
            if (c < u'0' || c > u'9') return Invalid;
            kept += c;
        }
        // The sizes differ only if white space was dropped, since any other character was either
        // kept or refused.
        if (kept.size() != input.size()) {
            input = kept;
            pos -= before;
        }
        return Acceptable;
    }
};

// The validator is a child of the box and goes with it. The text is set after the items, so the
// preset stands whatever filling the list did to the text.
ComboBox* comboBox(QWidget* parent, const char* name, QRect r, const QStringList& items,
                   const QString& text) {
    auto* c = control<ComboBox>(parent, name, r);
    c->setValidator(new Digits(c));
    c->addItems(items);
    c->setText(text);
    return c;
}

// Both ends are included: 0 to 10 gives eleven entries, "00" to "10". If from is above to, the
// list is empty.
QStringList twoDigits(int from, int to) {
    QStringList l;
    // Width 2, base 10, padded with zeros: 3 becomes "03".
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return l;
}
} // namespace

// Parents are made before their children, and this has to run before whatever uses the members it
// fills, such as createPreview, showScoreCounts and installKeysAndWake.
void TfrmMain::createControls() {
    // Set on the form, so that children without a font of their own inherit it.
    setFont(makeFont({"Tahoma", 11, false, {}}));
    platform::traceStart("first font looked up (font database)");
    const QString tahoma = QStringLiteral("Tahoma");
    const QColor text = clWindowText();

    // Areas.
    controlArea = box(this, "controlArea", {0, 0, 1212, 305}, clGray);
    // The helper has set rectangle and anchors only; this second call adds the alignment. Designed
    // heights are 305 at the top, 17 at the bottom and 457 for the client between them, 779 in
    // all.
    place(controlArea, {0, 0, 1212, 305}, akDefault, Align::Top);
    statusBar = control<StatusBar>(this, "statusBar", {0, 762, 1212, 17});
    place(statusBar, {0, 762, 1212, 17}, akDefault, Align::Bottom);
    previewFrame = box(this, "previewFrame", {0, 305, 1212, 457}, clBtnFace());
    place(previewFrame, {0, 305, 1212, 457}, akDefault, Align::Client);
    previewFrame->setBevel(1, 1);
    previewScroll = control<ScrollBox>(previewFrame, "previewScroll", {2, 2, 1208, 453});
    // The frame's designed size less 2 pixels on each side: 1212 - 4 = 1208 and 457 - 4 = 453.
    previewScroll->setDesignedSize({1208, 453});
    place(previewScroll, {2, 2, 1208, 453}, akDefault, Align::Client);

    // Name boxes.
    redNameBox = box(controlArea, "redNameBox", {16, 18, 209, 70}, clRed);
    redNameCaption = label(redNameBox, "redNameCaption", {8, 13, 79, 16}, akDefault, tr("Kırmızı Taraf"),
                           {tahoma, 13, true, clWhite});
    redNameSend = speedButton(redNameBox, "redNameSend", {188, 30, 17, 25}, ">", tr("Pano Güncelle"));
    redNameEdit = edit(redNameBox, "redNameEdit", {8, 32, 177, 21}, "AKA");
    blueNameBox = box(controlArea, "blueNameBox", {16, 94, 209, 70}, clBlue);
    blueNameCaption = label(blueNameBox, "blueNameCaption", {8, 13, 68, 16}, akDefault, tr("Mavi Taraf"),
                            {tahoma, 13, true, clWhite});
    blueNameSend = speedButton(blueNameBox, "blueNameSend", {188, 33, 17, 25}, ">", tr("Pano Güncelle"));
    blueNameEdit = edit(blueNameBox, "blueNameEdit", {8, 35, 177, 21}, "AO");

    // Clock panel.
    clockPanel = box(controlArea, "clockPanel", {16, 169, 1172, 119}, clSilver, akLeft | akTop | akRight);
    boutTimeCaption = label(clockPanel, "boutTimeCaption", {16, 20, 35, 18}, akDefault, tr("Süre"),
                            {tahoma, 15, true, text});
    extraTimeCaption = label(clockPanel, "extraTimeCaption", {16, 84, 44, 16}, akDefault, tr("Ek Süre"),
                             {tahoma, 13, false, text});
    // The lists are suggestions, as other digits can be typed. The presets give a bout of 3:00 and
    // extra time of 0:10.
    boutMinutesBox = comboBox(clockPanel, "boutMinutesBox", {65, 17, 48, 21}, twoDigits(0, 10), "03");
    boutSecondsBox =
        comboBox(clockPanel, "boutSecondsBox", {119, 17, 48, 21}, {"00", "10", "15", "30", "45"}, "00");
    extraMinutesBox = comboBox(clockPanel, "extraMinutesBox", {65, 81, 48, 21}, twoDigits(0, 10), "00");
    extraSecondsBox = comboBox(clockPanel, "extraSecondsBox", {119, 81, 48, 21},
                               {"00", "10", "15", "20", "30", "45"}, "10");
    editAfterBoutBox = control<CheckBox>(clockPanel, "editAfterBoutBox", {650, 80, 148, 17});
    editAfterBoutBox->setText(tr("Maç sonrası skor düzenle"));

    // The state line: what the bout waits for, in the strip under the clock panel.
    stateLine = control<QLabel>(controlArea, "stateLine", {16, 289, 1172, 16}, akLeft | akTop | akRight);
    // The line ends at 289 + 16 = 305, the bottom edge of controlArea, so a taller font needs a
    // taller area.
    stateLine->setFont(makeFont({tahoma, 11, true, {}}));

    // Status bar.
    statusBar->addPanel(QStringLiteral("PLINTHOR"), 110);
    // Panels are addressed by index through constants such as kPanelSound and kPanelOrganisation,
    // so adding, removing or moving one of these calls means adjusting those constants.
    statusBar->addPanel(QStringLiteral("Ver 1.0"), 50);
    statusBar->addPanel(tr("Karate maç skor tablosu"), 220);
    statusBar->addPanel(tr("Turnuva organizasyon komitesi"), 230);
    statusBar->addPanel(QString(), 50);      // "Ses yok" without an audio device
    statusBar->addPanel(QString(), 330, 80); // the saved bout: restored, or cannot be saved
    statusBar->addPanel(QString(), 200);     // the web view's address
    // The hall's broker, shown only with one set; the saved bout's panel makes room for it.
    statusBar->addPanel(QString(), 220);
    // The other seven panels take 1190 of the 1212 pixels; with this one the widths come to 1410,
    // more than the bar holds.
    statusBar->setPanelVisible(kPanelHall, false);

    // The buttons, from their table; then the tab order of everything that takes the focus.
    // Labels, speed buttons, the status bar and the preview take none.
    QList<std::pair<int, QWidget*>> order{{0, redNameEdit},      {1, blueNameEdit},     {24, boutMinutesBox},
                                          {25, boutSecondsBox},  {26, extraMinutesBox}, {27, extraSecondsBox},
                                          {37, editAfterBoutBox}};
    // The table's tab numbers share one sequence with those written above, so a new control needs
    // a number not used in either place.
    for (const console::Button& b : console::buttons()) {
        BitBtn* w = bitBtn(b.inClockPanel ? clockPanel : controlArea, b.name, b.rect, b.anchors,
                           QCoreApplication::translate("TfrmMain", b.caption), b.font);
        // A table entry may have no hint; its button then has no tooltip until its key is added.
        if (b.hint) w->setToolTip(QCoreApplication::translate("TfrmMain", b.hint));
        // Stored through the table's member pointer, the way the keyboard code later finds the
        // button to click.
        this->*(b.member) = w;
        order.append({b.tab, w});
    }
    // Only the numbers are compared, and std::sort does not keep equal ones in their given order:
    // a number used twice would leave the tab order of those two open.
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // setTabOrder links one pair at a time, so the chain is built from front to back: first to
    // second, then second to third.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1].second, order[i].second);
}

void TfrmMain::createPreview() {
    QWidget* area = previewScroll->client();
    // Designed heights are 169 + 169 + 111 = 449. The blue band is aligned Client and takes what
    // the other two leave.
    previewBottomBand = band(area, "previewBottomBand", Align::Bottom, {0, 338, 1204, 111}, clBlack);
    previewRedBand = band(area, "previewRedBand", Align::Top, {0, 0, 1204, 169}, bands::kRed);
    previewBlueBand = band(area, "previewBlueBand", Align::Client, {0, 169, 1204, 169}, bands::kBlue);
    // The form is itself a TScoreDisplay, so its preview parts are filled by the same code as the
    // scoreboard's. The bands go in as bottom, red, blue.
    createDisplay(previewBottomBand, previewRedBand, previewBlueBand, kPreview);
}

// The preview's bottom and red bands each take a third of the preview area's frame.
void TfrmMain::layOutPreview() {
    // Nothing to lay out before createControls has made the frame.
    if (!previewFrame) return;
    // Whole-number division: a frame of 457 gives 152 to each of the two bands, and the blue band
    // absorbs the remainder.
    const int h = previewFrame->height() / 3;
    setAlignedHeight(previewBottomBand, h);
    setAlignedHeight(previewRedBand, h);
}

// The scoreboard on monitors of every common size, with short and long names: below the
// designed 1438 x 800 it shrinks as a whole, a name never runs under the marks or the score,
// and no element covers or cuts another. Checked from the elements' geometry and from what
// they draw, in every language the program speaks; the console's own captions likewise.
#include "runner.h"
#include "support.h"

#include "i18n/language.h"
#include "widgets/colors.h"
#include "widgets/controls.h"
#include "widgets/placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>

#include <climits>
#include <cmath>

using namespace widgets;

namespace {

const QSize kDesigned(1438, 800);

// The languages every fit is checked in: a word that does not fit in one of them fails.
const char* const kLanguages[] = {"tr", "en"};

// The program in a language for as long as it lives (the windows take their words when made).
struct InLanguage {
    explicit InLanguage(const QString& code) { i18n::use(code); }
    ~InLanguage() { i18n::use(QStringLiteral("tr")); }
};

// The board's "CEZA" is in the language asked for: English rows really try the English word.
void checkPenaltyCaptionLanguage(const TScoreDisplay& d, const QString& language) {
    const QString penaltyCaption = QCoreApplication::translate("Scoreboard", "CEZA");
    QCOMPARE(d.redPenaltyCaption->caption(), penaltyCaption);
    QCOMPARE(d.bluePenaltyCaption->caption(), penaltyCaption);
    QCOMPARE(penaltyCaption == QLatin1String("CEZA"), language == QLatin1String("tr"));
}

struct Names {
    const char* tag;
    const char* red;
    const char* blue;
};

// Short, the projector's troublemaker, and names too long even for a full HD board.
const Names kNames[] = {
    {"short", "ALİ", "ECE"},
    {"medium", "ÖZTÜRKMENOĞLU", "AYŞE NUR KARABACAKOĞLU"},
    {"long", "AYŞE NUR KARABACAKOĞLU ŞİMŞEKGÜLÜ", "ABDÜLKADİR KARAMANOĞLU MEHMETOĞULLARI ÇAKIROĞLU"},
};

// The tournament list's card for each set of names: a short one, and ones whose category and
// clubs are longer than any board has room for.
const core::Card kCards[] = {
    {12, QStringLiteral("ERKEK -60 KG"), QStringLiteral("ŞAHİN SK"), QStringLiteral("IĞDIR SK")},
    {347, QStringLiteral("KADINLAR BÜYÜKLER KUMİTE -61 KG"), QStringLiteral("ÜSKÜDAR GENÇLİK SPOR KULÜBÜ"),
     QStringLiteral("ŞIRNAK GÜNEŞ İHTİSAS SK")},
    {2147483647, QStringLiteral("GENÇLER KATA TAKIM ÇEYREK FİNAL İKİNCİ TUR YENİDEN KARŞILAŞMA ĞÜŞİÖÇ"),
     QStringLiteral("İSTANBUL BÜYÜKŞEHİR BELEDİYESİ GENÇLİK VE SPOR KULÜBÜ DERNEĞİ"),
     QStringLiteral("ŞANLIURFA ÇİFTLİKKÖY GÜNEŞLİ IĞDIRLILAR DAYANIŞMA SPOR KULÜBÜ")},
};

// Monitors in gyms and halls, and two that pull the two ratios apart: wide but low (the
// height decides) and the designed size itself.
const QSize kSizes[] = {{1024, 768},  {1280, 720},  {1366, 768}, {1438, 800}, {1920, 1080},
                        {2560, 1440}, {3840, 2160}, {1920, 600}, {800, 600}};

qreal expectedScale(QSize s) {
    return qMin(1.0, qMin(qreal(s.width()) / kDesigned.width(), qreal(s.height()) / kDesigned.height()));
}

QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// What a widget draws by itself, over nothing: no background, no children.
QImage ownPicture(QWidget* w) {
    const qreal dpr = w->devicePixelRatioF();
    QImage img((QSizeF(w->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Bounding box of the painted pixels of a picture, in device pixels.
QRect deviceInkBox(const QImage& img) {
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The same box in the widget's own coordinates.
QRect inkBox(const QImage& img) {
    const QRect box = deviceInkBox(img);
    if (box.isNull()) return {};
    const qreal dpr = img.devicePixelRatio();
    return QRect(
        QPoint(int(std::floor(box.left() / dpr)), int(std::floor(box.top() / dpr))),
        QPoint(int(std::ceil((box.right() + 1) / dpr)) - 1, int(std::ceil((box.bottom() + 1) / dpr)) - 1));
}

// The same text in the same font, drawn with room all around: what a caption looks like
// when nothing cuts it.
QImage uncutPicture(const QFont& font, const QColor& colour, const QString& text, qreal dpr) {
    const QFontMetricsF fm(font);
    const int margin = font.pixelSize() * 2;
    QImage img((QSizeF(fm.horizontalAdvance(text) + 2 * margin, 4 * font.pixelSize()) * dpr).toSize(),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPoint(margin, 2 * font.pixelSize()), text);
    p.end();
    return img;
}

// Columns and rows of device pixels from the first painted one to the last.
QSize inkExtent(const QImage& img) {
    return deviceInkBox(img).size();
}

int countColour(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (line[x] | 0xFF000000u) == (colour | 0xFF000000u) && qAlpha(line[x]) == 255;
    }
    return n;
}

// One thing the audience sees: its parts, and the box it takes in the window.
struct Element {
    QString name;
    QRect box;
};

QString describe(const QRect& r) {
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The box a displayed element takes, in window coordinates, cut to the band it lies in.
// Panels without a fill take only what they draw; the rest their whole rectangle.
QRect boxOf(QWidget* w) {
    QRect r = inWindow(w);
    if (auto* p = qobject_cast<Panel*>(w); p && !p->fill()) {
        const QRect ink = inkBox(ownPicture(w));
        r = ink.isNull() ? QRect() : ink.translated(r.topLeft());
    }
    return r.intersected(inWindow(w->parentWidget()));
}

QList<Element> elementsOf(const TScoreDisplay& d) {
    QList<Element> list;
    const auto add = [&](const QString& name, std::initializer_list<QWidget*> parts) {
        QRect box;
        for (QWidget* w : parts)
            if (shown(w)) box = box.united(boxOf(w));
        if (!box.isEmpty()) list.append({name, box});
    };
    const std::array<Label*, 5> redCaptions{d.redLampCaption1, d.redLampCaption2, d.redLampCaption3,
                                            d.redLampCaption4, d.redLampCaption5};
    const std::array<Label*, 5> blueCaptions{d.blueLampCaption1, d.blueLampCaption2, d.blueLampCaption3,
                                             d.blueLampCaption4, d.blueLampCaption5};
    const auto redLamps = d.redLamps(), blueLamps = d.blueLamps();
    for (int k = 0; k < 5; ++k) {
        add(QStringLiteral("red lamp %1").arg(k + 1), {redLamps[size_t(k)], redCaptions[size_t(k)]});
        add(QStringLiteral("blue lamp %1").arg(k + 1), {blueLamps[size_t(k)], blueCaptions[size_t(k)]});
    }
    add("red name", {d.redName});
    add("red CEZA", {d.redPenaltyCaption});
    add("red emblem", {d.redEmblem});
    add("red senshu", {d.redSenshuMark});
    add("red score", {d.redScore});
    add("red flag", {d.redWinnerFlag});
    add("red VR", {d.redVrMark});
    add("blue name", {d.blueName});
    add("blue CEZA", {d.bluePenaltyCaption});
    add("blue emblem", {d.blueEmblem});
    add("blue senshu", {d.blueSenshuMark});
    add("blue score", {d.blueScore});
    add("blue flag", {d.blueWinnerFlag});
    add("blue VR", {d.blueVrMark});
    add("clock", {d.boutClock});
    add("extra clock", {d.extraClock});
    add("logo", {d.logo});
    add("title", {d.cardTitle});
    add("red club", {d.redClub});
    add("blue club", {d.blueClub});
    return list;
}

// Every caption drawn whole: its ink spans as far as when nothing cuts it, and all of
// it inside the element's band.
void checkCaptionsWhole(const TScoreDisplay& d, QList<QWidget*> only = {}) {
    QList<QWidget*> captions = only;
    if (only.isEmpty())
        captions = {d.cardTitle,      d.redClub,           d.blueClub,           d.redName,
                    d.blueName,       d.redPenaltyCaption, d.bluePenaltyCaption, d.redScore,
                    d.blueScore,      d.redVrMark,         d.blueVrMark,         d.redSenshuMark,
                    d.blueSenshuMark, d.boutClock,         d.extraClock};
    if (only.isEmpty())
        for (auto* l : {d.redLampCaption1, d.redLampCaption2, d.redLampCaption3, d.redLampCaption4,
                        d.redLampCaption5, d.blueLampCaption1, d.blueLampCaption2, d.blueLampCaption3,
                        d.blueLampCaption4, d.blueLampCaption5})
            captions.append(l);
    for (QWidget* w : captions) {
        if (!shown(w)) continue;
        QString text;
        QColor colour;
        QImage own;
        if (auto* l = qobject_cast<Label*>(w)) {
            text = l->shownText();
            colour = l->fontColor();
            own = ownPicture(w);
        } else {
            auto* p = qobject_cast<Panel*>(w);
            text = p->caption();
            colour = p->fontColor();
            // A filled panel: what it draws over its fill, in its font colour, by itself.
            std::optional<QColor> fill = p->fill();
            p->setFill(std::nullopt);
            own = ownPicture(w);
            p->setFill(fill);
        }
        const QString what = w->objectName() + QLatin1String(" \"") + text + QLatin1Char('"');
        // A cut takes the outermost rows or columns of ink on its side, however faint, so the
        // ink spans less than uncut. (Counting the inked pixels instead would not do: glyphs
        // larger than Qt's glyph cache are filled as outlines, and their edges come out a shade
        // apart from one drawing to the next, so a pixel of the faintest shade comes or goes.)
        const QSize drawn = inkExtent(own),
                    uncut = inkExtent(uncutPicture(w->font(), colour, text, own.devicePixelRatio()));
        QVERIFY2(drawn == uncut, qPrintable(what + QStringLiteral(": ink %1x%2 of %3x%4 pixels")
                                                       .arg(drawn.width())
                                                       .arg(drawn.height())
                                                       .arg(uncut.width())
                                                       .arg(uncut.height())));
        const QRect ink = inkBox(own).translated(inWindow(w).topLeft());
        QVERIFY2(inWindow(w->parentWidget()).contains(ink),
                 qPrintable(what + QLatin1String(" cut by its band: ") + describe(ink)));
    }
}

// The console as the operator leaves it at the end of a busy bout: both names sent, every
// lamp lit, both VR marks, senshu, the winner's flag and the extra time running. The view
// then shows the marks of both sides at once, which no bout does, to try every neighbour.
struct Busy {
    Console c;
    Busy(const Names& names, const core::Card& card = {}) {
        c.activate();
        c.mat->session().setCard(card);
        c->redNameEdit->setText(QString::fromUtf8(names.red));
        c->blueNameEdit->setText(QString::fromUtf8(names.blue));
        c.click(c->redNameSend);
        c.click(c->blueNameSend);
        c.startBout();
        for (int i = 0; i < 4; ++i)
            c.click(c->redIppon);
        for (int i = 0; i < 3; ++i)
            c.click(c->blueIppon);
        c.click(c->redSenshu);
        c.click(c->endBoutButton, true);
        c->editAfterBoutBox->setChecked(true);
        c.click(c->redVr);
        c.click(c->blueVr);
        c.click(c->extraStartButton);
        c.click(c->declareWinnerButton);
        core::View v = shownView(c.board());
        for (core::SideView* s : {&v.red, &v.blue}) {
            s->senshu = s->vr = s->winner = true;
            s->lamps.fill(true);
        }
        v.extraShown = true;
        c.board().showView(v);
        c->showView(v);
    }
};

void resizeBoard(TfrmScoreboard& b, QSize size) {
    b.setWindowState(Qt::WindowNoState);
    if (!b.isVisible()) b.show(); // one monitor: the program keeps it hidden; drawn all the same
    b.resize(size);
    QCoreApplication::processEvents();
}

} // namespace

namespace {

// A name stops short of the nearest of its stops; it shrinks only as far as it must, and is
// cut only at the least size.
void checkName(const Label* name, const QList<QWidget*>& stops, int full) {
    int nearest = INT_MAX;
    for (const QWidget* w : stops)
        nearest = qMin(nearest, w->x());
    const QString what = name->objectName() + QLatin1String(" \"") + name->shownText() + QLatin1Char('"');
    QVERIFY2(
        name->x() + name->width() < nearest - 1,
        qPrintable(what +
                   QStringLiteral(": ends at %1, stop at %2").arg(name->x() + name->width()).arg(nearest)));
    QCOMPARE(name->fullFont().pixelSize(), full);
    const int px = name->font().pixelSize();
    const int least = qCeil(full * Label::kLeastFontShare);
    QVERIFY2(px >= least && px <= full, qPrintable(what));
    // The room: up to the stop, less a small gap.
    const int room = name->room();
    QVERIFY2(room <= nearest - name->x() - 2 && room >= nearest - name->x() - qMax(4, full / 4),
             qPrintable(what + QStringLiteral(": room %1").arg(room)));
    if (px < full) {
        QFont larger = name->font();
        larger.setPixelSize(px + 1);
        QVERIFY2(qCeil(QFontMetricsF(larger).horizontalAdvance(name->caption())) > room,
                 qPrintable(what + QLatin1String(": shrunk further than needed")));
    }
    if (name->shownText() == name->caption()) return;
    QCOMPARE(px, least);
    QVERIFY(name->shownText().endsWith(QChar(0x2026)));
    QVERIFY2(name->caption().startsWith(name->shownText().chopped(1)), qPrintable(what));
    QVERIFY2(name->shownText().size() > 4, qPrintable(what)); // cut, not emptied
}

} // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    void board_data();
    void board();
    void shrinksEvenly_data();
    void shrinksEvenly();
    void bandsKeepTheirShares();
    void preview_data();
    void preview();
    void labelStopsShortOfItsStops_data();
    void labelStopsShortOfItsStops();
    void pictureScaledOncePerSize();
    void cardTakesOnlyItsOwnPixels_data();
    void cardTakesOnlyItsOwnPixels();
    void consoleCaptions_data();
    void consoleCaptions();
    void captionChangeLeavesNoTrace_data();
    void captionChangeLeavesNoTrace();
};

void TestFit::board_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("card");
    for (const char* language : kLanguages)
        for (const QSize& s : kSizes)
            for (int n = 0; n < int(std::size(kNames)); ++n)
                for (bool card : {false, true})
                    QTest::addRow("%s %dx%d %s%s", language, s.width(), s.height(), kNames[n].tag,
                                  card ? " card" : "")
                        << QString::fromLatin1(language) << s << n << card;
}

// Nothing overlaps, every caption is whole, the scores are fully visible and the names stop
// short of the marks, at every size.
void TestFit::board() {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(int, names);
    QFETCH(bool, card);
    const InLanguage inLanguage(language);
    Busy busy(kNames[names], card ? kCards[names] : core::Card{});
    TfrmScoreboard& b = busy.c.board();
    checkPenaltyCaptionLanguage(b, language);
    resizeBoard(b, size);
    QCOMPARE(b.size(), size);
    // The high-density run draws the board on its second monitor, at twice the pixels.
    QCOMPARE(b.devicePixelRatioF(), qgetenv("PLINTHOR_MONITORS") == "hidpi" ? 2.0 : 1.0);

    // The bands still fill the window in their colours.
    QCOMPARE(b.bottomBand->geometry().bottom(), size.height() - 1);
    QCOMPARE(b.redBand->width(), size.width() - 2);
    QVERIFY(b.blueBand->height() > b.redBand->height() / 2);

    // PLINTHOR_FIT_PICTURES=<folder> keeps what every row looked like, to look at.
    if (const QString folder = qEnvironmentVariable("PLINTHOR_FIT_PICTURES"); !folder.isEmpty())
        b.grab().save(QStringLiteral("%1/%2-%3.png")
                          .arg(folder, qgetenv("PLINTHOR_MONITORS"), QTest::currentDataTag()));

    const QList<Element> elements = elementsOf(b);
    QCOMPARE(int(elements.size()), 5 * 2 + 7 * 2 + 3 + (card ? 3 : 0));
    for (qsizetype i = 0; i < elements.size(); ++i)
        for (qsizetype j = i + 1; j < elements.size(); ++j)
            QVERIFY2(!elements[i].box.intersects(elements[j].box),
                     qPrintable(elements[i].name + QLatin1Char(' ') + describe(elements[i].box) +
                                QLatin1String(" over ") + elements[j].name + QLatin1Char(' ') +
                                describe(elements[j].box)));
    checkCaptionsWhole(b);

    // The scores in full, and nothing else drawn over their digits.
    for (Panel* score : {b.redScore, b.blueScore}) {
        const QImage own = ownPicture(score);
        const QRect ink = inkBox(own);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(QRect(QPoint(1, 1), score->size() - QSize(2, 2)).contains(ink), qPrintable(describe(ink)));
        const QRect inBand = ink.translated(score->pos());
        const QImage seen = score->parentWidget()->grab(inBand).toImage();
        const QImage mine =
            own.copy(QRect(ink.topLeft() * own.devicePixelRatio(), ink.size() * own.devicePixelRatio()));
        QCOMPARE(countColour(seen, score->fontColor().rgb()), countColour(mine, score->fontColor().rgb()));
    }

    const int full = qMax(1, qRound(75 * expectedScale(size)));
    checkName(b.redName, {b.redSenshuMark, b.redScore, b.redWinnerFlag}, full);
    checkName(b.blueName, {b.blueSenshuMark, b.blueScore, b.blueWinnerFlag}, full);
    QVERIFY(qAbs(stageScale(b.redBand) - expectedScale(size)) < 1e-9);
    if (card) {
        QCOMPARE(b.cardTitle->caption(), core::cardTitleShown(kCards[names]));
        QCOMPARE(b.redClub->caption(), kCards[names].redClub);
        QCOMPARE(b.blueClub->caption(), kCards[names].blueClub);
        const auto scaled = [&](int px) { return qMax(1, qRound(px * expectedScale(size))); };
        checkName(b.cardTitle, {b.redSenshuMark, b.redScore, b.redWinnerFlag}, scaled(28));
        checkName(b.redClub, {b.redSenshuMark, b.redScore, b.redWinnerFlag}, scaled(26));
        checkName(b.blueClub, {b.blueSenshuMark, b.blueScore, b.blueWinnerFlag}, scaled(26));
    } else {
        for (QWidget* w : {b.cardTitle, b.redClub, b.blueClub})
            QVERIFY(!shown(w));
    }
}

void TestFit::shrinksEvenly_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize& s : kSizes)
        QTest::addRow("%dx%d", s.width(), s.height()) << s;
}

// Below the designed size the board is the board of a larger window (its size divided by the
// scale: the designed size along the tighter side) drawn smaller: every element in the same
// place relative to the others, every font shrunk alike.
void TestFit::shrinksEvenly() {
    QFETCH(QSize, size);
    Busy busy(kNames[0], kCards[0]);
    TfrmScoreboard& b = busy.c.board();
    const qreal s = expectedScale(size);
    resizeBoard(b, (QSizeF(size) / s).toSize());
    QCOMPARE(stageScale(b.redBand), 1.0);
    struct At {
        QWidget* w;
        QRect rect;
        int font;
    };
    QList<At> large;
    for (QWidget* band : {b.redBand, b.blueBand, b.bottomBand})
        for (QWidget* w : band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            large.append({w, w->geometry(), w->font().pixelSize()});
    QCOMPARE(int(large.size()), int(TScoreDisplay::ElementCount));

    resizeBoard(b, size);
    for (const At& at : large) {
        const QString what = at.w->objectName();
        const QRectF want(QPointF(at.rect.topLeft()) * s, QSizeF(at.rect.size()) * s);
        const qreal slack = 2; // the bands and both edges are rounded to whole pixels
        QVERIFY2(qAbs(at.w->x() - want.x()) <= slack && qAbs(at.w->y() - want.y()) <= slack,
                 qPrintable(what + QLatin1Char(' ') + describe(at.w->geometry())));
        if (qobject_cast<Label*>(at.w)) {
            if (at.w == b.redName || at.w == b.blueName) continue; // fitted to their room
        } else {
            QVERIFY2(qAbs(at.w->width() - want.width()) <= slack &&
                         qAbs(at.w->height() - want.height()) <= slack,
                     qPrintable(what + QLatin1Char(' ') + describe(at.w->geometry()) +
                                QStringLiteral(" for %1 x %2").arg(want.width()).arg(want.height())));
        }
        if (!qobject_cast<Shape*>(at.w) && !qobject_cast<Image*>(at.w))
            QCOMPARE(at.w->font().pixelSize(), s < 1 ? qMax(1, qRound(at.font * s)) : at.font);
    }
    // And back: the designed fonts again.
    resizeBoard(b, QSize(1920, 1080));
    for (const At& at : large)
        if (at.w != b.redName && at.w != b.blueName && !qobject_cast<Shape*>(at.w) &&
            !qobject_cast<Image*>(at.w))
            QCOMPARE(at.w->font().pixelSize(), at.font);
}

// A monitor that changes its mode: the bands keep the shares the console gave them.
void TestFit::bandsKeepTheirShares() {
    Busy busy(kNames[0]);
    TfrmScoreboard& b = busy.c.board();
    resizeBoard(b, QSize(1920, 1080));
    const qreal bottom = qreal(b.bottomBand->height()) / b.height(),
                red = qreal(b.redBand->height()) / b.upperBand->height();
    for (const QSize& s : {QSize(1024, 768), QSize(3840, 2160), QSize(1366, 768)}) {
        resizeBoard(b, s);
        QVERIFY2(qAbs(b.bottomBand->height() - bottom * s.height()) <= 1,
                 qPrintable(QString::number(b.bottomBand->height())));
        QVERIFY2(qAbs(b.redBand->height() - red * b.upperBand->height()) <= 1,
                 qPrintable(QString::number(b.redBand->height())));
        QVERIFY(b.blueBand->height() >= b.redBand->height() - 3);
    }
}

void TestFit::preview_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("card");
    for (const char* language : kLanguages)
        for (int w : {1212, 1000, 1600})
            for (int n = 0; n < int(std::size(kNames)); ++n)
                for (bool card : {false, true})
                    QTest::addRow("%s %d %s%s", language, w, kNames[n].tag, card ? " card" : "")
                        << QString::fromLatin1(language) << w << n << card;
}

// The console's preview follows the same rule for its names, at any width of the console.
void TestFit::preview() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, names);
    QFETCH(bool, card);
    const InLanguage inLanguage(language);
    Busy busy(kNames[names], card ? kCards[names] : core::Card{});
    Console& c = busy.c;
    checkPenaltyCaptionLanguage(*c, language);
    c->show();
    c->resize(width, c->height());
    QCoreApplication::processEvents();
    // The preview's words: each "CEZA" whole, clear of its lamps and of everything else.
    const QList<Element> elements = elementsOf(*c);
    for (const Element& penaltyCaption : elements) {
        if (!penaltyCaption.name.endsWith(QLatin1String(" CEZA"))) continue;
        for (const Element& other : elements)
            QVERIFY2(&other == &penaltyCaption || !penaltyCaption.box.intersects(other.box),
                     qPrintable(penaltyCaption.name + QLatin1Char(' ') + describe(penaltyCaption.box) +
                                QLatin1String(" over ") + other.name + QLatin1Char(' ') +
                                describe(other.box)));
    }
    checkCaptionsWhole(*c, {c->redPenaltyCaption, c->bluePenaltyCaption});
    QCOMPARE(c->redName->caption(), QString::fromUtf8(kNames[names].red));
    QCOMPARE(c->blueName->caption(), QString::fromUtf8(kNames[names].blue));
    checkName(c->redName, {c->redSenshuMark, c->redScore, c->redWinnerFlag}, 35);
    checkName(c->blueName, {c->blueSenshuMark, c->blueScore, c->blueWinnerFlag}, 35);
    QCOMPARE(shown(c->cardTitle), card);
    QCOMPARE(shown(c->redClub), card);
    QCOMPARE(shown(c->blueClub), card);
    if (card) {
        QCOMPARE(c->cardTitle->caption(), core::cardTitleShown(kCards[names]));
        checkName(c->cardTitle, {c->redSenshuMark, c->redScore, c->redWinnerFlag}, 17);
        checkName(c->redClub, {c->redSenshuMark, c->redScore, c->redWinnerFlag}, 21);
        checkName(c->blueClub, {c->blueSenshuMark, c->blueScore, c->blueWinnerFlag}, 21);
        // Each line clear of the next: the card's line, the name, the club, the lamps.
        for (auto [side, lamp] : {std::pair{c->redClub, c->redLamp1}, std::pair{c->blueClub, c->blueLamp1}}) {
            const Label* name = side == c->redClub ? c->redName : c->blueName;
            QVERIFY(name->geometry().bottom() < side->y());
            QVERIFY(side->geometry().bottom() < lamp->y());
        }
        QVERIFY(c->cardTitle->geometry().bottom() < c->redName->y());
    }
    // The short names are drawn as they always were.
    if (names == 0) {
        QCOMPARE(c->redName->font().pixelSize(), 35);
        QCOMPARE(c->redName->width(),
                 qCeil(QFontMetricsF(c->redName->font()).horizontalAdvance(c->redName->caption())));
    }
}

void TestFit::labelStopsShortOfItsStops_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expect"); // whole, shrunk, least (fits just at the least size) or cut
    // Room: 400 - 10 - 5 (the gap, an eighth of 40) = 385 pixels.
    QTest::newRow("fits") << QStringLiteral("AKA") << "whole";
    QTest::newRow("shrinks") << QStringLiteral("ÖZTÜRKMENOĞLU ÇAKIR") << "shrunk";
    QTest::newRow("least size") << QString() << "least";
    QTest::newRow("cut") << QStringLiteral("AYŞE NUR KARABACAKOĞLU ŞİMŞEKGÜLÜ ABDÜLKADİR MEHMETOĞULLARI")
                         << "cut";
}

// The rule itself, on a small fixture: a caption and one stop anchored to the right edge.
void TestFit::labelStopsShortOfItsStops() {
    QFETCH(QString, caption);
    QFETCH(QString, expect);
    QWidget box;
    box.resize(600, 100);
    Label* l =
        label(&box, "L", {10, 10, 10, 10}, akLeft | akTop, QStringLiteral("..."), {"Arial", 40, true, clRed});
    auto* stop = new QWidget(&box);
    place(stop, {400, 0, 50, 100}, akTop | akRight | akBottom);
    l->setStops({stop});
    QCOMPARE(l->room(), 385);
    const QFont full = l->font();
    const auto advance = [](const QFont& f, const QString& t) {
        return qCeil(QFontMetricsF(f).horizontalAdvance(t));
    };
    QFont least = full;
    least.setPixelSize(16);
    if (caption.isEmpty()) {
        // The longest run of letters that still fits at the least size.
        while (advance(least, caption + QLatin1Char('M')) <= 385)
            caption += QLatin1Char('M');
        QVERIFY(advance(least, caption) <= 385 && advance(full, caption) > 385);
    }
    const int height = l->height();
    l->setCaption(caption);
    QCOMPARE(l->caption(), caption);
    QCOMPARE(l->height(), height); // the line keeps its height
    QVERIFY(l->width() <= 385);
    if (expect == QLatin1String("whole")) {
        QCOMPARE(l->font(), full);
        QCOMPARE(l->shownText(), caption);
        QCOMPARE(l->width(), advance(full, caption));
    } else if (expect == QLatin1String("shrunk")) {
        QVERIFY(l->font().pixelSize() < 40 && l->font().pixelSize() > 16);
        QCOMPARE(l->shownText(), caption);
    } else if (expect == QLatin1String("least")) {
        QCOMPARE(l->font().pixelSize(), 16);
        QCOMPARE(l->shownText(), caption);
    } else {
        QCOMPARE(l->font().pixelSize(), 16);
        QVERIFY(l->shownText().endsWith(QChar(0x2026)));
        QVERIFY(advance(least, l->shownText() + QLatin1Char('M')) > 385 - 20);
    }
    QCOMPARE(l->fullFont(), full);
    QCOMPARE(l->font().family(), full.family());
    QCOMPARE(l->font().bold(), full.bold());

    // A shrunk stage hands the caption a smaller full font, here the very size it is drawn at:
    // that is its size now, and it shrinks further from there if it must.
    QFont smaller = l->font();
    l->setFullFont(smaller);
    QCOMPARE(l->fullFont(), smaller);
    QVERIFY(l->width() <= 385);
    if (expect != QLatin1String("whole")) {
        QVERIFY(l->font().pixelSize() <= smaller.pixelSize());
        if (l->shownText() != caption)
            QCOMPARE(l->font().pixelSize(), qCeil(smaller.pixelSize() * Label::kLeastFontShare));
    }
    l->setFullFont(full);
    QCOMPARE(l->fullFont(), full);

    // The stop moves away with the right edge: the caption takes the room it now has.
    box.show();
    box.resize(2600, 100);
    QCOMPARE(l->room(), 2385);
    QCOMPARE(l->font(), full);
    QCOMPARE(l->shownText(), caption);
    QCOMPARE(l->width(), advance(full, caption));
    // And back, and without stops a caption is as wide as its text again.
    box.resize(600, 100);
    QVERIFY(l->width() <= 385);
    l->setStops({});
    QCOMPARE(l->room(), -1);
    QCOMPARE(l->font(), full);
    QCOMPARE(l->width(), advance(full, caption));
}

// A picture is scaled when its box takes a new size, not on every paint.
void TestFit::pictureScaledOncePerSize() {
    QWidget box;
    box.resize(400, 300);
    int fetched = 0;
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    Image* i = image(&box, "I", {10, 10, 100, 100}, akLeft | akTop | akRight | akBottom, [&] {
        ++fetched;
        return picture;
    });
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.grab();
    box.grab();
    QCOMPARE(fetched, 1);
    box.resize(500, 300);
    box.grab();
    box.grab();
    QCOMPARE(i->size(), QSize(200, 100));
    QCOMPARE(fetched, 2);
    const QImage drawn = i->grab().toImage();
    QCOMPARE(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), QColor(Qt::red));
}

void TestFit::cardTakesOnlyItsOwnPixels_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("card");
    for (const QSize& s : {QSize(1920, 1080), QSize(1024, 768), QSize(1438, 800)})
        for (int k = 0; k < int(std::size(kCards)); ++k)
            QTest::addRow("%dx%d card %d", s.width(), s.height(), k) << s << k;
}

// An empty card leaves the board and the preview exactly as they were, pixel for pixel; a card
// draws only where its line and clubs are, and taken away again leaves no trace.
void TestFit::cardTakesOnlyItsOwnPixels() {
    QFETCH(QSize, size);
    QFETCH(int, card);
    Console c;
    c.activate();
    c->show();
    c->redNameEdit->setText(QStringLiteral("ÖZTÜRKMENOĞLU"));
    c.click(c->redNameSend);
    c.startBout();
    c.click(c->redIppon);
    c.click(c->redSenshu); // red senshu
    c.click(c->blueVr);
    TfrmScoreboard& b = c.board();
    resizeBoard(b, size);
    QWidget* preview = c->previewScroll->client();
    const auto pictures = [&] { return std::pair{b.grab().toImage(), preview->grab().toImage()}; };
    // Every element as laid out: where, whether shown, its font and caption.
    const auto elements = [&] {
        QStringList list;
        for (QWidget* root : {static_cast<QWidget*>(&b), preview})
            for (QWidget* w : root->findChildren<QWidget*>()) {
                QString caption;
                if (auto* l = qobject_cast<Label*>(w)) caption = l->shownText();
                if (auto* p = qobject_cast<Panel*>(w)) caption = p->caption();
                list << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(w->objectName(), describe(w->geometry()), w->isHidden() ? "hidden" : "shown",
                                 w->font().toString(), caption);
            }
        return list;
    };
    const auto before = pictures();
    const QStringList laidOut = elements();

    c.mat->session().setCard({});
    QCOMPARE(c.bout().board().title, QString());
    const auto empty = pictures();
    QVERIFY(empty.first == before.first);
    QVERIFY(empty.second == before.second);

    c.mat->session().setCard(kCards[card]);
    QCOMPARE(shownView(b).title, core::cardTitle(kCards[card]));
    QCOMPARE(shownView(*c).red.club, kCards[card].redClub);
    const auto with = pictures();
    // Outside the card's own boxes every pixel is as before; inside them something is drawn.
    // The one exception: glyphs larger than Qt's glyph cache (the clocks, the names at twice the
    // pixels) are filled as outlines, and once other text was drawn in between their edges may
    // come out some shades apart (up to 24 of 255 seen), though nothing about them changed; an
    // element that moved, changed or was covered changes its edges by far more.
    const auto outsideSame = [](const QImage& was, const QImage& now, const QList<QRect>& boxes) {
        const qreal dpr = now.devicePixelRatio();
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QPoint at(int(x / dpr), int(y / dpr));
                if (std::any_of(boxes.begin(), boxes.end(), [&](const QRect& r) { return r.contains(at); }))
                    continue;
                const QRgb a = was.pixel(x, y), b = now.pixel(x, y);
                const int d = qMax(qAbs(qRed(a) - qRed(b)),
                                   qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
                if (d > 32) return QStringLiteral("%1, %2 by %3").arg(x).arg(y).arg(d);
            }
        return QString();
    };
    for (auto [display, was, now] :
         {std::tuple{static_cast<const TScoreDisplay*>(&b), before.first, with.first},
          std::tuple{static_cast<const TScoreDisplay*>(&*c), before.second, with.second}}) {
        QWidget* root = display == &b ? static_cast<QWidget*>(&b) : preview;
        QList<QRect> boxes;
        for (QWidget* l : {display->cardTitle, display->redClub, display->blueClub}) {
            QVERIFY(shown(l));
            boxes.append(QRect(l->mapTo(root, QPoint(0, 0)), l->size()));
        }
        const QString changed = outsideSame(was, now, boxes);
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("changed outside the card at ") + changed));
        QVERIFY(was != now);
    }

    c.mat->session().setCard({});
    // Taken away, it leaves no trace: every element as it was, and every pixel (but those
    // shades of the outline-filled glyphs).
    QCOMPARE(elements(), laidOut);
    const auto after = pictures();
    QVERIFY2(outsideSame(before.first, after.first, {}).isEmpty(), "the board");
    QVERIFY2(outsideSame(before.second, after.second, {}).isEmpty(), "the preview");
    QCOMPARE(shownView(b), c.bout().board());
}

void TestFit::consoleCaptions_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : kLanguages)
        QTest::newRow(language) << QString::fromLatin1(language);
}

namespace {

// Every caption of the console's control area whole at its designed size: each button's on one
// line inside the button's own room for text, each label inside its panel and clear of its
// neighbours, the check box's text inside the box, each status panel's text inside its panel.
void checkConsoleWhole(Console& c, const QString& when) {
    for (BitBtn* b : c->controlArea->findChildren<BitBtn*>()) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const int advance = qCeil(QFontMetricsF(b->font()).horizontalAdvance(b->text()));
        QVERIFY2(!b->text().contains(QLatin1Char('\n')) && advance <= room.width(),
                 qPrintable(QStringLiteral("%1 %2 \"%3\": %4 pixels in %5")
                                .arg(when, b->objectName(), b->text())
                                .arg(advance)
                                .arg(room.width())));
    }
    for (Label* l : c->controlArea->findChildren<Label*>()) {
        const QString what = when + QLatin1Char(' ') + l->objectName() + QLatin1String(" \"") + l->caption() +
                             QLatin1Char('"');
        QCOMPARE(l->shownText(), l->caption());
        QVERIFY2(l->width() >= qCeil(QFontMetricsF(l->font()).horizontalAdvance(l->caption())),
                 qPrintable(what));
        QVERIFY2(l->parentWidget()->rect().contains(l->geometry()), qPrintable(what));
        for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != l && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(l->geometry()),
                         qPrintable(what + QLatin1String(" over ") + other->objectName()));
    }
    {
        CheckBox* box = c->editAfterBoutBox;
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        const int advance = qCeil(QFontMetricsF(box->font()).horizontalAdvance(box->text()));
        QVERIFY2(advance <= room.width(), qPrintable(QStringLiteral("%1 %2: %3 pixels in %4")
                                                         .arg(when, box->text())
                                                         .arg(advance)
                                                         .arg(room.width())));
    }
    // The status bar's own words (the organisation's name and the mat's notes are not the
    // console's): the sound's panel holds its note only on a machine without sound, and must
    // have room for it all the same.
    const QList<QLabel*> panels = c->statusBar->findChildren<QLabel*>();
    for (int i : {int(kPanelProduct), int(kPanelVersion), int(kPanelMaker), int(kPanelSound)}) {
        const QLabel* p = panels[i];
        const QString text =
            i == kPanelSound ? QCoreApplication::translate("TfrmMain", "Ses yok") : p->text();
        const QFontMetricsF fm(p->font());
        const int indent =
            p->indent() < 0 ? (p->frameWidth() > 0 ? qRound(fm.horizontalAdvance(QLatin1Char('x')) / 2) : 0)
                            : p->indent();
        const int room = p->contentsRect().width() - 2 * p->margin() - indent;
        const int advance = qCeil(fm.horizontalAdvance(text));
        QVERIFY2(advance <= room, qPrintable(QStringLiteral("%1 status panel %2 \"%3\": %4 pixels in %5")
                                                 .arg(when)
                                                 .arg(i)
                                                 .arg(text)
                                                 .arg(advance)
                                                 .arg(room)));
    }
}

} // namespace

// The console at its designed size through a bout: the start button's three captions, the
// extra time's two, and everything else, in each language.
void TestFit::consoleCaptions() {
    QFETCH(QString, language);
    const InLanguage inLanguage(language);
    Console c;
    c.activate();
    c->show();
    c->resize(1212, 779);
    QCoreApplication::processEvents();
    QCOMPARE(c->size(), QSize(1212, 779));
    // The English rows try English words.
    QCOMPARE(c->startButton->caption() == QStringLiteral("B A Ş L A T"), language == QLatin1String("tr"));
    checkConsoleWhole(c, QStringLiteral("at rest"));
    c.startBout();
    c.click(c->extraStartButton);
    checkConsoleWhole(c, QStringLiteral("running"));
    c.click(c->startButton);
    checkConsoleWhole(c, QStringLiteral("paused"));
}

PLINTHOR_TEST_WIDGETS(TestFit)
// A clock's new caption repaints only the columns its old and new texts cover: what the window
// shows afterwards is what a repaint of the whole panel shows, whether the text keeps its width,
// narrows, widens, appears or goes.
void TestFit::captionChangeLeavesNoTrace_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("a second") << "01:30"
                              << "01:29";
    QTest::newRow("narrower") << "10:00"
                              << "9:59";
    QTest::newRow("wider") << "9:59"
                           << "10:00";
    QTest::newRow("tenths") << "00:00.1"
                            << "00:00.0";
    QTest::newRow("appears") << ""
                             << "03:00";
    QTest::newRow("goes") << "03:00"
                          << "";
}

void TestFit::captionChangeLeavesNoTrace() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    Console c;
    c.activate();
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.form.get()));
    // The console's copy of the clock, and the board's on its own monitor.
    QList<Panel*> clocks{c->boutClock};
    if (QGuiApplication::screens().size() > 1) {
        TfrmScoreboard& b = c.board();
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        clocks << b.boutClock;
    }
    for (Panel* clock : clocks) {
        const QString what = clock->window()->objectName() + QLatin1Char(' ') + clock->objectName();
        QVERIFY2(clock->isVisible(), qPrintable(what));
        QRegion painted;
        struct Watch : QObject {
            QRegion* painted;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) *painted += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } watch;
        watch.painted = &painted;
        clock->installEventFilter(&watch);
        const auto shown = [clock] {
            QWidget* w = clock->window();
            const QPoint at = clock->mapTo(w, QPoint(0, 0));
            return w->screen()
                ->grabWindow(w->winId(), at.x(), at.y(), clock->width(), clock->height())
                .toImage();
        };
        clock->setCaption(from);
        clock->repaint();
        painted = QRegion();
        clock->setCaption(to);
        QTRY_VERIFY2(!painted.isEmpty(), qPrintable(what));
        // Fewer columns than the panel's are drawn again.
        QVERIFY2(painted.boundingRect().width() < clock->width(), qPrintable(what));
        const QImage after = shown();
        clock->repaint();
        QCOMPARE(shown(), after);
        QVERIFY2(after != QImage(), qPrintable(what));
        clock->removeEventFilter(&watch);
    }
}

#include "tst_fit.moc"

// Pictures: shapes only, so the result does not depend on installed fonts.
#include "assetgen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Palette shared by the emblem and the logo. The gold gradients of both run from the light tone at
// the top to the dark one at the bottom.
const QColor kInk(13, 16, 20);
const QColor kGoldLight(251, 231, 161);
const QColor kGold(224, 182, 78);
const QColor kGoldDark(148, 102, 28);
const QColor kStripe(230, 178, 56);

// Point of a quadratic Bézier curve from a to b. The control point c pulls the curve but does not
// lie on it: for the belt's band, with y of -120, 80 and -120, the middle (t = 0.5) is at -30 + 40
// - 30 = -20.
QPointF quadAt(QPointF a, QPointF c, QPointF b, double t) {
    const double u = 1.0 - t;
    return u * u * a + 2.0 * u * t * c + t * t * b;
}

// The curve's derivative turned by a quarter and brought to length 1. A curve running right gives
// (0, 1), which is down on the screen. The derivative must not be zero, as it would be at t = 0 if
// a and c were the same point.
QPointF quadNormal(QPointF a, QPointF c, QPointF b, double t) {
    const QPointF d = 2.0 * (1.0 - t) * (c - a) + 2.0 * t * (b - c);
    const double len = std::hypot(d.x(), d.y());
    return QPointF(-d.y() / len, d.x() / len);
}

// A ribbon of cloth along a quadratic curve, optionally only the part
// between t0 and t1 (used for the rank stripes near the belt ends).
QPainterPath ribbon(QPointF a, QPointF c, QPointF b, double w0, double w1, double t0 = 0.0, double t1 = 1.0) {
    constexpr int steps = 40;
    QPolygonF left, right;
    for (int i = 0; i <= steps; ++i) {
        // Maps the steps onto t0..t1, both ends included, so each side gets 41 points.
        const double t = t0 + (t1 - t0) * i / steps;
        const QPointF p = quadAt(a, c, b, t);
        // The width follows t on the whole curve, not the position within t0..t1, so a short piece
        // is as wide as the full ribbon is at that place.
        const QPointF n = quadNormal(a, c, b, t) * ((w0 + (w1 - w0) * t) / 2.0);
        left << p + n;
        // Prepending reverses this side. Joined to the left one it goes round the outline once; in
        // the same order the polygon would cross itself.
        right.prepend(p - n);
    }
    QPainterPath path;
    path.addPolygon(left + right);
    path.closeSubpath();
    return path;
}

// A dashed seam running parallel to a ribbon's edge.
QPainterPath seam(QPointF a, QPointF c, QPointF b, double w0, double w1, double inset, double side,
                  double t1 = 1.0) {
    constexpr int steps = 40;
    QPainterPath path;
    for (int i = 0; i <= steps; ++i) {
        const double t = t1 * i / steps;
        // Distance from the centre line: for a width of 220 and an inset of 32 it is 110 - 32 =
        // 78. `side` is 1 or -1 and picks the edge.
        const double half = (w0 + (w1 - w0) * t) / 2.0 - inset;
        const QPointF p = quadAt(a, c, b, t) + quadNormal(a, c, b, t) * (half * side);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // Left open, unlike ribbon(): this path is stroked with a dashed pen and not filled.
    return path;
}

QPainterPath star(QPointF centre, double radius) {
    QPainterPath path;
    // Ten corners, alternately on the outer radius and at 0.45 of it, 36 degrees apart. The first
    // angle is -90 degrees, which points up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? radius * 0.45 : radius;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// One hanging belt end: a curve from a to b with control point c, w0 wide at a and w1 wide at b.
struct Tail {
    QPointF a, c, b;
    double w0, w1;
};

// The badge in a frame where its disc has radius 1000 around the origin.
// `simple` drops fine detail for the tiny window icon.
void drawEmblem(QPainter& p, bool simple) {
    // Painted from back to front, each disc covering the middle of the one before, so only rings
    // remain: black from 960 to 1000 and gold from 845 to 960, or 925 to 1000 and 740 to 925 in
    // the simple version.
    p.setPen(Qt::NoPen);

    p.setBrush(kInk);
    p.drawEllipse(QPointF(0, 0), 1000, 1000);

    QLinearGradient gold(0, -1000, 0, 1000);
    gold.setColorAt(0.0, kGoldLight);
    gold.setColorAt(0.45, kGold);
    gold.setColorAt(1.0, kGoldDark);
    p.setBrush(gold);
    // The simple version needs a thicker black rim: at the icon's radius of 14.8 px, 75 units are
    // about 1.1 px, while 40 would be only 0.6 px.
    const double goldR = simple ? 925 : 960;
    p.drawEllipse(QPointF(0, 0), goldR, goldR);

    if (!simple) {
        // Engraved groove and a soft top light give the metal some depth.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 40, 10, 110), 10));
        p.drawEllipse(QPointF(0, 0), 900, 900);
        QLinearGradient shine(0, -960, 0, -200);
        shine.setColorAt(0.0, QColor(255, 255, 255, 110));
        shine.setColorAt(1.0, QColor(255, 255, 255, 0));
        // A 22 wide line at radius 935 covers 924 to 946 and so stays on the gold. Below y = -200
        // the gradient keeps its last, fully transparent colour.
        p.setPen(QPen(QBrush(shine), 22));
        p.drawEllipse(QPointF(0, 0), 935, 935);
        p.setPen(Qt::NoPen);
    }

    const double innerR = simple ? 740 : 845;
    const double fieldR = simple ? 700 : 812;
    p.setBrush(kInk);
    p.drawEllipse(QPointF(0, 0), innerR, innerR);
    // The light is centred above the middle, so the field darkens downwards: its lowest point, 812
    // + 250 = 1062 away, is already past the radius of 1050 and gets the darkest colour.
    QRadialGradient field(QPointF(0, -250), 1050);
    field.setColorAt(0.0, QColor(62, 68, 78));
    field.setColorAt(1.0, QColor(20, 23, 28));
    p.setBrush(field);
    p.drawEllipse(QPointF(0, 0), fieldR, fieldR);

    if (!simple) {
        // The gradient is laid out in the emblem's coordinates, not per shape: a star at y = -520
        // takes the colours around 0.24, near the light end.
        p.setBrush(gold);
        p.setPen(QPen(kInk, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(star(QPointF(0, -520), 92));
        p.drawPath(star(QPointF(-265, -455), 70));
        p.drawPath(star(QPointF(265, -455), 70));
    }

    // The belt: a band around the waist, a square knot and two hanging ends.
    QPainterPath fieldClip;
    // The band runs to x = -900 and 900, beyond the field's radius, and this clip cuts it off at
    // the field's edge.
    fieldClip.addEllipse(QPointF(0, 0), fieldR, fieldR);

    const QPointF bandA(-900, -120), bandC(0, 80), bandB(900, -120);
    const double bandW = 220;
    const QPainterPath band = ribbon(bandA, bandC, bandB, bandW, bandW);

    // Both tails start at y = 80, behind the knot, whose lower edge is at about 125. The knot is
    // painted after them and hides where they begin.
    const Tail tails[] = {
        {QPointF(-75, 80), QPointF(-170, 300), QPointF(-330, 560), 200, 215},
        {QPointF(75, 80), QPointF(180, 290), QPointF(360, 535), 200, 215},
    };
    QPainterPath tailPaths[2];
    for (int i = 0; i < 2; ++i)
        tailPaths[i] = ribbon(tails[i].a, tails[i].c, tails[i].b, tails[i].w0, tails[i].w1);

    QTransform knotXf;
    // The later call acts on the points first: the knot is turned about its own centre and then
    // moved up.
    knotXf.translate(0, -25);
    knotXf.rotate(-5);
    QPainterPath knotLocal;
    knotLocal.addRoundedRect(QRectF(-170, -150, 340, 300), 64, 64);
    const QPainterPath knot = knotXf.map(knotLocal);

    const double outline = simple ? 45 : 26;
    QLinearGradient cloth(0, -300, 0, 700);
    cloth.setColorAt(0.0, QColor(255, 255, 255));
    cloth.setColorAt(1.0, QColor(208, 214, 223));
    const QPen inkPen(kInk, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Matched by a restore() on each way out, the early return of the simple version and the end
    // of the function. Another return in between needs its own.
    p.save();
    // Set before the simple version's scaling, so the belt grows by 1.3 while the clip keeps the
    // field's size.
    p.setClipPath(fieldClip);
    if (simple) {
        // At icon size only the big shapes survive, so make them bigger.
        p.translate(0, -20);
        p.scale(1.3, 1.3);
    }

    if (!simple) {
        // Drop shadow lifts the belt off the field.
        QPainterPath all = band.united(tailPaths[0]).united(tailPaths[1]).united(knot);
        p.setPen(Qt::NoPen);
        // One united shape for the shadow: the parts drawn one by one in a translucent colour
        // would be darker where they overlap.
        p.setBrush(QColor(0, 0, 0, 100));
        p.drawPath(all.translated(12, 20));
    }

    const QPen seamPen(QColor(140, 148, 160, 170), 7, Qt::CustomDashLine, Qt::FlatCap);
    QPen dashed = seamPen;
    // Dash lengths count in pen widths: with a pen of 7 that is 28 drawn and 21 left out. The flat
    // caps keep the dashes from growing into the gaps.
    dashed.setDashPattern({4, 3});

    p.setPen(inkPen);
    p.setBrush(cloth);
    p.drawPath(band);
    if (!simple) {
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawPath(seam(bandA, bandC, bandB, bandW, bandW, 32, 1));
        p.drawPath(seam(bandA, bandC, bandB, bandW, bandW, 32, -1));
    }

    for (int i = 0; i < 2; ++i) {
        const Tail& t = tails[i];
        p.setPen(inkPen);
        p.setBrush(cloth);
        p.drawPath(tailPaths[i]);
        if (!simple) {
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            // The seams end at 0.76 of the curve, short of the first stripe at 0.80.
            p.drawPath(seam(t.a, t.c, t.b, t.w0, t.w1, 30, 1, 0.76));
            p.drawPath(seam(t.a, t.c, t.b, t.w0, t.w1, 30, -1, 0.76));
        }
        if (simple) continue;
        // Rank stripes in gold near the end of each tail.
        p.setPen(Qt::NoPen);
        p.setBrush(kStripe);
        p.save();
        // Narrows the field's clip further instead of replacing it. The stripes are made 40 wider
        // than the tail and cut to it here, so they reach both edges without a gap.
        p.setClipPath(tailPaths[i], Qt::IntersectClip);
        p.drawPath(ribbon(t.a, t.c, t.b, t.w0 + 40, t.w1 + 40, 0.80, 0.86));
        p.drawPath(ribbon(t.a, t.c, t.b, t.w0 + 40, t.w1 + 40, 0.89, 0.95));
        p.restore();
        p.setPen(inkPen);
        p.setBrush(Qt::NoBrush);
        // The stripes have covered the inner half of the tail's outline, so it is drawn once more
        // on top.
        p.drawPath(tailPaths[i]);
    }

    // Knot body sits a shade darker so the wrap over it stands out.
    QLinearGradient under(0, -200, 0, 150);
    under.setColorAt(0.0, QColor(214, 220, 228));
    under.setColorAt(1.0, QColor(176, 185, 198));
    p.setPen(inkPen);
    p.setBrush(simple ? QBrush(cloth) : QBrush(under));
    p.drawPath(knot);
    if (simple) {
        // The wrap detail turns to mud at 30 px; a plain knot reads better.
        p.restore();
        return;
    }
    QPolygonF wrapLocal;
    // A diagonal strip about the knot's centre, 150 wide and rising to the right at 45 degrees
    // before the knot's own tilt. It is longer than the knot, and the intersection below trims it
    // to the knot's shape.
    wrapLocal << QPointF(-247, 353) << QPointF(353, -247) << QPointF(247, -353) << QPointF(-353, 247);
    QPainterPath wrap;
    wrap.addPolygon(knotXf.map(wrapLocal));
    wrap.closeSubpath();
    wrap = wrap.intersected(knot);
    p.save();
    // Keeps the wrap's offset shadow and the outer half of its outline from spilling over the
    // knot's edge.
    p.setClipPath(knot, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(wrap.translated(10, 18));
    p.setPen(QPen(kInk, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cloth);
    p.drawPath(wrap);
    p.restore();
    p.setPen(inkPen);
    p.setBrush(Qt::NoBrush);
    // The wrap was painted over the inner half of the knot's outline, so the outline is repeated
    // last.
    p.drawPath(knot);

    p.restore();
}

QImage emblemImage(int w, int h, double radius) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the middle and scales 1000 units to the wanted radius, the frame
    // drawEmblem() expects. At 1920 x 1914 with radius 945, 15 px stay free at the sides and 12 at
    // top and bottom.
    p.translate(w / 2.0, h / 2.0);
    p.scale(radius / 1000.0, radius / 1000.0);
    drawEmblem(p, false);
    p.end();
    return img;
}

// Drawn large and averaged down: crisper than antialiasing at 30 px.
QImage iconImage() {
    // Each final pixel comes from an 8 x 8 block: the drawing is 240 x 256 for an icon of 30 x 32.
    constexpr int k = 8;
    QImage big(30 * k, 32 * k, QImage::Format_ARGB32);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(15.0 * k, 16.0 * k);
    // The width limits the radius: 14.8 of 15 px leaves 0.2 px at each side.
    const double r = 14.8 * k;
    p.scale(r / 1000.0, r / 1000.0);
    drawEmblem(p, true);
    p.end();
    // Both sizes have the same proportions, so nothing is distorted. The conversion settles the
    // pixel format whatever the smooth scaling hands back.
    return big.scaled(30, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// The desktop's square application icon: the full badge where there is room for its detail,
// the simple one at toolbar and menu sizes.
QImage appIconImage(int size) {
    constexpr int k = 8;
    QImage big(size * k, size * k, QImage::Format_ARGB32);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size * k / 2.0, size * k / 2.0);
    // From 64 px up there is a margin of one pixel, below that only 0.2 so that the badge fills
    // the small square. For 256 the radius is 127 * 8 = 1016.
    const double r = (size / 2.0 - (size >= 64 ? 1.0 : 0.2)) * k;
    p.scale(r / 1000.0, r / 1000.0);
    // A different limit from the margin's: 48 px already gets the full badge, but with the narrow
    // margin.
    drawEmblem(p, size < 48);
    p.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// A mat seen at an angle with the two competitors' marks, in a frame.
QImage logoImage() {
    QImage img(536, 260, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF frame(8, 8, 520, 244);
    QLinearGradient back(0, frame.top(), 0, frame.bottom());
    back.setColorAt(0.0, QColor(40, 44, 52));
    back.setColorAt(1.0, QColor(16, 18, 22));
    QLinearGradient gold(0, frame.top(), 0, frame.bottom());
    gold.setColorAt(0.0, kGoldLight);
    gold.setColorAt(0.5, kGold);
    gold.setColorAt(1.0, kGoldDark);
    p.setPen(QPen(QBrush(gold), 7));
    p.setBrush(back);
    p.drawRoundedRect(frame, 44, 44);
    // Soft light behind the mat so it stands off the dark plate.
    QRadialGradient glow(QPointF(268, 120), 230);
    glow.setColorAt(0.0, QColor(255, 236, 190, 60));
    // The same colour as in the centre with alpha 0, so the glow fades out without changing its
    // tint.
    glow.setColorAt(1.0, QColor(255, 236, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 40, 40);
    p.setPen(QPen(QColor(224, 182, 78, 90), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(9, 9, -9, -9), 35, 35);

    // Mat coordinates run 0..8 panels each way; the quad maps them to screen.
    const QPolygonF square({QPointF(0, 0), QPointF(8, 0), QPointF(8, 8), QPointF(0, 8)});
    // Corners correspond by position in the two lists: (0, 0) goes to (162, 44) and (8, 8) to
    // (468, 198). The far edge is 212 px wide and the near one 400, which gives the perspective.
    const QPolygonF onScreen({QPointF(162, 44), QPointF(374, 44), QPointF(468, 198), QPointF(68, 198)});
    QTransform mat;
    QTransform::quadToQuad(square, onScreen, mat);

    // Front edge of the mat, for thickness.
    QPolygonF side({QPointF(68, 198), QPointF(468, 198), QPointF(462, 214), QPointF(74, 214)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 104, 58));
    p.drawPolygon(side);

    p.save();
    // Combined with the current transform; up to the restore() below, coordinates are mat panels,
    // not pixels.
    p.setTransform(mat, true);
    QLinearGradient straw(0, 0, 0, 8);
    straw.setColorAt(0.0, QColor(196, 166, 104));
    straw.setColorAt(1.0, QColor(222, 192, 128));
    p.setBrush(straw);
    p.drawRect(QRectF(0, 0, 8, 8));
    QLinearGradient inner(0, 1, 0, 7);
    inner.setColorAt(0.0, QColor(232, 220, 186));
    inner.setColorAt(1.0, QColor(248, 240, 216));
    p.setBrush(inner);
    p.drawRect(QRectF(1, 1, 6, 6));

    QPen grid(QColor(90, 70, 30, 70), 1.2);
    // A cosmetic pen keeps its width in pixels. Without this the line would be 1.2 panels wide and
    // distorted by the perspective.
    grid.setCosmetic(true);
    p.setPen(grid);
    // Only the seven inner lines each way; the mat's outer edge is drawn at the end, after the
    // transform is gone.
    for (int i = 1; i < 8; ++i) {
        p.drawLine(QLineF(i, 0, i, 8));
        p.drawLine(QLineF(0, i, 8, i));
    }
    QPen area(QColor(150, 40, 40), 2.5);
    area.setCosmetic(true);
    p.setPen(area);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 6, 6));

    struct Mark {
        QPointF at;
        QColor light, dark;
    };
    const Mark marks[] = {
        {QPointF(2.75, 4.1), QColor(255, 92, 84), QColor(170, 16, 24)},
        {QPointF(5.25, 4.1), QColor(92, 150, 255), QColor(16, 50, 170)},
    };
    // Drawn in panel coordinates, so the circles lie flat on the mat in its perspective. Their
    // centres are 2.5 panels apart and the outer radius is 1.03, which leaves 0.44 between them.
    for (const Mark& m : marks) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(m.at + QPointF(0.1, 0.18), 1.0, 1.0);
        QRadialGradient ball(m.at - QPointF(0.3, 0.35), 1.4);
        ball.setColorAt(0.0, m.light);
        ball.setColorAt(1.0, m.dark);
        p.setBrush(ball);
        // This pen is not cosmetic: 0.14 panels wide, it covers radii 0.88 to 1.02, and the thin
        // dark edge at 1.03 lies just outside it.
        p.setPen(QPen(Qt::white, 0.14));
        p.drawEllipse(m.at, 0.95, 0.95);
        QPen edge(kInk, 1.5);
        edge.setCosmetic(true);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m.at, 1.03, 1.03);
    }
    p.restore();

    QPen rim(QColor(60, 46, 20), 1.5);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    // Back in pixels, this covers the ragged joint between the transformed mat and the front edge
    // below it.
    p.drawPolygon(onScreen);
    p.drawPolygon(side);
    p.end();
    return img;
}

bool save(const QImage& img, const QString& path) {
    if (!img.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
        return false;
    }
    return true;
}

// Appends the lowest `bytes` bytes of v, the least significant first, as ICO fields are stored: 22
// in four bytes is 16 00 00 00 in hex.
void putLe(QByteArray& b, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// ICO container with one PNG-compressed entry; Windows Vista and later
// and every other reader we care about accept PNG inside ICO.
bool saveIco(const QString& pngPath, const QString& icoPath, int w, int h) {
    // Embeds the finished file as it stands, so the PNG must have been saved first.
    QFile in(pngPath);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray png = in.readAll();
    QByteArray ico;
    putLe(ico, 0, 2); // reserved
    putLe(ico, 1, 2); // type: icon
    putLe(ico, 1, 2); // one image
    // Width and height have one byte each. 256 would be written as 0, which is how the format
    // expresses that size.
    putLe(ico, static_cast<quint32>(w), 1);
    putLe(ico, static_cast<quint32>(h), 1);
    putLe(ico, 0, 1); // no palette
    putLe(ico, 0, 1);
    putLe(ico, 1, 2);  // planes
    putLe(ico, 32, 2); // bits per pixel
    putLe(ico, static_cast<quint32>(png.size()), 4);
    putLe(ico, 6 + 16, 4); // data follows the single directory entry
    ico.append(png);
    QFile out(icoPath);
    // A short write counts as a failure too. Truncating keeps the tail of a longer earlier file
    // from staying behind the new data.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ico) != ico.size()) {
        QTextStream(stderr) << "cannot write " << icoPath << Qt::endl;
        return false;
    }
    return true;
}

// Named as the desktop entry and the icon theme expect: icons/<size>/org.plinthor.Plinthor.png.
bool writeAppIcons(const QDir& dir) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString sub = QStringLiteral("icons/%1x%1").arg(size);
        // mkpath() also succeeds when the folder is already there, so the generator can run again
        // over its own output.
        if (!dir.mkpath(sub)) {
            QTextStream(stderr) << "cannot create " << dir.filePath(sub) << Qt::endl;
            return false;
        }
        if (!save(appIconImage(size), dir.filePath(sub + QStringLiteral("/org.plinthor.Plinthor.png"))))
            return false;
    }
    return true;
}

} // namespace

bool writeImages(const QString& outDir) {
    // Stops at the first failure and leaves the files written so far. The icon.png step must come
    // before saveIco(), which reads it back. The output folder has to exist already, as only the
    // icon subfolders are created here.
    const QDir dir(outDir);
    return save(emblemImage(1920, 1914, 945), dir.filePath(QStringLiteral("emblem.png"))) &&
           save(logoImage(), dir.filePath(QStringLiteral("logo.png"))) &&
           save(iconImage(), dir.filePath(QStringLiteral("icon.png"))) &&
           saveIco(dir.filePath(QStringLiteral("icon.png")), dir.filePath(QStringLiteral("icon.ico")), 30,
                   32) &&
           writeAppIcons(dir);
}

} // namespace assetgen

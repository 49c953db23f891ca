/*
 * Turns a font spec into a QFont that names the requested face first and a substitute second, so
 * text keeps a similar look where the face is not installed.
 */
#include "fonts.h"

namespace vcl {

// The match is exact and case-sensitive: "arial" falls through to the last line and gets DejaVu
// Sans, not Liberation Sans.
QStringList familiesFor(const QString& face) {
    if (face == QLatin1String("Tahoma")) return {face, QStringLiteral("DejaVu Sans")};
    if (face == QLatin1String("Arial")) return {face, QStringLiteral("Liberation Sans")};
    if (face == QLatin1String("Arial Rounded MT Bold")) return {face, QStringLiteral("Comfortaa")};
    if (face == QLatin1String("Impact")) return {face, QStringLiteral("Bebas Neue")};
    if (face == QLatin1String("Cooper Black")) return {face, QStringLiteral("URW Bookman")};
    // The only face not passed on as given: the leading "@" is dropped from the family name.
    if (face == QLatin1String("@Arial Unicode MS"))
        return {QStringLiteral("Arial Unicode MS"), QStringLiteral("DejaVu Sans")};
    return {face, QStringLiteral("DejaVu Sans")};
}

QFont makeFont(const FontSpec& spec) {
    QFont f;
    f.setFamilies(familiesFor(spec.face));
    // Pixels, not points, so the screen's DPI does not change the size; Qt ignores a height of
    // zero or less.
    f.setPixelSize(spec.height);
    // The rounded and the heavy display faces are bold faces in their own right.
    const bool heavyFace = spec.face == QLatin1String("Arial Rounded MT Bold") ||
                           spec.face == QLatin1String("Cooper Black");
    // The weight applies to the substitute too: Cooper Black with bold unset still asks for a bold
    // URW Bookman, while Impact follows the spec.
    f.setBold(spec.bold || heavyFace);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace vcl

#pragma once
// The named colours of the original platform, with their RGB values.
#include <QColor>

namespace widgets {

inline const QColor clRed{255, 0, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clYellow{255, 255, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clBlack{0, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clTeal{0, 128, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};

// A stored colour value: red in the low byte, blue in the high byte.
constexpr QRgb fromColorValue(unsigned value) {
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor clBtnFace();
QColor clWindowText();

} // namespace widgets

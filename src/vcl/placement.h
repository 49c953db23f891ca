#pragma once
// Align and anchor placement, the way the original form designer lays controls out:
// aligned children take strips of their parent's area (inside its border), the rest keep
// their designed distances to the parent edges they are anchored to.
#include <QRect>
#include <QSize>

class QWidget;

namespace vcl {

enum class Align { None, Top, Bottom, Client };

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using Anchors = int;
inline constexpr Anchors akDefault = akLeft | akTop;

// Records where a child was designed and how it follows its parent, then places it.
// The parent's designed size is its size at the moment the child is registered.
void place(QWidget* child, const QRect& designed, Anchors anchors = akDefault, Align align = Align::None);

// Inset of the area that aligned children share (border width and bevel of a panel).
void setAlignInset(QWidget* container, int inset);

// Changes the designed height of an aligned child and realigns its parent, as setting the
// height of an aligned panel does.
void setAlignedHeight(QWidget* child, int height);

// A child whose size follows its own content: placement only moves it.
void setAutoSize(QWidget* child, bool on);

// Places all registered children of a container for its current size.
void arrange(QWidget* container);

} // namespace vcl

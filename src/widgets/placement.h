#pragma once
// Align and anchor placement, the way the original form designer lays controls out:
// aligned children take strips of their parent's area (inside its border), the rest keep
// their designed distances to the parent edges they are anchored to.
#include <QRect>
#include <QSize>

class QFont;
class QWidget;

namespace widgets {

// A widget that may draw its caption smaller than its font (to fit it): a shrunk stage gives
// it its font at the stage's scale here, rather than through setFont.
class FontScaled {
public:
    virtual void setFullFont(const QFont& font) = 0;

protected:
    ~FontScaled() = default;
};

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

// Places all registered children of a container for its current size. Auto-sized children
// then get a QEvent::LayoutRequest, since their siblings may have moved.
void arrange(QWidget* container);

// A window that shrinks as a whole below its designed size: everything anchored inside it is
// placed as for the window's size divided by the scale (so at least the designed size both
// ways, exactly it in the tighter one) and then drawn that much smaller, fonts included.
// Aligned strips still fill the window. At the designed size and above nothing changes.
void setStage(QWidget* window, const QSize& designed);

// The scale a container's anchored children are drawn at: min(1, width / designed width,
// height / designed height) of the stage it lies in, 1 outside a stage.
qreal stageScale(const QWidget* container);

// The aligned strips of this container whose height is set with setAlignedHeight keep that
// share of the container's height when the container is resized later (a monitor that
// changes its mode), instead of keeping their height in pixels.
void keepShares(QWidget* container);

} // namespace widgets

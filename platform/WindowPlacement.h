#ifndef PLATFORM_WINDOWPLACEMENT_H
#define PLATFORM_WINDOWPLACEMENT_H

#include <functional>

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// Where windows open: at the size their layout asks for and inside the available area of the
// screen (no panel or dock over them), so that every button can be reached.

// The available area of the screen that shows the point; the primary screen's when no screen
// does.
QRect AvailableAreaAt(QPoint point);

// The frame the window manager puts around the window: its own once it is known, before that
// the frame of the window it belongs to (the same manager decorates both alike).
QMargins FrameMarginsOf(const QWidget& window);

// Gives a window that is being shown the size its settled layout asks for, where it had less
// (Qt's own first size stops at two thirds of the screen), but no more than the available area
// holds with the frame around it.
void FitToLayout(QWidget& window);

// A window whose layout cannot shrink into the available area (with the frame around it) gets
// its content in a scroll area, so that every control stays within reach on a small screen.
void ScrollWhenLargerThanScreen(QWidget& window);

// Puts the window's client area where the frame given around it is centred on the point, held
// inside the available area of the screen that shows the point. The client area is placed, not
// the frame, so the window manager keeps it there whenever it frames the window.
void PlaceCentred(QWidget& window, QPoint centre, const QMargins& frame);

// The centre a window opens on when it has none of its own: the centre of the frame of the
// window it belongs to while that is on screen, else the centre of the available area.
QPoint DefaultCentre(const QWidget& window);

// Runs the step once, when the window first comes on screen (mapped, and framed by the window
// manager when there is one): only then is the frame known under a manager that reports none.
void WhenFramed(QWidget& window, std::function<void()> step);

// The centre of the frame given around the window's client area.
QPoint FrameCentre(const QWidget& window, const QMargins& frame);

// Moves the window so that its frame lies inside the available area of its screen, size
// unchanged; a frame larger than the area keeps its top-left corner in it.
void KeepOnScreen(QWidget& window);

}  // namespace platform

#endif

#ifndef PLATFORM_WINDOWPLACEMENT_H
#define PLATFORM_WINDOWPLACEMENT_H

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// Where windows open: at the size their layout asks for and inside the available area of the
// screen (no panel or dock over them), so that every button can be reached.
//
// The first showing of a window follows one road, whatever the timing of the X server's and the
// window manager's answers:
//  1. Content: the window is polished and given the size its layout asks for, as Qt's own
//     showing would, then filled; every layout is then brought up to date, the innermost first
//     (a window not shown takes no layout requests). A control not shown has not laid out its
//     own parts, so the filling reads the sizes they will have (a list's maximumViewportSize).
//  2. Frame: the frame it will have is assumed: its own when the window manager has framed it
//     before, else that of the window it belongs to (the same manager decorates both alike),
//     else none.
//  3. Size: from the settled layout, held to the available area of the screen at the centre it
//     opens on, less the assumed frame.
//  4. Place: the client area goes where the assumed frame is centred on that point, inside that
//     area.
//  5. Native window: made only now, at that size and place. Before this step nothing may make it
//     (winId(), windowHandle()): Qt would make it at its unsettled default of 640x480 and hand it
//     the settled size only when mapping it, so an answer of the server in between would report
//     the unsettled size. A platform that tells the frame of a window it has made, before mapping
//     it, has that frame assumed instead: controls the filling fitted to the screen are fitted
//     to it again, and steps 3 and 4 run again.
//  6. Map: the window is shown.
//  7. Framed: once the window is on screen (exposed) and stands at the size it was given (the
//     last size the window system reported is the size set in step 3 or set since by the window
//     itself), the frame it really has is read. Only where it differs from the assumed one is the
//     window centred again, at that size, never at a size the window system reported back. A
//     window that changes size just after it is mapped is framed once the window system has
//     reported the new size.
// Nothing waits on time: step 7 waits on the window system's answers, every other step on
// nothing. A frame is never read while the window changes size: the window system's answers then
// mix its old and new sizes (platform/WindowFrame.h). Every placement, and every frame read for
// one (FrameMarginsOf, FrameGeometryOf), takes the frame last read while the window stood still.

// The available area of the screen that shows the point; the primary screen's when no screen
// does.
QRect AvailableAreaAt(QPoint point);

// The frame the window manager puts around the window: its own once it is known (for a window
// whose frame is followed, as last read while it stood at the size it was given), before that
// the frame of the window it belongs to. Makes no native window.
QMargins FrameMarginsOf(const QWidget& window);

// The window's client area with that frame around it.
QRect FrameGeometryOf(const QWidget& window);

// Brings every layout of a window not shown yet up to date with its controls, the innermost
// first: a hidden window's layouts take no layout requests, so a control that changed its size
// would otherwise reach the window's size only once it is shown.
void SettleLayouts(QWidget& window);

// Gives a window that is about to be shown the size its settled layout asks for, where it had
// less, but no more than the area holds with the frame around it.
void FitToLayout(QWidget& window, const QRect& area, const QMargins& frame);

// A window whose layout cannot shrink into the area (with the frame around it) gets its content
// in a scroll area, so that every control stays within reach on a small screen.
void ScrollWhenLargerThanScreen(QWidget& window, const QRect& area, const QMargins& frame);

// Puts the window's client area, at the size given, where the frame given around it is centred
// on the point, held inside the available area of the screen that shows the point. The client
// area is placed, not the frame, so the window manager keeps it there whenever it frames the
// window.
void PlaceCentred(QWidget& window, QSize size, QPoint centre, const QMargins& frame);

// The centre a window opens on when it has none of its own: the centre of the frame of the
// window it belongs to while that is on screen, else the centre of the available area.
QPoint DefaultCentre(const QWidget& window);

// The centre of the frame given around the window's client area.
QPoint FrameCentre(const QWidget& window, const QMargins& frame);

// Moves the window so that the frame given around it lies inside the available area of its
// screen, size unchanged; a frame larger than the area keeps its top-left corner in it.
void KeepOnScreen(QWidget& window, const QMargins& frame);
// The same with the frame the window has, or is given, now.
void KeepOnScreen(QWidget& window);

}  // namespace platform

#endif

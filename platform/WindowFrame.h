#ifndef PLATFORM_WINDOWFRAME_H
#define PLATFORM_WINDOWFRAME_H

#include <functional>

#include <QMargins>

class QWidget;

namespace platform {

// The frame the window manager puts around a window, read only while the window stands at the
// size it was given.
//
// While a window changes size, the window system's answers about it come late: a report of an
// older size can arrive after the window has been given a new one, when the window manager's frame
// may already have the new one. A frame read from such a mix is wrong by the difference. So the
// frame is read only while the size the window system last reported is the size the window was
// last given (by its own resizes; a size reported back is never taken for a given one), and a
// frame that does not reach around the window is taken for one still being resized. In between,
// and while the window is hidden again, the frame last read stands.

// From now on follows the sizes the window is given and the sizes the window system reports of
// it. Begun before the window's native window is made, it misses none of them; a second call
// does nothing.
void FollowFrame(QWidget& window);

// The frame of a followed window, read now when it stands at the size it was given, else the
// one last read (none before the first); of another window, what its native window tells.
QMargins FrameOf(const QWidget& window);

// Follows the window and runs the step once, when the window first comes on screen (mapped, and
// framed by the window manager when there is one), stands at the size it was given and its frame
// has been read: only then is the frame known under a manager that reports none.
void WhenFramed(QWidget& window, std::function<void()> step);

}  // namespace platform

#endif

/*
 * Sizes and places windows so that they fit the available area of a screen, frame included. The
 * sizing functions subtract the frame from the area and work on the client size. The placing
 * functions compute with the outer rectangle, then add the frame's left and top margins again,
 * because setGeometry takes the client area. When a window's own frame is not known, its owner's
 * frame stands in.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "platform/WindowFrame.h"

namespace platform {
namespace {

// Puts the window's client area at the point, whether or not the frame is known yet.
void MoveClientTo(QWidget& window, QPoint client) {
    if (window.geometry().topLeft() != client) {
        window.setGeometry(QRect(client, window.size()));
    }
}

// Shifts a span into the area: with an area of 1000 from 0, a length of 300 starting at 900 moves
// to 700. A span as long as the area or longer begins at the area's start, so only its far end
// hangs over.
int Clamp(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QRect AvailableAreaAt(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

// Margins of zero count as a frame not known yet. The owner's frame is then used, and without an
// owner the result is zero margins.
QMargins FrameMarginsOf(const QWidget& window) {
    const QMargins own = FrameOf(window);
    if (!own.isNull()) {
        return own;
    }
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return owner ? FrameOf(*owner) : QMargins();
}

QRect FrameGeometryOf(const QWidget& window) {
    return window.geometry().marginsAdded(FrameMarginsOf(window));
}

void SettleLayouts(QWidget& window) {
    // Children come after their parents, so the reverse order takes the innermost first; each
    // activation tells the layout around it that its size may have changed.
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        // A child that is a window of its own has no part in this window's layout, so it is passed
        // over.
        if ((*control)->layout() && !(*control)->isWindow()) {
            (*control)->layout()->invalidate();
            (*control)->layout()->activate();
        }
    }
    if (QLayout* layout = window.layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Takes the larger of the present size and the size hint, so a window is not shrunk merely to
// match its hint. The room inside the frame then limits it, unless the area is invalid. The
// window's own minimum and maximum are applied last, so a minimum larger than the room wins.
void FitToLayout(QWidget& window, const QRect& area, const QMargins& frame) {
    QLayout* layout = window.layout();
    if (layout) {
        layout->activate();
    }
    const QSize room = area.size().shrunkBy(frame);
    QSize wanted = window.size().expandedTo(window.sizeHint());
    // Wrapping text needs the height it takes at the width the window gets.
    if (layout && layout->hasHeightForWidth()) {
        // The width is cut to the room before the height is asked for, since narrower text wraps
        // into more lines.
        const int width = area.isValid() ? std::min(wanted.width(), room.width()) : wanted.width();
        wanted.setHeight(std::max(wanted.height(), layout->totalHeightForWidth(width)));
    }
    if (area.isValid()) {
        wanted = wanted.boundedTo(room);
    }
    wanted = wanted.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    if (wanted != window.size()) {
        window.resize(wanted);
    }
}

void ScrollWhenLargerThanScreen(QWidget& window, const QRect& area, const QMargins& frame) {
    QLayout* layout = window.layout();
    if (!layout) {
        return;
    }
    layout->activate();
    const QSize room = area.size().shrunkBy(frame);
    const QSize least = layout->totalMinimumSize();
    if (!area.isValid() || (least.width() <= room.width() && least.height() <= room.height())) {
        return;
    }
    auto* content = new QWidget;
    // Takes the layout, and with it the controls, off the window.
    content->setLayout(layout);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The window's old layout now belongs to the content widget, which frees the window to take
    // this one; a widget holds one layout at a time.
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Shown, the content is polished and its layout set up before it is measured.
    scroll->show();
    content->show();
    // Space for both bars is added to the content's size. Without it, one bar would narrow the
    // view and so call up the other.
    const QSize bars(scroll->verticalScrollBar()->sizeHint().width(),
                     scroll->horizontalScrollBar()->sizeHint().height());
    // A minimum left from the full layout would keep the window from shrinking to the room.
    window.setMinimumSize(0, 0);
    window.resize(
        content->sizeHint().grownBy(QMargins(0, 0, bars.width(), bars.height())).boundedTo(room));
}

// Centres the framed window, not its client area. A size of 400x300 with margins 5, 30, 5, 5
// (left, top, right, bottom) is 410x335 outside; centred at (500, 400) its corner is (295, 233),
// and the client area starts at (300, 263) if the area holds it all.
void PlaceCentred(QWidget& window, QSize size, QPoint centre, const QMargins& frame) {
    const QSize outer = size.grownBy(frame);
    QPoint topLeft = centre - QPoint(outer.width() / 2, outer.height() / 2);
    const QRect area = AvailableAreaAt(centre);
    if (area.isValid()) {
        topLeft = QPoint(Clamp(topLeft.x(), outer.width(), area.left(), area.width()),
                         Clamp(topLeft.y(), outer.height(), area.top(), area.height()));
    }
    window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size));
}

QPoint DefaultCentre(const QWidget& window) {
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        return FrameCentre(*owner, FrameMarginsOf(*owner));
    }
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry().center() : AvailableAreaAt(QPoint()).center();
}

// Adds half the size instead of calling QRect::center, which gives 49 for a width of 100 from 0.
// This gives 50, the same half that PlaceCentred subtracts, so the two agree to the pixel.
QPoint FrameCentre(const QWidget& window, const QMargins& frame) {
    const QRect outer = window.geometry().marginsAdded(frame);
    return {outer.left() + outer.width() / 2, outer.top() + outer.height() / 2};
}

void KeepOnScreen(QWidget& window) {
    KeepOnScreen(window, FrameMarginsOf(window));
}

void KeepOnScreen(QWidget& window, const QMargins& frame) {
    const QRect client = window.geometry();
    const QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()),
                      client.size().grownBy(frame));
    // The screen under the centre of the framed window decides, so a window lying across two
    // screens is moved wholly onto that one.
    const QRect area = AvailableAreaAt(outer.center());
    if (!area.isValid() || area.contains(outer)) {
        return;
    }
    const QPoint inside(Clamp(outer.left(), outer.width(), area.left(), area.width()),
                        Clamp(outer.top(), outer.height(), area.top(), area.height()));
    MoveClientTo(window, inside + QPoint(frame.left(), frame.top()));
}

}  // namespace platform

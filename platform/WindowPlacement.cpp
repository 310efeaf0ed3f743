#include "platform/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

QMargins MarginsOfHandle(const QWidget* widget) {
    const QWindow* handle = widget ? widget->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

// Puts the window's client area at the point, whether or not the frame is known yet.
void MoveClientTo(QWidget& window, QPoint client) {
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    if (window.geometry().topLeft() != client) {
        window.move(client - frameOffset);
    }
}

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

QMargins FrameMarginsOf(const QWidget& window) {
    const QMargins own = MarginsOfHandle(&window);
    if (!own.isNull()) {
        return own;
    }
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return MarginsOfHandle(owner);
}

void FitToLayout(QWidget& window) {
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    const QMargins frame = FrameMarginsOf(window);
    const QRect client = window.geometry();
    // The centre of the frame where the placement put it (the frame as far as it is known: not
    // at all before the window manager has framed the window once).
    const QRect placed = window.frameGeometry();
    const QPoint centre(placed.left() + placed.width() / 2, placed.top() + placed.height() / 2);
    const QRect area = AvailableAreaAt(centre);
    QSize wanted = client.size().expandedTo(window.sizeHint());
    if (area.isValid()) {
        wanted = wanted.boundedTo(area.size().shrunkBy(frame));
    }
    wanted = wanted.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    if (wanted != client.size()) {
        window.resize(wanted);
    }
    // The client area is placed (the frame is not there yet) so that the frame the window
    // manager adds around it is centred where the placement meant: the frame's centre is what
    // a closing dialog remembers.
    if (window.testAttribute(Qt::WA_Moved)) {
        const QSize outer = wanted.grownBy(frame);
        const QPoint frameTopLeft = centre - QPoint(outer.width() / 2, outer.height() / 2);
        MoveClientTo(window, frameTopLeft + QPoint(frame.left(), frame.top()));
    }
}

void KeepOnScreen(QWidget& window) {
    const QMargins frame = FrameMarginsOf(window);
    const QRect client = window.geometry();
    const QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()),
                      client.size().grownBy(frame));
    const QRect area = AvailableAreaAt(outer.center());
    if (!area.isValid() || area.contains(outer)) {
        return;
    }
    const QPoint inside(Clamp(outer.left(), outer.width(), area.left(), area.width()),
                        Clamp(outer.top(), outer.height(), area.top(), area.height()));
    MoveClientTo(window, inside + QPoint(frame.left(), frame.top()));
}

}  // namespace platform

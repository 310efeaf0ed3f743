/*
 * Places one control against another even when the two have different parent widgets: both
 * rectangles are converted to the common parent's coordinates, the new corner is worked out there,
 * and the result is converted back for the move.
 */
#include "controls/CControlPlacer.h"

#include <QRect>
#include <QWidget>

namespace {

QRect InParent(QWidget* parent, QWidget* control) {
    const QWidget* own = control->parentWidget();
    // A control at (10, 5) in a group at (100, 40) gives (110, 45). The mapping needs the given
    // parent to be an ancestor of the control's own.
    const QPoint topLeft =
        own == parent || !own ? control->pos() : own->mapTo(parent, control->pos());
    return QRect(topLeft, control->size());
}

// Moves the control to the point given in the parent's coordinates.
void MoveTo(QWidget* parent, QWidget* control, QPoint inParent) {
    QWidget* own = control->parentWidget();
    control->move(own == parent || !own ? inParent : own->mapFrom(parent, inParent));
    control->update();
}

}  // namespace

void CControlPlacer::PlaceBelow(QWidget* parent, QWidget* control, QWidget* reference) {
    const QRect ref = InParent(parent, reference);
    const QRect own = InParent(parent, control);
    // Top plus height, since QRect::bottom() is one pixel less: top 20 and height 30 give 50, not
    // 49.
    MoveTo(parent, control, QPoint(own.left(), ref.top() + ref.height()));
}

void CControlPlacer::PlaceRightOf(QWidget* parent, QWidget* control, QWidget* reference) {
    const QRect ref = InParent(parent, reference);
    const QRect own = InParent(parent, control);
    MoveTo(parent, control, QPoint(ref.left() + ref.width(), own.top()));
}

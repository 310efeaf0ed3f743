#ifndef CONTROLS_CCONTROLPLACER_H
#define CONTROLS_CCONTROLPLACER_H

class QWidget;

// Moves a control edge to edge with a reference control, both in the parent's coordinates,
// keeping the control's size.
class CControlPlacer final {
public:
    // The control's top becomes the reference's bottom edge; its left edge stays.
    static void PlaceBelow(QWidget* parent, QWidget* control, QWidget* reference);
    // The control's left edge becomes the reference's right edge; its top stays.
    static void PlaceRightOf(QWidget* parent, QWidget* control, QWidget* reference);
};

#endif

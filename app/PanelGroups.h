#pragma once

#include <QFont>

class QGroupBox;
class QWidget;

// The group boxes of the operation panel, one builder each. Every builder makes its box on the
// panel, registers the box's controls under their ids and sets the texts that never change;
// the panel fills the rest and joins the controls to its handlers.
namespace panel_groups {

// The panel's fonts: readouts, units, distances, labels, and the panel's own font.
struct Fonts {
    QFont large;
    QFont middle;
    QFont small;
    QFont label;
    QFont plain;
};

// The coordinate system above the X, Y, Z and A readouts.
QGroupBox* BuildPosition(QWidget* panel, const Fonts& fonts);
// Spindle speed and its spin, feed, and the load level bar.
QGroupBox* BuildSpeeds(QWidget* panel, const Fonts& fonts);
// The state and error text and the buttons that act on it.
QGroupBox* BuildState(QWidget* panel, const Fonts& fonts);
QGroupBox* BuildDistance(QWidget* panel, const Fonts& fonts);
// A down arrow, the percentage and an up arrow per override.
QGroupBox* BuildOverrides(QWidget* panel);
// Output time and the lamps of the attached units.
QGroupBox* BuildUnits(QWidget* panel, const Fonts& fonts);
// The stocker lamps, top to bottom, with their tool names and times.
QGroupBox* BuildMagazine(QWidget* panel);

}  // namespace panel_groups

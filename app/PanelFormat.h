#pragma once

#include <QString>

// The texts of the operation panel's readouts.
namespace panel_format {

// A length in millimetres as shown: "%.3f" of millimetres, or "%.4f" of inches (÷ 25.4).
QString Length(double millimetres, int inch);
// A feed in millimetres per minute as shown under its unit label: "%d" of the millimetres per
// minute cut to a whole number, or of those in inches per minute (÷ 25.4), rounded, with tenths
// where that would read 0.
QString Feed(double millimetresPerMinute, int inch);
// Rounded to hundredths, truncating toward zero after moving 0.005 away from it: the machine
// coordinates of the native command set, which the machine holds in hundredths.
double ToHundredths(double value);
// The rotary position folded into 0 to 360 degrees, "%.3f". A value that rounds to 360.000
// shows 0.000: both name the same position.
QString Rotary(double degrees);
// The A distance to go: |value × 0.01| in degrees, "%.3f".
QString RotaryDistance(double value);

}  // namespace panel_format

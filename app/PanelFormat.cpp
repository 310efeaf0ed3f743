#include "app/PanelFormat.h"

#include <cmath>

#include "controls/FormatConstants.h"
#include "platform/CLocaleText.h"

namespace panel_format {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kFullTurn = 360.0;

QString Text(const char* format, double value) {
    return QString::fromStdString(ctext::Format(format, value));
}

}  // namespace

QString Length(double millimetres, int inch) {
    return inch == 1 ? Text(formats::kInches, millimetres / kMmPerInch)
                     : Text(formats::kMillimetres, millimetres / 1.0);
}

// Cut to a whole number, as the machine reports it: the simulated machine's half at rest and on
// a jog is that number's rounding. In inches the cut figure is shown rounded, and a slow feed that
// would read 0 shows its tenths.
QString Feed(double millimetresPerMinute, int inch) {
    const double whole = std::trunc(millimetresPerMinute);
    if (inch != 1) {
        return QString::number(static_cast<long long>(whole));
    }
    if (whole == 0.0) {
        return QString::number(0);
    }
    const double shown = whole / kMmPerInch;
    const long long rounded = std::llround(shown);
    if (rounded != 0) {
        return QString::number(rounded);
    }
    return QString::number(shown, 'f', 1);
}

double ToHundredths(double value) {
    const double shifted = value >= 0.0 ? value + 0.005 : value - 0.005;
    return static_cast<int>(shifted * 100.0) * 0.01;
}

QString Rotary(double degrees) {
    double a = degrees - std::trunc(degrees * (1.0 / kFullTurn)) * kFullTurn;
    if (a < 0.0) {
        a += kFullTurn;
    }
    const QString text = Text(formats::kDegrees, a);
    return text == QLatin1String("360.000") ? Text(formats::kDegrees, 0.0) : text;
}

QString RotaryDistance(double value) {
    return Text(formats::kDegrees, std::fabs(value * 0.01));
}

}  // namespace panel_format

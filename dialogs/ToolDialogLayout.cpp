#include "dialogs/ToolDialogLayout.h"

#include <QFrame>
#include <QLabel>

#include "app/CLocaleText.h"
#include "controls/FormatConstants.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

namespace {
constexpr double kMmToInch = 0.03937007874015748;
}

QString LengthText(double millimetres, int inch) {
    return QString::fromStdString(inch ? ctext::Format(formats::kInches, millimetres * kMmToInch)
                                       : ctext::Format(formats::kMillimetres, millimetres));
}

QLabel* MakeSunkenText(int id, const QString& text) {
    auto* label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMargin(1);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000")) + 8);
    return id ? platform::RegisterControl(label, id) : label;
}

QLabel* MakePlainLabel(unsigned stringId) {
    return new QLabel(platform::LoadString(stringId).remove(QLatin1Char('\r')));
}

QFrame* MakeEtchedLine(bool horizontal, int id) {
    auto* line = new QFrame;
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return id ? platform::RegisterControl(line, id) : line;
}

/*
 * Builds the labels, lines and button rows that dialogs are put together from. Each maker returns
 * a new widget without a parent, so the caller has to place it in a layout or under a parent,
 * which then deletes it. Texts named by a number come from the string table, and a widget that
 * gets a control id passes through platform::RegisterControl before it is handed out.
 */
#include "dialogs/ToolDialogLayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "controls/CElidedLabel.h"
#include "controls/FormatConstants.h"
#include "dialogs/ToolDialogTexts.h"
#include "platform/CLocaleText.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {
constexpr double kMmToInch = 0.03937007874015748;
}

// The value comes in as millimetres whatever the display unit, and only the shown text is
// converted: 25.4 with inch set gives 1.0000.
QString LengthText(double millimetres, int inch) {
    return QString::fromStdString(inch ? ctext::Format(formats::kInches, millimetres * kMmToInch)
                                       : ctext::Format(formats::kMillimetres, millimetres));
}

QLabel* MakeSunkenText(int id, const QString& text) {
    // A tool's name can be long: it is cut to the room there is, whole in the tooltip.
    auto* label = new CElidedLabel;
    label->setText(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMargin(1);
    // The sample text is measured in the label's own font, with 8 pixels to spare, so a value up
    // to that length shows whole.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000")) + 8);
    return id ? platform::RegisterControl(label, id) : label;
}

QLabel* MakePlainLabel(unsigned stringId) {
    // Carriage returns go first: one left behind a blank would hide that blank from the trimming
    // below. "A \r\nB" becomes the lines "A" and "B".
    QStringList lines =
        platform::LoadString(stringId).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // A blank at a line's end is not drawn; the label is measured without it.
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
    }
    return new QLabel(lines.join(QLatin1Char('\n')));
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog, Qt::Orientation orientation) {
    auto* buttons = new QDialogButtonBox(orientation);
    auto* ok = platform::RegisterControl(new QPushButton(platform::LoadString(tool_ids::kOk)),
                                         platform::kIdOk);
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(
        platform::RegisterControl(new QPushButton(platform::LoadString(tool_ids::kCancel)),
                                  platform::kIdCancel),
        QDialogButtonBox::RejectRole);
    // The button roles decide which signal a click raises, so these two connections serve the
    // buttons without handlers of their own.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* MakeMnemonicLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Room for the text as written, so no character is cut however the mnemonic is drawn.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text));
    return label;
}

QFrame* MakeEtchedLine(bool horizontal, int id) {
    auto* line = new QFrame;
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return id ? platform::RegisterControl(line, id) : line;
}

/*
 * Builds the group boxes of an operation panel, one function per box, and returns them for the
 * caller to arrange. Widgets are created without a parent; putting them into a layout of the box
 * makes the box their Qt parent and owner. Those that must be found again are registered under a
 * numeric id, and value readouts stay empty here. Minimum widths are taken from the longest
 * expected texts, so changing readings do not shift the columns. Two orders matter: a font is set
 * before its text is measured, and a label is in the box before FindControl looks for it there.
 */
#include "app/PanelGroups.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/PanelIds.h"
#include "controls/CColorButton.h"
#include "controls/CColorLabel.h"
#include "controls/CImageStatic.h"
#include "controls/CLampBar.h"
#include "controls/CLampGroup.h"
#include "controls/COnOffLamp.h"
#include "controls/CRepeatArrow.h"
#include "controls/CSpeedSpin.h"
#include "controls/CStateLamp.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

using namespace panel_ids;

namespace panel_groups {
namespace {

// The font is set here, before a caller measures the label with HoldWidest. The vertical centring
// is added to whatever horizontal alignment is passed.
QLabel* MakeLabel(int id, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = platform::RegisterControl(new QLabel, id);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Captions made here get no id, so one that must be found later has to be registered separately,
// as BuildOverrides does for the spindle.
QLabel* MakeText(unsigned stringId) {
    return new QLabel(platform::LoadString(stringId));
}

// The letter of the axis on row 0 to 3, beside its readout.
QLabel* AxisLetter(int row, const QFont& font) {
    // Indexes the literal by row: 0 gives X and 3 gives A. A row above 3 would reach past the
    // letters.
    auto* letter = new QLabel(QString(QLatin1Char("XYZA"[row])));
    letter->setFont(font);
    // palette() gives a copy, so the changed colour takes effect only once it is set back.
    QPalette palette = letter->palette();
    palette.setColor(QPalette::WindowText, QColor(0x2f, 0x6f, 0xb0));
    letter->setPalette(palette);
    return letter;
}

// The control's width holds the widest of the texts it can show, so a change of its text moves
// nothing beside it.
template <class Control>
void HoldWidest(Control* control, const QStringList& texts) {
    // Measuring works by really setting each text, so the current one is kept and put back at the
    // end. It counts towards the width only if it is in the list too. The size hint depends on the
    // font, which must be final by now.
    const QString shown = control->text();
    int widest = 0;
    for (const QString& text : texts) {
        control->setText(text);
        widest = std::max(widest, control->sizeHint().width());
    }
    control->setText(shown);
    control->setMinimumWidth(widest);
}

QStringList Texts(std::initializer_list<unsigned> stringIds) {
    QStringList texts;
    for (unsigned id : stringIds) {
        texts << platform::LoadString(id);
    }
    return texts;
}

CImageStatic* MakeIcon(int id) {
    return platform::RegisterControl(new CImageStatic, id);
}

// Four rows of an icon (a lamp for A), the axis letter, the value and its unit; the value wide
// enough for the longest reading.
void AddAxisRows(QGridLayout* grid, int firstRow, const int (&ids)[4][3], const QFont& letter,
                 const QFont& value, const QFont& unit) {
    // Each entry of ids holds the icon or lamp, the value and the unit, in that order. The grid
    // must already belong to the box, so that addWidget gives the widgets their parent at once.
    for (int row = 0; row < 4; ++row) {
        // The cast gives both branches a common type; CImageStatic and COnOffLamp pointers do not
        // convert to each other.
        QWidget* icon = row < 3 ? static_cast<QWidget*>(MakeIcon(ids[row][0]))
                                : platform::RegisterControl(new COnOffLamp, ids[row][0]);
        grid->addWidget(icon, firstRow + row, 0);
        grid->addWidget(AxisLetter(row, letter), firstRow + row, 1);
        QLabel* shown = MakeLabel(ids[row][1], value, Qt::AlignRight);
        // Room for a sign, five digits and four decimals. Inch texts from panel_format::Length
        // have four decimals and millimetre texts three, so the wider case is covered.
        shown->setMinimumWidth(QFontMetrics(value).horizontalAdvance("-00000.0000"));
        grid->addWidget(shown, firstRow + row, 2);
        QLabel* unitLabel = MakeLabel(ids[row][2], unit);
        // The label stays empty, since HoldWidest restores the text it found. Its column is wide
        // enough for millimetres, inches and degrees alike.
        HoldWidest(unitLabel, Texts({kMmText, kInchText, kDegText}));
        grid->addWidget(unitLabel, firstRow + row, 3);
    }
}

}  // namespace

QGroupBox* BuildPosition(QWidget* panel, const Fonts& fonts) {
    auto* position = new QGroupBox(panel);
    auto* positionGrid = new QGridLayout(position);
    auto* coordRow = new QHBoxLayout;
    coordRow->addWidget(MakeIcon(kCoordIcon));
    auto* combo = platform::RegisterControl(new QComboBox, kCoordCombo);
    // The list has no entries yet, so its width is asked for as 24 characters.
    combo->setMinimumContentsLength(24);
    coordRow->addWidget(combo, 1);
    QLabel* workOffset = MakeLabel(kWorkOffsetLabel, fonts.middle);
    QStringList offsets = Texts({kNoToolName});
    // Adds G54 to G59 to the text for no name, so the label is measured for seven texts.
    for (int code = 54; code <= 59; ++code) {
        offsets << QStringLiteral("G%1").arg(code);
    }
    HoldWidest(workOffset, offsets);
    // Shown in NC code only; its room stays when it is hidden.
    QSizePolicy policy = workOffset->sizePolicy();
    // Without this the layout would give the hidden label's room to the combo box, which has the
    // stretch. The policy is a copy and must be set back.
    policy.setRetainSizeWhenHidden(true);
    workOffset->setSizePolicy(policy);
    coordRow->addWidget(workOffset);
    positionGrid->addLayout(coordRow, 0, 0, 1, 4);
    const int axes[4][3] = {{kXIcon, kXValue, kXUnit},
                            {kYIcon, kYValue, kYUnit},
                            {kZIcon, kZValue, kZUnit},
                            {kALamp, kAValue, kAUnit}};
    // The axes start at row 1, below the coordinate row.
    AddAxisRows(positionGrid, 1, axes, fonts.large, fonts.large, fonts.middle);
    // The A axis reads in degrees whatever the length unit, so its label is filled here once. The
    // lookup works only after AddAxisRows has put the label into the box.
    platform::FindControl<QLabel>(position, kAUnit)->setText(platform::LoadString(kDegText));
    positionGrid->setColumnStretch(2, 1);
    // Row 5 is empty and takes the spare height, which keeps the axis rows 1 to 4 together.
    positionGrid->setRowStretch(5, 1);
    return position;
}

QGroupBox* BuildSpeeds(QWidget* panel, const Fonts& fonts) {
    auto* speeds = new QGroupBox(panel);
    auto* speedGrid = new QGridLayout(speeds);
    speedGrid->addWidget(MakeIcon(kSpindleIcon), 0, 0);
    // The running speed with the override applied: up to twice the highest speed.
    QLabel* spindleValue = MakeLabel(kSpindleValue, fonts.large, Qt::AlignRight);
    // Only the width of six digits is taken; the label itself stays empty.
    HoldWidest(spindleValue, {QStringLiteral("000000")});
    speedGrid->addWidget(spindleValue, 0, 1);
    QLabel* rpm = MakeLabel(kRpmUnit, fonts.middle);
    speedGrid->addWidget(rpm, 0, 2);
    auto* spin = platform::RegisterControl(new CSpeedSpin, kSpindleSpin);
    spin->setAccelerated(true);
    spin->setSingleStep(100);
    spin->setGroupSeparatorShown(false);
    speedGrid->addWidget(spin, 0, 3);
    auto* buddy = platform::RegisterControl(new QLineEdit, kSpindleBuddy);
    // Hidden explicitly, so showing the panel does not bring it up, and the layout gives it no
    // room. It mirrors the spin box as plain text from the first change of value on.
    buddy->hide();
    QObject::connect(spin, &QSpinBox::valueChanged, buddy,
                     [buddy](int v) { buddy->setText(QString::number(v)); });
    speedGrid->addWidget(buddy, 0, 4);
    rpm->setText(platform::LoadString(kRpmText));
    speedGrid->addWidget(MakeIcon(kFeedIcon), 1, 0);
    QLabel* feedValue = MakeLabel(kFeedValue, fonts.large, Qt::AlignRight);
    // Room for a sign and five digits. The short texts with tenths from panel_format::Feed fit as
    // well: 10 mm/min in inches is 0.39 and reads 0.4.
    HoldWidest(feedValue, {QStringLiteral("-00000")});
    speedGrid->addWidget(feedValue, 1, 1);
    QLabel* feedUnit = MakeLabel(kFeedUnit, fonts.middle);
    HoldWidest(feedUnit, Texts({kMmPerMinText, kInchPerMinText}));
    speedGrid->addWidget(feedUnit, 1, 2, 1, 2);
    speedGrid->addWidget(MakeIcon(kLevelIcon), 2, 0);
    auto* lamps = new QGridLayout;
    lamps->setHorizontalSpacing(2);
    // One column per lamp; kLevelLamps must hold at least CLampBar::kLamps ids.
    for (int i = 0; i < CLampBar::kLamps; ++i) {
        lamps->addWidget(platform::RegisterControl(new COnOffLamp, kLevelLamps[i]), 0, i);
    }
    // The three captions are placed by hand on columns 0-1, 3-4 and 6-7 under the lamps, so they
    // do not follow a change of CLampBar::kLamps.
    lamps->addWidget(MakeText(kLevel0Text), 1, 0, 1, 2, Qt::AlignLeft);
    lamps->addWidget(MakeText(kLevel50Text), 1, 3, 1, 2, Qt::AlignCenter);
    lamps->addWidget(MakeText(kLevel100Text), 1, 6, 1, 2, Qt::AlignRight);
    // Aligned left, the lamps keep their natural spacing instead of spreading over the three
    // columns.
    speedGrid->addLayout(lamps, 2, 1, 1, 3, Qt::AlignLeft);
    speedGrid->setColumnStretch(1, 1);
    return speeds;
}

QGroupBox* BuildState(QWidget* panel, const Fonts& fonts) {
    auto* state = new QGroupBox(panel);
    auto* stateGrid = new QGridLayout(state);
    stateGrid->addWidget(MakeIcon(kStatusIcon), 0, 0);
    auto* statusCaption = MakeText(kStatusCaption);
    statusCaption->setFont(fonts.small);
    stateGrid->addWidget(statusCaption, 0, 1);
    auto* status = platform::RegisterControl(new QPlainTextEdit, kStatusText);
    status->setReadOnly(true);
    status->setFont(fonts.small);
    // At least 30 wide letters by five lines of the small font, so the size follows the font.
    status->setMinimumSize(QFontMetrics(fonts.small).horizontalAdvance(QString(30, 'M')),
                           QFontMetrics(fonts.small).lineSpacing() * 5);
    stateGrid->addWidget(status, 1, 0, 1, 3);
    const std::pair<int, unsigned> buttons[] = {{kPauseButton, kPauseText},
                                                {kStopSpindleButton, kStopSpindleText},
                                                {kMoveToViewButton, kMoveToViewText},
                                                {kClearErrorButton, kClearErrorText}};
    auto* buttonRow = new QGridLayout;
    // Fills two columns row by row: button 3 lands in row 1, column 1. The count must match the
    // table above.
    for (int i = 0; i < 4; ++i) {
        auto* button = platform::RegisterControl(new QPushButton, buttons[i].first);
        button->setText(platform::LoadString(buttons[i].second));
        button->setFont(fonts.label);
        button->setMinimumHeight(34);
        // The pause button is measured for both pause and resume, so changing its text does not
        // move its neighbour. Text and font are already set, and the pause text is put back.
        if (buttons[i].first == kPauseButton) {
            HoldWidest(button, Texts({kPauseText, kResumeText}));
        }
        buttonRow->addWidget(button, i / 2, i % 2);
    }
    auto* stopCutting = platform::RegisterControl(new CColorButton, kStopCuttingButton);
    stopCutting->setText(platform::LoadString(kStopCuttingText));
    stopCutting->setMinimumHeight(40);
    // Row 2 lies below the two button rows, and the button spans both columns.
    buttonRow->addWidget(stopCutting, 2, 0, 1, 2);
    stateGrid->addLayout(buttonRow, 2, 0, 1, 3);
    // Column 2 takes the spare width, which keeps the caption next to its icon.
    stateGrid->setColumnStretch(2, 1);
    return state;
}

QGroupBox* BuildDistance(QWidget* panel, const Fonts& fonts) {
    // The group itself has an id here, so it can be found as a whole.
    auto* distance = platform::RegisterControl(new QGroupBox(panel), kDistanceGroup);
    distance->setTitle(platform::LoadString(kDistanceTitle));
    auto* distanceGrid = new QGridLayout(distance);
    const int distances[4][3] = {{kXDistanceIcon, kXDistance, kXDistanceUnit},
                                 {kYDistanceIcon, kYDistance, kYDistanceUnit},
                                 {kZDistanceIcon, kZDistance, kZDistanceUnit},
                                 {kADistanceLamp, kADistance, kADistanceUnit}};
    // Rows start at 0 because no coordinate row stands above them, unlike in BuildPosition.
    AddAxisRows(distanceGrid, 0, distances, fonts.small, fonts.small, fonts.plain);
    platform::FindControl<QLabel>(distance, kADistanceUnit)
        ->setText(platform::LoadString(kDegText));
    distanceGrid->setColumnStretch(2, 1);
    return distance;
}

QGroupBox* BuildOverrides(QWidget* panel) {
    auto* overrides = new QGroupBox(platform::LoadString(kOverridesTitle), panel);
    auto* overrideGrid = new QGridLayout(overrides);
    const struct {
        unsigned caption;
        int down;
        int edit;
        int up;
    } overrideRows[] = {{kCutCaption, kCutDown, kCutOverrideEdit, kCutUp},
                        {kMoveCaption, kMoveDown, kMoveOverrideEdit, kMoveUp},
                        {kSpindleCaption, kSpindleDown, kSpindleOverrideEdit, kSpindleUp}};
    for (int row = 0; row < 3; ++row) {
        QLabel* caption = MakeText(overrideRows[row].caption);
        // Row 2 is the spindle row only by the order of the table above. Moving the rows would
        // register another caption under this id.
        if (row == 2) {
            platform::RegisterControl(caption, kSpindleCaptionLabel);
        }
        overrideGrid->addWidget(caption, row, 0, Qt::AlignRight);
        overrideGrid->addWidget(platform::RegisterControl(new CRepeatArrow, overrideRows[row].down),
                                row, 1);
        auto* edit = platform::RegisterControl(new QLineEdit, overrideRows[row].edit);
        edit->setAlignment(Qt::AlignRight);
        // Three characters allow up to 999 per cent; the width of five digits leaves room for the
        // frame and margins.
        edit->setMaxLength(3);
        edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance("00000"));
        overrideGrid->addWidget(edit, row, 2);
        overrideGrid->addWidget(platform::RegisterControl(new CRepeatArrow, overrideRows[row].up),
                                row, 3);
        overrideGrid->addWidget(MakeText(kPercentText), row, 4);
    }
    return overrides;
}

QGroupBox* BuildUnits(QWidget* panel, const Fonts& fonts) {
    auto* units = new QGroupBox(panel);
    auto* unitGrid = new QGridLayout(units);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(MakeIcon(kOutputTimeIcon));
    // A text id of 0 marks a value label: it is right-aligned, empty and at least four digits
    // wide, while the unit after it is left-aligned, so number and unit stand close together.
    const std::pair<int, unsigned> timeLabels[] = {
        {kHoursValue, 0}, {kHoursUnit, kHoursText}, {kMinutesValue, 0}, {kMinutesUnit, kMinText}};
    for (const auto& [id, text] : timeLabels) {
        QLabel* label = MakeLabel(id, fonts.middle, text ? Qt::AlignLeft : Qt::AlignRight);
        if (text) {
            label->setText(platform::LoadString(text));
        } else {
            label->setMinimumWidth(QFontMetrics(fonts.middle).horizontalAdvance("0000"));
        }
        timeRow->addWidget(label);
    }
    // The stretch at the end takes the spare width and keeps the labels packed to the left.
    timeRow->addStretch(1);
    unitGrid->addLayout(timeRow, 0, 0, 1, 2);
    const std::pair<int, int> unitRows[] = {{kToolSensorLabel, kToolSensorLamp},
                                            {kRotaryUnitLabel, kRotaryUnitLamp},
                                            {kHandyPanelLabel, kHandyPanelLamp}};
    // Matched to unitRows by index, so both lists must keep the same order and length.
    const unsigned unitTexts[] = {kToolSensorText, kRotaryUnitText, kHandyPanelText};
    for (int row = 0; row < 3; ++row) {
        QLabel* label = MakeLabel(unitRows[row].first, fonts.plain, Qt::AlignRight);
        label->setText(platform::LoadString(unitTexts[row]));
        // Row 0 holds the output time, hence the offset of one.
        unitGrid->addWidget(label, row + 1, 0);
        unitGrid->addWidget(platform::RegisterControl(new COnOffLamp, unitRows[row].second),
                            row + 1, 1);
    }
    return units;
}

QGroupBox* BuildMagazine(QWidget* panel) {
    auto* magazine = new QGroupBox(panel);
    auto* magazineGrid = new QGridLayout(magazine);
    magazineGrid->setVerticalSpacing(0);
    // The lamp ids run down the rows while the name and time ids run up. With four lamps, row 0
    // would pair lamp 0 with name and time 3, and row 3 lamp 3 with name and time 0. Name and time
    // must use the same index, or a row would mix two entries.
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        magazineGrid->addWidget(platform::RegisterControl(new CStateLamp, kMagazineLamps[i]), i, 0);
        magazineGrid->addWidget(
            platform::RegisterControl(new CColorLabel, kStockerNames[CLampGroup::kLamps - 1 - i]),
            i, 1);
        magazineGrid->addWidget(
            platform::RegisterControl(new CColorLabel, kStockerTimes[CLampGroup::kLamps - 1 - i]),
            i, 2);
    }
    // The names take the spare width; lamps and times keep theirs.
    magazineGrid->setColumnStretch(1, 1);
    return magazine;
}

}  // namespace panel_groups

#include "app/CCorvaneView.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/EventLoopTop.h"
#include "app/PanelFormat.h"
#include "app/PanelIds.h"
#include "app/PanelUi.h"
#include "app/ToolProfileFile.h"
#include "controls/CColorButton.h"
#include "controls/CColorLabel.h"
#include "controls/CImageStatic.h"
#include "controls/COnOffLamp.h"
#include "controls/COverrideEntry.h"
#include "controls/CRepeatArrow.h"
#include "controls/CStateLamp.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "platform/ControlMap.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using namespace panel_ids;

namespace {

constexpr std::size_t kConditionBit6 = 6 - 6;
constexpr std::size_t kConditionBit8 = 8 - 6;
constexpr unsigned kNoResponseText = 3001;
constexpr int kToolSensorFault = 4;
constexpr int kErrorDetailTicks = 7;
constexpr int kMagazineQueryTicks = 11;
constexpr double kMagazineReloadX = 415.0;
constexpr int kSpindleOverrideLow = 25;
constexpr int kSpindleOverrideHigh = 200;

// Magazine lamp i (top to bottom) in its four states: empty-current, current, present, off.
constexpr int kMagazineBitmaps[4][4] = {
    {274, 275, 276, 286}, {277, 278, 279, 287}, {280, 281, 282, 288}, {283, 284, 273, 285}};

// One override row: its edit and arrows, their range, the settings value, the machine call.
struct OverrideRow {
    int edit;
    int down;
    int up;
    int low;
    int high;
    int step;
    std::uint16_t MachineStatus::*status;
    int MachineParam::*setting;
    int (CCGBase::*apply)(int);
};
const OverrideRow kOverrideRows[] = {
    {kSpindleOverrideEdit, kSpindleDown, kSpindleUp, kSpindleOverrideLow, kSpindleOverrideHigh, 25,
     &MachineStatus::spindleOverride, &MachineParam::nOvrSpindleRev, &CCGBase::SetSpindleOverride},
    {kMoveOverrideEdit, kMoveDown, kMoveUp, 10, 100, 10, &MachineStatus::moveOverride,
     &MachineParam::nOvrMoveSpeed, &CCGBase::SetMoveOverride},
    {kCutOverrideEdit, kCutDown, kCutUp, 10, 200, 10, &MachineStatus::cutOverride,
     &MachineParam::nOvrCutSpeed, &CCGBase::SetCutOverride},
};

QString Number(int value) {
    return QString::number(value);
}

// The commanded spindle speed behind the running one. The override is held to its range: one
// read as 0 from a settings file would otherwise divide by zero.
int CommandedSpeed(int runningSpeed, int overridePercent) {
    return runningSpeed * 100 /
           std::clamp(overridePercent, kSpindleOverrideLow, kSpindleOverrideHigh);
}

QLabel* MakeLabel(int id, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = platform::RegisterControl(new QLabel, id);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QLabel* MakeText(unsigned stringId) {
    return new QLabel(platform::LoadString(stringId));
}

// The letter of the axis on row 0 to 3, beside its readout.
QLabel* AxisLetter(int row, const QFont& font) {
    auto* letter = new QLabel(QString(QLatin1Char("XYZA"[row])));
    letter->setFont(font);
    QPalette palette = letter->palette();
    palette.setColor(QPalette::WindowText, QColor(0x2f, 0x6f, 0xb0));
    letter->setPalette(palette);
    return letter;
}

CImageStatic* MakeIcon(int id) {
    return platform::RegisterControl(new CImageStatic, id);
}

}  // namespace

const std::vector<CCorvaneView::CoordEntry>& CCorvaneView::CoordEntries(int commandSet) {
    static const std::vector<CoordEntry> native = {{2000, 1}, {2001, 10}};
    static const std::vector<CoordEntry> ncCode = {{2002, 3}, {2003, 4}, {2004, 5}, {2005, 6},
                                                   {2006, 7}, {2007, 8}, {2008, 2}, {2001, 10}};
    return (commandSet & 1) == 0 ? native : ncCode;
}

CCorvaneView::CCorvaneView(CCorvaneDoc& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setObjectName(QStringLiteral("panel"));
    CreateFonts();
    BuildForm();
    for (std::size_t i = 0; i < std::size(kOverrideRows); ++i) {
        const OverrideRow& row = kOverrideRows[i];
        auto* entry = new COverrideEntry(
            Control<QLineEdit>(row.edit), row.low, row.high,
            [this, &row] { return m_doc.Settings().*(row.setting); }, this);
        entry->WatchArrow(Control<CRepeatArrow>(row.down));
        entry->WatchArrow(Control<CRepeatArrow>(row.up));
        m_overrideEntries[i] = entry;
    }
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { OnTimer(kPollTimer); });
    connect(&m_writeTimer, &QTimer::timeout, this, [this] { OnTimer(kWriteTimer); });
}

CCorvaneView::~CCorvaneView() = default;

void CCorvaneView::CreateFonts() {
    m_levelBarReady = 0;
    const QString face = platform::LoadString(kPanelFace);
    m_largeFont = QFont(face, 28);
    m_middleFont = QFont(face, 18);
    m_smallFont = QFont(face, 14);
    m_labelFont = QFont(platform::LoadString(kLabelFace), 10);
}

void CCorvaneView::BuildForm() {
    auto* root = new QGridLayout(this);
    root->setHorizontalSpacing(18);

    // Position readouts: the coordinate system above X, Y, Z and A.
    auto* position = new QGroupBox(this);
    auto* positionGrid = new QGridLayout(position);
    auto* coordRow = new QHBoxLayout;
    coordRow->addWidget(MakeIcon(kCoordIcon));
    auto* combo = platform::RegisterControl(new QComboBox, kCoordCombo);
    combo->setMinimumContentsLength(24);
    coordRow->addWidget(combo, 1);
    coordRow->addWidget(MakeLabel(kWorkOffsetLabel, m_middleFont));
    positionGrid->addLayout(coordRow, 0, 0, 1, 4);
    const int axes[4][3] = {{kXIcon, kXValue, kXUnit},
                            {kYIcon, kYValue, kYUnit},
                            {kZIcon, kZValue, kZUnit},
                            {kALamp, kAValue, kAUnit}};
    for (int row = 0; row < 4; ++row) {
        QWidget* icon = row < 3 ? static_cast<QWidget*>(MakeIcon(axes[row][0]))
                                : platform::RegisterControl(new COnOffLamp, axes[row][0]);
        positionGrid->addWidget(icon, row + 1, 0);
        positionGrid->addWidget(AxisLetter(row, m_largeFont), row + 1, 1);
        QLabel* value = MakeLabel(axes[row][1], m_largeFont, Qt::AlignRight);
        value->setMinimumWidth(QFontMetrics(m_largeFont).horizontalAdvance("-00000.0000"));
        positionGrid->addWidget(value, row + 1, 2);
        positionGrid->addWidget(MakeLabel(axes[row][2], m_middleFont), row + 1, 3);
    }
    Control<QLabel>(kAUnit)->setText(platform::LoadString(kDegText));
    positionGrid->setColumnStretch(2, 1);
    positionGrid->setRowStretch(5, 1);
    root->addWidget(position, 0, 0, 2, 1);

    // Spindle, feed and load.
    auto* speeds = new QGroupBox(this);
    auto* speedGrid = new QGridLayout(speeds);
    speedGrid->addWidget(MakeIcon(kSpindleIcon), 0, 0);
    speedGrid->addWidget(MakeLabel(kSpindleValue, m_largeFont, Qt::AlignRight), 0, 1);
    speedGrid->addWidget(MakeLabel(kRpmUnit, m_middleFont), 0, 2);
    auto* spin = platform::RegisterControl(new QSpinBox, kSpindleSpin);
    spin->setAccelerated(true);
    spin->setSingleStep(100);
    spin->setGroupSeparatorShown(false);
    // A typed speed counts once it is complete (Return, leaving the spin, the arrows): "12000"
    // typed is never 1, 12, 120 and 1200 rpm on a running spindle.
    spin->setKeyboardTracking(false);
    speedGrid->addWidget(spin, 0, 3);
    auto* buddy = platform::RegisterControl(new QLineEdit, kSpindleBuddy);
    buddy->hide();
    connect(spin, &QSpinBox::valueChanged, buddy, [buddy](int v) { buddy->setText(Number(v)); });
    speedGrid->addWidget(buddy, 0, 4);
    Control<QLabel>(kRpmUnit)->setText(platform::LoadString(kRpmText));
    speedGrid->addWidget(MakeIcon(kFeedIcon), 1, 0);
    speedGrid->addWidget(MakeLabel(kFeedValue, m_largeFont, Qt::AlignRight), 1, 1);
    speedGrid->addWidget(MakeLabel(kFeedUnit, m_middleFont), 1, 2, 1, 2);
    speedGrid->addWidget(MakeIcon(kLevelIcon), 2, 0);
    auto* lamps = new QGridLayout;
    lamps->setHorizontalSpacing(2);
    for (int i = 0; i < CLampBar::kLamps; ++i) {
        lamps->addWidget(platform::RegisterControl(new COnOffLamp, kLevelLamps[i]), 0, i);
    }
    lamps->addWidget(MakeText(kLevel0Text), 1, 0, 1, 2, Qt::AlignLeft);
    lamps->addWidget(MakeText(kLevel50Text), 1, 3, 1, 2, Qt::AlignCenter);
    lamps->addWidget(MakeText(kLevel100Text), 1, 6, 1, 2, Qt::AlignRight);
    speedGrid->addLayout(lamps, 2, 1, 1, 3, Qt::AlignLeft);
    speedGrid->setColumnStretch(1, 1);
    root->addWidget(speeds, 2, 0);

    // The state and error text, where the eye goes first, and the buttons that act on it.
    auto* state = new QGroupBox(this);
    auto* stateGrid = new QGridLayout(state);
    stateGrid->addWidget(MakeIcon(kStatusIcon), 0, 0);
    auto* statusCaption = MakeText(kStatusCaption);
    statusCaption->setFont(m_smallFont);
    stateGrid->addWidget(statusCaption, 0, 1);
    auto* status = platform::RegisterControl(new QPlainTextEdit, kStatusText);
    status->setReadOnly(true);
    status->setFont(m_smallFont);
    status->setMinimumSize(QFontMetrics(m_smallFont).horizontalAdvance(QString(30, 'M')),
                           QFontMetrics(m_smallFont).lineSpacing() * 5);
    stateGrid->addWidget(status, 1, 0, 1, 3);
    const std::pair<int, unsigned> buttons[] = {{kPauseButton, kPauseText},
                                                {kStopSpindleButton, kStopSpindleText},
                                                {kMoveToViewButton, kMoveToViewText},
                                                {kClearErrorButton, kClearErrorText}};
    auto* buttonRow = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* button = platform::RegisterControl(new QPushButton, buttons[i].first);
        button->setText(platform::LoadString(buttons[i].second));
        button->setFont(m_labelFont);
        button->setMinimumHeight(34);
        buttonRow->addWidget(button, i / 2, i % 2);
    }
    auto* stopCutting = platform::RegisterControl(new CColorButton, kStopCuttingButton);
    stopCutting->setText(platform::LoadString(kStopCuttingText));
    stopCutting->setMinimumHeight(40);
    buttonRow->addWidget(stopCutting, 2, 0, 1, 2);
    stateGrid->addLayout(buttonRow, 2, 0, 1, 3);
    stateGrid->setColumnStretch(2, 1);
    root->addWidget(state, 0, 2, 2, 1);

    // Distance to go.
    auto* distance = platform::RegisterControl(new QGroupBox(this), kDistanceGroup);
    distance->setTitle(platform::LoadString(kDistanceTitle));
    auto* distanceGrid = new QGridLayout(distance);
    const int distances[4][3] = {{kXDistanceIcon, kXDistance, kXDistanceUnit},
                                 {kYDistanceIcon, kYDistance, kYDistanceUnit},
                                 {kZDistanceIcon, kZDistance, kZDistanceUnit},
                                 {kADistanceLamp, kADistance, kADistanceUnit}};
    for (int row = 0; row < 4; ++row) {
        QWidget* icon = row < 3 ? static_cast<QWidget*>(MakeIcon(distances[row][0]))
                                : platform::RegisterControl(new COnOffLamp, distances[row][0]);
        distanceGrid->addWidget(icon, row, 0);
        distanceGrid->addWidget(AxisLetter(row, m_smallFont), row, 1);
        QLabel* value = MakeLabel(distances[row][1], m_smallFont, Qt::AlignRight);
        value->setMinimumWidth(QFontMetrics(m_smallFont).horizontalAdvance("-00000.0000"));
        distanceGrid->addWidget(value, row, 2);
        distanceGrid->addWidget(MakeLabel(distances[row][2], font()), row, 3);
    }
    Control<QLabel>(kADistanceUnit)->setText(platform::LoadString(kDegText));
    distanceGrid->setColumnStretch(2, 1);
    root->addWidget(distance, 0, 1);

    // Overrides: a down arrow, the percentage and an up arrow per row.
    auto* overrides = new QGroupBox(platform::LoadString(kOverridesTitle), this);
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
        if (row == 2) {
            platform::RegisterControl(caption, kSpindleCaptionLabel);
        }
        overrideGrid->addWidget(caption, row, 0, Qt::AlignRight);
        overrideGrid->addWidget(platform::RegisterControl(new CRepeatArrow, overrideRows[row].down),
                                row, 1);
        auto* edit = platform::RegisterControl(new QLineEdit, overrideRows[row].edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(3);
        edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance("00000"));
        overrideGrid->addWidget(edit, row, 2);
        overrideGrid->addWidget(platform::RegisterControl(new CRepeatArrow, overrideRows[row].up),
                                row, 3);
        overrideGrid->addWidget(MakeText(kPercentText), row, 4);
    }
    root->addWidget(overrides, 1, 1);

    // Output time, the attached units and the magazine.
    auto* units = new QGroupBox(this);
    auto* unitGrid = new QGridLayout(units);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(MakeIcon(kOutputTimeIcon));
    const std::pair<int, unsigned> timeLabels[] = {
        {kHoursValue, 0}, {kHoursUnit, kHoursText}, {kMinutesValue, 0}, {kMinutesUnit, kMinText}};
    for (const auto& [id, text] : timeLabels) {
        QLabel* label = MakeLabel(id, m_middleFont, text ? Qt::AlignLeft : Qt::AlignRight);
        if (text) {
            label->setText(platform::LoadString(text));
        } else {
            label->setMinimumWidth(QFontMetrics(m_middleFont).horizontalAdvance("0000"));
        }
        timeRow->addWidget(label);
    }
    timeRow->addStretch(1);
    unitGrid->addLayout(timeRow, 0, 0, 1, 2);
    const std::pair<int, int> unitRows[] = {{kToolSensorLabel, kToolSensorLamp},
                                            {kRotaryUnitLabel, kRotaryUnitLamp},
                                            {kHandyPanelLabel, kHandyPanelLamp}};
    const unsigned unitTexts[] = {kToolSensorText, kRotaryUnitText, kHandyPanelText};
    for (int row = 0; row < 3; ++row) {
        QLabel* label = MakeLabel(unitRows[row].first, font(), Qt::AlignRight);
        label->setText(platform::LoadString(unitTexts[row]));
        unitGrid->addWidget(label, row + 1, 0);
        unitGrid->addWidget(platform::RegisterControl(new COnOffLamp, unitRows[row].second),
                            row + 1, 1);
    }
    root->addWidget(units, 2, 1);

    auto* magazine = new QGroupBox(this);
    auto* magazineGrid = new QGridLayout(magazine);
    magazineGrid->setVerticalSpacing(0);
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        magazineGrid->addWidget(platform::RegisterControl(new CStateLamp, kMagazineLamps[i]), i, 0);
        magazineGrid->addWidget(
            platform::RegisterControl(new CColorLabel, kStockerNames[CLampGroup::kLamps - 1 - i]),
            i, 1);
        magazineGrid->addWidget(
            platform::RegisterControl(new CColorLabel, kStockerTimes[CLampGroup::kLamps - 1 - i]),
            i, 2);
    }
    magazineGrid->setColumnStretch(1, 1);
    root->addWidget(magazine, 2, 2);

    connect(combo, &QComboBox::activated, this, [this] { OnCoordSysChange(); });
    connect(Control<QPushButton>(kPauseButton), &QPushButton::clicked, this,
            [this] { OnPauseResume(); });
    connect(Control<QPushButton>(kStopSpindleButton), &QPushButton::clicked, this,
            [this] { OnStopSpindle(); });
    connect(Control<QPushButton>(kMoveToViewButton), &QPushButton::clicked, this,
            [this] { OnMoveToView(); });
    connect(Control<QPushButton>(kClearErrorButton), &QPushButton::clicked, this,
            [this] { OnClearError(); });
    connect(stopCutting, &QPushButton::clicked, this, [this] { OnStopCutting(); });
}

void CCorvaneView::OnInitialUpdate() {
    MachineParam& settings = m_doc.Settings();
    MachineStatus& status = m_doc.Status();
    CCGBase* machine = m_doc.Machine();

    FillCoordCombo();
    SetUnitTexts();
    m_refreshFree = 1;
    m_machineLost = 0;
    RefreshPanel();
    m_pollTimer.start(kPollMs);
    m_writeTimer.start(kWriteMs);

    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        auto* lamp = Control<CStateLamp>(kMagazineLamps[i]);
        const int* b = kMagazineBitmaps[i];
        lamp->SetBitmaps(b[0], 0, b[1], 0, b[2], 0, b[3], 0, kDialogBackground);
        m_magazine.AddLamp(i, lamp);
    }
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        m_magazine.SetLamp(i, settings.nATC > 0 ? 2 : CLampGroup::kOffState);
    }
    m_lastMagazineNibble = -1;
    m_watchMagazine = 1;

    Control<QLabel>(kHoursValue)->setText(Number(0));
    Control<QLabel>(kMinutesValue)->setText(Number(0));
    Control<CImageStatic>(kOutputTimeIcon)->SetBitmap(289, 0, kDialogBackground);

    for (int k = 0; k < CStockerLabels::kStockers; ++k) {
        m_stockerLabels.AddPair(k, Control<CColorLabel>(kStockerNames[k]),
                                Control<CColorLabel>(kStockerTimes[k]));
    }
    m_stockerLabels.SetFont(m_labelFont);
    RefreshStockerLabels();

    const struct {
        int id, on, off;
    } lamps[] = {{kToolSensorLamp, 291, 292},
                 {kHandyPanelLamp, 313, 314},
                 {kRotaryUnitLamp, 315, 312},
                 {kALamp, 180, 335},
                 {kADistanceLamp, 331, 334}};
    for (const auto& lamp : lamps) {
        Control<COnOffLamp>(lamp.id)->SetBitmaps(lamp.on, 0, lamp.off, 0, kDialogBackground);
    }
    const int rotary = settings.nRotAxis > 0 ? 1 : 0;
    Control<COnOffLamp>(kALamp)->SetOn(rotary);
    Control<COnOffLamp>(kADistanceLamp)->SetOn(rotary);
    const std::pair<int, int> icons[] = {
        {kZDistanceIcon, 207}, {kYDistanceIcon, 206}, {kXDistanceIcon, 205}, {kStatusIcon, 333},
        {kLevelIcon, 332},     {kFeedIcon, 191},      {kSpindleIcon, 182},   {kZIcon, 179},
        {kYIcon, 178},         {kXIcon, 177},         {kCoordIcon, 176}};
    for (const auto& [id, bitmap] : icons) {
        Control<CImageStatic>(id)->SetBitmap(bitmap, 0, kDialogBackground);
    }

    const formats::LayoutRect& r = formats::kArrowRect;
    for (const OverrideRow& row : kOverrideRows) {
        auto* edit = Control<QLineEdit>(row.edit);
        auto* up = Control<CRepeatArrow>(row.up);
        auto* down = Control<CRepeatArrow>(row.down);
        up->Setup(55, 344, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
                  CRepeatArrow::kUp);
        down->Setup(348, 338, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
                    CRepeatArrow::kDown);
        for (CRepeatArrow* a : {up, down}) {
            a->minimum = row.low;
            a->maximum = row.high;
            a->step = row.step;
        }
        edit->setText(Number(settings.*(row.setting)));
    }

    for (int i = 0; i < CLampBar::kLamps; ++i) {
        m_levelBar.AddLamp(i < 6 ? 349 : 350, 351, Control<COnOffLamp>(kLevelLamps[i]), i);
    }
    m_levelBar.SetLevel(-1);

    if (machine) {
        machine->QueryStatus(&status, settings.eCoordSys);
    }
    auto* spin = Control<QSpinBox>(kSpindleSpin);
    const SpindleProfile& spindle = m_doc.GetCurrentSpindleProfile();
    // The whole range of the profile: 16-bit positions would turn 50000 rpm into -15536.
    spin->setRange(spindle.nMinRev, spindle.nMaxRev);
    m_doc.PollMachine();
    spin->setValue(CommandedSpeed(status.spindleSpeed, settings.nOvrSpindleRev));
    m_lastSpinPosition = spin->value();

    m_lastSpindleOverride = 100;
    m_lastMoveOverride = 100;
    m_lastCutOverride = 100;
    ShowUnitLamps();
    m_commandRunning = 0;
    m_refreshFree = 1;
    m_levelBarReady = 1;
}

void CCorvaneView::ShowUnitLamps() {
    const MachineParam& settings = m_doc.Settings();
    m_lastSensorState = kToolSensorFault;
    SetToolSensorLamp(kToolSensorFault);
    const int rotary = settings.nRotAxis > 0 ? 1 : 0;
    Control<COnOffLamp>(kRotaryUnitLamp)->SetOn(rotary);
    Control<QLabel>(kRotaryUnitLabel)->setEnabled(rotary != 0);
    const int handy = m_doc.Status().conditionBits[kConditionBit8] ? 1 : 0;
    Control<COnOffLamp>(kHandyPanelLamp)->SetOn(handy);
    Control<QLabel>(kHandyPanelLabel)->setEnabled(handy != 0);
    Control<QLabel>(kWorkOffsetLabel)->setVisible(settings.dwCommandSet == kNcCommandSet);
}

void CCorvaneView::SetToolSensorLamp(int sensorState) {
    const int on = sensorState == kToolSensorFault ? 0 : 1;
    Control<COnOffLamp>(kToolSensorLamp)->SetOn(on);
    Control<QLabel>(kToolSensorLabel)->setEnabled(on != 0);
}

void CCorvaneView::ReinitPanel() {
    FillCoordCombo();
    SetUnitTexts();
    m_machineLost = 0;
    RefreshPanel();
    Control<QLabel>(kHoursValue)->setText(Number(0));
    Control<QLabel>(kMinutesValue)->setText(Number(0));
    ShowUnitLamps();
    m_doc.UpdateTitle();
}

void CCorvaneView::FillCoordCombo() {
    auto* combo = Control<QComboBox>(kCoordCombo);
    const MachineParam& settings = m_doc.Settings();
    combo->clear();
    int selected = 0;
    const std::vector<CoordEntry>& entries = CoordEntries(settings.dwCommandSet);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        combo->addItem(platform::LoadString(entries[i].stringId));
        if (entries[i].coordSys == settings.eCoordSys && selected == 0) {
            selected = static_cast<int>(i);
        }
    }
    combo->setCurrentIndex(selected);
}

void CCorvaneView::SetUnitTexts() {
    const int inch = CCorvaneApp::Get() ? CCorvaneApp::Get()->bInch : 0;
    const QString length = platform::LoadString(inch == 1 ? kInchText : kMmText);
    for (int id : {kXUnit, kYUnit, kZUnit, kXDistanceUnit, kYDistanceUnit, kZDistanceUnit}) {
        Control<QLabel>(id)->setText(length);
    }
    Control<QLabel>(kFeedUnit)->setText(
        platform::LoadString(inch == 1 ? kInchPerMinText : kMmPerMinText));
}

void CCorvaneView::SetOverrideTexts(int spindle, int movement, int cutting) {
    const std::pair<int, int> values[] = {{kSpindleOverrideEdit, spindle},
                                          {kMoveOverrideEdit, movement},
                                          {kCutOverrideEdit, cutting}};
    for (const auto& [id, value] : values) {
        if (value >= 0) {
            Control<QLineEdit>(id)->setText(Number(value));
        }
    }
}

void CCorvaneView::SelectCoordSystem(int index) {
    Control<QComboBox>(kCoordCombo)->setCurrentIndex(index);
    OnCoordSysChange();
}

void CCorvaneView::LoadToolFiles() {
    m_tools.DeleteAll();
    m_toolPaths.clear();
    if (!CCorvaneApp::Get()) {
        return;
    }
    const std::string folder = CCorvaneApp::Get()->Folders().GetUserToolFolder();
    const std::string extension = platform::LoadString(kToolExtension).toStdString();
    for (const std::string& path : platform::FindFiles(folder, extension)) {
        ToolProfile* tool = m_tools.AddNew();
        if (!tool) {
            break;
        }
        ReadToolProfile(*tool, path);
        m_toolPaths.push_back(path);
    }
}

void CCorvaneView::RefreshStockerLabels() {
    LoadToolFiles();
    const MachineParam& settings = m_doc.Settings();
    for (int k = 0; k < CStockerLabels::kStockers; ++k) {
        QString name = platform::LoadString(kNoToolName);
        float seconds = 0.0f;
        const std::string& wanted = settings.stockParam[static_cast<std::size_t>(k)].szToolPath;
        bool found = false;
        for (int i = 0; settings.nATC > 0 && i < m_tools.GetSize(); ++i) {
            if (m_toolPaths[static_cast<std::size_t>(i)] == wanted) {
                name = QString::fromStdString(m_tools[i].szName);
                seconds = static_cast<float>(m_tools[i].dwUsedTimeHour) * 3600.0f +
                          static_cast<float>(m_tools[i].dwUsedTimeSecond);
                found = true;
                break;
            }
        }
        // A stocker whose tool file is gone says so, as Attach/Detach Tool does, instead of
        // keeping the name of a tool that is no longer there.
        if (!found && settings.nATC > 0 && !wanted.empty()) {
            name = platform::LoadString(kMissingToolName);
        }
        m_stockerLabels.SetName(k, name);
        m_stockerLabels.SetHours(k, seconds);
    }
    if (settings.nATC <= 0) {
        m_stockerLabels.ShowAll(0);
    }
}

void CCorvaneView::UpdateMagazineLamps() {
    if (m_doc.Settings().nATC <= 0 || !m_doc.Machine()) {
        return;
    }
    const int tool = m_doc.Machine()->GetCurrentTool();
    const int present = m_doc.Status().portWords[4];
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        const int stocker = CLampGroup::kLamps - i;
        const int state = tool == stocker ? 1 : ((present >> (3 - i)) & 1) ? 0 : 2;
        m_magazine.SetLamp(i, state);
    }
    m_stockerLabels.Highlight(tool - 1);
}

void CCorvaneView::OnTimer(int timerId) {
    const bool atTop = AtTopOfEventLoop();
    // A close asked for inside a wait is carried out once the wait has returned.
    if (m_closing == 1) {
        if (atTop) {
            m_doc.OnCloseDocument();
        }
    } else if (m_doc.IsConnected() == 1 && !m_doc.IsSuspended()) {
        if (timerId == kPollTimer) {
            RefreshPanel();
        } else if (timerId == kWriteTimer && m_doc.Machine()) {
            m_doc.Machine()->ResetWriteEvent();
        }
    }
    if (m_doc.IsClosePending() && AtTopOfEventLoop()) {
        m_doc.FinishClose();
    }
}

void CCorvaneView::RefreshPanel() {
    CCGBase* machine = m_doc.Machine();
    if (m_closing == 1 || !machine) {
        return;
    }
    MachineStatus& s = m_doc.Status();
    MachineParam& settings = m_doc.Settings();
    CheckHandyPanel(*machine, s);
    if (m_refreshFree == 0) {
        return;
    }
    m_refreshFree = 0;

    if (m_machineLost == 0) {
        m_doc.PollMachine();
        m_machineLost = s.connected == 0 ? 1 : 0;
    }
    FollowSpindle(s, settings);
    ApplyOverrides(s, settings);
    int hours = 0;
    int minutes = 0;
    machine->GetOutputTime(hours, minutes);
    Control<QLabel>(kHoursValue)->setText(Number(hours));
    Control<QLabel>(kMinutesValue)->setText(Number(minutes));
    ShowRecord();
    WatchMagazine(s, settings);
    if (machine->IsErrorPresent() == 1) {
        m_doc.SetConnected(0);
        ShowEmergencyStop();
        m_doc.SetConnected(1);
    }
    CheckNoResponse(s);
    m_refreshFree = 1;
}

void CCorvaneView::ShowRecord() {
    const MachineStatus& s = m_doc.Status();
    const MachineParam& settings = m_doc.Settings();
    if (s.stateFlags[kOriginSearchFlag]) {
        ClearPositions();
    } else {
        ShowPositions(s, settings);
    }
    const bool spindleShown = m_doc.GetCurrentSpindleProfile().bCtrlRev == 1;
    Control<QLabel>(kSpindleValue)->setText(Number(spindleShown ? s.spindleSpeed : 0));
    Control<QSpinBox>(kSpindleSpin)->setEnabled(s.working && s.spindleSpeed > 0);
    if (m_levelBarReady) {
        m_levelBar.SetLevel(s.loadLevel);
    }
    Control<QLabel>(kWorkOffsetLabel)
        ->setText(s.workOffsetCode == 0 ? platform::LoadString(kNoToolName)
                                        : QStringLiteral("G%1").arg(s.workOffsetCode));
    const int sensor = s.toolSensorState == kToolSensorFault ? kToolSensorFault : 0;
    if (sensor != m_lastSensorState) {
        SetToolSensorLamp(sensor);
        m_lastSensorState = sensor;
    }
    if (s.paused != m_lastPaused) {
        SetButtonText(kPauseButton, s.paused ? kResumeText : kPauseText);
        m_lastPaused = s.paused;
    }
    UpdateButtons();
    ShowStateText(s);
    if (CCorvaneApp::Get() && CCorvaneApp::Get()->MainFrame()) {
        CCorvaneApp::Get()->MainFrame()->SetCloseEnabled(s.stateFlags[kSkippingFlag] == 0);
    }
}

void CCorvaneView::CheckHandyPanel(CCGBase& machine, MachineStatus& status) {
    if (machine.IsMovedExternally() && m_handyPanelDialog == 0 &&
        status.stateFlags[kErrorFlag] != 1) {
        if (m_handyPanelCounter < 3) {
            ++m_handyPanelCounter;
            return;
        }
        m_handyPanelDialog = 1;
        PanelUi::Get().RunHandyPanelWait(&machine, &status);
        m_handyPanelDialog = 0;
        return;
    }
    m_handyPanelCounter = 0;
}

void CCorvaneView::ClearPositions() {
    for (int id : {kXValue, kYValue, kZValue, kAValue, kXDistance, kYDistance, kZDistance,
                   kADistance, kFeedValue}) {
        Control<QLabel>(id)->clear();
    }
}

void CCorvaneView::ShowPositions(const MachineStatus& s, const MachineParam& settings) {
    const int inch = CCorvaneApp::Get() ? CCorvaneApp::Get()->bInch : 0;
    const bool hundredths =
        settings.dwCommandSet == kNativeCommandSet && settings.eCoordSys == kMachineCoordinates;
    const std::pair<int, double> axes[] = {{kXValue, s.x}, {kYValue, s.y}, {kZValue, s.z}};
    for (const auto& [id, value] : axes) {
        const double shown = hundredths ? panel_format::ToHundredths(value) : value;
        Control<QLabel>(id)->setText(panel_format::Length(shown, inch));
    }
    const std::pair<int, double> distances[] = {
        {kXDistance, s.lengths[0]}, {kYDistance, s.lengths[1]}, {kZDistance, s.lengths[2]}};
    for (const auto& [id, value] : distances) {
        Control<QLabel>(id)->setText(panel_format::Length(std::fabs(value), inch));
    }
    const bool rotary = settings.nRotAxis > 0;
    Control<QLabel>(kAValue)->setText(rotary ? panel_format::Rotary(s.a) : QString());
    Control<QLabel>(kADistance)
        ->setText(rotary ? panel_format::RotaryDistance(s.fourthValue) : QString());
    Control<QLabel>(kAUnit)->setEnabled(rotary);
    Control<QLabel>(kADistanceUnit)->setEnabled(rotary);
    Control<QLabel>(kFeedValue)->setText(panel_format::Feed(s.feedSpeedShown, inch));
}

// Only the operator moves the spin away from the position last put there, so only the
// operator's change sends a speed: a speed the spin cannot show is held to its range, and that
// held position is what is remembered.
void CCorvaneView::FollowSpindle(const MachineStatus& s, const MachineParam& settings) {
    auto* spin = Control<QSpinBox>(kSpindleSpin);
    const int commanded = CommandedSpeed(s.spindleSpeed, settings.nOvrSpindleRev);
    const int position = spin->value();
    if (commanded == m_lastSpindleSpeed) {
        if (position != m_lastSpinPosition && commanded > 0) {
            m_doc.Machine()->SetSpindleSpeed(position);
            SetButtonText(kStopSpindleButton, kStopSpindleText);
            m_lastSpinPosition = position;
        }
    } else if (commanded > 0) {
        SetButtonText(kStopSpindleButton, kStopSpindleText);
        m_lastSpindleSpeed = commanded;
        spin->setValue(commanded);
        m_lastSpinPosition = spin->value();
    }
}

// A change the machine reports wins over the edit; otherwise the edit's text is the override
// once its entry is complete, held to the row's range. An entry still being typed, or an empty
// edit, sends nothing.
void CCorvaneView::ApplyOverrides(const MachineStatus& s, MachineParam& settings) {
    std::uint16_t* last[] = {&m_lastSpindleOverride, &m_lastMoveOverride, &m_lastCutOverride};
    for (std::size_t i = 0; i < std::size(kOverrideRows); ++i) {
        const OverrideRow& row = kOverrideRows[i];
        auto* edit = Control<QLineEdit>(row.edit);
        int v = 0;
        const std::uint16_t reported = s.*(row.status);
        if (reported != *last[i]) {
            *last[i] = reported;
            v = reported;
            edit->setText(Number(v));
        } else {
            if (m_overrideEntries[i]->InProgress()) {
                continue;
            }
            const std::optional<int> held = OverridePercent(edit->text(), row.low, row.high);
            if (!held) {
                continue;
            }
            v = *held;
            if (edit->text() != Number(v)) {
                edit->setText(Number(v));
            }
        }
        if (v != settings.*(row.setting)) {
            settings.*(row.setting) = v;
            (m_doc.Machine()->*(row.apply))(v);
        }
    }
}

void CCorvaneView::WatchMagazine(const MachineStatus& s, const MachineParam& settings) {
    CCGBase* machine = m_doc.Machine();
    if (settings.nATC <= 0) {
        return;
    }
    if (!machine->IsAtcBusy() && m_watchMagazine == 1) {
        const int nibble = s.portWords[4] & 0x0F;
        const int tool = machine->GetCurrentTool();
        if (nibble != m_lastMagazineNibble || tool != m_lastCurrentTool) {
            UpdateMagazineLamps();
            m_lastMagazineNibble = nibble;
            m_lastCurrentTool = machine->GetCurrentTool();
        }
    }
    if (machine->TakeStockerModify()) {
        UpdateMagazineLamps();
    }
    if (++m_magazineQueryCounter >= kMagazineQueryTicks) {
        m_magazineQueryCounter = 0;
        MachineStatus query;
        machine->QueryMachineStatus(&query);
        if (query.x < kMagazineReloadX && m_lastMachineX >= kMagazineReloadX) {
            machine->ReloadParameters(2);
        }
        m_lastMachineX = query.x;
    }
}

void CCorvaneView::ShowStateText(const MachineStatus& s) {
    QString text;
    if (s.stateFlags[kErrorFlag] == 0) {
        unsigned state = kNotReadyText;
        if (s.stateFlags[kOriginSearchFlag]) {
            state = kOriginSearchText;
        } else if (s.paused) {
            state = kPausedText;
        } else if (s.stateFlags[kSkippingFlag]) {
            state = kSkippingText;
        } else if (s.moving || s.working) {
            state = kMovingText;
        } else if (s.stateFlags[kReadyFlag]) {
            state = kStandbyText;
        }
        text = platform::LoadString(state);
        if (s.spindleCover == 2) {
            text += QStringLiteral("\r\n") + platform::LoadString(kSpindleCoverOpenText);
        }
        if (s.mainCover == 2) {
            text += QStringLiteral("\r\n") + platform::LoadString(kMainCoverOpenText);
        }
    } else {
        text = platform::LoadString(kErrorText) + QStringLiteral("\r\n");
        // One error per line: the machine's texts carry no line ends of their own.
        text += s.errorTexts.join(QStringLiteral("\r\n"));
        if (++m_errorDetailCounter >= kErrorDetailTicks) {
            m_errorDetailCounter = 0;
            std::array<int, 6> detail{};
            m_doc.Machine()->GetErrorDetail(detail);
        }
    }
    auto* edit = Control<QPlainTextEdit>(kStatusText);
    // The edit holds its lines with line feeds.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (edit->toPlainText() != text) {
        edit->setPlainText(text);
    }
    // Colour says the state too: red for an error, amber while paused.
    QPalette palette = edit->palette();
    const QColor base = s.stateFlags[kErrorFlag] ? QColor(255, 214, 214)
                        : s.paused               ? QColor(255, 238, 196)
                                                 : QColor(255, 255, 255);
    if (palette.color(QPalette::Base) != base) {
        palette.setColor(QPalette::Base, base);
        edit->setPalette(palette);
    }
}

void CCorvaneView::ShowEmergencyStop() {
    PanelUi::Get().RunEmergencyStop();
    m_doc.PollMachine();
    const MachineStatus& s = m_doc.Status();
    if (!s.stateFlags[kReadyFlag] && !s.conditionBits[kConditionBit6] && m_doc.Machine()) {
        m_doc.Machine()->InitialMoves();
    }
}

void CCorvaneView::CheckNoResponse(MachineStatus& s) {
    if (!s.stateFlags[kErrorFlag] || s.errorIds.isEmpty()) {
        return;
    }
    m_doc.CloseModalDialog();
    if (!s.errorIds.contains(kNoResponseText)) {
        return;
    }
    // The reconnect replaces the machine object: never while a wait or a dialog on the stack
    // still uses the old one. Their waits end at once now; the next tick at the top asks.
    if (!AtTopOfEventLoop()) {
        return;
    }
    m_doc.SetConnected(0);
    m_doc.SetReconnect(1);
    if (PanelUi::Get().RunNoResponse(&m_doc.Settings()) == platform::kIdOk) {
        if (m_doc.ConnectMachine() == 0) {
            m_closing = 1;
        } else {
            ProcessLogWriter::Get().WriteLog(
                QStringLiteral("CCorvaneView::RefreshPanel:Reconnected"));
        }
        ReinitPanel();
    } else {
        m_closing = 1;
    }
}

void CCorvaneView::UpdateButtons() {
    if (m_commandRunning) {
        return;
    }
    const MachineStatus& s = m_doc.Status();
    const bool error = s.stateFlags[kErrorFlag] != 0;
    Control<QPushButton>(kClearErrorButton)->setEnabled(true);
    Control<QPushButton>(kPauseButton)
        ->setEnabled(!error && (s.working || s.paused) && !s.stateFlags[kOriginSearchFlag]);
    Control<QPushButton>(kMoveToViewButton)->setEnabled(!error && s.paused);
    Control<QPushButton>(kStopSpindleButton)
        ->setEnabled(s.paused || (!s.working && s.spindleSpeed > 0));
    if (CCorvaneApp::Get() && CCorvaneApp::Get()->MainFrame()) {
        CCorvaneApp::Get()->MainFrame()->Router().Update();
    }
}

void CCorvaneView::SetButtonText(int controlId, unsigned stringId) {
    // Qt changes a disabled button's text as well; the enabled state stays as it is.
    Control<QPushButton>(controlId)->setText(platform::LoadString(stringId));
}

void CCorvaneView::DisableMachineButtons() {
    for (int id : {kClearErrorButton, kStopSpindleButton, kMoveToViewButton, kPauseButton}) {
        Control<QPushButton>(id)->setEnabled(false);
    }
}

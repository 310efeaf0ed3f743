/*
 * Builds the machine panel and keeps it in step with the machine through two timers. The poll
 * timer drives RefreshPanel, which polls the machine into the document's shared status record,
 * sends on what the operator changed in the spindle spin and the override edits, and then redraws
 * values, lamps, buttons and the state text from that record. The write timer only resets the
 * machine's write event. Dialogs and waits can run an event loop inside a refresh, so flags such
 * as m_refreshFree, m_closing and m_handyPanelDialog decide what a nested tick may do. The
 * constructor must have built the controls before OnInitialUpdate fills them and starts the
 * timers; after a lost connection ReinitPanel brings the same controls up to date.
 */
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
#include "app/PanelGroups.h"
#include "app/PanelIds.h"
#include "app/PanelUi.h"
#include "app/ToolProfileFile.h"
#include "controls/CColorLabel.h"
#include "controls/CImageStatic.h"
#include "controls/COnOffLamp.h"
#include "controls/COverrideEntry.h"
#include "controls/CRepeatArrow.h"
#include "controls/CSpeedSpin.h"
#include "controls/CStateLamp.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"
#include "controls/RunningSpeed.h"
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

// The status keeps its condition bits from bit 6 upwards, so bit n sits at index n - 6: bit 6 at 0
// and bit 8 at 2.
constexpr std::size_t kConditionBit6 = 6 - 6;
constexpr std::size_t kConditionBit8 = 8 - 6;
// The ID that CheckNoResponse looks for among the status's errorIds; it alone leads to the
// reconnect dialog.
constexpr unsigned kNoResponseText = 3001;
constexpr int kToolSensorFault = 4;
// Counted in calls of ShowStateText during an error, not in milliseconds.
constexpr int kErrorDetailTicks = 7;
// Counted in calls of WatchMagazine with a tool changer present, so the real interval follows the
// poll timer.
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
    // The three member pointers let one loop serve every row: s.*(row.status) reads the reported
    // percentage, settings.*(row.setting) the stored one, and apply is called on the machine
    // object.
    std::uint16_t MachineStatus::*status;
    int MachineParam::*setting;
    int (CCGBase::*apply)(int);
};
// The order spindle, move, cut is also the order of m_overrideEntries and of the last[] array in
// ApplyOverrides, which share this index. The rows have static lifetime, so the constructor's
// callbacks may keep references to them.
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
    // The multiplication comes first so that the integer division loses only the final fraction:
    // 12000 rpm running at 150 % gives 1200000 / 150 = 8000. An override of 0 counts as 25, so
    // 1000 rpm gives 4000.
    return runningSpeed * 100 /
           std::clamp(overridePercent, kSpindleOverrideLow, kSpindleOverrideHigh);
}

}  // namespace

// Only the lowest bit of the command set picks the list: even values get the two native entries,
// odd ones the eight NC code entries. Each entry pairs the text's string ID with the coordinate
// system code kept in the settings. The lists are static, so the returned reference stays valid.
const std::vector<CCorvaneView::CoordEntry>& CCorvaneView::CoordEntries(int commandSet) {
    static const std::vector<CoordEntry> native = {{2000, 1}, {2001, 10}};
    static const std::vector<CoordEntry> ncCode = {{2002, 3}, {2003, 4}, {2004, 5}, {2005, 6},
                                                   {2006, 7}, {2007, 8}, {2008, 2}, {2001, 10}};
    return (commandSet & 1) == 0 ? native : ncCode;
}

// The order matters: the fonts are handed to the groups in BuildForm, and the override entries and
// the spin's hold need the controls that BuildForm makes. The timers are only connected here;
// OnInitialUpdate starts them, so no tick comes before the panel is filled.
CCorvaneView::CCorvaneView(CCorvaneDoc& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setObjectName(QStringLiteral("panel"));
    CreateFonts();
    BuildForm();
    for (std::size_t i = 0; i < std::size(kOverrideRows); ++i) {
        const OverrideRow& row = kOverrideRows[i];
        // The entry gets a callback instead of a number, so it reads the setting as it stands at
        // that moment, also after a reconnect has read the settings anew.
        auto* entry = new COverrideEntry(
            Control<QLineEdit>(row.edit), row.low, row.high,
            [this, &row] { return m_doc.Settings().*(row.setting); }, this);
        entry->WatchArrow(Control<CRepeatArrow>(row.down));
        entry->WatchArrow(Control<CRepeatArrow>(row.up));
        m_overrideEntries[i] = entry;
    }
    // The profile is asked for at each call, so a typed speed is judged by the spindle in use
    // then, not by the one in use when the panel was built.
    Control<CSpeedSpin>(kSpindleSpin)->SetHold([this](int typed) {
        return RunningSpeed(typed, m_doc.GetCurrentSpindleProfile());
    });
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { OnTimer(kPollTimer); });
    connect(&m_writeTimer, &QTimer::timeout, this, [this] { OnTimer(kWriteTimer); });
}

CCorvaneView::~CCorvaneView() = default;

void CCorvaneView::CreateFonts() {
    // Keeps ShowRecord away from the level bar until OnInitialUpdate has given the bar its lamps;
    // the first RefreshPanel there runs before SetUpLevelBar.
    m_levelBarReady = 0;
    const QString face = platform::LoadString(kPanelFace);
    m_largeFont = QFont(face, 28);
    m_middleFont = QFont(face, 18);
    m_smallFont = QFont(face, 14);
    m_labelFont = QFont(platform::LoadString(kLabelFace), 10);
}

// Lays the seven groups out on one grid and then connects their controls. The groups come first
// because the connections look the controls up by ID.
void CCorvaneView::BuildForm() {
    auto* root = new QGridLayout(this);
    root->setHorizontalSpacing(18);
    const panel_groups::Fonts fonts{m_largeFont, m_middleFont, m_smallFont, m_labelFont, font()};
    root->addWidget(panel_groups::BuildPosition(this, fonts), 0, 0, 2, 1);
    root->addWidget(panel_groups::BuildSpeeds(this, fonts), 2, 0);
    root->addWidget(panel_groups::BuildState(this, fonts), 0, 2, 2, 1);
    root->addWidget(panel_groups::BuildDistance(this, fonts), 0, 1);
    root->addWidget(panel_groups::BuildOverrides(this), 1, 1);
    root->addWidget(panel_groups::BuildUnits(this, fonts), 2, 1);
    root->addWidget(panel_groups::BuildMagazine(this), 2, 2);

    // The activated signal comes only from the operator's choice, not from clear, addItem or
    // setCurrentIndex, so FillCoordCombo can rebuild the list without sending a coordinate change.
    connect(Control<QComboBox>(kCoordCombo), &QComboBox::activated, this,
            [this] { OnCoordSysChange(); });
    connect(Control<QPushButton>(kPauseButton), &QPushButton::clicked, this,
            [this] { OnPauseResume(); });
    connect(Control<QPushButton>(kStopSpindleButton), &QPushButton::clicked, this,
            [this] { OnStopSpindle(); });
    connect(Control<QPushButton>(kMoveToViewButton), &QPushButton::clicked, this,
            [this] { OnMoveToView(); });
    connect(Control<QPushButton>(kClearErrorButton), &QPushButton::clicked, this,
            [this] { OnClearError(); });
    connect(Control<QPushButton>(kStopCuttingButton), &QPushButton::clicked, this,
            [this] { OnStopCutting(); });
}

// Fills the panel for the document's machine and starts the timers. RefreshPanel runs once before
// the lamps and arrows are set up, so the values are on show early; m_refreshFree must be 1 for
// it, or it would return before drawing anything.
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

    SetUpMagazineLamps(settings);
    Control<QLabel>(kHoursValue)->setText(Number(0));
    Control<QLabel>(kMinutesValue)->setText(Number(0));
    Control<CImageStatic>(kOutputTimeIcon)->SetBitmap(289, 0, kDialogBackground);

    SetUpStockerLabels();
    SetUpLampsAndIcons(settings);
    SetUpOverrideArrows(settings);
    SetUpLevelBar();
    SetUpSpindleSpin(machine, settings, status);

    // The last reported overrides start at 100. A machine that reports 100 therefore leaves the
    // edits as filled from the settings, while any other percentage counts as a change and
    // overwrites its edit at the next refresh.
    m_lastSpindleOverride = 100;
    m_lastMoveOverride = 100;
    m_lastCutOverride = 100;
    ShowUnitLamps();
    m_commandRunning = 0;
    m_refreshFree = 1;
    m_levelBarReady = 1;
}

// Until the port has been read, every lamp shows state 2 (present) when there is a tool changer,
// and the off state when there is none.
void CCorvaneView::SetUpMagazineLamps(const MachineParam& settings) {
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        auto* lamp = Control<CStateLamp>(kMagazineLamps[i]);
        const int* b = kMagazineBitmaps[i];
        lamp->SetBitmaps(b[0], 0, b[1], 0, b[2], 0, b[3], 0, kDialogBackground);
        m_magazine.AddLamp(i, lamp);
    }
    for (int i = 0; i < CLampGroup::kLamps; ++i) {
        m_magazine.SetLamp(i, settings.nATC > 0 ? 2 : CLampGroup::kOffState);
    }
    // The nibble read from the port is 0 to 15, so -1 never matches and the first WatchMagazine
    // pass that looks at the port redraws the lamps.
    m_lastMagazineNibble = -1;
    m_watchMagazine = 1;
}

void CCorvaneView::SetUpStockerLabels() {
    for (int k = 0; k < CStockerLabels::kStockers; ++k) {
        m_stockerLabels.AddPair(k, Control<CColorLabel>(kStockerNames[k]),
                                Control<CColorLabel>(kStockerTimes[k]));
    }
    m_stockerLabels.SetFont(m_labelFont);
    RefreshStockerLabels();
}

// Gives the lamps and icons their bitmaps. Only the two rotary axis lamps are also switched here;
// the tool sensor, handy panel and rotary unit lamps get their state from ShowUnitLamps.
void CCorvaneView::SetUpLampsAndIcons(const MachineParam& settings) {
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
}

// Gives each arrow its row's limits and step and the edit it belongs to, then puts the stored
// override into the edit. ApplyOverrides later reads the edit's text, so an arrow's change reaches
// the machine the same way as a typed one.
void CCorvaneView::SetUpOverrideArrows(const MachineParam& settings) {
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
}

void CCorvaneView::SetUpLevelBar() {
    for (int i = 0; i < CLampBar::kLamps; ++i) {
        // Lamps 0 to 5 use bitmap 349 and the later ones 350; all share 351.
        m_levelBar.AddLamp(i < 6 ? 349 : 350, 351, Control<COnOffLamp>(kLevelLamps[i]), i);
    }
    m_levelBar.SetLevel(-1);
}

// Sets the spin's range and then its value, in that order: a QSpinBox holds setValue to its
// current range, which is 0 to 99 by default, so 8000 set first would end as 99.
void CCorvaneView::SetUpSpindleSpin(CCGBase* machine, const MachineParam& settings,
                                    MachineStatus& status) {
    if (machine) {
        machine->QueryStatus(&status, settings.eCoordSys);
    }
    auto* spin = Control<QSpinBox>(kSpindleSpin);
    const SpindleProfile& spindle = m_doc.GetCurrentSpindleProfile();
    // The whole range of the profile: 16-bit positions would turn 50000 rpm into -15536.
    spin->setRange(spindle.nMinRev, spindle.nMaxRev);
    m_doc.PollMachine();
    spin->setValue(CommandedSpeed(status.spindleSpeed, settings.nOvrSpindleRev));
    // The value is read back from the spin instead of taken from the calculation. A speed outside
    // the range is held to its limit, and remembering the unheld number would look to
    // FollowSpindle like a change by the operator.
    m_lastSpinPosition = spin->value();
}

// Shows which units are present. The remembered sensor state and the lamp are set together to the
// fault state, because ShowRecord touches the lamp only when the state differs from the remembered
// one.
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

// Brings an existing panel up to date after a reconnect, without making lamps or starting timers
// again. Clearing m_machineLost lets RefreshPanel poll again. Called from CheckNoResponse, it runs
// inside a refresh with m_refreshFree still 0, so the nested RefreshPanel stops after the handy
// panel check and a later tick draws the values.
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
        // The first entry that matches the stored code is selected; a code that is not in this
        // command set's list leaves the first entry selected.
        if (entries[i].coordSys == settings.eCoordSys && selected == 0) {
            selected = static_cast<int>(i);
        }
    }
    combo->setCurrentIndex(selected);
}

void CCorvaneView::SetUnitTexts() {
    // Only a bInch of exactly 1 selects inch texts; without an application object the panel shows
    // millimetres.
    const int inch = CCorvaneApp::Get() ? CCorvaneApp::Get()->bInch : 0;
    const QString length = platform::LoadString(inch == 1 ? kInchText : kMmText);
    for (int id : {kXUnit, kYUnit, kZUnit, kXDistanceUnit, kYDistanceUnit, kZDistanceUnit}) {
        Control<QLabel>(id)->setText(length);
    }
    Control<QLabel>(kFeedUnit)->setText(
        platform::LoadString(inch == 1 ? kInchPerMinText : kMmPerMinText));
}

// A negative value leaves its edit untouched, so a caller can change one override alone: (-1, 50,
// -1) sets only the move override. Nothing is sent here; ApplyOverrides picks the text up at a
// later refresh.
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

// Setting the index from code does not emit activated, so the change handler has to be called
// here.
void CCorvaneView::SelectCoordSystem(int index) {
    Control<QComboBox>(kCoordCombo)->setCurrentIndex(index);
    OnCoordSysChange();
}

// Reads every tool file of the user's folder anew. m_tools and m_toolPaths are parallel: entry i
// of one belongs to entry i of the other. A path is therefore added only after AddNew has supplied
// a tool, and both are emptied together.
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

// Matches each stocker's stored path with the tool files just read and shows the tool's name and
// used time. The paths are compared as plain text, so a different spelling of the same file does
// not match. Without a tool changer the search is skipped and the labels end hidden.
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
                // The used time is kept as hours plus remaining seconds and handed on in seconds:
                // 2 hours and 1800 seconds give 9000.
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
        // The lamps run top to bottom but the stockers bottom to top. With four lamps, lamp 0 is
        // stocker 4 and reads bit 3, and lamp 3 is stocker 1 and reads bit 0. The current tool's
        // stocker takes state 1 whatever its bit says. With tool 2 and port value 8, the states
        // are 0, 2, 1, 2.
        const int stocker = CLampGroup::kLamps - i;
        const int state = tool == stocker ? 1 : ((present >> (3 - i)) & 1) ? 0 : 2;
        m_magazine.SetLamp(i, state);
    }
    // Tools count from 1 and the label pairs from 0, so no current tool (0) gives -1.
    m_stockerLabels.Highlight(tool - 1);
}

// Handles both timers. Closing comes before the connected test, because CheckNoResponse leaves the
// document unconnected when it asks for a close. While the document is unconnected or the system
// suspended, ticks do no machine work.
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
    // The position in the event loop is asked for again, and either timer may finish the close.
    // FinishClose returns at once when the document is already closed, as it is after a simulated
    // machine's close in this same tick.
    if (m_doc.IsClosePending() && AtTopOfEventLoop()) {
        m_doc.FinishClose();
    }
}

// One pass of the panel: poll, send the operator's changes, draw, then handle errors. The handy
// panel check stands before the m_refreshFree test and so also runs in ticks nested under a pass;
// everything after it runs in one pass at a time.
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

    // Once a poll finds the connection gone, polling stops and the panel works on the last record,
    // until ReinitPanel or OnInitialUpdate clears the flag.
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
        // Marking the document unconnected while the emergency stop dialog runs makes OnTimer skip
        // its refreshes, so no nested tick polls or draws behind the dialog.
        m_doc.SetConnected(0);
        ShowEmergencyStop();
        m_doc.SetConnected(1);
    }
    // This stays the last step that deals with the machine: a reconnect in it replaces the machine
    // object, and the local pointer taken at the top must not be used afterwards.
    CheckNoResponse(s);
    m_refreshFree = 1;
}

void CCorvaneView::ShowRecord() {
    const MachineStatus& s = m_doc.Status();
    const MachineParam& settings = m_doc.Settings();
    // During the origin search the positions are blanked instead of shown.
    if (s.stateFlags[kOriginSearchFlag]) {
        ClearPositions();
    } else {
        ShowPositions(s, settings);
    }
    // A spindle whose speed the profile does not control shows 0, whatever speed the status
    // carries.
    const bool spindleShown = m_doc.GetCurrentSpindleProfile().bCtrlRev == 1;
    Control<QLabel>(kSpindleValue)->setText(Number(spindleShown ? s.spindleSpeed : 0));
    Control<QSpinBox>(kSpindleSpin)->setEnabled(s.working && s.spindleSpeed > 0);
    if (m_levelBarReady) {
        m_levelBar.SetLevel(s.loadLevel);
    }
    // An offset code of 0 shows the same text as an empty stocker; 54 shows as G54.
    Control<QLabel>(kWorkOffsetLabel)
        ->setText(s.workOffsetCode == 0 ? platform::LoadString(kNoToolName)
                                        : QStringLiteral("G%1").arg(s.workOffsetCode));
    // Every state other than the fault is folded into 0, so a change between two good states does
    // not redraw the lamp.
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
        // The first three calls in a row that find an outside move only count; the fourth opens
        // the dialog. A single call without one resets the count, so a short movement opens
        // nothing. A nested call while the dialog is open also lands on the reset, because
        // m_handyPanelDialog is 1 then.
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
    // Only the native command set in machine coordinates has its axis values converted before
    // formatting; the distances below are never converted.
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
        // Distances are shown without their sign, so -12.5 appears as 12.5.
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
    // The reported speed is first brought back to the speed before the override, the scale the
    // spin works in: 15000 at 150 % is 10000. If that is unchanged and the spin has moved, the
    // spin's position is sent; if it is a new speed above 0, the spin follows it. A stopped
    // spindle gives 0 and keeps the remembered speed, so a spin moved meanwhile is sent once the
    // spindle runs at that speed again.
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
    // These hold what the machine last reported, not what was last sent. After 150 is typed over
    // 100, a machine still reporting 100 counts as unchanged, so the typed 150 stays in the edit.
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
            // The text is rewritten only when it differs from the value in use: 300 typed for the
            // spindle becomes 200, while a valid entry is left alone.
            if (edit->text() != Number(v)) {
                edit->setText(Number(v));
            }
        }
        // Comparing with the setting sends each new value once. The setting is stored before the
        // call, so later passes with the same value send nothing. A change reported by the machine
        // takes this path too and is stored in the settings.
        if (v != settings.*(row.setting)) {
            settings.*(row.setting) = v;
            (m_doc.Machine()->*(row.apply))(v);
        }
    }
}

// Redraws the lamps when the port or the current tool changes, and reloads machine parameters when
// the machine moves below the reload position. While the tool changer is busy the port is not
// followed, but a reported stocker change still redraws.
void CCorvaneView::WatchMagazine(const MachineStatus& s, const MachineParam& settings) {
    CCGBase* machine = m_doc.Machine();
    if (settings.nATC <= 0) {
        return;
    }
    if (!machine->IsAtcBusy() && m_watchMagazine == 1) {
        // Only the low four bits belong to the magazine, so a change in the word's other bits does
        // not cause a redraw.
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
        // The query fills its own record, so the shared status the panel is drawn from stays as
        // the poll left it.
        MachineStatus query;
        machine->QueryMachineStatus(&query);
        // Only the step from at or above 415 to below it triggers the reload: 420 then 410 does,
        // 410 then 400 does not. Since only every eleventh pass takes a sample, a short trip
        // across and back between samples goes unnoticed.
        if (query.x < kMagazineReloadX && m_lastMachineX >= kMagazineReloadX) {
            machine->ReloadParameters(2);
        }
        m_lastMachineX = query.x;
    }
}

// Picks one state text by rank: origin search, paused, skipping, moving, standby, and not ready
// when none applies. Open covers add a line each. An error replaces all of this with the machine's
// error texts.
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
    // Setting the text resets the cursor and the scroll position, so it happens only on a change.
    // The line ends were converted above because toPlainText returns line feeds; with carriage
    // returns left in, the comparison would differ at every tick with more than one line.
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
    // The record is polled anew because it dates from before the dialog. The initial moves start
    // only if the machine is still not ready and condition bit 6 is clear.
    m_doc.PollMachine();
    const MachineStatus& s = m_doc.Status();
    if (!s.stateFlags[kReadyFlag] && !s.conditionBits[kConditionBit6] && m_doc.Machine()) {
        m_doc.Machine()->InitialMoves();
    }
}

// Any error that carries an ID closes the open modal dialog; only the no-response error goes on to
// offer a reconnect.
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
    // Unconnected, the document gets no refresh from the timers while the dialog below is open. If
    // the operator declines or the reconnect fails, it is m_closing that lets a later tick close
    // the document.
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

// Enables each button by the machine's state, and leaves them all alone while a command runs.
// Pause stays enabled when paused because the same button then resumes. Clear Error is enabled in
// every state.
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

// The buttons stay disabled only while m_commandRunning is set; otherwise the next refresh enables
// them again through UpdateButtons.
void CCorvaneView::DisableMachineButtons() {
    for (int id : {kClearErrorButton, kStopSpindleButton, kMoveToViewButton, kPauseButton}) {
        Control<QPushButton>(id)->setEnabled(false);
    }
}

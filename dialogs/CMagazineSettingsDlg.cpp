/*
 * Edits the settings of four tool stockers and runs the tool-length measurement from one grid.
 * OnInitDialog loads the user tools and turns the stored settings into list entries; choices then
 * pass through OnToolChange and ShowOffsets, and accept() turns the entries back into paths and
 * offset numbers. OnTimer keeps the controls in step with the machine, enabling a stocker's
 * controls only while it holds a tool. MeasureStockers keeps m_measuring set around the machine
 * call, which OnTimer, accept() and reject() consult, while m_stopped carries a stop request back
 * to it.
 */
#include "dialogs/CMagazineSettingsDlg.h"

#include <utility>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/ToolDialogLayout.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/CLocaleText.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using namespace tool_ids;

namespace {

constexpr int kLengthBitmap = 397;
constexpr int kDiameterBitmap = 396;
// Offsets 1 to 8 can be chosen for the diameter, while the length list ends at kStockers because a
// stocker uses its own number there.
constexpr int kDiameterOffsets = 8;
constexpr int kSecondsPerHour = 3600;

// Columns of the grid.
enum Column {
    kNumberColumn,
    kToolColumn,
    kTimeColumn,
    kFirstLine,
    kLengthNumberColumn,
    kLengthValueColumn,
    kLengthUnitColumn,
    kMeasureColumn,
    kSecondLine,
    kDiameterNumberColumn,
    kDiameterValueColumn,
    kDiameterUnitColumn,
};

QLabel* Head(unsigned stringId) {
    auto* label = new QLabel(LoadString(stringId));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

CMagazineSettingsDlg::CMagazineSettingsDlg(MachineParam* settings, MachineStatus* status,
                                           CCGBase* machine, std::string userToolFolder,
                                           QWidget* parent)
    : CMachineDialog(kTemplateId, parent), m_userToolFolder(std::move(userToolFolder)) {
    // These three members are inherited, so they are assigned here and not in the initialiser
    // list. Each may be null; the methods test them before use.
    m_settings = settings;
    m_status = status;
    m_machine = machine;
    setWindowTitle(LoadString(kMagazineCaption));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    AddHeads(grid);
    for (int n = 0; n < kStockers; ++n) {
        AddStockerRow(grid, n);
    }
    grid->setColumnStretch(kToolColumn, 1);
    QLayout* bottom = BuildBottomRow();

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(bottom);
}

void CMagazineSettingsDlg::AddHeads(QGridLayout* grid) {
    auto* lengthHead = new QHBoxLayout;
    lengthHead->addWidget(platform::RegisterControl(new CImageStatic, kLengthPictureId));
    lengthHead->addWidget(
        platform::RegisterControl(new QLabel(LoadString(kLengthOffsetNumber)), kLengthHeadId));
    lengthHead->addStretch(1);
    auto* diameterHead = new QHBoxLayout;
    diameterHead->addWidget(platform::RegisterControl(new CImageStatic, kDiameterPictureId));
    diameterHead->addWidget(
        platform::RegisterControl(new QLabel(LoadString(kDiameterOffsetNumber)), kDiameterHeadId));
    diameterHead->addStretch(1);
    grid->addLayout(lengthHead, 0, kLengthNumberColumn, 1, 4);
    grid->addLayout(diameterHead, 0, kDiameterNumberColumn, 1, 3);

    grid->addWidget(Head(kNumberHead), 1, kNumberColumn);
    grid->addWidget(Head(kToolHead), 1, kToolColumn);
    grid->addWidget(Head(kTimeInUseHead), 1, kTimeColumn);
    grid->addWidget(Head(kNumberHead), 1, kLengthNumberColumn);
    grid->addWidget(Head(kOffsetHead), 1, kLengthValueColumn);
    grid->addWidget(Head(kNumberHead), 1, kDiameterNumberColumn);
    grid->addWidget(Head(kOffsetHead), 1, kDiameterValueColumn);
    // kDiameterUnitColumn is the last column, number 11, so adding 1 gives the full width of 12
    // columns.
    grid->addWidget(MakeEtchedLine(true), 2, kNumberColumn, 1, kDiameterUnitColumn + 1);
    // The lines between the sections run down the stockers' rows, below the line under the heads.
    grid->addWidget(MakeEtchedLine(false, kFirstLineId), 3, kFirstLine, kStockers, 1);
    grid->addWidget(MakeEtchedLine(false, kSecondLineId), 3, kSecondLine, kStockers, 1);
}

void CMagazineSettingsDlg::AddStockerRow(QGridLayout* grid, int n) {
    const Row& ids = kRows[static_cast<std::size_t>(n)];
    // Rows 0 and 1 hold the heads and row 2 the line below them, so stocker 0 starts at row 3 and
    // stocker 3 ends at row 6, the same rows the vertical lines span.
    const int row = 3 + n;
    auto* number = new QLabel(QString::number(n + 1));
    number->setAlignment(Qt::AlignCenter);
    grid->addWidget(number, row, kNumberColumn);
    auto* tool = platform::RegisterControl(new QComboBox, ids.tool);
    tool->setMinimumContentsLength(16);
    tool->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(tool, row, kToolColumn);
    auto* time = platform::RegisterControl(new QLabel, ids.time);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room is reserved for a long time in use, so the column does not change width when another
    // tool is chosen.
    time->setMinimumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("9999.9h")));
    grid->addWidget(time, row, kTimeColumn);
    auto* lengthNumber = MakeSunkenText(ids.lengthNumber, QString::number(n + 1));
    lengthNumber->setMinimumWidth(0);
    lengthNumber->setAlignment(Qt::AlignCenter);
    grid->addWidget(lengthNumber, row, kLengthNumberColumn);
    grid->addWidget(MakeSunkenText(ids.lengthValue), row, kLengthValueColumn);
    grid->addWidget(platform::RegisterControl(new QLabel, ids.lengthUnit), row, kLengthUnitColumn);
    auto* measure = platform::RegisterControl(new QPushButton(LoadString(kMeasure)), ids.measure);
    grid->addWidget(measure, row, kMeasureColumn);
    auto* diameter = platform::RegisterControl(new QComboBox, ids.diameterNumber);
    grid->addWidget(diameter, row, kDiameterNumberColumn);
    grid->addWidget(MakeSunkenText(ids.diameterValue), row, kDiameterValueColumn);
    grid->addWidget(platform::RegisterControl(new QLabel, ids.diameterUnit), row,
                    kDiameterUnitColumn);
    // The length-offset number is always the stocker's own; its list is never shown.
    auto* lengthList = platform::RegisterControl(new QComboBox(this), ids.lengthList);
    lengthList->hide();

    // activated fires only on a user's choice, so the setCurrentIndex calls in OnInitDialog and
    // OnToolChange do not run these handlers. The stocker number is captured by value because n
    // ends with this call.
    connect(tool, &QComboBox::activated, this, [this, n] { OnToolChange(n); });
    connect(diameter, &QComboBox::activated, this, [this] { ShowOffsets(); });
    const int mask = kStockerMasks[static_cast<std::size_t>(n)];
    connect(measure, &QPushButton::clicked, this, [this, mask] { MeasureStockers(mask); });
}

QLayout* CMagazineSettingsDlg::BuildBottomRow() {
    auto* measureAll =
        platform::RegisterControl(new QPushButton(LoadString(kMeasureAll)), kMeasureAllId);
    auto* stop =
        platform::RegisterControl(new QPushButton(LoadString(kStopMeasuring)), kStopMeasuringId);
    connect(measureAll, &QPushButton::clicked, this, [this] { MeasureStockers(kAllStockers); });
    connect(stop, &QPushButton::clicked, this, [this] { OnStopMeasuring(); });
    QDialogButtonBox* buttons = MakeOkCancel(this, Qt::Horizontal);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(measureAll);
    bottom->addWidget(stop);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    return bottom;
}

CMagazineSettingsDlg::~CMagazineSettingsDlg() = default;

int CMagazineSettingsDlg::Occupancy() const {
    // The low four bits are the stockers, bit 0 for stocker 0. Without a status record every
    // stocker reads as empty.
    return m_status ? m_status->portWords[kStockerPortWord] & 0xF : 0;
}

int CMagazineSettingsDlg::CurrentTool() const {
    return m_machine ? m_machine->GetCurrentTool() : 0;
}

// Tool numbers start at 1 and stockers at 0, hence the + 1. With occupancy 5 and tool 2 in the
// spindle, stockers 0 and 2 hold by their bits and stocker 1 by the spindle; stocker 3 does not.
bool CMagazineSettingsDlg::Holds(int stocker, int currentTool) const {
    return currentTool == stocker + 1 ||
           (Occupancy() & kStockerMasks[static_cast<std::size_t>(stocker)]) != 0;
}

void CMagazineSettingsDlg::OnInitDialog() {
    CMachineDialog::OnInitDialog();
    const std::array<CImageStatic*, 2> pictures{
        FindControl<CImageStatic>(this, kLengthPictureId),
        FindControl<CImageStatic>(this, kDiameterPictureId)};
    const std::array<int, 2> bitmaps{kLengthBitmap, kDiameterBitmap};
    m_helper.SetBitmaps(pictures, bitmaps, kDialogBackground);
    m_tools.Clear();
    m_tools.AppendFolder(m_userToolFolder);

    const int current = CurrentTool();
    // Paths of empty stockers are cleared in the settings themselves, before the next loop reads
    // them, so those rows start at entry 0. This happens on opening and does not wait for OK.
    for (int n = 0; n < kStockers; ++n) {
        // A stocker whose tool is in the spindle keeps it.
        if (m_settings && !Holds(n, current)) {
            m_settings->stockParam[static_cast<std::size_t>(n)].szToolPath.clear();
        }
    }
    for (int n = 0; n < kStockers; ++n) {
        const Row& ids = kRows[static_cast<std::size_t>(n)];
        auto* tool = FindControl<QComboBox>(this, ids.tool);
        // Entry 0 means no tool, which shifts the tools by one: list entry i + 1 is
        // m_tools.records[i], and accept() takes m_tools.paths[entry - 1].
        tool->addItem(LoadString(kNoStockerTool));
        for (int i = 0; i < m_tools.Size(); ++i) {
            tool->addItem(QString::fromStdString(m_tools.records[i].szName));
        }
        auto* lengthList = FindControl<QComboBox>(this, ids.lengthList);
        lengthList->addItem(LoadString(kNoLengthOffset));
        auto* diameter = FindControl<QComboBox>(this, ids.diameterNumber);
        diameter->addItem(LoadString(kNoDiameterOffset));
        for (int k = 1; k <= kDiameterOffsets; ++k) {
            // One loop fills both lists: the length list takes only 1 to 4, the diameter list all
            // of 1 to 8. As entry 0 means no offset, an entry's index equals its offset number.
            if (k <= kStockers) {
                lengthList->addItem(QString::number(k));
            }
            diameter->addItem(QString::number(k));
        }

        int entry = 0;
        if (m_settings) {
            const StockParam& stocker = m_settings->stockParam[static_cast<std::size_t>(n)];
            // FindPath's index is moved up by one for the entry 0, so a result of -1 for an
            // unknown path becomes 0 and is told apart from an empty path just below.
            entry = stocker.szToolPath.empty() ? 0 : m_tools.FindPath(stocker.szToolPath) + 1;
            if (entry == 0 && !stocker.szToolPath.empty()) {
                entry = -1;  // a tool no longer in the folder: nothing chosen
            }
        }
        tool->setCurrentIndex(entry);
        ShowTime(n, entry);
        lengthList->setCurrentIndex(n + 1);
        const int offset =
            m_settings ? m_settings->stockParam[static_cast<std::size_t>(n)].nToolDiaComp : 0;
        // A stored number outside 0 to 8, such as 9, is shown as no offset.
        diameter->setCurrentIndex(offset < 0 || offset > kDiameterOffsets ? 0 : offset);
        // m_entries remembers the accepted entry of each stocker; OnToolChange compares against it
        // and returns to it when a choice is refused.
        m_entries[static_cast<std::size_t>(n)] = entry;
    }
    ShowOffsets();
    const QString unit = LoadString(m_inch ? kInch : kMillimetre);
    for (const Row& ids : kRows) {
        FindControl<QLabel>(this, ids.lengthUnit)->setText(unit);
        FindControl<QLabel>(this, ids.diameterUnit)->setText(unit);
    }
    m_measuring = 0;
    // Timer id 0 marks this direct call: the controls get their first enabled state now, and the
    // base class's tick handling is left out.
    OnTimer(0);
}

// entry is a list index: above 0 a tool, 0 no tool, and -1 a tool that was not found, whose time
// stays blank. Seconds are added as a fraction of an hour, so 12 hours and 1800 seconds show as
// 12.5h.
void CMagazineSettingsDlg::ShowTime(int stocker, int entry) {
    auto* time = FindControl<QLabel>(this, kRows[static_cast<std::size_t>(stocker)].time);
    if (entry > 0) {
        const ToolProfile& tool = m_tools.records[entry - 1];
        const double hours =
            tool.dwUsedTimeHour + static_cast<double>(tool.dwUsedTimeSecond) / kSecondsPerHour;
        time->setText(QString::fromStdString(ctext::Format("%4.1f", hours)) + QStringLiteral("h"));
    } else if (entry == 0) {
        time->setText(LoadString(kNoToolTime) + QStringLiteral("h"));
    } else {
        time->clear();
    }
}

// Both lists index the same toolComp array, shifted by one for their entry 0: diameter offset 5
// shows toolComp[4].dCutter, while stocker 0 with length offset 1 shows toolComp[0].dLength. Index
// 0, no selection or missing settings give the no-offset text.
void CMagazineSettingsDlg::ShowOffsets() {
    for (const Row& ids : kRows) {
        const int length = FindControl<QComboBox>(this, ids.lengthList)->currentIndex();
        const int diameter = FindControl<QComboBox>(this, ids.diameterNumber)->currentIndex();
        FindControl<QLabel>(this, ids.lengthValue)
            ->setText(
                length > 0 && m_settings
                    ? LengthText(m_settings->toolComp[static_cast<std::size_t>(length - 1)].dLength,
                                 m_inch)
                    : LoadString(kNoLengthOffset));
        FindControl<QLabel>(this, ids.diameterValue)
            ->setText(
                diameter > 0 && m_settings
                    ? LengthText(
                          m_settings->toolComp[static_cast<std::size_t>(diameter - 1)].dCutter,
                          m_inch)
                    : LoadString(kNoDiameterOffset));
    }
}

void CMagazineSettingsDlg::OnToolChange(int stocker) {
    auto* tool = FindControl<QComboBox>(this, kRows[static_cast<std::size_t>(stocker)].tool);
    const int entry = tool->currentIndex();
    for (int other = 0; other < kStockers; ++other) {
        // A tool may sit in one stocker only, but entry 0 may repeat. If stocker 0 has entry 2 and
        // stocker 1 picks 2 as well, stocker 1 goes back to its remembered entry and neither its
        // time nor m_entries changes.
        if (entry != 0 && other != stocker && m_entries[static_cast<std::size_t>(other)] == entry) {
            if (CCorvaneApp* app = CCorvaneApp::Get()) {
                app->MessageBoxId(kToolInOtherStocker);
            }
            tool->setCurrentIndex(m_entries[static_cast<std::size_t>(stocker)]);
            return;
        }
    }
    ShowTime(stocker, entry);
    m_entries[static_cast<std::size_t>(stocker)] = entry;
}

// Shows the user that the dialog cannot be ended during a measurement; accept() and reject()
// refuse on their own too, which also covers Escape.
void CMagazineSettingsDlg::EnableEndButtons(bool enable) {
    FindControl<QPushButton>(this, platform::kIdOk)->setEnabled(enable);
    FindControl<QPushButton>(this, platform::kIdCancel)->setEnabled(enable);
}

// mask has one bit for each stocker to measure: 4 asks for stocker 2 alone, 15 for all four.
void CMagazineSettingsDlg::MeasureStockers(int mask) {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!app || !m_machine) {
        return;
    }
    m_stopped = 0;
    // The request to attach the cable is repeated until the sensor reports no fault. Cancel leaves
    // here, before m_measuring is set or a button disabled, so nothing needs undoing.
    do {
        if (app->MessageBoxIdTypeHelp(kAttachSensorCable, platform::kMbOkCancel, 0) !=
            platform::kIdOk) {
            return;
        }
    } while (m_status && m_status->toolSensorState == kSensorFault);
    EnableEndButtons(false);
    m_measuring = 1;
    const int result = m_machine->MeasureToolLengths(mask);
    // An error from the machine is reported first, with its own text for result 6. Only with
    // result 0 does m_stopped matter: a stop requested during the call is then reported as
    // stopped, not as finished.
    if (result != 0) {
        app->MessageBoxText(LoadString(result == 6 ? kSensorLoose : kMeasurementStopped));
    } else if (m_stopped) {
        app->MessageBoxText(LoadString(kMeasurementStopped));
    } else {
        ShowOffsets();
        app->MessageBoxText(LoadString(kMeasurementFinished));
    }
    // Cleared only after the result message has returned, so until then the dialog still counts as
    // measuring and cannot be ended.
    m_measuring = 0;
    EnableEndButtons(true);
}

// Reached from the Stop button and from OnTimer on a sensor fault. The flag is set even without a
// machine, and MeasureStockers clears it before its next run.
void CMagazineSettingsDlg::OnStopMeasuring() {
    if (m_machine) {
        m_machine->StopMovement();
    }
    m_stopped = 1;
}

void CMagazineSettingsDlg::OnTimer(int timerId) {
    const bool sensorFault = m_status && m_status->toolSensorState == kSensorFault;
    // While measuring, the Measure buttons are locked so that no second run can start, and a
    // sensor fault stops the run as the button would. Otherwise each row follows its stocker,
    // because tools can be moved while the dialog is open.
    if (m_measuring) {
        for (const Row& ids : kRows) {
            FindControl<QPushButton>(this, ids.measure)->setEnabled(false);
        }
        FindControl<QPushButton>(this, kMeasureAllId)->setEnabled(false);
        if (sensorFault) {
            OnStopMeasuring();
        }
    } else {
        const int current = CurrentTool();
        for (int n = 0; n < kStockers; ++n) {
            const Row& ids = kRows[static_cast<std::size_t>(n)];
            const bool holds = Holds(n, current);
            FindControl<QComboBox>(this, ids.tool)->setEnabled(holds);
            FindControl<QComboBox>(this, ids.diameterNumber)->setEnabled(holds);
            FindControl<QPushButton>(this, ids.measure)->setEnabled(holds && !sensorFault);
        }
        // Measuring all needs at least one tool, in the spindle or in a stocker, besides a sensor
        // without fault.
        FindControl<QPushButton>(this, kMeasureAllId)
            ->setEnabled(!sensorFault && (current > 0 || Occupancy() != 0));
    }
    FindControl<QPushButton>(this, kStopMeasuringId)->setEnabled(m_measuring != 0);
    // The offsets are read again from the settings on each tick, so values changed there during a
    // measurement appear without waiting for its end.
    ShowOffsets();
    if (timerId != 0) {
        CMachineDialog::OnTimer(timerId);
    }
}

void CMagazineSettingsDlg::accept() {
    if (m_measuring) {
        return;
    }
    if (m_settings) {
        const int current = CurrentTool();
        for (int n = 0; n < kStockers; ++n) {
            const Row& ids = kRows[static_cast<std::size_t>(n)];
            StockParam& stocker = m_settings->stockParam[static_cast<std::size_t>(n)];
            const int entry = FindControl<QComboBox>(this, ids.tool)->currentIndex();
            // A path is stored only for a stocker that holds a tool now, even if its list still
            // shows one from before it was emptied. Entry 0 and the blank entry -1 both store an
            // empty path.
            stocker.szToolPath = Holds(n, current) && entry > 0
                                     ? m_tools.paths[static_cast<std::size_t>(entry - 1)]
                                     : std::string();
            stocker.nToolLenComp = FindControl<QComboBox>(this, ids.lengthList)->currentIndex();
            // currentIndex() can be -1 when nothing is selected; it is raised to 0, which means no
            // offset.
            stocker.nToolDiaComp =
                std::max(0, FindControl<QComboBox>(this, ids.diameterNumber)->currentIndex());
        }
    }
    // The base class ends the dialog last, once the settings hold the new values.
    CMachineDialog::accept();
}

void CMagazineSettingsDlg::reject() {
    if (!m_measuring) {
        CMachineDialog::reject();
    }
}

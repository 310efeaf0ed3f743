/*
 * Lets the operator change tools by hand and work the magazine cover, with the dialog locked
 * around each machine operation. The button handlers go through RunOperation, which greys the
 * controls, calls the machine and then has EnableControls work out anew which buttons suit the
 * tool now held. The chosen stocker drives the tool name on show and the Replace button, and its
 * index is kept in the JogDialogState for the next opening. m_controlsEnabled is the shared lock:
 * while it is 0, accept() and reject() do nothing. The three ways out close the cover and then
 * call the base class.
 */
#include "dialogs/CAttachToolDlg.h"

#include <array>
#include <utility>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "app/JogDialogState.h"
#include "controls/CImageStatic.h"
#include "controls/DialogBackground.h"
#include "dialogs/ToolDialogLayout.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using namespace tool_ids;

namespace {

// Bounds both the list and the index into stockParam; stocker number n has index n - 1 and
// occupancy bit n - 1.
constexpr int kStockers = 4;

QPushButton* Button(int id, unsigned textId) {
    return platform::RegisterControl(new QPushButton(LoadString(textId)), id);
}

// A step text that wraps at the width of its column: at least some 40 Latin letters (the width
// of a full-width letter would make it twice that in Japanese), wider when the other controls
// of the column are.
QLabel* WrappingLabel(unsigned textId) {
    QLabel* label = MakePlainLabel(textId);
    label->setWordWrap(true);
    // Ignored keeps the label's own preferred width out of the layout, so a long step wraps
    // instead of widening the column; the minimum width below is then the only floor.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
    return label;
}

}  // namespace

CAttachToolDlg::CAttachToolDlg(MachineParam* settings, MachineProfile* profile,
                               MachineStatus* status, JogDialogState* jogState, CCGBase* machine,
                               std::string userToolFolder, QWidget* parent)
    : CMachineDialog(kTemplateId, parent),
      m_userToolFolder(std::move(userToolFolder)),
      m_jogState(jogState) {
    m_settings = settings;
    m_profile = profile;
    m_status = status;
    m_machine = machine;
    setWindowTitle(LoadString(kAttachCaption));

    QGroupBox* selection = BuildSelectionGroup();
    QGroupBox* release = BuildReleaseGroup();
    QGroupBox* magazine = BuildMagazineGroup();
    QDialogButtonBox* buttons = BuildCloseRow();
    auto* left = new QVBoxLayout;
    left->addWidget(selection);
    left->addWidget(release);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(magazine);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(buttons);

    ConnectControls();
}

QGroupBox* CAttachToolDlg::BuildSelectionGroup() {
    auto* selection = new QGroupBox(LoadString(kToolSelection));
    auto* selectionGrid = new QGridLayout(selection);
    auto* stocker = platform::RegisterControl(new QComboBox, kStockerId);
    auto* stockerLabel = MakeMnemonicLabel(LoadString(kStockerNumber));
    stockerLabel->setBuddy(stocker);
    auto* toolName = MakeSunkenText(kToolNameId);
    toolName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for 24 wide letters, since the name changes with the stocker while the dialog is sized
    // just once, in OnInitDialog.
    toolName->setMinimumWidth(
        toolName->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('M'))));
    selectionGrid->addWidget(Button(kReplaceId, kReplace), 0, 0);
    selectionGrid->addWidget(MakePlainLabel(kToolIn), 0, 1);
    selectionGrid->addWidget(stockerLabel, 0, 2);
    selectionGrid->addWidget(stocker, 0, 3);
    selectionGrid->addWidget(toolName, 0, 4);
    selectionGrid->addWidget(Button(kReturnId, kReturn), 1, 0);
    selectionGrid->addWidget(MakePlainLabel(kHeldToolToStocker), 1, 1, 1, 4);
    selectionGrid->setColumnStretch(4, 1);
    return selection;
}

QGroupBox* CAttachToolDlg::BuildReleaseGroup() {
    auto* release = new QGroupBox(LoadString(kForcedReleaseGroup));
    auto* releaseGrid = new QGridLayout(release);
    releaseGrid->addWidget(Button(kReleaseId, kRelease), 0, 0);
    releaseGrid->addWidget(MakePlainLabel(kHeldToolImmediately), 0, 1);
    releaseGrid->addWidget(platform::RegisterControl(new CImageStatic, kReleasePictureId), 1, 0,
                           Qt::AlignCenter);
    releaseGrid->addWidget(MakePlainLabel(kSupportTheTool), 1, 1);
    releaseGrid->setColumnStretch(1, 1);
    return release;
}

// The steps wrap at the width of the stacked cover buttons and their pictures, so that the
// dialog fits a screen of 1024 pixels in either language.
QGroupBox* CAttachToolDlg::BuildMagazineGroup() {
    auto* magazine = new QGroupBox(LoadString(kMagazineToolGroup));
    auto* magazineGrid = new QGridLayout(magazine);
    magazineGrid->addWidget(WrappingLabel(kOpenCoverStep), 0, 0, 1, 2);
    magazineGrid->addWidget(platform::RegisterControl(new CImageStatic, kOpenPictureId), 1, 0,
                            Qt::AlignCenter);
    magazineGrid->addWidget(Button(kOpenCoverId, kOpenCover), 1, 1, Qt::AlignLeft);
    magazineGrid->addWidget(platform::RegisterControl(new CImageStatic, kClosePictureId), 2, 0,
                            Qt::AlignCenter);
    magazineGrid->addWidget(Button(kCloseCoverId, kCloseCover), 2, 1, Qt::AlignLeft);
    magazineGrid->addWidget(WrappingLabel(kMountToolStep), 3, 0, 1, 2);
    magazineGrid->addWidget(WrappingLabel(kSpecifyToolStep), 4, 0, 1, 2);
    magazineGrid->addWidget(Button(kMagazineSettingsId, kMagazineSettings), 5, 0, 1, 2,
                            Qt::AlignRight);
    magazineGrid->setColumnStretch(1, 1);
    magazineGrid->setRowStretch(6, 1);
    return magazine;
}

QDialogButtonBox* CAttachToolDlg::BuildCloseRow() {
    auto* buttons = new QDialogButtonBox;
    auto* close = Button(platform::kIdOk, kClose);
    // As the default button it is pressed by Enter, which therefore goes through accept() and
    // closes the cover too.
    close->setDefault(true);
    buttons->addButton(close, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAttachToolDlg::accept);
    return buttons;
}

void CAttachToolDlg::ConnectControls() {
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // OnInitDialog has to show the first tool name itself.
    connect(FindControl<QComboBox>(this, kStockerId), &QComboBox::activated, this,
            [this] { OnStockerChange(); });
    connect(FindControl<QPushButton>(this, kReplaceId), &QPushButton::clicked, this, [this] {
        // Read at the click and turned into a number counted from 1: index 2 in the list asks for
        // stocker 3.
        const int stockerNumber = FindControl<QComboBox>(this, kStockerId)->currentIndex() + 1;
        RunOperation([stockerNumber](CCGBase& m) { m.SelectTool(stockerNumber); });
    });
    connect(FindControl<QPushButton>(this, kReturnId), &QPushButton::clicked, this,
            [this] { RunOperation([](CCGBase& m) { m.ReturnCurrentTool(); }); });
    connect(FindControl<QPushButton>(this, kReleaseId), &QPushButton::clicked, this,
            [this] { RunOperation([](CCGBase& m) { m.ReleaseTool(); }); });
    connect(FindControl<QPushButton>(this, kOpenCoverId), &QPushButton::clicked, this,
            [this] { OnOpenCover(); });
    connect(FindControl<QPushButton>(this, kCloseCoverId), &QPushButton::clicked, this,
            [this] { CloseCover(); });
    connect(FindControl<QPushButton>(this, kMagazineSettingsId), &QPushButton::clicked, this,
            [this] { OnMagazineSettings(); });
}

CAttachToolDlg::~CAttachToolDlg() = default;

void CAttachToolDlg::OnInitDialog() {
    CMachineDialog::OnInitDialog();
    const std::array<CImageStatic*, 3> pictures{FindControl<CImageStatic>(this, kReleasePictureId),
                                                FindControl<CImageStatic>(this, kOpenPictureId),
                                                FindControl<CImageStatic>(this, kClosePictureId)};
    const std::array<int, 3> bitmaps{394, 402, 403};
    m_helper.SetBitmaps(pictures, bitmaps, kDialogBackground);
    m_tools.Clear();
    // Read before ShowStockerTool, which finds the tool's name in this list by its path.
    m_tools.AppendFolder(m_userToolFolder);
    m_openMagazineSettings = 0;
    auto* stocker = FindControl<QComboBox>(this, kStockerId);
    stocker->clear();
    for (int n = 1; n <= kStockers; ++n) {
        stocker->addItem(QString::number(n));
    }
    const int index = m_jogState ? m_jogState->stockerIndex : 0;
    stocker->setCurrentIndex(index);
    ShowStockerTool(index);
    // Comes after the index is set, because ReplaceRule is given the index read from the list.
    EnableControls(1);
    adjustSize();
    MoveToRememberedCentre();
}

// Without a machine the answer is 0, which the callers read as no tool held.
int CAttachToolDlg::CurrentTool() const {
    return m_machine ? m_machine->GetCurrentTool() : 0;
}

// The interlock counts only while no tool is held: with tool 2 in the spindle the result is false
// even if the interlock is set. A null status never blocks.
bool CAttachToolDlg::ReplaceBlocked(int currentTool) const {
    return currentTool <= 0 && m_status && m_status->interlock != 0;
}

void CAttachToolDlg::EnableControls(int on) {
    m_controlsEnabled = on;
    // Replace and Return are missing here because they also depend on the tool held, the interlock
    // and the stocker; they are decided below.
    for (int id : {kStockerId, kReleaseId, kOpenCoverId, kCloseCoverId, kMagazineSettingsId,
                   platform::kIdOk}) {
        FindControl<QWidget>(this, id)->setEnabled(on != 0);
    }
    const int current = CurrentTool();
    auto* replace = FindControl<QPushButton>(this, kReplaceId);
    auto* back = FindControl<QPushButton>(this, kReturnId);
    if (on == 0 || ReplaceBlocked(current)) {
        replace->setEnabled(false);
        back->setEnabled(false);
        return;
    }
    ReplaceRule(FindControl<QComboBox>(this, kStockerId)->currentIndex());
    back->setEnabled(current > 0);
}

// Grants Replace when the stocker's bit is set in the occupancy word. For index 2 the mask is 1 <<
// 2 = 4, so a word of 5 (bits 0 and 2) enables the button, while index 1 with mask 2 does not. An
// index outside 0 to 3, such as -1 for no choice, gives mask 0, and a missing status gives word 0;
// both leave the button grey. OnStockerChange calls this directly, hence the repeated
// ReplaceBlocked test.
void CAttachToolDlg::ReplaceRule(int index) {
    const int mask = index >= 0 && index < kStockers ? 1 << index : 0;
    const int occupancy = m_status ? m_status->portWords[kStockerPortWord] : 0;
    FindControl<QPushButton>(this, kReplaceId)
        ->setEnabled(!ReplaceBlocked(CurrentTool()) && (occupancy & mask) != 0);
}

void CAttachToolDlg::ShowStockerTool(int index) {
    if (!m_settings || index < 0 || index >= kStockers) {
        return;
    }
    auto* name = FindControl<QLabel>(this, kToolNameId);
    const std::string& path = m_settings->stockParam[static_cast<std::size_t>(index)].szToolPath;
    // Cleared first, since only the branch for a missing file sets a tooltip and an older path
    // would otherwise linger.
    name->setToolTip(QString());
    if (path.empty()) {
        name->setText(LoadString(kNoStockerTool));
    } else if (const int tool = m_tools.FindPath(path); tool >= 0) {
        name->setText(QString::fromStdString(m_tools.records[tool].szName));
    } else {
        // The file is gone: the tool of the stocker chosen before must not stay on show.
        name->setText(LoadString(kMissingStockerTool));
        name->setToolTip(QString::fromStdString(path));
    }
}

void CAttachToolDlg::OnStockerChange() {
    const int index = FindControl<QComboBox>(this, kStockerId)->currentIndex();
    ShowStockerTool(index);
    if (m_jogState) {
        m_jogState->stockerIndex = index;
    }
    ReplaceRule(index);
}

// Sets the lock before the call and lifts it after, so that an operation which handles events
// meanwhile cannot be joined by a second one or by closing the dialog. Unlocking goes through
// EnableControls(1), which asks for the current tool again, so Return greys once no tool is held.
// Without a machine nothing runs and the lock is untouched.
template <class Operation>
void CAttachToolDlg::RunOperation(Operation operation) {
    if (!m_machine) {
        return;
    }
    EnableControls(0);
    operation(*m_machine);
    EnableControls(1);
}

void CAttachToolDlg::OnOpenCover() {
    RunOperation([this](CCGBase& machine) {
        MachineStatus fresh;
        // A failed query leaves the machine's own error to speak; nothing is guessed.
        if (machine.QueryStatus(&fresh, kMachineCoordinates) != kDone) {
            return;
        }
        // Judged on the status just queried, not on m_status. A y of 180.0 opens the cover; 179.9
        // gives the message, shown while the dialog is still locked.
        if (fresh.y >= kCoverClearanceY) {
            machine.SetMagazineCover(1);
        } else if (CCorvaneApp* app = CCorvaneApp::Get()) {
            app->MessageBoxId(kCoverCollision);
        }
    });
}

void CAttachToolDlg::CloseCover() {
    RunOperation([](CCGBase& machine) { machine.SetMagazineCover(0); });
}

void CAttachToolDlg::OnMagazineSettings() {
    m_openMagazineSettings = 1;
    CloseCover();
    // Calls the base class directly: the cover has been dealt with already, and this class's
    // reject() would send the close command a second time.
    CMachineDialog::reject();
}

void CAttachToolDlg::accept() {
    // Tested before CloseCover, which sets the lock and lifts it again on its own.
    if (m_controlsEnabled == 1) {
        CloseCover();
        CMachineDialog::accept();
    }
}

void CAttachToolDlg::reject() {
    if (m_controlsEnabled == 1) {
        CloseCover();
        CMachineDialog::reject();
    }
}

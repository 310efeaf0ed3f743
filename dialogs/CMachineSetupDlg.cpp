/*
 * Displays the connected machine and its printer in read-only fields and offers two actions on
 * them. The constructor builds the controls and registers the fields under ids; Exchange(false),
 * FillTable and FillPrinter look them up by id and write texts from m_settings, m_profile and the
 * printer list. OnChange lets the user pick a table and writes the settings out at once. OnReseek
 * reconnects, and must take fresh pointers from the document before it fills anything again.
 */
#include "dialogs/CMachineSetupDlg.h"

#include <vector>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/MachineParamFile.h"
#include "dialogs/CTableSelectDlg.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SetupTexts.h"
#include "dialogs/SimulatedDestination.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"

using platform::LoadString;

namespace {

// Registering the box under its id is what lets FindControl reach it later; the caller only has to
// place it in a layout.
QLineEdit* ReadOnlyEdit(int id) {
    auto* edit = platform::RegisterControl(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

void ShowNoDriverInfo() {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxId(setup_ids::kNoDriverInfo);
    }
}

}  // namespace

CMachineSetupDlg::CMachineSetupDlg(CCGBase* machine, MachineProfile* profile,
                                   MachineParam* settings, CCorvaneDoc* document,
                                   platform::PrinterList& printers, QWidget* parent)
    : platform::ExchangeDialog(parent),
      m_profile(profile),
      m_settings(settings),
      m_machine(machine),
      m_document(document),
      m_printers(printers) {
    setWindowTitle(LoadString(setup_ids::kMachineSetup));
    auto* column = new QVBoxLayout(this);
    auto* machineGrid = new QGridLayout;
    machineGrid->addWidget(new QLabel(LoadString(setup_ids::kModelName)), 0, 0);
    machineGrid->addWidget(ReadOnlyEdit(kModelNameId), 0, 1);
    machineGrid->addWidget(new QLabel(LoadString(setup_ids::kNumber)), 0, 2);
    auto* id = ReadOnlyEdit(kMachineIdId);
    // Seven zeros in the box's own font set the greatest width of the ID box, which leaves the
    // spare width to column 1.
    id->setMaximumWidth(id->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    machineGrid->addWidget(id, 0, 3);
    machineGrid->addWidget(
        platform::RegisterControl(new QLabel(LoadString(setup_ids::kSpindleUnit)), kSpindleLabelId),
        1, 0);
    machineGrid->addWidget(ReadOnlyEdit(kSpindleUnitId), 1, 1);
    auto* tableLabel =
        platform::RegisterControl(new QLabel(LoadString(setup_ids::kTable)), kTableLabelId);
    auto* table = ReadOnlyEdit(kTableId);
    // With the box as buddy, a shortcut letter in the label's text moves the focus to the table
    // box.
    tableLabel->setBuddy(table);
    machineGrid->addWidget(tableLabel, 2, 0);
    machineGrid->addWidget(table, 2, 1);
    auto* change =
        platform::RegisterControl(new QPushButton(LoadString(setup_ids::kChange)), kChangeId);
    machineGrid->addWidget(change, 2, 2, 1, 2);
    auto* reseek =
        platform::RegisterControl(new QPushButton(LoadString(setup_ids::kReseek)), kReseekId);
    machineGrid->addWidget(reseek, 1, 2, 1, 2);
    machineGrid->setColumnStretch(1, 1);
    column->addLayout(machineGrid);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    auto* printerGrid = new QGridLayout;
    printerGrid->addWidget(new QLabel(LoadString(setup_ids::kPrinterName)), 0, 0);
    printerGrid->addWidget(ReadOnlyEdit(kPrinterNameId), 0, 1);
    // Each entry becomes one grid row, rows 1 to 4, below the printer name in row 0. A null
    // placeholder selects the kIdling text instead. The texts only stand in until FillPrinter
    // writes or clears the labels by these ids.
    const struct {
        unsigned label;
        int id;
        const char* placeholder;
    } kInfo[] = {{setup_ids::kStatus, kPrinterStatusId, nullptr},
                 {setup_ids::kType, kPrinterDriverId, "Trelmar LPV-12"},
                 {setup_ids::kLocation, kPrinterPortId, "LPT1"},
                 {setup_ids::kComments, kPrinterCommentId, "..."}};
    int row = 1;
    for (const auto& info : kInfo) {
        printerGrid->addWidget(new QLabel(LoadString(info.label)), row, 0);
        const QString text = info.placeholder ? QString::fromLatin1(info.placeholder)
                                              : LoadString(setup_ids::kIdling);
        printerGrid->addWidget(platform::RegisterControl(new QLabel(text), info.id), row, 1);
        ++row;
    }
    printerGrid->setColumnStretch(1, 1);
    column->addLayout(printerGrid);

    column->addWidget(MakeOkCancelButtons(this));
    connect(change, &QPushButton::clicked, this, &CMachineSetupDlg::OnChange);
    connect(reseek, &QPushButton::clicked, this, &CMachineSetupDlg::OnReseek);
}

bool CMachineSetupDlg::Exchange(bool save) {
    // Nothing is read back from the controls: the boxes are read-only, and OnChange has already
    // written its own result.
    if (save) {
        return true;
    }
    platform::FindControl<QLineEdit>(this, kModelNameId)
        ->setText(QString::fromStdString(m_settings->szMachineName));
    platform::FindControl<QLineEdit>(this, kMachineIdId)
        ->setText(QString::number(m_settings->nMachineID));
    auto* spindle = platform::FindControl<QLineEdit>(this, kSpindleUnitId);
    // With bKillSpindle at 1 the profile is not consulted and the unknown-spindle text is shown.
    if (m_settings->bKillSpindle == 1) {
        spindle->setText(LoadString(setup_ids::kUnknownSpindle));
    } else {
        // A profile with nSpindle at 0 hides the box. Otherwise nATC decides the name: non-zero
        // takes the first tool-changer profile, 0 the first spindle profile.
        spindle->setVisible(m_profile->nSpindle > 0);
        spindle->setText(QString::fromStdString(m_settings->nATC != 0
                                                    ? m_profile->atcProfiles[0].szName
                                                    : m_profile->spindleProfiles[0].szName));
    }
    FillTable();
    // False comes back only when the listing failed or was empty; a printer merely missing from
    // the list leaves the dialog open.
    if (!FillPrinter()) {
        // Ended once the dialog's own loop runs, which an end during its showing would miss.
        QMetaObject::invokeMethod(
            this, [this] { EndDialog(platform::kIdCancel); }, Qt::QueuedConnection);
    }
    return true;
}

void CMachineSetupDlg::FillTable() {
    // Only the exact value 1 selects entry 1. Any other value, such as 0 or 2, falls back to entry
    // 0, so the index stays within 0 and 1.
    const int table = m_settings->bTableTypeCast == 1 ? 1 : 0;
    platform::FindControl<QLineEdit>(this, kTableId)
        ->setText(QString::fromStdString(m_profile->tableProfiles[table].szName));
}

bool CMachineSetupDlg::FillPrinter() {
    if (IsSimulatedMachine(m_machine)) {
        platform::FindControl<QLineEdit>(this, kPrinterNameId)->setText(SimulatedDestination());
        for (int id : {kPrinterStatusId, kPrinterDriverId, kPrinterPortId, kPrinterCommentId}) {
            platform::FindControl<QLabel>(this, id)->clear();
        }
        return true;
    }
    std::vector<platform::PrinterInfo> printers;
    if (!m_printers.Enumerate(printers) || printers.empty()) {
        ShowNoDriverInfo();
        return false;
    }
    platform::FindControl<QLineEdit>(this, kPrinterNameId)
        ->setText(QString::fromStdString(m_settings->szDriverName));
    const platform::PrinterInfo* printer =
        platform::FindPrinter(printers, m_settings->szDriverName);
    // An unlisted printer is reported but does not fail the call: the name from the settings stays
    // visible and Re-seek remains available.
    if (!printer) {
        ShowNoDriverInfo();
        return true;
    }
    // The printer list holds no status word: a listed printer is taken as idle. Nor does it
    // hold a comment.
    platform::FindControl<QLabel>(this, kPrinterStatusId)->setText(LoadString(setup_ids::kIdling));
    platform::FindControl<QLabel>(this, kPrinterDriverId)
        ->setText(QString::fromStdString(printer->driverName));
    platform::FindControl<QLabel>(this, kPrinterPortId)
        ->setText(QString::fromStdString(printer->portName));
    platform::FindControl<QLabel>(this, kPrinterCommentId)->clear();
    return true;
}

// The selection dialog is given m_settings itself, so FillTable reads the table type from there
// afterwards. The record is written immediately, not on OK, so cancelling this dialog later does
// not take the change back.
void CMachineSetupDlg::OnChange() {
    CTableSelectDlg select(m_profile, m_settings, this);
    if (select.exec() != platform::kIdOk) {
        return;
    }
    FillTable();
    WriteMachineParam(*m_settings, std::nullopt);
}

void CMachineSetupDlg::OnReseek() {
    // Without a document there is nothing to reconnect, and any result other than 1 counts as a
    // failed connection; both end the dialog as cancelled.
    if (!m_document || m_document->ConnectMachine() != 1) {
        EndDialog(platform::kIdCancel);
        return;
    }
    // The connect sequence replaced the machine object; the readiness flag it set stays.
    m_machine = m_document->Machine();
    // These pointers must be renewed before FillPrinter, which reads m_machine to detect a
    // simulated machine and m_settings for the printer name.
    m_settings = &m_document->Settings();
    m_profile = &m_document->Profile();
    if (!FillPrinter()) {
        // A direct end works here because a button click brought us here, so the dialog's loop is
        // already running, unlike in Exchange.
        EndDialog(platform::kIdCancel);
        return;
    }
    platform::FindControl<QLineEdit>(this, kMachineIdId)
        ->setText(QString::number(m_settings->nMachineID));
}

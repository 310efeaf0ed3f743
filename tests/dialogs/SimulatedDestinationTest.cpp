/*
 * Opens the Cut dialog and Machine Setup with the simulated machine as their machine and checks
 * what each shows as its destination. The fixture prepares the simulation first; each test then
 * shows one dialog and reads its edit boxes, the message boxes and the lookup counter of a printer
 * list that fails on purpose. A dialog that asked the list anyway would be caught by the counter.
 */
#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "dialogs/CCutDlg.h"
#include "dialogs/CMachineSetupDlg.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/SimTestSupport.h"

namespace {

// A printer list that cannot be read, and counts the lookups.
class NoSpooler final : public platform::PrinterList {
public:
    bool Enumerate(std::vector<platform::PrinterInfo>&) override {
        ++lookups;
        return false;
    }
    int lookups = 0;
};

// The Cut dialog and Machine Setup over the simulated machine: the simulated machine is their
// destination, with no printer lookup and no driver notice.
class SimulatedDestinationTest : public SimMachineTest {
protected:
    void SetUp() override {
        SimMachineTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no dialog opens over a
        // simulation that did not initialize.
        ASSERT_EQ(Initialize(), 0);
    }

    ScriptedPower m_power;
    CCorvaneApp m_app{AppEnvironment{}, m_power, nullptr};
    ScriptedMessageBoxes m_boxes;
    NoSpooler m_spooler;
    QString m_dataFolder;
};

TEST_F(SimulatedDestinationTest, TheCutDialogNamesTheSimulatedMachine) {
    CCutDlg dialog(MachineRecords{&m_profile, &m_settings, &m_status, m_sim.get()}, m_dataFolder,
                   &m_spooler);
    dialog.show();
    EXPECT_EQ(platform::FindControl<QLineEdit>(&dialog, CCutDlg::kDestinationId)->text(),
              platform::LoadString(507));
    EXPECT_TRUE(platform::FindControl<QLineEdit>(&dialog, CCutDlg::kPortId)->text().isEmpty());
    EXPECT_EQ(m_spooler.lookups, 0);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SimulatedDestinationTest, MachineSetupNamesTheSimulatedMachineAndStaysOpen) {
    CMachineSetupDlg dialog(m_sim.get(), &m_profile, &m_settings, nullptr, m_spooler);
    dialog.show();
    // Work the dialog has queued for the event loop runs here, so a notice or a close that comes
    // only after show() still happens before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::FindControl<QLineEdit>(&dialog, CMachineSetupDlg::kPrinterNameId)->text(),
              platform::LoadString(507));
    EXPECT_EQ(m_spooler.lookups, 0);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace

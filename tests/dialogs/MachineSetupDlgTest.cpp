/*
 * Checks the machine setup dialog against a printer list, a profile and settings held by the
 * fixture. A test adjusts these first and then calls Open, after which it reads the controls, the
 * message boxes shown and the stored profile file. The tests cover the texts shown, the spindle
 * line for different units, the two ways in which the printer lookup fails, and the table
 * selection, whose result goes to the settings and to the file while the dialog is still open.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/MachineParamFile.h"
#include "app/ProfileStore.h"
#include "dialogs/CMachineSetupDlg.h"
#include "dialogs/CTableSelectDlg.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/printers/printer_list.h"
#include "tests/dialogs/SetupDialogTestSupport.h"

namespace {

// Both printer failures show this same text; they differ in whether the dialog stays open.
const char* const kNoDriverInfo = "Cannot get driver information.";

// The printers of the system as a test sets them; listing fails when told.
class TestPrinters final : public platform::PrinterList {
public:
    // The list is filled even when the call reports failure, so the dialog has to go by the return
    // value and not by an empty list.
    bool Enumerate(std::vector<platform::PrinterInfo>& list) override {
        list = printers;
        return listable;
    }
    // The printer named in the settings is the second entry, so a dialog that simply took the
    // first one would show the wrong texts.
    std::vector<platform::PrinterInfo> printers{
        {"Office", "Generic PCL", "ipp://office", ""},
        {"KT-316 desk", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=Z777", "Lab"}};
    bool listable = true;
};

class MachineSetupDlgTest : public testing::Test {
protected:
    void SetUp() override {
        m_profile.nSpindle = 1;
        m_profile.spindleProfiles[0].szName = "HSU-12T";
        m_profile.atcProfiles[0].szName = "BQA-12";
        // The order matters: bTableTypeCast serves as the index, 0 for Standard and 1 for Cast
        // Iron.
        m_profile.tableProfiles = {TableProfile{"Standard"}, TableProfile{"Cast Iron"}};
        m_settings.szMachineName = "KT-316";
        m_settings.nMachineID = 3;
        m_settings.szDriverName = "KT-316 desk";
    }

    CMachineSetupDlg& Open() {
        m_dialog = std::make_unique<CMachineSetupDlg>(nullptr, &m_profile, &m_settings, nullptr,
                                                      m_printers);
        m_dialog->show();
        return *m_dialog;
    }
    QString Text(int id) const {
        if (auto* edit = platform::FindControl<QLineEdit>(m_dialog.get(), id)) {
            return edit->text();
        }
        return platform::FindControl<QLabel>(m_dialog.get(), id)->text();
    }
    // Answers the Table Selection dialog that the Change button opens.
    void ChangeTable(int entry, int button) {
        // Queued before the click, because the click opens a modal dialog and returns only when
        // that is closed. The zero timer then fires inside the modal event loop and gives the
        // answer; set up after the click, it would never run.
        QTimer::singleShot(0, [entry, button] {
            auto* select = qobject_cast<CTableSelectDlg*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test.
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->windowTitle(), "Table Selection");
            platform::FindControl<QComboBox>(select, CTableSelectDlg::kTableListId)
                ->setCurrentIndex(entry);
            QTest::mouseClick(platform::FindControl<QPushButton>(select, button), Qt::LeftButton);
        });
        QTest::mouseClick(
            platform::FindControl<QPushButton>(m_dialog.get(), CMachineSetupDlg::kChangeId),
            Qt::LeftButton);
    }
    static bool ProfileWritten() {
        return QFileInfo::exists(QString::fromStdString(AppProfilePath()));
    }
    static MachineParam StoredProfile() {
        // Reads into a fresh record, so the value comes from the stored profile and not from the
        // settings the dialog has just changed.
        MachineParam stored;
        ReadMachineParam(stored, std::nullopt);
        return stored;
    }

    TestApplication m_app;
    TestPrinters m_printers;
    MachineProfile m_profile;
    MachineParam m_settings;
    // Declared last and so destroyed first, while the printers, profile and settings it points to
    // still exist.
    std::unique_ptr<CMachineSetupDlg> m_dialog;
};

TEST_F(MachineSetupDlgTest, ShowsTheMachineAndItsPrinter) {
    m_settings.bTableTypeCast = 1;
    Open();
    EXPECT_EQ(Text(CMachineSetupDlg::kModelNameId), "KT-316");
    EXPECT_EQ(Text(CMachineSetupDlg::kMachineIdId), "3");
    EXPECT_EQ(Text(CMachineSetupDlg::kTableId), "Cast Iron");
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterNameId), "KT-316 desk");
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterStatusId), "Idling");
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterDriverId), "Trelmar KT-316");
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterPortId), "usb://Trelmar/KT-316?serial=Z777");
    // The comment line is expected to stay empty although the printer's entry ends with "Lab".
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterCommentId), "");
    EXPECT_TRUE(m_app.boxes.shown.empty());
}

// One combination of units, with the visibility and the text expected for the spindle line. The
// name becomes part of the test's name.
struct SpindleCase {
    const char* name;
    int killSpindle, atc, spindleUnits;
    bool shown;
    const char* text;
};

class MachineSetupSpindle : public MachineSetupDlgTest,
                            public testing::WithParamInterface<SpindleCase> {};

TEST_P(MachineSetupSpindle, TheSpindleLineFollowsTheUnits) {
    const SpindleCase& c = GetParam();
    m_settings.bKillSpindle = c.killSpindle;
    m_settings.nATC = c.atc;
    m_profile.nSpindle = c.spindleUnits;
    Open();
    auto* spindle =
        platform::FindControl<QLineEdit>(m_dialog.get(), CMachineSetupDlg::kSpindleUnitId);
    // A widget counts as visible only when its parents are shown too, which Open has seen to. The
    // label beside the line stays visible in every case, even when the line itself is hidden.
    EXPECT_EQ(spindle->isVisible(), c.shown);
    EXPECT_TRUE(platform::FindControl<QLabel>(m_dialog.get(), CMachineSetupDlg::kSpindleLabelId)
                    ->isVisible());
    EXPECT_EQ(spindle->text(), c.text);
}

// A tool changer replaces the spindle's name by its own. Without spindle units the line is hidden
// but still holds the spindle's name. A killed spindle outranks both: with a tool changer and no
// units the line is shown and reads "Unknown".
INSTANTIATE_TEST_SUITE_P(Units, MachineSetupSpindle,
                         testing::Values(SpindleCase{"Spindle", 0, 0, 1, true, "HSU-12T"},
                                         SpindleCase{"ToolChanger", 0, 1, 1, true, "BQA-12"},
                                         SpindleCase{"NoSpindleUnit", 0, 0, 0, false, "HSU-12T"},
                                         SpindleCase{"KilledSpindle", 1, 1, 0, true, "Unknown"}),
                         [](const testing::TestParamInfo<SpindleCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so the case names have no spaces.
                             return std::string(info.param.name);
                         });

TEST_F(MachineSetupDlgTest, PrintersThatCannotBeListedEndTheDialogAsCancelled) {
    m_printers.listable = false;
    Open();
    // Lets events that were posted while the dialog opened run before its result is read.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), platform::kIdCancel);
    ASSERT_EQ(m_app.boxes.shown.size(), 1u);
    EXPECT_EQ(m_app.boxes.shown[0].text, kNoDriverInfo);
}

TEST_F(MachineSetupDlgTest, AnUnknownPrinterKeepsTheDialogOpenWithTheTemplateTexts) {
    m_settings.szDriverName = "Gone";
    Open();
    // Gives a pending close the chance to act, so that finding the dialog still visible means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_EQ(m_app.boxes.shown.size(), 1u);
    EXPECT_EQ(m_app.boxes.shown[0].text, kNoDriverInfo);
    // The name comes from the settings even though no such printer is listed, while the driver
    // line keeps a text that belongs to neither listed printer.
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterNameId), "Gone");
    EXPECT_EQ(Text(CMachineSetupDlg::kPrinterDriverId), "Trelmar LPV-12");
}

TEST_F(MachineSetupDlgTest, ChangeStoresTheTableAndWritesTheProfileAtOnce) {
    Open();
    // No profile exists yet, so the value read back below can only come from the change.
    ASSERT_FALSE(ProfileWritten());
    ChangeTable(1, platform::kIdOk);
    EXPECT_EQ(m_settings.bTableTypeCast, 1);
    EXPECT_EQ(Text(CMachineSetupDlg::kTableId), "Cast Iron");
    EXPECT_TRUE(m_dialog->isVisible());
    // Read while the dialog is still open: the profile does not wait for it to be closed.
    EXPECT_EQ(StoredProfile().bTableTypeCast, 1);

    // Changing back shows that each change is written. A stored 0 alone could also be a default,
    // but the file held 1 just before.
    ChangeTable(0, platform::kIdOk);
    EXPECT_EQ(m_settings.bTableTypeCast, 0);
    EXPECT_EQ(StoredProfile().bTableTypeCast, 0);
}

TEST_F(MachineSetupDlgTest, ACancelledTableSelectionChangesNothing) {
    Open();
    // The other table is picked before the cancel, so there is a choice to discard.
    ChangeTable(1, platform::kIdCancel);
    EXPECT_EQ(m_settings.bTableTypeCast, 0);
    EXPECT_EQ(Text(CMachineSetupDlg::kTableId), "Standard");
    EXPECT_FALSE(ProfileWritten());
}

TEST_F(MachineSetupDlgTest, TableSelectionShowsTheSecondTableWhenCast) {
    m_settings.bTableTypeCast = 1;
    CTableSelectDlg select(&m_profile, &m_settings);
    // Shown without a modal loop, so the test carries on and can read the list directly.
    select.show();
    auto* tables = platform::FindControl<QComboBox>(&select, CTableSelectDlg::kTableListId);
    ASSERT_EQ(tables->count(), 2);
    EXPECT_EQ(tables->itemText(0), "Standard");
    EXPECT_EQ(tables->currentIndex(), 1);
}

}  // namespace

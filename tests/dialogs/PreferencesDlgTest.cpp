/*
 * Opens the preferences dialog on an emulated machine, changes one choice by mouse and ends the
 * dialog by OK, by Cancel or by a machine error. The two choices travel differently: the unit
 * stays in the dialog for its opener to fetch, while the jog direction is written to the shared
 * settings as soon as it is clicked. Each ending other than OK must therefore put the old values
 * back.
 */
#include <memory>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "controls/COnOffLamp.h"
#include "dialogs/CPreferencesDlg.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "tests/dialogs/SetupDialogTestSupport.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

enum class Ending { Ok, Cancel, MachineError };

struct PreferencesCase {
    const char* name;
    bool clickInches;
    bool clickJog;
    Ending ending;
    int unitAfter;  // the unit choice the opener copies into the application
    // The jog direction left in the shared settings once the dialog has closed.
    int jogAfter;
};

// Preferences over the real machine on the emulator, opened as the document opens it: the
// unit choice from the application's unit setting (millimetres), the jog convention 0.
class PreferencesDlgTest : public EmulatorMachineTest,
                           public testing::WithParamInterface<PreferencesCase> {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        m_settings.bYAxisMoveDirSameAsTool = 0;
        m_dialog = std::make_unique<CPreferencesDlg>(
            MachineRecords{nullptr, &m_settings, &m_status, &m_machine});
        // The opener's part: the unit goes in before the dialog is shown, so that the right radio
        // button is checked from the start.
        m_dialog->m_unitInch = m_app.App().bInch;
        m_dialog->show();
    }
    void TearDown() override {
        // The dialog holds pointers to the settings, the status and the machine, so it goes before
        // the base fixture takes those down.
        m_dialog.reset();
        EmulatorMachineTest::TearDown();
    }
    void Click(int id) {
        QAbstractButton* button = platform::FindControl<QAbstractButton>(m_dialog.get(), id);
        // Clicks near the left edge, where the indicator is. The middle of a wide check box or
        // radio button can lie beyond its label, where Qt ignores the click.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    COnOffLamp* Picture() const {
        return platform::FindControl<COnOffLamp>(m_dialog.get(), CPreferencesDlg::kPictureId);
    }

    TestApplication m_app;
    std::unique_ptr<CPreferencesDlg> m_dialog;
};

TEST_P(PreferencesDlgTest, OnlyOkKeepsTheChoices) {
    const PreferencesCase& c = GetParam();
    EXPECT_TRUE(platform::FindControl<QRadioButton>(m_dialog.get(), CPreferencesDlg::kMillimetersId)
                    ->isChecked());
    EXPECT_EQ(Picture()->IsOn(), 0);
    if (c.clickInches) {
        Click(CPreferencesDlg::kInchesId);
        EXPECT_EQ(m_dialog->m_unitInch, 1);
    }
    if (c.clickJog) {
        Click(CPreferencesDlg::kJogAsToolId);
        EXPECT_EQ(Picture()->IsOn(), 1);
        // The setting has changed before OK. In the JogCancel case it goes from 0 to 1 here and
        // must be back at 0 at the end.
        EXPECT_EQ(m_settings.bYAxisMoveDirSameAsTool, 1);
    }
    switch (c.ending) {
        case Ending::Ok:
            Click(platform::kIdOk);
            break;
        case Ending::Cancel:
            Click(platform::kIdCancel);
            break;
        case Ending::MachineError:
            kt316emu_set_firm_error(Printer(), 0x400, nullptr, 0);
            // Polling carries the emulator's error into the status, where the timer handler finds
            // it; without it the dialog would stay open.
            Poll();
            m_dialog->OnTimer(CMachineDialog::kTimerId);
            break;
    }
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), c.ending == Ending::Ok ? platform::kIdOk : platform::kIdCancel);
    EXPECT_EQ(m_dialog->m_unitInch, c.unitAfter);
    EXPECT_EQ(m_settings.bYAxisMoveDirSameAsTool, c.jogAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PreferencesDlgTest,
    testing::Values(PreferencesCase{"InchesOk", true, false, Ending::Ok, 1, 0},
                    PreferencesCase{"InchesCancel", true, false, Ending::Cancel, 0, 0},
                    PreferencesCase{"InchesMachineError", true, false, Ending::MachineError, 0, 0},
                    PreferencesCase{"JogOk", false, true, Ending::Ok, 0, 1},
                    PreferencesCase{"JogCancel", false, true, Ending::Cancel, 0, 0},
                    PreferencesCase{"JogMachineError", false, true, Ending::MachineError, 0, 0}),
    [](const testing::TestParamInfo<PreferencesCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace

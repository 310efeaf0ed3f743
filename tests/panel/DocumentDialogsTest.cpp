/*
 * Runs the document commands through the main frame's router against the emulated machine and
 * checks which dialogs open and what they change. StartReady must come first, since it registers
 * the commands and brings the machine to ready. Run then triggers a command and hands each dialog
 * that opens to the next step in its list, returning the dialog types in the order they appeared.
 * A step has to end its dialog, or the command that opened it would not return.
 */
#include <typeindex>
#include <typeinfo>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/CommandIds.h"
#include "app/PanelIds.h"
#include "dialogs/CAtcHeightDlg.h"
#include "dialogs/CAttachToolDlg.h"
#include "dialogs/CCutDlg.h"
#include "dialogs/CDrillWorkpieceDlg.h"
#include "dialogs/CMachineSetupDlg.h"
#include "dialogs/CMagazineSettingsDlg.h"
#include "dialogs/CMpSheet.h"
#include "dialogs/CPreferencesDlg.h"
#include "dialogs/CRegisterToolDlg.h"
#include "dialogs/CRotCenterDlg.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/CToolDiaOffsetDlg.h"
#include "dialogs/CToolLenOffsetDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "dialogs/DialogPanelUi.h"
#include "kt316emu.h"
#include "platform/CommandRouter.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"
#include "shell/DocumentCommands.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

// The program's document commands joined to the main frame's router, on a ready machine that
// has every option, so that every command is allowed.
class DocumentDialogsTest : public PanelTest {
protected:
    bool StartReady() {
        if (!Start()) {
            return false;
        }
        m_commands = std::make_unique<CDocumentCommands>(Doc());
        m_commands->Register(Router());
        // The emulator gets its command set before the tick, so that the panel's poll can see it.
        // The three settings that follow satisfy the rules of commands that depend on an option,
        // which would otherwise be refused.
        kt316emu_set_command_set(Printer(), 1);
        Tick();
        Doc().Settings().nATC = 1;
        Doc().Settings().dwCommandSet = 1;
        Doc().Settings().nRotAxis = 1;
        return Doc().IsReady();
    }

    platform::CommandRouter& Router() const { return App().MainFrame()->Router(); }

    std::vector<std::type_index> Run(int command,
                                     std::vector<std::function<void(QDialog&)>> steps) {
        return Run([&] { Router().Execute(command); }, std::move(steps));
    }

    std::vector<std::type_index> Run(const std::function<void()>& trigger,
                                     std::vector<std::function<void(QDialog&)>> steps) {
        return RunModal(trigger, std::move(steps));
    }

    // Ends the dialog with the program's own cancel id as its result; QDialog's reject would end
    // it with QDialog::Rejected instead.
    static void Cancel(QDialog& dialog) { dialog.done(platform::kIdCancel); }

    std::unique_ptr<CDocumentCommands> m_commands;
};

TEST_F(DocumentDialogsTest, EachCommandOpensItsDialog) {
    ASSERT_TRUE(StartReady());
    const struct {
        int command;
        std::type_index dialog;
    } cases[] = {
        {cmd::kOutput, typeid(CCutDlg)},
        {cmd::kMachineSetup, typeid(CMachineSetupDlg)},
        {cmd::kPreferences, typeid(CPreferencesDlg)},
        {cmd::kSetBasePoint, typeid(CSetBasePointDlg)},
        {cmd::kOperationSetup, typeid(CMpSheet)},
        {cmd::kMagazineSettings, typeid(CMagazineSettingsDlg)},
        {cmd::kToolLengthOffset, typeid(CToolLenOffsetDlg)},
        {cmd::kToolDiameterOffset, typeid(CToolDiaOffsetDlg)},
        {cmd::kMoveTool, typeid(CToolMoveDlg)},
        {cmd::kAddRemoveTool, typeid(CRegisterToolDlg)},
        {cmd::kChangeTool, typeid(CAttachToolDlg)},
        {cmd::kDrillWorkpiece, typeid(CDrillWorkpieceDlg)},
        {cmd::kAdjustAtcHeight, typeid(CAtcHeightDlg)},
        {cmd::kDetectCenterOfRotation, typeid(CRotCenterDlg)},
    };
    for (const auto& c : cases) {
        const std::vector<std::type_index> seen = Run(c.command, {Cancel});
        // Stops the test before seen[0] is read from an empty list. The check on CommandsEnabled
        // is made in each row, so a command that leaves the others disabled fails at its own row.
        ASSERT_EQ(seen.size(), 1u) << c.command;
        EXPECT_EQ(seen[0], c.dialog) << c.command;
        EXPECT_EQ(Doc().CommandsEnabled(), 1) << c.command;
    }
}

TEST_F(DocumentDialogsTest, NothingOpensWhileTheMachineIsWorking) {
    ASSERT_TRUE(StartReady());
    // Condition bit 6 makes the machine not ready whatever its state. The tick is needed for the
    // document to notice it before the commands are tried.
    kt316emu_set_condition_bits(Printer(), 1u << 6);
    Tick();
    ASSERT_FALSE(Doc().IsReady());
    for (int command : {cmd::kOutput, cmd::kPreferences, cmd::kChangeTool}) {
        // No steps are given because no dialog is expected; an empty result means the command was
        // refused before opening one.
        EXPECT_TRUE(Run(command, {}).empty()) << command;
    }
}

TEST_F(DocumentDialogsTest, PreferencesSwitchesThePanelToInches) {
    ASSERT_TRUE(StartReady());
    ASSERT_EQ(App().bInch, 0);
    Run(cmd::kPreferences, {[](QDialog& dialog) {
            platform::FindControl<QRadioButton>(&dialog, CPreferencesDlg::kInchesId)->click();
            dialog.accept();
        }});
    // Accepting the dialog has to reach both the application's flag and the unit label already on
    // the panel, so both are checked.
    EXPECT_EQ(App().bInch, 1);
    EXPECT_EQ(platform::FindControl<QLabel>(&View(), panel_ids::kXUnit)->text(),
              platform::LoadString(panel_ids::kInchText));
}

TEST_F(DocumentDialogsTest, ChangeToolAskingForTheMagazineSettingsOpensThem) {
    ASSERT_TRUE(StartReady());
    // One command opens two dialogs in turn. The first step leaves the tool dialog through its
    // magazine button, and the second cancels the magazine settings that come up after it.
    const std::vector<std::type_index> seen =
        Run(cmd::kChangeTool, {[](QDialog& dialog) {
                                   platform::FindControl<QPushButton>(
                                       &dialog, CAttachToolDlg::kMagazineSettingsId)
                                       ->click();
                               },
                               Cancel});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::type_index(typeid(CAttachToolDlg)));
    EXPECT_EQ(seen[1], std::type_index(typeid(CMagazineSettingsDlg)));
}

TEST_F(DocumentDialogsTest, TheCutDialogsOutputStreamsTheJobToTheMachine) {
    ASSERT_TRUE(StartReady());
    // A native job: streamed as it is.
    kt316emu_set_command_set(Printer(), 0);
    Doc().Settings().dwCommandSet = 0;
    Tick();
    const QString job = QString::fromStdString(m_home) + "/job.tql";
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("!ZZjob;");
    // Closing flushes what QFile still buffers; without it the dialog could be given a file that
    // is still empty.
    file.close();
    Run(cmd::kOutput, {[&](QDialog& dialog) {
            // The cast relies on kOutput opening a CCutDlg first, which EachCommandOpensItsDialog
            // checks.
            static_cast<CCutDlg&>(dialog).AddDroppedFiles({job});
            dialog.accept();
        }});
    // The first call has no buffer and only asks for the length, 7 for this job; the second fills
    // the string sized from it.
    std::string text(kt316emu_stream_text(Printer(), nullptr, 0), '\0');
    kt316emu_stream_text(Printer(), text.data(), text.size());
    EXPECT_EQ(text, "!ZZjob;");
    EXPECT_EQ(Doc().CommandsEnabled(), 1);
}

TEST_F(DocumentDialogsTest, TheSensorCableRequestRepeatsUntilCancelled) {
    ASSERT_TRUE(StartReady());
    // The cable is off the Z-origin sensor.
    kt316emu_set_port_word(Printer(), 4, 0);
    Tick();
    // Each OK makes the request appear again and the cancel ends it, so three answers give three
    // boxes. Message boxes are recorded in m_boxes and not among the dialogs, hence the empty
    // result from Run.
    m_boxes.answers = {platform::kIdOk, platform::kIdOk, platform::kIdCancel};
    EXPECT_TRUE(Run(cmd::kDetectCenterOfRotation, {}).empty());
    ASSERT_EQ(m_boxes.shown.size(), 3u);
    EXPECT_EQ(m_boxes.shown[2].text, platform::LoadString(6116));
}

TEST_F(DocumentDialogsTest, StopCuttingAsksTheOperatorOverTheMainWindow) {
    ASSERT_TRUE(StartReady());
    DialogPanelUi panelUi;
    // Trying both buttons shows that the result is the button pressed and not a fixed value.
    for (const int button : {platform::kIdOk, platform::kIdCancel}) {
        int result = 0;
        QWidget* owner = nullptr;
        const std::vector<std::type_index> seen =
            Run([&] { result = panelUi.RunStopCutting(Doc().Machine()); }, {[&](QDialog& dialog) {
                    // The parent is noted while the dialog is still open, as the dialog is only
                    // reachable inside this step.
                    owner = dialog.parentWidget();
                    platform::FindControl<QPushButton>(&dialog, button)->click();
                }});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::type_index(typeid(CStopCuttingDlg)));
        EXPECT_EQ(owner, App().MainFrame());
        EXPECT_EQ(result, button);
    }
}

}  // namespace

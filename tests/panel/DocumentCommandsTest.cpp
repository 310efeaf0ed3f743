/*
 * Tests which menu commands are allowed, when the machine counts as ready, where a dialog is
 * placed, and how RunOutput loops. The tests share no state: each starts the program itself, then
 * sets the emulator or the document's settings directly. RunOutput is given lambdas in place of
 * its dialogs and its job, so counters show the path it took.
 */
#include <QTimer>

#include "dialogs/CMachineDialog.h"
#include "kt316emu.h"
#include "machine/SlotProtocol.h"
#include "shell/DocumentCommands.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

using Rule = CDocumentCommands::Rule;

TEST_F(PanelTest, TheMenuCommandsFollowTheirRules) {
    ASSERT_TRUE(Start());
    // The rows pair up around one condition: 32823 is refused with atc 0 and allowed with atc 1,
    // while 32829 needs both enable and atc. 32775 and 32789 stay allowed with enable at 0.
    const struct {
        int command;
        int enable, atc, commandSet, rotary;
        bool enabled;
    } cases[] = {
        {32772, 1, 0, 0, 0, true},  {32772, 0, 0, 0, 0, false}, {32823, 1, 0, 0, 0, false},
        {32823, 1, 1, 0, 0, true},  {32829, 1, 1, 0, 0, true},  {32829, 0, 1, 0, 0, false},
        {32825, 1, 0, 0, 0, false}, {32825, 1, 0, 1, 0, true},  {32826, 1, 0, 0, 0, false},
        {32830, 1, 0, 0, 1, true},  {32775, 0, 0, 0, 0, true},  {32789, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        Doc().EnableCommands(c.enable);
        Doc().Settings().nATC = c.atc;
        Doc().Settings().dwCommandSet = c.commandSet;
        Doc().Settings().nRotAxis = c.rotary;
        EXPECT_EQ(CDocumentCommands::Allows(CDocumentCommands::RuleOf(c.command), Doc()), c.enabled)
            << c.command;
    }
}

TEST_F(PanelTest, TheCommandsActOnlyOnAReadyMachine) {
    ASSERT_TRUE(Start());
    const struct {
        std::uint32_t state;
        std::uint32_t conditionBits;
        bool ready;
    } cases[] = {{6, 0, true}, {6, 1u << 6, false}, {2, 0, false}, {5, 0, false}};
    // One machine serves all rows, so each row sets both the state and the bits and leaves nothing
    // over from the row before. State 6 alone is ready; the same state with bit 6 set is not.
    for (const auto& c : cases) {
        kt316emu_set_state(Printer(), c.state);
        kt316emu_set_condition_bits(Printer(), c.conditionBits);
        View().OnTimer(CCorvaneView::kPollTimer);
        View().OnTimer(CCorvaneView::kPollTimer);
        EXPECT_EQ(Doc().IsReady(), c.ready) << c.state;
    }
}

TEST_F(PanelTest, ADialogIsCentredOnThePanelFirstAndRemembersWhereItWas) {
    ASSERT_TRUE(Start());
    CDocumentCommands commands(Doc());
    CMachineDialog dialog(193);
    int seenX = -1;
    // Posted before RunDialog blocks, so it fires inside the dialog's own event loop. Closing the
    // dialog from there is what lets RunDialog return.
    QTimer::singleShot(0, &dialog, [&] {
        seenX = dialog.m_centreX;
        Doc().CloseModalDialog();
    });
    const QRect panel(View().mapToGlobal(QPoint(0, 0)), View().size());
    EXPECT_EQ(commands.RunDialog(dialog, 193), platform::kIdCancel);
    EXPECT_EQ(seenX, panel.left() + panel.width() / 2);
    // The dialog notes its centre as it ends; that is what is remembered.
    EXPECT_EQ(Doc().Settings().cDialogPos[0].x, dialog.m_centreX);
    EXPECT_EQ(Doc().Settings().cDialogPos[0].y, dialog.m_centreY);
    int x = 0;
    int y = 0;
    // The position entries don't follow from the dialog number by subtraction: 193 uses entry 0,
    // but 199 uses entry 10.
    Doc().LoadDialogPos(199, x, y);
    EXPECT_EQ(Doc().Settings().cDialogPos[10].x, x);
}

TEST_F(PanelTest, TestCuttingCancelledBringsTheCutDialogBackWithoutNesting) {
    ASSERT_TRUE(Start());
    View().OnTimer(CCorvaneView::kPollTimer);
    View().OnTimer(CCorvaneView::kPollTimer);
    ASSERT_TRUE(Doc().IsReady());
    CDocumentCommands commands(Doc());
    int cuts = 0;
    int tests = 0;
    int nestedCuts = 0;
    commands.RunOutput(
        [&] {
            ++cuts;
            // Output asked again while the dialog runs: ignored.
            commands.RunOutput(
                [&] {
                    ++nestedCuts;
                    return CDocumentCommands::CutOutcome{};
                },
                [] { return 0; }, [] {});
            // The third field is true in rounds 1 and 2, so each leads to a test cut, whose cancel
            // brings the dialog back. In round 3 it is false and the loop ends, giving 3 cuts and
            // 2 tests.
            return CDocumentCommands::CutOutcome{platform::kIdCancel, false, cuts < 3};
        },
        [&] {
            ++tests;
            return platform::kIdCancel;
        },
        [] {});
    EXPECT_EQ(cuts, 3);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(nestedCuts, 0);
}

TEST_F(PanelTest, OutputStartsTheJobWithTheCommandsDisabled) {
    ASSERT_TRUE(Start());
    View().OnTimer(CCorvaneView::kPollTimer);
    View().OnTimer(CCorvaneView::kPollTimer);
    CDocumentCommands commands(Doc());
    int drills = 0;
    commands.RunOutput(
        [] {
            // With the second field true the job callback runs once and the loop ends, although
            // the third field is true as well.
            return CDocumentCommands::CutOutcome{platform::kIdCancel, true, true};
        },
        [] { return platform::kIdCancel; }, [&] { ++drills; });
    EXPECT_EQ(drills, 1);
    EXPECT_EQ(Doc().CommandsEnabled(), 1);
}

}  // namespace

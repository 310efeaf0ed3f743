/*
 * Drives the tool-attaching dialog with mouse clicks and key presses and checks the payloads that
 * reach the emulated machine, the buttons that are enabled and the state left behind. The dialog
 * works on the fixture's own settings, status and jog state through pointers, so a test prepares
 * these first, then calls Make and Open, and reads the results back from the same objects. The two
 * table-driven tests build a new dialog for each case while the machine stays the same, so what
 * one case does to the machine is still there in the next.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/JogDialogState.h"
#include "dialogs/CAttachToolDlg.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/ToolDialogTestSupport.h"

using platform::FindControl;

namespace {

constexpr int kSelectTool = 19;
constexpr int kReturnTool = 20;
constexpr int kMagazineCover = 22;
constexpr int kReleaseTool = 55;
constexpr unsigned kCoverCollision = 6011;
using Payload = std::vector<std::int32_t>;
using PayloadList = std::vector<Payload>;

class AttachToolTest : public ToolDialogTest {
protected:
    void SetUp() override {
        ToolDialogTest::SetUp();
        // Index 2 is the third stocker: indices count from 0, while the numbers shown and sent
        // count from 1. It gets a real tool file, so its name can be read.
        m_settings.stockParam[2].szToolPath = WriteTool(UserToolFolder(), UserTool("Ball 2"));
    }
    std::unique_ptr<CAttachToolDlg> Make() {
        return std::make_unique<CAttachToolDlg>(&m_settings, &m_profile, &m_status, &m_jogState,
                                                &m_machine);
    }
    static void Click(const QWidget* dialog, int id) {
        QTest::mouseClick(FindControl<QPushButton>(dialog, id), Qt::LeftButton);
    }
    static bool Enabled(const QWidget* dialog, int id) {
        return FindControl<QWidget>(dialog, id)->isEnabled();
    }

    JogDialogState m_jogState;
};

TEST_F(AttachToolTest, TheChangerGetsTheRequestsOfEachButton) {
    // Bit 2 marks the third stocker as occupied. With stockerIndex 2 the box shows "3", and
    // selecting sends the payload {3}.
    SetOccupancy(0b0100);
    m_jogState.stockerIndex = 2;
    auto dialog = Make();
    Open(*dialog);
    EXPECT_EQ(FindControl<QComboBox>(dialog.get(), 1133)->currentText(), "3");
    EXPECT_EQ(FindControl<QLabel>(dialog.get(), 1407)->text(), "Ball 2");
    EXPECT_TRUE(Enabled(dialog.get(), 1132));
    // Nothing has been taken from the magazine yet, so there is nothing to return; the button
    // becomes enabled once tool 3 is the current one.
    EXPECT_FALSE(Enabled(dialog.get(), 1136));

    Click(dialog.get(), 1132);
    EXPECT_EQ(Payloads(kSelectTool), PayloadList{{3}});
    EXPECT_EQ(m_machine.GetCurrentTool(), 3);
    EXPECT_TRUE(Enabled(dialog.get(), 1136));
    Click(dialog.get(), 1136);
    EXPECT_EQ(Payloads(kReturnTool).size(), 1u);
    Click(dialog.get(), 1246);
    EXPECT_EQ(Payloads(kReleaseTool).size(), 1u);
    // None of the clicks so far moved the cover, so the {0} expected at the end can come only from
    // closing the dialog.
    EXPECT_TRUE(Payloads(kMagazineCover).empty());

    // The stocker chosen now is chosen again next time.
    auto* stocker = FindControl<QComboBox>(dialog.get(), 1133);
    stocker->setFocus();
    // Up goes from index 2 to 1. Bit 1 of 0b0100 is clear, so that stocker has no tool to select.
    QTest::keyClick(stocker, Qt::Key_Up);
    EXPECT_EQ(m_jogState.stockerIndex, 1);
    EXPECT_EQ(FindControl<QLabel>(dialog.get(), 1407)->text(), "---");
    EXPECT_FALSE(Enabled(dialog.get(), 1132));

    // Closing always closes the magazine cover.
    Click(dialog.get(), platform::kIdOk);
    EXPECT_EQ(dialog->result(), platform::kIdOk);
    EXPECT_EQ(Payloads(kMagazineCover), PayloadList{{0}});
    EXPECT_EQ(dialog->m_openMagazineSettings, 0);
}

// A stocker whose tool file is gone says so; the tool of the stocker shown before does not stay.
TEST_F(AttachToolTest, AStockersMissingToolFileIsShownAsMissing) {
    // This path names a file that is not written, unlike the one of stocker index 2.
    m_settings.stockParam[1].szToolPath = UserToolFolder() + "/Gone 3mm.tol";
    m_jogState.stockerIndex = 2;
    auto dialog = Make();
    Open(*dialog);
    auto* name = FindControl<QLabel>(dialog.get(), 1407);
    EXPECT_EQ(name->text(), "Ball 2");
    auto* stocker = FindControl<QComboBox>(dialog.get(), 1133);
    stocker->setFocus();
    QTest::keyClick(stocker, Qt::Key_Up);
    EXPECT_EQ(name->text(), platform::LoadString(tool_ids::kMissingStockerTool));
    EXPECT_EQ(name->toolTip().toStdString(), UserToolFolder() + "/Gone 3mm.tol");
    QTest::keyClick(stocker, Qt::Key_Down);
    EXPECT_EQ(name->text(), "Ball 2");
    // The tool tip has to be emptied again, or the path of the missing file would stay on a
    // stocker whose tool was found.
    EXPECT_EQ(name->toolTip(), "");
}

TEST_F(AttachToolTest, TheCoverOpensOnlyWithTheTableBackAndAFreshPosition) {
    struct Case {
        const char* name;
        double y;
        bool lost;
        PayloadList cover;
        bool collision;
    };
    // The limit is inclusive: y = 180.0 opens the cover with payload {1}, while 179.99 sends
    // nothing and shows the collision message. The lost machine comes last, because nothing in the
    // loop connects it again.
    const Case cases[] = {
        {"table back", 180.0, false, {{1}}, false},
        {"table forward", 179.99, false, {}, true},
        {"machine lost", 190.0, true, {}, false},
    };
    for (const Case& c : cases) {
        m_boxes.shown.clear();
        PlaceAt(10.0, c.y, -5.0);
        auto dialog = Make();
        Open(*dialog);
        // Drops the traffic of earlier cases and of opening this dialog, so the payloads compared
        // below belong to this click.
        kt316emu_clear_records();
        if (c.lost) {
            // Set after Open, so that the click meets the fault. The last known y of 190 would
            // allow the cover to open; that no command goes out shows that the old position is not
            // relied on.
            ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
        }
        Click(dialog.get(), 1408);
        EXPECT_EQ(Payloads(kMagazineCover), c.cover) << c.name;
        EXPECT_EQ(Shown(kCoverCollision), c.collision) << c.name;
        EXPECT_EQ(m_boxes.shown.size(), c.collision ? 1u : 0u) << c.name;
        EXPECT_EQ(m_status.stateFlags[8], c.lost ? 1 : 0) << c.name;
        EXPECT_TRUE(Enabled(dialog.get(), platform::kIdOk)) << c.name;
    }
}

TEST_F(AttachToolTest, ReplaceAndReturnFollowTheStockersTheSpindleAndTheInterlock) {
    struct Case {
        int occupancy;
        int interlock;
        int current;
        bool replace;
        bool back;
    };
    // With index 2 chosen, 0b0100 offers a tool and 0b1011 has one everywhere among the four bits
    // but there. Interlock 1 blocks replacing with an empty spindle, but not with tool 1 in it.
    // With 0b0000 and tool 2 held, only returning is left.
    const Case cases[] = {
        {0b0100, 0, 0, true, false}, {0b1011, 0, 0, false, false}, {0b0100, 1, 0, false, false},
        {0b0100, 1, 1, true, true},  {0b0000, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        if (c.current > 0) {
            // The current tool carries over between cases, so it is brought to the wanted state
            // before the dialog is built.
            ASSERT_EQ(m_machine.SelectTool(c.current), 0);
        } else if (m_machine.GetCurrentTool() > 0) {
            ASSERT_EQ(m_machine.ReturnCurrentTool(), 0);
        }
        // As the last poll reported them.
        m_status.portWords[4] = static_cast<std::uint16_t>(c.occupancy);
        // Written after the tool change, so the dialog opens on the values of the case whatever
        // the change left in the status.
        m_status.interlock = c.interlock;
        m_jogState.stockerIndex = 2;
        auto dialog = Make();
        Open(*dialog);
        EXPECT_EQ(Enabled(dialog.get(), 1132), c.replace)
            << c.occupancy << c.interlock << c.current;
        EXPECT_EQ(Enabled(dialog.get(), 1136), c.back) << c.occupancy << c.interlock << c.current;
        dialog->done(platform::kIdCancel);
    }
}

TEST_F(AttachToolTest, MagazineSettingsClosesTheCoverAndAsksTheOpener) {
    auto dialog = Make();
    Open(*dialog);
    Click(dialog.get(), 1134);
    EXPECT_EQ(dialog->result(), platform::kIdCancel);
    // The result is the same as for a plain cancel, so this flag is what tells the opener to go on
    // to the magazine settings.
    EXPECT_EQ(dialog->m_openMagazineSettings, 1);
    EXPECT_EQ(Payloads(kMagazineCover), PayloadList{{0}});
}

}  // namespace

/*
 * These tests drive the tool length and tool diameter offset dialogs through their widgets, found
 * by numeric control id, the way a user would with keys and mouse. A test opens a dialog on the
 * fixture's settings, types into rows, and closes it with OK or Cancel. It then compares three
 * results: the settings, the message boxes shown, and the payloads recorded for the printer. The
 * fixture keeps its settings and box list across the cases of a loop, so each case resets what its
 * checks depend on.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/CToolDiaOffsetDlg.h"
#include "dialogs/CToolLenOffsetDlg.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/ToolDialogTestSupport.h"

using platform::FindControl;

namespace {

constexpr int kStockerToolLength = 53;
constexpr unsigned kEnterNumber = 61713;
using PayloadList = std::vector<std::vector<std::int32_t>>;

class ToolOffsetTest : public ToolDialogTest {
protected:
    static void Type(const QWidget* dialog, int row, const QString& text) {
        // Row 0 is control 1136, so row 5 is control 1141, the id the diameter test looks up
        // directly.
        auto* edit = FindControl<QLineEdit>(dialog, 1136 + row);
        edit->setFocus();
        // Selecting everything and deleting it makes the typed text replace the old value instead
        // of being added to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    static void Click(const QWidget* dialog, int id) {
        QTest::mouseClick(FindControl<QPushButton>(dialog, id), Qt::LeftButton);
    }
};

// Values are checked before anything is stored or sent, and sent in rounded thousandths.
TEST_F(ToolOffsetTest, LengthsAreStoredAndSentExactlyOnceValid) {
    // Row 3 starts at 7 so that the 0.0 expected in the first case must have been written by the
    // dialog.
    m_settings.toolComp[3].dLength = 7.0;
    struct Case {
        int inch;
        std::array<const char*, 4> typed;
        std::array<double, 4> stored;
        PayloadList sent;
    };
    // Payloads pair a row number counted from 1 with thousandths: 12.3456 is stored unrounded but
    // sent as 12346. With inch set, a typed 1 is stored as 25.4 and sent as 25400.
    const Case cases[] = {
        {0,
         {"2.01", "-200", "12.3456", "0"},
         {2.01, -200.0, 12.3456, 0.0},
         {{1, 2010}, {2, -200000}, {3, 12346}, {4, 0}}},
        {1,
         {"1", "1", "1", "1"},
         {25.4, 25.4, 25.4, 25.4},
         {{1, 25400}, {2, 25400}, {3, 25400}, {4, 25400}}},
    };
    for (const Case& c : cases) {
        kt316emu_clear_records();
        m_app->bInch = c.inch;
        CToolLenOffsetDlg dialog(&m_settings, &m_status, &m_machine);
        Open(dialog);
        // The typed text of a row that is not yet valid: nothing is stored or sent.
        Type(&dialog, 0, "abc");
        Click(&dialog, platform::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(Shown(kEnterNumber));
        EXPECT_TRUE(Payloads(kStockerToolLength).empty());
        for (int row = 0; row < 4; ++row) {
            Type(&dialog, row, c.typed[static_cast<std::size_t>(row)]);
        }
        // The refusal of "abc" left a box in the list, which would fail the check for no boxes
        // after the valid OK.
        m_boxes.shown.clear();
        Click(&dialog, platform::kIdOk);
        EXPECT_EQ(dialog.result(), platform::kIdOk);
        EXPECT_TRUE(m_boxes.shown.empty());
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(m_settings.toolComp[static_cast<std::size_t>(row)].dLength,
                        c.stored[static_cast<std::size_t>(row)], 1e-9)
                << row;
        }
        // Comparing whole lists also catches a row sent twice, left out or out of order.
        EXPECT_EQ(Payloads(kStockerToolLength), c.sent);
    }
}

TEST_F(ToolOffsetTest, DiametersAreCheckedAgainstTheirRange) {
    struct Case {
        const char* typed;
        const char* refusal;  // null: accepted
    };
    // The limit tolerates digits beyond the third decimal: 10.0004 passes and is stored as typed,
    // while 10.01 and -10.001 are refused.
    const Case cases[] = {
        {"10.0", nullptr},
        {"10.0004", nullptr},
        {"-10.001", "Enter a value between -10.000 and 10.000."},
        {"10.01", "Enter a value between -10.000 and 10.000."},
        {"-0", nullptr},
    };
    for (const Case& c : cases) {
        m_boxes.shown.clear();
        // No case types 1.5, so finding it afterwards shows that nothing was stored.
        m_settings.toolComp[5].dCutter = 1.5;
        CToolDiaOffsetDlg dialog(&m_settings, &m_status);
        Open(dialog);
        Type(&dialog, 5, c.typed);
        // Tab leaves the field, which triggers the check before OK is pressed; a value out of
        // range gets the focus back.
        QTest::keyClick(FindControl<QLineEdit>(&dialog, 1141), Qt::Key_Tab);
        // "-0" has no refusal text but is answered with the enter-a-number box, so it is picked
        // out by its text before the null test below would take it as accepted.
        if (std::string(c.typed) == "-0") {
            EXPECT_TRUE(Shown(kEnterNumber));
        } else if (c.refusal) {
            ASSERT_EQ(m_boxes.shown.size(), 1u) << c.typed;
            EXPECT_EQ(m_boxes.shown[0].text, c.refusal);
            EXPECT_EQ(QApplication::focusWidget(), FindControl<QLineEdit>(&dialog, 1141));
        } else {
            EXPECT_TRUE(m_boxes.shown.empty()) << c.typed;
            Click(&dialog, platform::kIdOk);
            EXPECT_EQ(dialog.result(), platform::kIdOk);
            EXPECT_NEAR(m_settings.toolComp[5].dCutter, std::stod(c.typed), 1e-12);
            // OK has already closed the dialog, so the Cancel steps below apply to refused input
            // only.
            continue;
        }
        Click(&dialog, platform::kIdCancel);
        EXPECT_EQ(dialog.result(), platform::kIdCancel);
        EXPECT_EQ(m_settings.toolComp[5].dCutter, 1.5) << c.typed;
    }
}

TEST_F(ToolOffsetTest, CancelAfterEditingKeepsTheSettingsAndSendsNothing) {
    // A full copy lets the check cover all rows, not just the edited one.
    const MachineParam before = m_settings;
    CToolLenOffsetDlg dialog(&m_settings, &m_status, &m_machine);
    Open(dialog);
    Type(&dialog, 1, "999");
    Click(&dialog, platform::kIdCancel);
    EXPECT_EQ(dialog.result(), platform::kIdCancel);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(m_settings.toolComp, before.toolComp);
    EXPECT_TRUE(Payloads(kStockerToolLength).empty());
}

}  // namespace

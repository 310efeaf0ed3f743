/*
 * Exercises the magazine settings dialog, in which four stockers are each given a tool, offsets
 * and a tool measurement. The fixture writes three tool files and assigns them in the settings; a
 * test then sets which stockers are occupied, creates the dialog and works its rows. Opening
 * already corrects the assignments, OK writes the rows back to the settings, and a measurement
 * goes to the emulated machine and stores the length it returns.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/CMagazineSettingsDlg.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "tests/dialogs/ToolDialogTestSupport.h"

using platform::FindControl;

namespace {

// Request code under which the emulator records a tool measurement.
constexpr int kMeasureRequest = 21;
constexpr unsigned kAttachSensorCable = 6116;
constexpr unsigned kMeasurementFinished = 6120;
constexpr unsigned kToolInOtherStocker = 6033;
using Row = CMagazineSettingsDlg::Row;

// Three user tools, each assigned to a stocker, and stocker 4 naming a file that is gone.
class MagazineSettingsTest : public ToolDialogTest {
protected:
    void SetUp() override {
        ToolDialogTest::SetUp();
        ToolProfile used = UserTool("Ball 2");
        // 3 hours and 1800 seconds are 3.5 hours, which the stocker's row shows as " 3.5h".
        used.dwUsedTimeHour = 3;
        used.dwUsedTimeSecond = 1800;
        m_paths = {WriteTool(UserToolFolder(), used),
                   WriteTool(UserToolFolder(), UserTool("Flat 3")),
                   WriteTool(UserToolFolder(), UserTool("Flat 6"))};
        for (int n = 0; n < 3; ++n) {
            m_settings.stockParam[static_cast<std::size_t>(n)].szToolPath =
                m_paths[static_cast<std::size_t>(n)];
        }
        // This file is never written, so the path leads nowhere.
        m_settings.stockParam[3].szToolPath = UserToolFolder() + "/Gone.tol";
        // Diameter numbers count from 1: number 2 refers to toolComp[1], whose dCutter SetOffsets
        // sets to 3.175. The 9 given to the second stocker is not a usable number; the dialog
        // shows "---" for it and stores 0 on OK.
        m_settings.stockParam[0].nToolDiaComp = 2;
        m_settings.stockParam[1].nToolDiaComp = 9;
    }
    // Offsets as the settings hold them once the machine has reported its own.
    void SetOffsets() {
        m_settings.toolComp[0].dLength = 12.5;
        m_settings.toolComp[1].dCutter = 3.175;
    }

    std::unique_ptr<CMagazineSettingsDlg> Make() {
        return std::make_unique<CMagazineSettingsDlg>(&m_settings, &m_status, &m_machine);
    }
    static const Row& RowOf(int n) {
        return CMagazineSettingsDlg::kRows[static_cast<std::size_t>(n)];
    }
    template <class W>
    static W* Control(const QWidget* dialog, int id) {
        return FindControl<W>(dialog, id);
    }
    // One step up or down the stocker's tool list, as the operator's arrow key makes it.
    static void Step(QWidget* dialog, int n, Qt::Key key) {
        auto* list = Control<QComboBox>(dialog, RowOf(n).tool);
        // The list needs the focus before the key. The step is relative to the current entry, so
        // its outcome depends on what the row shows.
        list->setFocus();
        QTest::keyClick(list, key);
    }

    // Entry n is the tool file assigned to stocker n + 1.
    std::vector<std::string> m_paths;
};

// Stockers 1 and 3 hold tools and stocker 2's tool is in the spindle: the three keep their
// tools, stocker 4 loses its own.
TEST_F(MagazineSettingsTest, AStockerWhoseToolIsInTheSpindleKeepsIt) {
    ASSERT_EQ(m_machine.SelectTool(2), 0);
    // The lowest bit is stocker 1, so 0b0101 marks stockers 1 and 3. The bit of stocker 2 is clear
    // because its tool is out in the spindle.
    SetOccupancy(0b0101);
    SetOffsets();
    auto dialog = Make();
    Open(*dialog);
    // The settings change on opening already, before OK is pressed.
    EXPECT_EQ(m_settings.stockParam[3].szToolPath, "");
    EXPECT_EQ(m_settings.stockParam[1].szToolPath, m_paths[1]);
    // Entry 0 of a tool list means no tool; the three tools follow as 1 to 3. The empty stocker 4
    // shows 0 and its controls are disabled.
    const std::array<int, 4> entries{1, 2, 3, 0};
    const std::array<bool, 4> enabled{true, true, true, false};
    for (int n = 0; n < 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_EQ(Control<QComboBox>(dialog.get(), RowOf(n).tool)->currentIndex(), entries[i]);
        EXPECT_EQ(Control<QComboBox>(dialog.get(), RowOf(n).tool)->isEnabled(), enabled[i]) << n;
        EXPECT_EQ(Control<QPushButton>(dialog.get(), RowOf(n).measure)->isEnabled(), enabled[i]);
        EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(n).lengthNumber)->text(),
                  QString::number(n + 1));
    }
    EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(0).time)->text(), " 3.5h");
    EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(0).lengthValue)->text(), "12.500");
    EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(0).diameterValue)->text(), "3.175");
    EXPECT_EQ(Control<QComboBox>(dialog.get(), RowOf(1).diameterNumber)->currentText(), "---");

    QTest::mouseClick(Control<QPushButton>(dialog.get(), platform::kIdOk), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), platform::kIdOk);
    const std::array<std::string, 4> kept{m_paths[0], m_paths[1], m_paths[2], ""};
    for (int n = 0; n < 4; ++n) {
        const StockParam& stocker = m_settings.stockParam[static_cast<std::size_t>(n)];
        EXPECT_EQ(stocker.szToolPath, kept[static_cast<std::size_t>(n)]) << n;
        // Each stocker gets the length number equal to its own number, the empty one included.
        EXPECT_EQ(stocker.nToolLenComp, n + 1);
    }
    EXPECT_EQ(m_settings.stockParam[0].nToolDiaComp, 2);
    EXPECT_EQ(m_settings.stockParam[1].nToolDiaComp, 0);
}

TEST_F(MagazineSettingsTest, OneToolIsHeldByOneStockerOnly) {
    // Only stockers 1 and 2 are occupied, so the tool that the settings give to stocker 3 is free
    // to take.
    SetOccupancy(0b0011);
    auto dialog = Make();
    Open(*dialog);
    // Up moves from entry 2 to entry 1, the tool of stocker 1. The dialog reports it and puts the
    // list back to entry 2.
    Step(dialog.get(), 1, Qt::Key_Up);
    EXPECT_TRUE(Shown(kToolInOtherStocker));
    EXPECT_EQ(Control<QComboBox>(dialog.get(), RowOf(1).tool)->currentIndex(), 2);
    // Down reaches entry 3, which no stocker holds now, so the count of messages stays at one. The
    // time shown changes to that of the new tool.
    Step(dialog.get(), 1, Qt::Key_Down);
    EXPECT_EQ(CountShown(kToolInOtherStocker), 1);
    EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(1).time)->text(), " 0.0h");
    QTest::mouseClick(Control<QPushButton>(dialog.get(), platform::kIdOk), Qt::LeftButton);
    EXPECT_EQ(m_settings.stockParam[1].szToolPath, m_paths[2]);
}

TEST_F(MagazineSettingsTest, AMeasurementStoresTheLengthAndShowsIt) {
    SetOccupancy(0b0001);
    auto dialog = Make();
    Open(*dialog);
    auto* measure = Control<QPushButton>(dialog.get(), RowOf(0).measure);

    // Cancel in the sensor-cable question measures nothing.
    m_boxes.answers = {platform::kIdCancel};
    QTest::mouseClick(measure, Qt::LeftButton);
    EXPECT_EQ(CountRequests(kMeasureRequest), 0);

    // Drops the box of the cancelled attempt, so the count below covers the second attempt only.
    m_boxes.shown.clear();
    // One answer for the question about the sensor cable and one for the message that the
    // measurement is finished.
    m_boxes.answers = {platform::kIdOk, platform::kIdOk};
    QTest::mouseClick(measure, Qt::LeftButton);
    // Exactly one request with a single word, the number of the stocker counted from 1.
    EXPECT_EQ(Payloads(kMeasureRequest), std::vector<std::vector<std::int32_t>>{{1}});
    // The emulator gives the length in counts of 0.001, while the settings hold it in whole units
    // and the label shows three decimals.
    const double measured = KT316EMU_MEASURED_TOOL_LENGTH(1) * 0.001;
    EXPECT_NEAR(m_settings.toolComp[0].dLength, measured, 1e-9);
    EXPECT_EQ(Control<QLabel>(dialog.get(), RowOf(0).lengthValue)->text(),
              QString::number(measured, 'f', 3));
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_TRUE(Shown(kAttachSensorCable));
    EXPECT_TRUE(Shown(kMeasurementFinished));
    // The click returns with the measurement finished, so OK is available again without waiting.
    EXPECT_FALSE(dialog->Measuring());
    EXPECT_TRUE(Control<QPushButton>(dialog.get(), platform::kIdOk)->isEnabled());
}

}  // namespace

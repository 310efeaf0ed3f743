// A spindle speed typed on the panel reaches the running spindle only once it is entered
// (Return, or a step of the spin's arrows), and then as the speed the machine turns at; the spin
// losing the focus puts the speed in force back. One table: typed text × how the entry ends ×
// the profile's lowest speed → what is sent and what the spin shows.

#include <string>

#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "app/PanelIds.h"
#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "machine/SlotProtocol.h"
#include "platform/ControlMap.h"
#include "tests/panel/PanelTestSupport.h"

using namespace panel_ids;

namespace {

enum class Ending { Return, FocusOut, ArrowUp, ArrowDown };

struct Row {
    const char* name;
    const char* typed;
    Ending ending;
    int minRev;
    const char* sent;
    const char* shown;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class SpindleEntry : public PanelTest, public testing::WithParamInterface<Row> {
protected:
    QSpinBox* Spin() const { return platform::FindControl<QSpinBox>(&View(), kSpindleSpin); }

    // The spindle turning at 12000 rpm through a request nobody typed; the panel follows it.
    void RunSpindle() {
        Doc().Machine()->SetSpindleSpeed(12000);
        Doc().Machine()->SetSpindle(1);
        kt316emu_set_condition_bits(Printer(), 1u << 6);  // working
        Tick();
        Tick();
        kt316emu_clear_records();
    }

    // A click on the centre of one of the spin's arrow buttons.
    void ClickArrow(QStyle::SubControl button) const {
        QSpinBox* spin = Spin();
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect rect = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // The spindle requests since the records were cleared, "11(function,speed)" each.
    std::string Sent() const { return RequestWords({slot::kSpindle}); }
};

TEST_P(SpindleEntry, WhatIsSentIsWhatTheSpinShows) {
    const Row& row = GetParam();
    if (row.minRev != 0) {
        ReplaceInMachineLibrary("nMinRev=0", "nMinRev=" + std::to_string(row.minRev));
    }
    ASSERT_TRUE(Start());
    RunSpindle();
    QWidget* window = View().window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QSpinBox* spin = Spin();
    ASSERT_TRUE(spin->isEnabled());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    for (const char* key = row.typed; *key; ++key) {
        QTest::keyClick(spin, *key);
        Tick();
    }
    EXPECT_EQ(Sent(), "") << "while typing";
    switch (row.ending) {
        case Ending::Return:
            QTest::keyClick(spin, Qt::Key_Return);
            break;
        case Ending::FocusOut:
            QTest::mouseClick(platform::FindControl<QLineEdit>(&View(), kCutOverrideEdit),
                              Qt::LeftButton);
            ASSERT_FALSE(spin->hasFocus());
            break;
        case Ending::ArrowUp:
            ClickArrow(QStyle::SC_SpinBoxUp);
            break;
        case Ending::ArrowDown:
            ClickArrow(QStyle::SC_SpinBoxDown);
            break;
    }
    Tick();
    Tick();
    EXPECT_EQ(Sent(), row.sent);
    EXPECT_EQ(spin->text().toStdString(), row.shown);
    EXPECT_EQ(spin->value(), std::stoi(row.shown));
}

INSTANTIATE_TEST_SUITE_P(
    TypedSpeeds, SpindleEntry,
    testing::Values(
        Row{"ThreeEnteredRunsAtTheLowestStep", "3", Ending::Return, 0, "11(2,100)", "100"},
        Row{"ThreeLeftShowsTheSpeedInForce", "3", Ending::FocusOut, 0, "", "12000"},
        Row{"ThreeSteppedUpStepsFromTheLowestStep", "3", Ending::ArrowUp, 0, "11(2,200)", "200"},
        Row{"ThreeSteppedDownStaysAtTheLowestStep", "3", Ending::ArrowDown, 0, "11(2,100)", "100"},
        Row{"ZeroEnteredIsNoStop", "0", Ending::Return, 0, "11(2,100)", "100"},
        Row{"EmptiedAndEnteredShowsTheSpeedInForce", "", Ending::Return, 0, "", "12000"},
        Row{"OddSpeedEnteredRunsAtItsStep", "12345", Ending::Return, 0, "11(2,12300)", "12300"},
        Row{"OddSpeedLeftShowsTheSpeedInForce", "12345", Ending::FocusOut, 0, "", "12000"},
        Row{"OddSpeedSteppedUpStepsFromItsStep", "12345", Ending::ArrowUp, 0, "11(2,12400)",
            "12400"},
        Row{"BelowTheMinimumEnteredRunsAtTheMinimum", "3", Ending::Return, 5000, "11(2,5000)",
            "5000"},
        Row{"BelowTheMinimumLeftShowsTheSpeedInForce", "3", Ending::FocusOut, 5000, "", "12000"},
        Row{"BelowTheMinimumSteppedDownStaysAtTheMinimum", "3", Ending::ArrowDown, 5000,
            "11(2,5000)", "5000"},
        Row{"AMinimumOffTheStepRunsAtTheStepAboveIt", "3", Ending::Return, 150, "11(2,200)",
            "200"}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

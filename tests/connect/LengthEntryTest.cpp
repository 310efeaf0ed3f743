/*
 * Types texts into a length box of a small machine dialog and checks what pressing OK does with
 * them, in millimetres and in inches. An accepted text closes the dialog and leaves its value in
 * millimetres in the dialog's length; a refused one shows a single message and keeps the dialog
 * open. The table at the end pairs each text with its unit, outcome and message.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "dialogs/CMachineDialog.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/guisupport/ScriptedServices.h"

namespace {

constexpr int kLengthId = 1001;
// Both limits are in millimetres, also for inch entry: 2 inches are 50.8 mm and are refused.
constexpr double kLower = 0.0;
constexpr double kUpper = 50.0;

// One length box between 0 and 50 mm, exchanged as the machine dialogs exchange theirs.
class LengthDialog final : public CMachineDialog {
public:
    explicit LengthDialog(int inch) : CMachineDialog(0) {
        m_inch = inch;
        auto* column = new QVBoxLayout(this);
        column->addWidget(platform::RegisterControl(new QLineEdit, kLengthId));
        auto* buttons = new QDialogButtonBox;
        platform::RegisterControl(buttons->addButton(QDialogButtonBox::Ok), platform::kIdOk);
        column->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &LengthDialog::accept);
    }

    double length = 10.0;

protected:
    bool Exchange(bool save) override {
        // The range check runs only after the exchange has succeeded, so a text that is not a
        // number gives one message and not two.
        return DdxLength(save, kLengthId, length) && DdvLength(save, length, kLower, kUpper);
    }
};

struct LengthCase {
    int inch;
    const char* typed;
    bool accepted;
    double stored;        // millimetres, when accepted
    const char* refusal;  // the message shown, when refused; null: "enter a number"
};

class LengthEntry : public testing::TestWithParam<LengthCase> {
protected:
    // Declared before the application, which is constructed with it; members are destroyed in
    // reverse order, so it also outlives the application.
    ScriptedPower m_power;
    CCorvaneApp m_app{AppEnvironment{}, m_power, std::make_unique<CDocumentBase>()};
    ScriptedMessageBoxes m_boxes;
};

TEST_P(LengthEntry, TypedTextIsParsedStrictlyAndRangeChecked) {
    const LengthCase& c = GetParam();
    LengthDialog dialog(c.inch);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* edit = platform::FindControl<QLineEdit>(&dialog, kLengthId);
    // The initial 10 mm appear with three decimals, or as 10 / 25.4 = 0.3937 inches with four.
    EXPECT_EQ(edit->text(), c.inch ? "0.3937" : "10.000");
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    QTest::mouseClick(platform::FindControl<QPushButton>(&dialog, platform::kIdOk), Qt::LeftButton);
    if (c.accepted) {
        EXPECT_EQ(dialog.result(), platform::kIdOk);
        EXPECT_NEAR(dialog.length, c.stored, 1e-9);
        EXPECT_TRUE(m_boxes.shown.empty());
        return;
    }
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text,
              c.refusal ? QString::fromUtf8(c.refusal) : platform::LoadString(61713));
    // The box keeps the focus with its whole text selected, so the next typing replaces the
    // refused entry.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    // Comparisons with NaN are false, so a NaN could slip past a range check written as "below
    // lower or above upper"; parsing has to stop it earlier.
    EXPECT_FALSE(std::isnan(dialog.length));
}

constexpr const char* kMmRange = "Enter a value between 0.000 and 50.000.";
// The upper limit is 50 / 25.4 = 1.9685 after rounding to four decimals.
constexpr const char* kInchRange = "Enter a value between 0.0000 and 1.9685.";

// Range checking follows the displayed precision: 50.0004 shows as 50.000 and passes unrounded,
// while 50.001 is refused. Exponents are valid numbers, so 1e1 is stored as 10 and 1e3 fails only
// on range. A minus sign is refused even on zero, with the "enter a number" message. In refused
// rows the stored value is ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, LengthEntry,
    testing::Values(
        LengthCase{0, "12.5", true, 12.5, nullptr}, LengthCase{0, " 7\t", true, 7.0, nullptr},
        LengthCase{0, "0", true, 0.0, nullptr}, LengthCase{0, "0.0", true, 0.0, nullptr},
        LengthCase{0, "50.0004", true, 50.0004, nullptr},
        LengthCase{0, "50.001", false, 0.0, kMmRange}, LengthCase{0, "1e3", false, 0.0, kMmRange},
        LengthCase{0, "1e1", true, 10.0, nullptr}, LengthCase{0, "nan", false, 0.0, nullptr},
        LengthCase{0, "inf", false, 0.0, nullptr}, LengthCase{0, "0x10", false, 0.0, nullptr},
        LengthCase{0, "-0", false, 0.0, nullptr}, LengthCase{0, "", false, 0.0, nullptr},
        LengthCase{0, "12abc", false, 0.0, nullptr}, LengthCase{1, "1", true, 25.4, nullptr},
        LengthCase{1, "0", true, 0.0, nullptr}, LengthCase{1, "-0", false, 0.0, nullptr},
        LengthCase{1, "nan", false, 0.0, nullptr},
        LengthCase{1, "1.9685", true, 1.9685 * 25.4, nullptr},
        LengthCase{1, "2", false, 0.0, kInchRange},
        // Only the first seven characters count: 1234567 inches.
        LengthCase{1, "12345678", false, 0.0, kInchRange}));

}  // namespace

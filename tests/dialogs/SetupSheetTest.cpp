/*
 * Runs the setup sheet with its four pages against an emulated machine and checks three things:
 * the machine's parameter image, the requests it received and the settings structure. SetUp gives
 * the emulator a known image and keeps a copy as the reference. A test that needs other machine
 * values calls SetImage before Open, because the settings are filled from the machine by the time
 * the sheet is open. It then edits through Control, Type and Click and finishes with End, which
 * saves to the machine only on OK. Changes compares the image with the reference afterwards.
 */
#include <array>
#include <functional>
#include <map>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/CMpCompensationPage.h"
#include "dialogs/CMpKRUPage.h"
#include "dialogs/CMpMachinePage.h"
#include "dialogs/CMpNCPage.h"
#include "dialogs/CMpSheet.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "tests/dialogs/SetupDialogTestSupport.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

using Image = std::array<std::uint8_t, 588>;

// Image offsets of the fields the sheet edits.
constexpr std::size_t kUsr3 = 152;
// Two bytes, in 0.001 mm. The page shows this height plus 15 mm as the thickness, so 5000 appears
// as 20 mm.
constexpr std::size_t kZ0Height = kUsr3 + 160;
constexpr std::size_t kAccel = kUsr3 + 162;
// A four-byte word, most significant byte first: bit 31 selects NC code and bit 30 is pause on
// clip, so both lie in the byte at this offset.
constexpr std::size_t kFlags = kUsr3 + 164;
// Four bytes holding the deviation from 100 % in millionths: 100.04 % is stored as 400.
constexpr std::size_t kScaleX = kUsr3 + 0;
constexpr std::size_t kExpandWord = 320 + 4 * 45;
// Run time in seconds, four bytes.
constexpr std::size_t kRunTimeNoAtc = 4 * 21;

constexpr int kAccelerationRequest = 27;
constexpr int kScaleRequest = 35;
// WritesMade adds up the requests with these codes. The acceleration and scale requests are not
// among them, so tests count those separately.
constexpr int kWriteRequests[] = {42, 44, 46, 48, 71};

// Stores the value most significant byte first: 5000 in two bytes becomes 0x13, 0x88. Higher bytes
// that do not fit are dropped, and offset + bytes must stay within the image.
void PutBE(Image& image, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        image[offset + i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

// The sheet as the document builds it: the four pages in their order.
class SetupSheetTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        kt316emu_get_param_image(Printer(), m_start.data());
        PutBE(m_start, kAccel, 200, 2);
        PutBE(m_start, kZ0Height, 0, 2);
        // The argument is m_start itself, so the copy inside SetImage changes nothing and only the
        // emulator receives new data.
        SetImage(m_start);
    }
    void TearDown() override {
        // The pages were given pointers to the fixture's settings, machine and status, so they go
        // before the base class tears down.
        m_sheet.reset();
        EmulatorMachineTest::TearDown();
    }

    void SetImage(const Image& image) {
        // The reference moves along with the machine, so what a test prepares here does not show
        // up in Changes.
        m_start = image;
        kt316emu_set_param_image(Printer(), image.data());
    }
    Image ReadImage() const {
        Image image{};
        kt316emu_get_param_image(Printer(), image.data());
        return image;
    }
    // The bytes that differ from the image the test started with.
    std::map<std::size_t, int> Changes() const {
        std::map<std::size_t, int> changes;
        const Image now = ReadImage();
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != m_start[i]) {
                // Keyed by image offset, with the new byte as the value. A byte rewritten with its
                // old value gives no entry.
                changes[i] = now[i];
            }
        }
        return changes;
    }

    // The order of the AddPage calls fixes the indexes used throughout: 0 machine, 1 NC, 2
    // compensation, 3 KRU. A second call replaces the earlier sheet.
    CMpSheet& Open() {
        m_sheet = std::make_unique<CMpSheet>();
        m_sheet->AddPage(new CMpMachinePage(&m_settings, &m_machine, &m_status));
        m_sheet->AddPage(new CMpNCPage(&m_settings));
        m_sheet->AddPage(new CMpCompensationPage(&m_settings, &m_machine));
        m_sheet->AddPage(new CMpKRUPage(&m_settings));
        m_sheet->show();
        return *m_sheet;
    }

public:
    // These helpers are public because the edit functions of the parameter cases call them from
    // outside the fixture.
    template <typename T>
    T* Control(int id) const {
        return platform::FindControl<T>(m_sheet.get(), id);
    }
    // Typing sends key events, so the box emits textEdited and applies any validator, which
    // setText would bypass.
    void Type(int id, const QString& text) const {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // At the box of a check box or radio button, which its middle may miss.
    void Click(int id) const {
        QAbstractButton* button = Control<QAbstractButton>(id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

protected:
    // OK or Cancel, then what the document does with the result.
    int End(int button) {
        Click(button);
        // The result comes from the sheet and not from the button pressed. Since Cancel skips the
        // save, any write counted after it would have come from the sheet itself.
        if (m_sheet->result() == platform::kIdOk) {
            m_machine.SaveParamsToMachine(&m_settings);
        }
        return m_sheet->result();
    }
    int WritesMade() const {
        int n = 0;
        for (const int code : kWriteRequests) {
            n += CountRequests(code);
        }
        return n;
    }

    // Declared before m_sheet and therefore destroyed after it, as the dialogs ask the application
    // for the unit and the message boxes.
    TestApplication m_app;
    Image m_start{};
    std::unique_ptr<CMpSheet> m_sheet;
};

TEST_F(SetupSheetTest, TheMachinePageShowsTheMachinesValues) {
    Image image = m_start;
    PutBE(image, kAccel, 150, 2);
    PutBE(image, kZ0Height, 5000, 2);
    PutBE(image, kFlags, 1u << 30, 4);
    // 14399 s is 3 h 59 min 59 s; the page drops the odd seconds and pads both numbers to four
    // characters.
    PutBE(image, kRunTimeNoAtc, 3 * 3600 + 3599, 4);
    SetImage(image);
    // The box works the other way round from the setting: 0 shows as checked.
    m_settings.bCtrlSpindleRev = 0;

    Open();

    EXPECT_EQ(Control<QComboBox>(CMpMachinePage::kAccelId)->currentText(), "0.05");
    EXPECT_EQ(Control<QLineEdit>(CMpMachinePage::kThicknessId)->text(), "20.0000");
    EXPECT_EQ(Control<QLabel>(CMpMachinePage::kThicknessUnitId)->text(), "mm");
    EXPECT_TRUE(Control<QCheckBox>(CMpMachinePage::kPauseOnClipId)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CMpMachinePage::kCtrlSpindleId)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(CMpMachinePage::kHoursId)->text(), "   3");
    EXPECT_EQ(Control<QLineEdit>(CMpMachinePage::kMinutesId)->text(), "  59");
}

// SetUp left the height at 0, so the thickness is 15 mm, and 15 / 25.4 gives 0.59055.
TEST_F(SetupSheetTest, InInchesTheThicknessIsShownInInches) {
    m_app.App().bInch = 1;
    Open();
    EXPECT_EQ(Control<QLineEdit>(CMpMachinePage::kThicknessId)->text(), "0.59055");
    EXPECT_EQ(Control<QLabel>(CMpMachinePage::kThicknessUnitId)->text(), "inch");
}

struct EditCase {
    // Also becomes part of the test's name, where only letters, digits and underscores are
    // allowed.
    const char* name;
    int page;
    std::function<void(SetupSheetTest&)> edit;
    std::map<std::size_t, int> changes;
};

class SetupSheetEdits : public SetupSheetTest, public testing::WithParamInterface<EditCase> {};

TEST_P(SetupSheetEdits, OkWritesExactlyTheChangedFields) {
    // Without a rotary axis the expansion box is greyed and the ExpandedCuttingArea case could not
    // click it.
    m_settings.nRotAxis = 1;
    Open();
    m_sheet->SetActivePage(GetParam().page);
    GetParam().edit(*this);
    ASSERT_EQ(End(platform::kIdOk), platform::kIdOk);
    // The whole maps are compared, so a byte changed beyond the expected ones fails the test too.
    EXPECT_EQ(Changes(), GetParam().changes);
}

// The expected bytes follow from the stored units. A thickness of 20 mm less 15 leaves 5 mm, or
// 5000 = 0x1388. A correction of 100.04 is 400 millionths = 0x190, which fills the last two bytes
// of its word. NothingChanged activates the compensation page without typing, to show that
// displaying and rereading the numbers alters nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, SetupSheetEdits,
    testing::Values(EditCase{"Acceleration",
                             0,
                             [](SetupSheetTest& t) {
                                 // Entry 2 stores 50. Going from 200 (0x00C8) to 50 (0x0032)
                                 // leaves the high byte at 0, so only the low byte is listed.
                                 t.Control<QComboBox>(CMpMachinePage::kAccelId)->setCurrentIndex(2);
                             },
                             {{kAccel + 1, 50}}},
                    EditCase{"ThicknessOf20mmStoresAHeightOf5",
                             0,
                             [](SetupSheetTest& t) { t.Type(CMpMachinePage::kThicknessId, "20"); },
                             {{kZ0Height, 0x13}, {kZ0Height + 1, 0x88}}},
                    EditCase{"PauseOnClip",
                             0,
                             [](SetupSheetTest& t) { t.Click(CMpMachinePage::kPauseOnClipId); },
                             {{kFlags, 0x40}}},
                    EditCase{
                        "CorrectionAtItsUpperBound",
                        2,
                        [](SetupSheetTest& t) { t.Type(CMpCompensationPage::kXId, "100.0400"); },
                        {{kScaleX + 2, 0x01}, {kScaleX + 3, 0x90}}},
                    EditCase{"ExpandedCuttingArea",
                             3,
                             [](SetupSheetTest& t) { t.Click(CMpKRUPage::kExpandId); },
                             {{kExpandWord, 0x80}}},
                    EditCase{"NothingChanged", 2, [](SetupSheetTest&) {}, {}}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(SetupSheetTest, OkSendsTheAccelerationAndTheCorrectionOfTheOpenedPages) {
    Open();
    EXPECT_EQ(End(platform::kIdOk), platform::kIdOk);
    // The acceleration is sent although nobody touched it, while the compensation page, never
    // activated in this round, sends nothing.
    EXPECT_EQ(CountRequests(kAccelerationRequest), 1);
    EXPECT_EQ(CountRequests(kScaleRequest), 0);

    kt316emu_clear_records();
    Open();
    m_sheet->SetActivePage(2);
    Type(CMpCompensationPage::kYId, "99.96");
    EXPECT_EQ(End(platform::kIdOk), platform::kIdOk);
    EXPECT_EQ(CountRequests(kScaleRequest), 1);
    // The page shows per cent and the setting holds a factor: 99.96 becomes 0.9996.
    EXPECT_DOUBLE_EQ(m_settings.vCompXYZ[1], 0.9996);
}

TEST_F(SetupSheetTest, CancelWritesNothing) {
    m_settings.nRotAxis = 1;
    Open();
    // Copied after Open, because opening loads machine values into the settings and an earlier
    // copy would differ for that reason alone.
    const MachineParam loaded = m_settings;
    Control<QComboBox>(CMpMachinePage::kAccelId)->setCurrentIndex(2);
    // The typed numbers are within their limits; a refused one would keep the sheet on its page
    // and the later edits would not be reached.
    Type(CMpMachinePage::kThicknessId, "30");
    m_sheet->SetActivePage(2);
    Type(CMpCompensationPage::kXId, "100.02");
    m_sheet->SetActivePage(3);
    Click(CMpKRUPage::kExpandId);

    EXPECT_EQ(End(platform::kIdCancel), platform::kIdCancel);
    EXPECT_EQ(m_settings, loaded);
    EXPECT_EQ(WritesMade(), 0);
    EXPECT_EQ(CountRequests(kAccelerationRequest), 0);
    EXPECT_EQ(CountRequests(kScaleRequest), 0);
}

TEST_F(SetupSheetTest, AMachineErrorEndsTheSheetAsCancelledAndNothingIsWritten) {
    Open();
    const MachineParam loaded = m_settings;
    Control<QComboBox>(CMpMachinePage::kAccelId)->setCurrentIndex(2);
    auto* page = static_cast<CMpMachinePage*>(m_sheet->Page(0));
    // A tick without an error must leave the sheet open, so that the closing below can be put down
    // to the error.
    page->OnTimer();
    ASSERT_TRUE(m_sheet->isVisible());

    kt316emu_set_firm_error(Printer(), 0x400, nullptr, 0);
    // The poll has to come between setting the error and the next tick, as the page works from the
    // fixture's status and not from the emulator.
    Poll();
    page->OnTimer();

    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(m_sheet->result(), platform::kIdCancel);
    EXPECT_EQ(m_settings, loaded);
    EXPECT_EQ(WritesMade(), 0);
    EXPECT_EQ(CountRequests(kAccelerationRequest), 0);
}

struct NumberCase {
    const char* name;
    int inch;
    int page;
    int edit;
    const char* text;
    const char* message;  // null when accepted
    const char* shown;    // the text after the check
};

class SetupSheetNumbers : public SetupSheetTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(SetupSheetNumbers, LeavingThePageChecksTheNumber) {
    const NumberCase& c = GetParam();
    m_app.App().bInch = c.inch;
    Open();
    m_sheet->SetActivePage(c.page);
    Type(c.edit, c.text);
    // Page 1 is the target because no case edits it, so this is a real page change that triggers
    // the check.
    m_sheet->SetActivePage(1);

    if (c.message) {
        EXPECT_EQ(m_sheet->ActiveIndex(), c.page);
        // Stops the test here if no box was shown, since the next line reads the first one.
        ASSERT_EQ(m_app.boxes.shown.size(), 1u);
        EXPECT_EQ(m_app.boxes.shown[0].text, c.message);
    } else {
        EXPECT_EQ(m_sheet->ActiveIndex(), 1);
        EXPECT_TRUE(m_app.boxes.shown.empty());
    }
    // An accepted number is reformatted, as 99.96 to 99.9600, while a refused one stays as typed
    // for the user to correct.
    EXPECT_EQ(Control<QLineEdit>(c.edit)->text(), c.shown);
}

// The limits themselves are accepted. In inches the upper one is 50 / 25.4 = 1.9685039..., so
// 1.9685 (49.9999 mm) passes and 1.9686 (50.00244 mm) is refused.
INSTANTIATE_TEST_SUITE_P(
    Checks, SetupSheetNumbers,
    testing::Values(NumberCase{"ThicknessAtTheLimit", 0, 0, CMpMachinePage::kThicknessId, "50.0",
                               nullptr, "50.000"},
                    NumberCase{"ThicknessOverTheLimit", 0, 0, CMpMachinePage::kThicknessId,
                               "50.001", "Please enter a number between 0 and 50.", "50.001"},
                    NumberCase{"ThicknessNotANumber", 0, 0, CMpMachinePage::kThicknessId, "12mm",
                               "Please enter a number.", "12mm"},
                    NumberCase{"InchThicknessAtTheLimit", 1, 0, CMpMachinePage::kThicknessId,
                               "1.9685", nullptr, "1.9685"},
                    NumberCase{"InchThicknessOverTheLimit", 1, 0, CMpMachinePage::kThicknessId,
                               "1.9686", "Please enter a number between 0 and 1.96850393700787.",
                               "1.9686"},
                    NumberCase{"CorrectionOverTheLimit", 0, 2, CMpCompensationPage::kZId, "100.05",
                               "Please enter a number between 99.96 and 100.04.", "100.05"},
                    NumberCase{"CorrectionAtTheLowerLimit", 0, 2, CMpCompensationPage::kZId,
                               "99.96", nullptr, "99.9600"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(SetupSheetTest, ARefusedNumberKeepsTheSheetOpenOnOk) {
    Open();
    Type(CMpMachinePage::kThicknessId, "51");
    // Click is used instead of End because the sheet is expected to stay open, with no result yet
    // for the document to act on.
    Click(platform::kIdOk);
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_EQ(WritesMade(), 0);
    EXPECT_EQ(CountRequests(kAccelerationRequest), 0);
}

TEST_F(SetupSheetTest, InchesAreStoredInMillimetres) {
    m_app.App().bInch = 1;
    Open();
    Type(CMpMachinePage::kThicknessId, "1");
    ASSERT_EQ(End(platform::kIdOk), platform::kIdOk);
    // The setting is the height in millimetres: 1 inch is 25.4 mm, less the 15 mm offset gives
    // 10.4.
    EXPECT_NEAR(m_settings.dZ0SensorHeight, 25.4 - 15.0, 1e-9);
}

// The labels are listed with the buttons, since the whole page is greyed in native mode.
constexpr int kNcControls[] = {
    CMpNCPage::kCompTypeLabelId, CMpNCPage::kDecimalLabelId, CMpNCPage::kBlockSkipLabelId,
    CMpNCPage::kCompAId,         CMpNCPage::kCompBId,        CMpNCPage::kConventionalId,
    CMpNCPage::kCalcAllId,       CMpNCPage::kCalcFId,        CMpNCPage::kCalcIjkId,
    CMpNCPage::kSkipEnabledId,   CMpNCPage::kSkipDisabledId};

struct NcCase {
    const char* name;
    std::uint32_t flags;  // the machine's flags word: bit 31 NC code
    int enabled;
    int compType, calcType, skip;  // after B, Calculator Method [F] and Disabled are clicked
};

class SetupSheetNcCode : public SetupSheetTest, public testing::WithParamInterface<NcCase> {};

TEST_P(SetupSheetNcCode, ThePageFollowsTheCommandSet) {
    const NcCase& c = GetParam();
    Image image = m_start;
    PutBE(image, kFlags, c.flags, 4);
    SetImage(image);
    // Start values matching A, Calculator Method all and skip enabled, each different from the
    // choice made below, so a stored choice can be told from an untouched setting.
    m_settings.bCutterCompType = 0;
    m_settings.eCalcType = 3;
    m_settings.bSkipOpBlock = 1;
    Open();
    m_sheet->SetActivePage(1);
    for (const int id : kNcControls) {
        EXPECT_EQ(Control<QWidget>(id)->isEnabled(), c.enabled != 0) << id;
    }
    EXPECT_TRUE(Control<QRadioButton>(CMpNCPage::kCompAId)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(CMpNCPage::kCalcAllId)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(CMpNCPage::kSkipEnabledId)->isChecked());
    // setChecked also works on disabled buttons, where a mouse click would do nothing. The native
    // case thus shows that the page itself ignores the choices on OK.
    for (const int id : {CMpNCPage::kCompBId, CMpNCPage::kCalcFId, CMpNCPage::kSkipDisabledId}) {
        Control<QRadioButton>(id)->setChecked(true);
    }

    ASSERT_EQ(End(platform::kIdOk), platform::kIdOk);
    EXPECT_EQ(m_settings.bCutterCompType, c.compType);
    EXPECT_EQ(m_settings.eCalcType, c.calcType);
    EXPECT_EQ(m_settings.bSkipOpBlock, c.skip);
}

// With NC code the three new choices are stored as 1, 1, 0; in native mode the start values 0, 3,
// 1 remain.
INSTANTIATE_TEST_SUITE_P(CommandSets, SetupSheetNcCode,
                         testing::Values(NcCase{"NcCode", 1u << 31, 1, 1, 1, 0},
                                         NcCase{"Native", 0, 0, 0, 3, 1}),
                         [](const testing::TestParamInfo<NcCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SetupSheetTest, WithoutARotaryUnitTheExpansionIsGreyedAndCleared) {
    Image image = m_start;
    PutBE(image, kExpandWord, 1u << 31, 4);
    SetImage(image);
    m_settings.nRotAxis = 0;
    Open();
    // The flag did arrive from the machine, so the unchecked box below is due to the missing
    // rotary axis and not to an image without the bit.
    ASSERT_EQ(m_settings.bExpandCuttingArea, 1);
    m_sheet->SetActivePage(3);
    EXPECT_FALSE(Control<QCheckBox>(CMpKRUPage::kExpandId)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(CMpKRUPage::kExpandId)->isChecked());
    ASSERT_EQ(End(platform::kIdOk), platform::kIdOk);
    // OK takes over the cleared box, so the 1 loaded from the machine does not survive in the
    // settings.
    EXPECT_EQ(m_settings.bExpandCuttingArea, 0);
}

}  // namespace

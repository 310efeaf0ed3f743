// The frame: error latch and codes, ignored texts, reset modes, and the road of a record to
// the callback and the host's pump.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame.h"
#include "recording_callback.h"
#include "records.h"
#include "tolvex.h"

namespace {

using tolvex::error_set;

// SetUp itself calls no TOLVEX_Reset; tests that need one make it themselves.
class Frame : public testing::Test {
protected:
    void SetUp() override {
        install_recording_callback();
        clear_recording();
    }
};

bool error_flag_set() {
    return (TOLVEX_GetStatus() & STATUS_ERROR) != 0;
}

// With NC code as input, 4 reads as 22 and 8 as 23, so 22 shows that the second error did not
// replace the first. Two texts are sent to show that returning 1 does not use up the latch.
TEST_F(Frame, FirstErrorStaysAndTheFlagLatchesUntilCleared) {
    error_set(4);
    error_set(8);

    EXPECT_TRUE(error_flag_set());
    EXPECT_EQ(22, TOLVEX_GetError());
    EXPECT_EQ(1, TOLVEX_ExecConvert("G01 X1.\r"));
    EXPECT_EQ(1, TOLVEX_ExecConvert("G01 X2.\r"));
    EXPECT_TRUE(error_flag_set());
    EXPECT_EQ(22, TOLVEX_GetError());

    TOLVEX_ClearError();

    EXPECT_FALSE(error_flag_set());
    // 17 is also the answer when no error is recorded, so the status flag, not this code, tells
    // whether there is one.
    EXPECT_EQ(17, TOLVEX_GetError());
    EXPECT_EQ(0, TOLVEX_ExecConvert("G01 X3.\r"));
}

// Zero means no error and must neither latch the flag nor take the place of the first code.
TEST_F(Frame, ZeroCodeRecordsNothing) {
    error_set(0);

    EXPECT_FALSE(error_flag_set());
    EXPECT_EQ(0, TOLVEX_ExecConvert("G01 X1.\r"));
}

// The cleared 1 would read 20; 22 shows that the 4 was recorded as a new first error.
TEST_F(Frame, CodeAfterClearIsTheNewFirst) {
    error_set(1);
    TOLVEX_ClearError();
    error_set(4);

    EXPECT_EQ(22, TOLVEX_GetError());
}

struct TextCase {
    const char* name;
    std::string text;
    bool read;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.name;
}

class ExecConvertText : public Frame, public testing::WithParamInterface<TextCase> {};

// With an error latched, a text that is read returns 1; an ignored one returns 0. None of the
// texts makes a command.
TEST_P(ExecConvertText, IgnoresTextsThatCarryNothing) {
    // Latched first because it makes the return value telling.
    error_set(8);

    EXPECT_EQ(GetParam().read ? 1 : 0, TOLVEX_ExecConvert(GetParam().text.c_str()));

    EXPECT_TRUE(recorded_commands().empty());
    // Still 23: neither an ignored text nor one that is read replaces the first error.
    EXPECT_EQ(23, TOLVEX_GetError());
}

// The cases sit at the edges: a blank (0x20) is ignored and the exclamation mark (0x21) is read,
// 0x7f is read and 0x80 is ignored. One character that counts is enough, even after ignored ones.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExecConvertText,
    testing::Values(TextCase{"Empty", "", false}, TextCase{"OnlyCr", "\r", false},
                    TextCase{"BlanksAndTabs", " \t  \t", false},
                    TextCase{"ControlCharacters", "\x01\x1f\n\r", false},
                    TextCase{"HighBytes", "\x80\xa0\xe4\xff", false},
                    TextCase{"Block", "N10 G00\r", true}, TextCase{"ExclamationMark", "!", true},
                    TextCase{"Delete", "\x7f", true},
                    TextCase{"LetterAfterBlanks", "  \x80x\r", true}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Null is treated like an empty text: 0 comes back although an error is latched.
TEST_F(Frame, NullTextIsIgnored) {
    error_set(8);

    EXPECT_EQ(0, TOLVEX_ExecConvert(nullptr));
}

struct ErrorCodeCase {
    int language;
    int code;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const ErrorCodeCase& c) {
    return out << "language " << c.language << " code " << c.code;
}

class GetErrorTable : public Frame, public testing::WithParamInterface<ErrorCodeCase> {};

// The order matters: parameter 1008 takes effect only at a full reset, and that reset would also
// clear an error set before it.
TEST_P(GetErrorTable, MapsTheFirstCodeByInputLanguage) {
    TOLVEX_SetParameter(1008, GetParam().language);
    TOLVEX_Reset(2);

    error_set(GetParam().code);

    EXPECT_EQ(GetParam().expected, TOLVEX_GetError());
}

// The same code reads differently by language: 4 gives 19 here but 22 for NC code, and 8 gives 17
// instead of 23.
INSTANTIATE_TEST_SUITE_P(NativeText, GetErrorTable,
                         testing::Values(ErrorCodeCase{0, 0, 17}, ErrorCodeCase{0, 1, 17},
                                         ErrorCodeCase{0, 2, 18}, ErrorCodeCase{0, 4, 19},
                                         ErrorCodeCase{0, 8, 17}, ErrorCodeCase{0, 16, 17},
                                         ErrorCodeCase{0, 64, 17}));

// Codes are matched as whole values, not as bits: 3 gives 17, not the 20 of 1 or the 21 of 2.
// Languages -1 and 2 read like 1, so of the values tried only 0 selects the native table.
INSTANTIATE_TEST_SUITE_P(NcCode, GetErrorTable,
                         testing::Values(ErrorCodeCase{1, 0, 17}, ErrorCodeCase{1, 1, 20},
                                         ErrorCodeCase{1, 2, 21}, ErrorCodeCase{1, 4, 22},
                                         ErrorCodeCase{1, 8, 23}, ErrorCodeCase{1, 16, 17},
                                         ErrorCodeCase{1, 64, 17}, ErrorCodeCase{1, 3, 17},
                                         ErrorCodeCase{-1, 8, 23}, ErrorCodeCase{2, 4, 22}));

class ResetMode : public Frame, public testing::WithParamInterface<int> {};

// The flag and the stored code have to go together; 17 is what GetError gives with nothing
// recorded.
TEST_P(ResetMode, FullResetClearsTheError) {
    error_set(4);

    TOLVEX_Reset(GetParam());

    EXPECT_FALSE(error_flag_set());
    EXPECT_EQ(17, TOLVEX_GetError());
}

INSTANTIATE_TEST_SUITE_P(Full, ResetMode, testing::Values(0, 2));

class NonFullResetMode : public Frame, public testing::WithParamInterface<int> {};

// Parameter 1008 already asks for native text. Had the reset taken it over, code 8 would read 17;
// 23 shows that the old language is still in force.
TEST_P(NonFullResetMode, KeepsTheErrorAndTheInputLanguage) {
    TOLVEX_SetParameter(1008, 0);
    error_set(8);

    TOLVEX_Reset(GetParam());

    EXPECT_TRUE(error_flag_set());
    EXPECT_EQ(23, TOLVEX_GetError());
}

// 256 has a zero low byte, so a mode cut to 8 bits would be taken for the full reset 0.
INSTANTIATE_TEST_SUITE_P(Others, NonFullResetMode, testing::Values(-1, 1, 3, 4, 5, 6, 256));

// Setting the parameter alone leaves the old table in use (23); after the full reset the same code
// 8 reads 17.
TEST_F(Frame, InputLanguageChangesOnlyAtTheNextFullReset) {
    TOLVEX_SetParameter(1008, 0);
    error_set(8);
    EXPECT_EQ(23, TOLVEX_GetError());

    TOLVEX_Reset(2);
    error_set(8);

    EXPECT_EQ(17, TOLVEX_GetError());
    EXPECT_EQ(0, tolvex::input_language());
}

TEST_F(Frame, CallbackGetsEveryTextAndThePumpRunsAfterEveryRecord) {
    tolvex::record_spindle(8000);
    tolvex::record_workoffset('G', 53);  // no text
    tolvex::record_length_number(2);     // no text
    tolvex::record_dwell(65535);

    // Four records give two texts but four pumps. The spindle's speed and start commands arrive
    // joined, in one callback call.
    EXPECT_EQ((std::vector<std::string>{"!RD8000;!MC1;", "!PS;"}), recorded_commands());
    EXPECT_EQ(4, recorded_pumps());
}

// Both records would send text if a callback were set; the pump does not depend on it.
TEST_F(Frame, WithoutCallbackTextsAreDroppedAndThePumpStillRuns) {
    TOLVEX_SetCallback(nullptr);

    tolvex::record_spindle(0);
    tolvex::record_pen(2);

    EXPECT_TRUE(recorded_commands().empty());
    EXPECT_EQ(2, recorded_pumps());
}

// A single text is expected: the record made without a callback is dropped, not kept for the next
// one.
TEST_F(Frame, ANewCallbackTakesTheNextRecord) {
    TOLVEX_SetCallback(nullptr);
    tolvex::record_spindle(0);
    install_recording_callback();

    tolvex::record_spindle(0);

    EXPECT_EQ(std::vector<std::string>{"!MC0;"}, recorded_commands());
}

}  // namespace

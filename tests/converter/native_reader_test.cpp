// The native reader through the built library: how the command mode is decided, how numbers
// are read, and that every call starts on its own text and ends with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_texts.h"
#include "nc_job.h"
#include "tolvex_library.h"

namespace {

// "Z1,2,3" is the 3-D polyline in command mode 1 and no command at all in mode 2, so the
// machine position after it tells the mode apart.
const std::string kModeProbe = "Z1,2,3;";

// Replays the recorded texts in order, so the result is the position after the last move. The
// return value of apply is ignored here because only the end position matters to the callers.
MachinePosition position_after(const Texts& texts) {
    MachinePosition position;
    for (const std::string& text : texts) {
        position.apply(text);
    }
    return position;
}

struct DetectionCase {
    const char* name;
    std::vector<std::string> lines;  // before the probe
    // The expected command mode, one higher than the value parameter 2000 takes to fix that mode:
    // 0 there gives mode 1, and 1 gives mode 2.
    int mode;                        // 1 or 2
    Texts before_probe;              // what the lines emit
};

// GoogleTest prints a parameter through this overload, so a failure shows the case name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DetectionCase& c) {
    return out << c.name;
}

class ModeDetection : public testing::TestWithParam<DetectionCase> {};

// The lines run first and the probe last, so the mode chosen by the lines decides whether the
// probe moves the machine.
TEST_P(ModeDetection, PicksOneModeAtTheFirstCommand) {
    std::vector<std::string> lines = GetParam().lines;
    lines.push_back(kModeProbe);

    // Value 2 of parameter 2000 leaves the mode open until the text itself decides it.
    const JobResult result = run_job({{1008, 0}, {2000, 2}}, lines);

    // Native units are hundredths of a millimetre and the machine counts in thousandths, so the
    // probe's 1,2,3 arrives as 10,20,30.
    const bool moved = position_after(result.texts).axis == std::array<long, 3>{10, 20, 30};
    EXPECT_EQ(GetParam().mode == 1, moved);
    // Only as many leading texts as the case lists are compared. The min keeps the end iterator
    // inside the vector when fewer came out; the shorter list then fails the comparison below.
    const Texts before(
        result.texts.begin(),
        result.texts.begin() + std::min(result.texts.size(), GetParam().before_probe.size()));
    EXPECT_EQ(GetParam().before_probe, before);
}

// A pair selects mode 2 only if it is a known one: IN does, QQ does not. A blank between the two
// letters still makes a pair, while a semicolon or the end of the text leaves a single letter and
// mode 1. Device commands run at once without deciding: "!VZ60;" emits 1.000 mm/s (60 / 60), and
// the next letters settle the mode.
INSTANTIATE_TEST_SUITE_P(
    FirstTexts, ModeDetection,
    testing::Values(
        DetectionCase{"PairWithARow", {"IN;"}, 2, {}},
        DetectionCase{"OneLetter", {"D100,100;"}, 1, {}},
        DetectionCase{"DeviceCommandRunsWhileDeciding", {"!VZ60;D0,0;"}, 1, {"!VZ1.000;"}},
        DetectionCase{"BlanksAndTabThenLowerCasePair", {" \t pa100,100;"}, 2, {}},
        DetectionCase{"LettersApart", {"P A1,2;"}, 2, {}},
        DetectionCase{"SemicolonBetweenLetters", {"P;A;"}, 1, {}},
        DetectionCase{"PairWithoutARow", {"QQ1,2;"}, 1, {}},
        DetectionCase{"PairThatOnlyAccepts", {"OI;"}, 2, {}},
        DetectionCase{"CaretIsModeOne", {"^PA1,2;"}, 1, {}},
        DetectionCase{"AtIsModeOne", {"@;"}, 1, {}},
        DetectionCase{"DigitIsModeOne", {"12;"}, 1, {}},
        DetectionCase{"BangNumberIsTheSpindleCommand", {"! 0;"}, 1, {"!MC0;"}},
        DetectionCase{"OnlyDeviceCommandsLeaveItOpen", {"!VZ60;", ";", "IN;"}, 2, {"!VZ1.000;"}},
        DetectionCase{"OnlyDeviceCommandsThenOneLetter", {"!VZ60;", "D;"}, 1, {"!VZ1.000;"}},
        DetectionCase{"LetterAtTheEndOfTheText", {"P"}, 1, {}}));

// "IN;" would select mode 2 under detection, so the probe still moving with parameter 2000 at 0
// shows that the parameter wins.
TEST(ModeParameter, FixesTheModeWithoutDetection) {
    for (const int mode : {0, 1}) {
        const JobResult result = run_job({{1008, 0}, {2000, mode}}, {"IN;", kModeProbe});

        const bool moved = position_after(result.texts).axis == std::array<long, 3>{10, 20, 30};
        EXPECT_EQ(mode == 0, moved) << "parameter 2000 = " << mode;
    }
}

// Numbers read as reals by "!ZZ" (the X of the triple, times 10) and as integers by "!VZ".
struct NumberCase {
    const char* name;
    const char* text;
    int mode;   // parameter 2000
    // In the error cases the expected value is 0.
    long x;     // machine X after "!ZZ" + text, thousandths
    int error;  // TOLVEX_GetError, 0 = none
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.name;
}

class RealNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(RealNumbers, ReadAsTheFirstValueOfATriple) {
    const JobResult result =
        run_job({{1008, 0}, {2000, GetParam().mode}}, {std::string("!ZZ") + GetParam().text});

    EXPECT_EQ(GetParam().x, position_after(result.texts).axis[0]);
    EXPECT_EQ(GetParam().error, result.error);
}

// The expected X is the value times 10 with the rest cut off: 15e-1 is 1.5 and gives 15, while
// 1.2345678901234 gives 12. 8388607 stays 8388607 because the machine range holds the product.
// Bytes B1 and B2 without their high bit are the digits 1 and 2, hence 120. A line break splits
// "1\n2" into two values in mode one, giving 10, but is skipped in mode two, giving 120. The
// escape literal is written in two pieces because the digit 2 would otherwise be taken into the
// hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, RealNumbers,
    testing::Values(NumberCase{"Fraction", "12.5,0,0;", 0, 125, 0},
                    NumberCase{"Negative", "-12.9,0,0;", 0, -129, 0},
                    NumberCase{"PlusDropped", "+7,0,0;", 0, 70, 0},
                    NumberCase{"Exponent", "1E2,0,0;", 0, 1000, 0},
                    NumberCase{"NegativeLowerCaseExponent", "15e-1,0,0;", 0, 15, 0},
                    NumberCase{"LargestValue", "8388607,0,0;", 0, 8388607, 0},
                    NumberCase{"SmallestValue", "-8388608,0,0;", 0, -8388608, 0},
                    NumberCase{"ValueOutOfRange", "8388608,0,0;", 0, 0, 19},
                    NumberCase{"ExponentOutOfRange", "1E24,0,0;", 0, 0, 19},
                    NumberCase{"MantissaOutOfRange", "134217728,0,0;", 0, 0, 19},
                    NumberCase{"FractionDigitsPastTheMantissaDropped", "1.2345678901234,0,0;", 0,
                               12, 0},
                    NumberCase{"BlanksAndCommasSeparate", " 5 , ,0 0;", 0, 50, 0},
                    NumberCase{"HighBitBytesAreTheirLowSeven", "\xB1\xB2,0,0;", 0, 120, 0},
                    NumberCase{"SignAloneIsLost", "-,1,2,3;", 0, 0, 18},
                    NumberCase{"PointAloneIsNoValue", ".,1,2,3;", 0, 0, 18},
                    NumberCase{"ExponentWithoutDigitsStaysUnread", "5E,0,0;", 0, 0, 18},
                    NumberCase{"ExponentWithMinusAndNoDigits", "5E-,0,0;", 0, 0, 18},
                    NumberCase{"LineBreakEndsANumberInModeOne", "1\n2,0;", 0, 10, 0},
                    NumberCase{"LineBreakInsideANumberInModeTwo", "1\n2,0,0;", 1, 120, 0},
                    NumberCase{"TabEndsANumberInModeTwo", "1\t2,0;", 1, 10, 0},
                    NumberCase{"EscapeInsideANumber",
                               "1\x1b"
                               "2,0,0;",
                               0, 120, 0},
                    NumberCase{"ListEndsWithTheText", "1,2,3", 0, 10, 0}));

struct IntegerCase {
    const char* text;
    Texts texts;
    int error;
};

// These cases have no name, so the command text itself identifies a failure.
std::ostream& operator<<(std::ostream& out, const IntegerCase& c) {
    return out << c.text;
}

class IntegerNumbers : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerNumbers, ReadAsTheZSpeed) {
    const JobResult result = run_job({{1008, 0}}, {GetParam().text});

    EXPECT_EQ(GetParam().texts, result.texts);
    EXPECT_EQ(GetParam().error, result.error);
}

// The emitted speed is the integer divided by 60: 12.9 loses its fraction and gives 12 / 60 =
// 0.200, and 1E2 gives 100 / 60 = 1.667. An exponent is applied before the range check, so 1E7 is
// refused just like 8388608.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerNumbers,
                         testing::Values(IntegerCase{"!VZ12.9;", {"!VZ0.200;"}, 0},
                                         IntegerCase{"!VZ1E2;", {"!VZ1.667;"}, 0},
                                         IntegerCase{"!VZ 60.;", {"!VZ1.000;"}, 0},
                                         IntegerCase{"!VZ600E-1;", {"!VZ1.000;"}, 0},
                                         IntegerCase{"!VZ8388608;", {}, 19},
                                         IntegerCase{"!VZ1E7;", {}, 19}));

// Every command name, cut after each of its characters and given without a line end: each call
// returns, and the next call reads its own text from its first character.
std::vector<std::string> every_command() {
    std::vector<std::string> texts;
    for (char c = 'A'; c <= 'Z'; ++c) {
        // The list mixes a fraction, a sign and an exponent so that cuts also fall right after the
        // point, the minus and the E, where a number is still unfinished.
        texts.push_back(std::string(1, c) + "12.5,-3,4E2,5,6,7,8;");
    }
    for (const char* pair :
         {"DF", "IN", "PD", "PU", "PA", "PR", "VS", "AA", "AR", "CI", "CA", "CP", "CS", "DI", "DR",
          "DT", "EW", "EA", "ER", "FT", "IP", "IW", "IM", "LB", "LT", "NR", "OA", "PT", "RA", "RR",
          "SC", "SI", "SA", "SL", "SM", "SR", "SS", "SP", "TL", "UC", "WG", "XT", "YT"}) {
        texts.push_back(std::string(pair) + "12.5,-3,4E2,5;");
    }
    for (const char* bang : {"!DW", "!IO", "!MC", "!NR", "!PZ", "!RC", "!VZ", "!ZE", "!ZM", "!ZO",
                             "!ZZ", "!OJ", "!RE"}) {
        texts.push_back(std::string(bang) + "12.5,-3,4E2,5;");
    }
    texts.push_back("!ZE X10 Y20:Z-5;");
    // This one ends with a carriage return instead of a semicolon.
    texts.push_back("P label text\r");
    texts.push_back("^PA1,2;");
    texts.push_back("!1;");
    return texts;
}

// Kept at namespace scope because the callback is a plain function that receives nothing but the
// text.
Texts cut_recorded;

void record_cut(const char* text) {
    cut_recorded.emplace_back(text);
}

TEST(CutCommands, EveryCallEndsWithItsTextAndLeavesNothingBehind) {
    for (const int mode : {0, 1, 2}) {
        // The job without lines only sets the parameters. It runs once per mode, so all the cuts
        // that follow share one converter state and a leftover from any of them can show up.
        run_job({{1008, 0}, {2000, mode}, {1006, 0}}, {});
        // Set after run_job so that the texts of the direct calls below reach cut_recorded.
        tolvex().SetCallback(&record_cut);
        for (const std::string& text : every_command()) {
            // Starts at one character and includes the full length, so the complete command is
            // tried as well.
            for (size_t cut = 1; cut <= text.size(); ++cut) {
                const std::string part = text.substr(0, cut);
                tolvex().ExecConvert(part.c_str());
                // Whatever the cut command emitted is not under test; clearing here leaves just
                // the output of the pause.
                cut_recorded.clear();

                // The pause gives exactly one text in either mode, so a swallowed character, a
                // leftover number or a late output would change the list.
                tolvex().ExecConvert("!NR;");

                ASSERT_EQ(Texts{"!PS;"}, cut_recorded) << "mode " << mode << " after " << part;
            }
        }
        tolvex().SetCallback(nullptr);
    }
}

// "Z1,2,3Z4,5,6" converts its first command only; the "Z" that ended the number is not read by
// the next call, which starts on "!ZZ".
TEST(PushBack, NextCallStartsOnItsOwnText) {
    // Parameter 2000 at 0 fixes mode 1, in which both "Z" and "!ZZ" move and "QQ1,2;" neither
    // moves nor raises an error.
    const JobResult result =
        run_job({{1008, 0}, {2000, 0}}, {"Z1,2,3Z4,5,6", "!ZZ7,8,9;", "QQ1,2;", "Z10,11,12;"});

    // The count is needed besides the position: the targets are absolute, so a stray move to
    // 40,50,60 would be hidden by the last one, which ends at 100,110,120 anyway.
    EXPECT_EQ(3u, count_moves(result.texts));
    EXPECT_EQ((std::array<long, 3>{100, 110, 120}), position_after(result.texts).axis);
    EXPECT_EQ(0, result.error);
}

}  // namespace

/*
 * Puts firmware error words and program error codes into the machine object and checks the ids,
 * texts, flags, requests and log lines that result. Firmware errors are set in the emulator and
 * reach the status record through Poll(), while program errors go straight into SetError(). Both
 * run from case tables whose expected texts are loaded by id. The MachineErrors tests at the end
 * check the lookup functions and the string table with no machine involved.
 */
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/MachineErrors.h"
#include "platform/StringTable.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

QString T(unsigned id) {
    return platform::LoadString(id);
}

// One expected error text: prefix, the text of an id (with the stocker number put in for the
// stocker messages), suffix.
struct Line {
    // Axis or spindle letter with a space, or empty for a main-text line.
    const char* prefix;
    unsigned id;
    // Holds the line end and, where a bit number is expected, the bracketed number before it.
    const char* suffix;
};

struct FirmCase {
    const char* name;
    std::uint32_t word;  // firmware error word of the status reply
    // Words left out of a case are zero: {kAxis, 0, 0x4008} fills the first three and clears the
    // rest.
    std::array<std::int32_t, 6> detail;
    std::int16_t stocker;
    // Ids and lines need not match in number: OverheatOfXAndYAndAPeak expects the single id 7015
    // but three lines.
    std::vector<unsigned> ids;
    std::vector<Line> lines;
    // Expected result of IsErrorPresent(). A nonzero detail is not enough for 1, as
    // DetailWithoutLines shows.
    int detailFlag;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FirmCase& c, std::ostream* os) {
    *os << c.name;
}

// First detail word of the cases that expect axis lines: the top bit and bit 0. The value does not
// fit a signed literal, hence the cast.
constexpr std::int32_t kAxis = static_cast<std::int32_t>(0x80000001u);

// Firmware error words and error details to the ids and texts the record gets.
const FirmCase kFirmCases[] = {
    {"CoverWithoutDetail", 0x400, {}, 0, {7006}, {{"", 7006, "\r\n"}}, 0},
    {"NoToolInStocker", 0x2000, {}, 3, {7009}, {{"", 7009, "\r\n"}}, 0},
    {"ToolInStocker", 0x4000, {}, 2, {7010}, {{"", 7010, "\r\n"}}, 0},
    {"XOverloadPeak", 0x10000, {kAxis, 0x0002}, 0, {7012}, {{"X ", 7127, "\r\n"}}, 1},
    // The number of a main-text line is the lowest set bit of the whole shared word, the
    // number the service desk reads from the machine.
    {"XAndYMainLinesNumberTheSharedWord",
     0x10000,
     {kAxis, 0x0011},
     0,
     {7012},
     {{"", 7012, " [XY:1]\r\n"}, {"", 7012, " [XY:1]\r\n"}},
     1},
    {"XLineTakesTheLowestBitOfTheWord",
     0x20000,
     {kAxis, 0x2010},
     0,
     {7013},
     {{"", 7013, " [XY:5]\r\n"}, {"", 7013, " [XY:5]\r\n"}},
     1},
    {"ZOverloadLongAndAMainLine",
     0x40000,
     {kAxis, 0, 0x4008},
     0,
     {7014},
     {{"Z ", 7129, "\r\n"}, {"", 7014, " [ZA:4]\r\n"}},
     1},
    {"OverheatOfXAndYAndAPeak",
     0x80000,
     {kAxis, 0x0C00, 0x0020},
     0,
     {7015},
     {{"X ", 7130, "\r\n"}, {"Y ", 7130, "\r\n"}, {"A ", 7127, "\r\n"}},
     1},
    {"FirmwareErrorNumber", 0x1, {5}, 0, {7000}, {{"", 7000, " [FE:3]\r\n"}}, 1},
    {"DetailWithoutLines", 0x1, {0x02000000}, 0, {7000}, {{"", 7000, "\r\n"}}, 0},
    {"SpindleDriverOverheat",
     0x100000,
     {0, 0, 0, 0x0010},
     0,
     {7016},
     {{"", 7016, "\r\n"}, {"S ", 7134, "\r\n"}},
     1},
    {"SpindlePowerOverload",
     0x100000,
     {0, 0, 0, 0x0400},
     0,
     {7016},
     {{"", 7016, "\r\n"}, {"S ", 7133, "\r\n"}},
     1},
    {"SpindleServiceCall",
     0x100000,
     {0, 0, 0, 0x0300},
     0,
     {7016},
     {{"", 7016, "\r\n"}, {"", 7100, " [IS:9]\r\n"}},
     1},
    {"SpindleLowBitsAreNotReported",
     0x100000,
     {0, 0, 0, 0x000F},
     0,
     {7016},
     {{"", 7016, "\r\n"}},
     0},
    {"ServiceCallFetchedByDetail",
     0x80000000u,
     {static_cast<std::int32_t>(0x80000004u)},
     0,
     {7102},
     {{"", 7102, " [FE:3]\r\n"}},
     1},
    {"EmergencyStop",
     0x82000000u,
     {static_cast<std::int32_t>(0x82000000u)},
     0,
     {7125},
     {{"", 7125, "\r\n"}},
     0},
    {"UnknownWord", 0x10, {}, 0, {}, {}, 0},
};

QString Expected(const Line& line, int stocker) {
    QString text = T(line.id);
    // Only the two stocker messages hold a "%d". NoToolInStocker, with stocker 3, expects the text
    // of 7009 with "3" in its place.
    if (line.id == 7009 || line.id == 7010) {
        text.replace(QStringLiteral("%d"), QString::number(stocker));
    }
    return QString::fromLatin1(line.prefix) + text + QString::fromLatin1(line.suffix);
}

class FirmErrorTest : public EmulatorMachineTest, public ::testing::WithParamInterface<FirmCase> {};

}  // namespace

// One poll has to carry the word, the details and the stocker number from the emulator into the
// status record.
TEST_P(FirmErrorTest, RecordsIdsAndLines) {
    const FirmCase& c = GetParam();
    ASSERT_EQ(kt316emu_set_firm_error(Printer(), static_cast<std::int32_t>(c.word), c.detail.data(),
                                      c.stocker),
              1);
    ASSERT_EQ(Poll(), 0);
    // Expected for UnknownWord as well: a word that yields no id or text still raises the flag and
    // is returned by GetFirmError().
    EXPECT_EQ(m_status.stateFlags[8], 1);
    EXPECT_EQ(m_machine.GetFirmError(0), static_cast<int>(c.word));
    EXPECT_EQ(std::vector<unsigned>(m_status.errorIds.begin(), m_status.errorIds.end()), c.ids);
    QStringList expected;
    for (const Line& line : c.lines) {
        expected << Expected(line, c.stocker);
    }
    // Compares the whole list, so an additional line or a different order fails too.
    EXPECT_EQ(m_status.errorTexts, expected);
    EXPECT_EQ(m_machine.IsErrorPresent(), c.detailFlag);
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Words, FirmErrorTest, ::testing::ValuesIn(kFirmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmulatorMachineTest, AFirmwareErrorIsLoggedOncePerMachineObject) {
    ASSERT_EQ(kt316emu_set_firm_error(Printer(), 0x400, nullptr, 0), 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Poll(), 0);
    }
    const QString line = QStringLiteral("@ CCG770::SetFirmError(0x400)");
    EXPECT_EQ(m_log.Count(line), 1);
    // Each poll describes the latest reply only.
    EXPECT_EQ(m_status.errorIds, QList<unsigned>{7006});

    // Clearing goes out as request 2 and resets the flag without another poll. It also makes the
    // same word loggable again, so the poll below brings the count to 2.
    EXPECT_EQ(m_machine.ClearError(), 0);
    EXPECT_EQ(CountRequests(2), 1);
    EXPECT_EQ(m_status.stateFlags[8], 0);
    ASSERT_EQ(kt316emu_set_firm_error(Printer(), 0x400, nullptr, 0), 1);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(m_log.Count(line), 2);
}

// The polled word is 0x80000000, but the log must show 0x80000004, the first detail word, which
// the poll fetches with request 32.
TEST_F(EmulatorMachineTest, ANegativeWordIsLoggedWithTheFetchedCode) {
    const std::int32_t detail[6] = {static_cast<std::int32_t>(0x80000004u)};
    ASSERT_EQ(kt316emu_set_firm_error(Printer(), static_cast<std::int32_t>(0x80000000u), detail, 0),
              1);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(m_log.Lines(), QStringList{QStringLiteral("@ CCG770::SetFirmError(0x80000004)")});
    // The code is fetched, then its detail.
    EXPECT_EQ(RequestCodes(), (std::vector<int>{1, 32, 32}));
}

namespace {

struct ProgramErrorCase {
    int code;
    std::vector<unsigned> ids;
    // Expected answer of StopWaiting() after the error; 256 is the one code here that gives 1.
    bool stopsWaiting;
    // Whether SetError() sends request 5, the pause.
    bool pauses;
    // The code is logged in full as lower-case hex, even when it has no id.
    const char* logLine;
};

class ProgramErrorTest : public EmulatorMachineTest,
                         public ::testing::WithParamInterface<ProgramErrorCase> {};

}  // namespace

TEST_P(ProgramErrorTest, RecordsTheErrorAndActsOnIt) {
    const ProgramErrorCase& c = GetParam();
    m_machine.SetError(c.code);
    EXPECT_EQ(std::vector<unsigned>(m_status.errorIds.begin(), m_status.errorIds.end()), c.ids);
    QStringList texts;
    for (const unsigned id : c.ids) {
        texts << T(id);
    }
    EXPECT_EQ(m_status.errorTexts, texts);
    if (!c.pauses) {
        // A pause queries the machine, whose own error word then sets the flag.
        EXPECT_EQ(m_status.stateFlags[8], c.ids.empty() ? 0 : 1);
    }
    // Codes without an id neither stop the waiting nor pause, yet are logged. SetError() takes the
    // whole code: 0x116 records nothing although its low byte is 22, which does have an id.
    EXPECT_EQ(m_machine.StopWaiting(), c.stopsWaiting ? 1 : 0);
    EXPECT_EQ(CountRequests(5), c.pauses ? 1 : 0);
    EXPECT_EQ(m_log.Lines(), QStringList{QString::fromLatin1(c.logLine)});
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ProgramErrorTest,
    ::testing::Values(ProgramErrorCase{256, {3001}, true, false, "@ CCG770::SetError(0x100)"},
                      ProgramErrorCase{22, {3307}, false, true, "@ CCG770::SetError(0x16)"},
                      ProgramErrorCase{2, {3309}, false, true, "@ CCG770::SetError(0x2)"},
                      ProgramErrorCase{255, {3309}, false, true, "@ CCG770::SetError(0xff)"},
                      ProgramErrorCase{17, {}, false, false, "@ CCG770::SetError(0x11)"},
                      ProgramErrorCase{0x116, {}, false, false, "@ CCG770::SetError(0x116)"}));

TEST_F(EmulatorMachineTest, AnErrorDoesNotPauseAPausedMachine) {
    m_machine.Pause();
    ASSERT_EQ(m_status.paused, 1);
    // Forgets the request 5 sent by Pause() itself, so that the count below sees only what
    // SetError() sends.
    kt316emu_clear_records();
    m_machine.SetError(22);
    EXPECT_EQ(CountRequests(5), 0);
    // Code 0 must not erase the error recorded before it.
    m_machine.SetError(0);
    EXPECT_EQ(m_status.errorIds, QList<unsigned>{3307});
}

TEST_F(EmulatorMachineTest, GetErrorDetailReturnsTheSixWords) {
    // Negative and extreme values, each different, reveal a lost sign, a swapped word or a wrong
    // byte order.
    const std::int32_t detail[6] = {1, -2, 3, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u),
                                    6};
    // The error word is 0: the detail can be read without a pending error.
    ASSERT_EQ(kt316emu_set_firm_error(Printer(), 0, detail, 0), 1);
    std::array<int, 6> words{};
    EXPECT_EQ(m_machine.GetErrorDetail(words), 0);
    EXPECT_EQ(words, (std::array<int, 6>{1, -2, 3, 0x7FFFFFFF, static_cast<int>(0x80000000u), 6}));
}

TEST_F(EmulatorMachineTest, UpdateModeRefusesTheErrorRequests) {
    m_machine.m_updateMode = 1;
    std::array<int, 6> words{};
    EXPECT_EQ(m_machine.GetErrorDetail(words), 8);
    EXPECT_EQ(m_machine.ClearError(), 8);
    EXPECT_EQ(m_machine.FetchFirmError(), 8);
    EXPECT_EQ(m_machine.GetAnyInfo(&m_status), 8);
    EXPECT_EQ(m_machine.PollStatus(&m_status, 10), 8);
    // Unlike the others this one returns 0, but it does not reach the machine either, as the call
    // count of 0 shows.
    EXPECT_EQ(m_machine.QueryStatus(&m_status, 10), 0);
    EXPECT_EQ(kt316emu_call_count(), 0u);
}

// 0x116 and 22 share the low byte 0x16 and give 3307; 0x1FF becomes 255 and gives 3309. 256 has
// the low byte 0 and no message here, so the id 3001 that SetError(256) records does not come from
// this lookup.
TEST(MachineErrors, LookupErrorMessageUsesTheLowByte) {
    const std::pair<int, unsigned> cases[] = {
        {0x116, 3307}, {17, 0},    {256, 0},   {2, 3309},   {20, 3303},
        {21, 3306},    {22, 3307}, {23, 3308}, {254, 3309}, {0x1FF, 3309},
    };
    for (const auto& [code, id] : cases) {
        EXPECT_EQ(LookupErrorMessage(code), id) << "code " << code;
    }
}

// Bits count from 1, which leaves 0 for a word without any. 0x0006 has bits 2 and 3 set and gives
// 2.
TEST(MachineErrors, LowestSetBit) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0x0008, 4}, {0, 0}, {1, 1}, {0x0006, 2}, {0x80000000u, 32},
    };
    for (const auto& [word, bit] : cases) {
        EXPECT_EQ(LowestSetBit(word), bit) << "word " << word;
    }
}

TEST(MachineErrors, TheFirmwareTableHasItsFiftyRows) {
    EXPECT_EQ(FindFirmError(0x00000001u), 0);
    EXPECT_EQ(FirmErrorAt(FindFirmError(0x80000000u)).stringId, 7025u);
    // Service code n is the top bit plus bit n, with string id 7100 + n: n = 2 gives 0x80000004
    // and 7102.
    for (unsigned n = 0; n <= 24; ++n) {
        const int row = FindFirmError(0x80000000u + (1u << n));
        // Must stop the test here, since a missing row is -1 and would be passed to FirmErrorAt()
        // as an index.
        ASSERT_GE(row, 0) << "service bit " << n;
        EXPECT_EQ(FirmErrorAt(row).stringId, 7100 + n);
    }
    EXPECT_EQ(FirmErrorAt(FindFirmError(0x82000000u)).stringId, 7125u);
    EXPECT_EQ(FirmErrorAt(FindFirmError(0x84000000u)).stringId, 7126u);
    EXPECT_EQ(FindFirmError(0x00001000u), -1);
    // Words are matched whole: 0x3 is not found although 0x1, a part of it, has a row.
    EXPECT_EQ(FindFirmError(0x00000003u), -1);
    EXPECT_EQ(FindFirmError(0x88000000u), -1);
}

// Every text an error can show exists in both languages, and the stocker messages take the
// stocker number in both.
TEST(MachineErrors, EveryErrorTextExistsInBothLanguages) {
    // These ids are listed by hand; the loop below adds those of the firmware table.
    std::vector<unsigned> ids = {3001, 3303, 3306, 3307, 3308, 3309, 7127,
                                 7128, 7129, 7130, 7131, 7132, 7133, 7134};
    for (std::size_t i = 0; i < kFirmErrorRows; ++i) {
        ids.push_back(FirmErrorAt(static_cast<int>(i)).stringId);
    }
    const char* saved = std::getenv("LC_ALL");
    // Copied before the loop because setenv() may invalidate the string that getenv() returned.
    // Afterwards the pointer only tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    for (const char* lang : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        ::setenv("LC_ALL", lang, 1);
        for (const unsigned id : ids) {
            // EXPECT and not ASSERT: a failure must not leave the function before LC_ALL is
            // restored.
            EXPECT_FALSE(platform::LoadString(id).isEmpty()) << lang << " " << id;
        }
        for (const unsigned id : {7009u, 7010u}) {
            const QString text = platform::LoadString(id);
            // Together the two counts prove that the only percent sign is that of "%d", so no
            // other placeholder is left in the text.
            EXPECT_EQ(text.count(QLatin1Char('%')), 1) << lang << " " << id;
            EXPECT_EQ(text.count(QStringLiteral("%d")), 1) << lang << " " << id;
        }
    }
    // An unset variable is removed again, not left empty, so later tests find the environment as
    // it was.
    if (saved) {
        ::setenv("LC_ALL", previous.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

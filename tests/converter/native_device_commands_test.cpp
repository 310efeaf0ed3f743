// The "!" device commands of native text through the built library: each command with its
// parameters, its defaults and its errors, in both command modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc_job.h"

namespace {

struct DeviceCase {
    const char* name;
    Parameters parameters;
    std::vector<std::string> lines;
    Texts texts;
    int error;  // TOLVEX_GetError, 0 = none
};

std::ostream& operator<<(std::ostream& out, const DeviceCase& c) {
    return out << c.name;
}

// Native text with the spindle believed running at 100 rpm; the command mode comes from the
// test's second parameter.
JobResult run_native(const DeviceCase& c, int command_mode) {
    Parameters parameters = {{1008, 0}, {2000, command_mode}};
    parameters.insert(parameters.end(), c.parameters.begin(), c.parameters.end());
    return run_job(parameters, c.lines);
}

class DeviceCommand : public testing::TestWithParam<std::tuple<DeviceCase, int>> {};

TEST_P(DeviceCommand, EmitsItsTextsAndError) {
    const auto& [c, mode] = GetParam();

    const JobResult result = run_native(c, mode);

    EXPECT_EQ(c.texts, result.texts);
    EXPECT_EQ(c.error, result.error);
}

// After a full reset the first segment sends its speed: the initial feed, 2 mm/s.
const DeviceCase kDeviceCases[] = {
    {"DwellBeforeEach3dMoveUntilSwitchedOff",
     {},
     {"!DW100;", "!ZZ0,0,-10;", "!DW;", "!ZZ0,0,-20;", "!DW7;", "!DW0;", "!ZZ0,0,-30;"},
     {"!SL100;", "!VZ2.000;", "!ZEZ-100;", "!ZEZ-200;", "!ZEZ-300;"},
     0},
    {"DwellTimeOutsideTheRecordIsRefused",
     {},
     {"!DW100;", "!DW65535;", "!DW-1;", "!ZZ0,0,-10;"},
     {"!SL100;", "!VZ2.000;", "!ZEZ-100;"},
     19},
    {"XyOriginMovesTheUserFrame",
     {},
     {"!IO100,200;", "!ZZ0,0,0;", "!IO;", "!ZZ0,0,0;"},
     {"!VZ2.000;", "!ZEX1000Y2000;", "!ZEX0Y0;"},
     0},
    {"XyOriginWithOneValue",
     {{2001, 5000}},
     {"!IO100;", "!ZZ0,0,0;"},
     {"!VZ2.000;", "!ZEX5000;"},
     18},
    {"XyOriginOutsideTheLimitsKeepsTheOrigin",
     {{2001, 5000}},
     {"!IO60000,0;", "!ZZ0,0,0;"},
     {"!VZ2.000;", "!ZEX5000;"},
     19},
    {"XyOriginOutOfNumberRangeKeepsTheOrigin",
     {{2001, 5000}},
     {"!IO99999999,0;", "!ZZ0,0,0;"},
     {"!VZ2.000;", "!ZEX5000;"},
     19},
    {"SpindleOffTwiceWhileRunningThenOnce", {}, {"!MC0;", "!MC0;"}, {"!MC0;", "!MC0;", "!MC0;"}, 0},
    {"SpindlePermissionStartsTheSpindleAtTheNextMove",
     {},
     {"!MC0;", "!RC5;", "!ZZ0,0,-1;", "!MC1;", "!ZZ0,0,-2;"},
     {"!MC0;", "!MC0;", "!VZ2.000;", "!ZEZ-10;", "!RD5100;!MC1;", "!ZEZ-20;"},
     0},
    {"SpindlePermissionWithoutValueChangesNothing",
     {},
     {"!MC0;", "!RC5;", "!MC;", "!ZZ0,0,-1;"},
     {"!MC0;", "!MC0;", "!VZ2.000;", "!ZEZ-10;"},
     18},
    {"PauseDropsItsNumber", {}, {"!NR;", "!NR5;"}, {"!PS;", "!PS;"}, 0},
    {"SpindleSpeedCodesAndRpm",
     {},
     {"!RC5;", "!RC20;", "!RC1234;", "!RC1250;", "!RC50;", "!RC15;", "!RC-5;", "!RC2000000;"},
     {"!RD5100;!MC1;", "!RD10000;!MC1;", "!RD1200;!MC1;", "!RD1300;!MC1;", "!RD10000;!MC1;",
      "!RD100;!MC1;", "!RD1000000;!MC1;"},
     0},
    {"SpindleSpeedWithoutValueWhileStopped", {{1006, 0}}, {"!RC;"}, {"!MC0;"}, 0},
    {"SpindleSpeedWithoutValueWhileRunning", {}, {"!RC;"}, {}, 0},
    {"ZSpeedClampedToItsLimit",
     {},
     {"!VZ120;", "!VZ60;", "!VZ60;", "!VZ9000;"},
     {"!VZ1.000;", "!VZ125.000;"},
     0},
    {"ZSpeedDefaultIsEmittedClamped",
     {{1013, 9000}},
     {"!VZ;", "!ZZ0,0,-10;"},
     {"!VZ125.000;", "!VZ125.000;", "!ZEZ-100;"},
     0},
    {"ZSpeedOfZeroIsRefusedAndTheSpeedStays",
     {},
     {"!VZ60;", "!VZ0;", "!VZ-5;", "!ZZ0,0,-10;"},
     {"!VZ1.000;", "!VZ1.000;", "!ZEZ-100;"},
     19},
    {"ZMoveTakesAMachineCoordinate",
     {{2003, 5000}},
     {"!ZM-100;", "!ZM-100;"},
     {"!VZ2.000;", "!ZEZ-1000;"},
     0},
    {"ZMoveWithoutValue", {}, {"!ZM;"}, {}, 18},
    {"ZMoveOutsideTheLimits", {}, {"!ZM-60000;", "!ZM6000;"}, {}, 19},
    {"ZOriginMovesTheUserFrame",
     {{2003, 3000}},
     {"!ZO-100;", "!ZZ0,0,0;", "!ZO;", "!ZZ0,0,0;"},
     {"!VZ2.000;", "!ZEZ-1000;", "!ZEZ3000;"},
     0},
    {"ZOriginOutsideTheLimits", {}, {"!ZO-99999;", "!ZZ0,0,-1;"}, {"!VZ2.000;", "!ZEZ-10;"}, 19},
    {"PolylineMovesEveryCompleteTriple",
     {},
     {"!ZZ1000,1000,-100,2000,1000"},
     {"!VZ2.000;", "!ZEX10000Y10000Z-1000;"},
     18},
    // Past the work area of parameters 20-23 and 26-29 (X and Y -500 to 500 mm, Z up to 50 mm by
    // default) the targets go to the machine as they are; only the machine's range holds them.
    {"PolylineTargetsPastTheWorkArea",
     {},
     {"!ZZ60000,-70000,6000;"},
     {"!VZ2.000;", "!ZEX600000Y-700000Z60000;"},
     0},
    {"PolylineTargetsHeldToTheMachineRange",
     {},
     {"!ZZ8388607,-8388608,0;"},
     {"!VZ2.000;", "!ZEX8388607Y-8388608;"},
     0},
    {"LetteredMoveGroups",
     {},
     {"!ZE X10:Y10;", "!ZEX100Y200Z-50:X300;"},
     {"!VZ2.000;", "!ZEX100;", "!ZEY100;", "!ZEX1000Y2000Z-500;", "!ZEX3000;"},
     0},
    {"LetteredMoveOtherLettersHaveNoEffect", {}, {"!ZEA5B7X10;"}, {"!VZ2.000;", "!ZEX100;"}, 0},
    {"LetteredMoveLetterGivenTwice", {}, {"!ZEX10X20;"}, {}, 18},
    {"LetteredMoveLetterWithoutValue", {}, {"!ZEX;", "!ZEX10,Y10;"}, {}, 19},
    {"LetteredMoveEndsAtTheErrorCommandEnd", {}, {"!ZEX10,Y10;X20;"}, {}, 19},
    {"CommandsWithoutEffect",
     {},
     {"!OJ;", "!OR;", "!OZ;", "!VN;", "!ZH;", "!RE1,2,3;", "!SE1;", "!SO;", "!SZ4,5;"},
     {},
     0},
    // A pair without a row leaves its numbers, which then stand where a command is expected.
    {"UnknownPairLeavesItsNumbers", {}, {"!QQ1,2;"}, {}, 18},
    {"SemicolonInsideTheName", {}, {"!Z;ZZ1,2,3;"}, {}, 17},
};

INSTANTIATE_TEST_SUITE_P(BothModes, DeviceCommand,
                         testing::Combine(testing::ValuesIn(kDeviceCases), testing::Values(0, 1)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "_Mode1" : "_Mode2");
                         });

}  // namespace

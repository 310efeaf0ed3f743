/*
 * Checks how a MachineParam record travels to and from its ini file. A test gets its input either
 * from the writer or as raw text put in a temporary folder, calls the read functions, and compares
 * the record or the bytes that result. The record passed to a read matters as much as the file:
 * some keys fall back to a default, while others leave what the record already held, so tests fill
 * it beforehand to tell the two apart. The later tests cover the limits on counts, one-section
 * access and the path chosen when none is given.
 */
#include "app/MachineParamFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>

#include "tests/platform/TestSupport.h"

namespace {

// The written form of a default-constructed record, used both as the expected output and as input.
// Changing a default, a key or a number format means changing this fixture too.
const std::string kReference = std::string(CORVANE_TEST_FIXTURES) + "/DefaultCorvane.ini";

// googletest builds a new fixture for each test, so the folder starts empty and Path() names a
// file that does not exist until the test makes it.
class MachineParamFile : public testing::Test {
protected:
    std::string Path() const { return folder / "Corvane.ini"; }
    TempFolder folder;
};

// Every field away from its default, with values the file formats carry exactly.
MachineParam NonDefaultRecord() {
    // A field left at its default here would pass the round trip even if it were never written, so
    // a new field of the record needs a line here as well.
    MachineParam p;
    p.cWindowPos = {120, -35};
    for (int i = 0; i < MachineParam::kDialogPositions; ++i) {
        p.cDialogPos[i] = {100 + i, 200 - i};
    }
    p.szMachineName = "KT-316 bench";
    p.szDriverName = "Trelmar KT-316 (USB 2)";
    p.nMachineID = 5;
    p.dwCommandSet = 1;
    p.eCoordSys = 4;
    p.bUseSpindle = 0;
    p.bUseRotAxis = 1;
    p.bUseATC = 1;
    p.nSpindle = 2;
    p.nRotAxis = 1;
    p.nATC = 1;
    p.nOvrCutSpeed = 80;
    p.nOvrMoveSpeed = 70;
    p.nOvrSpindleRev = 90;
    p.vBaseCompXYZ = {1.000125, 0.999875, 1.5};
    p.vBaseCompABC = {0.25, 2.0, 3.125};
    p.vCompXYZ = {1.0002, 0.9998, 1.000001};
    p.vCompABC = {1.01, 1.02, 1.03};
    p.bCtrlSpindleRev = 0;
    p.bPauseOnClip = 1;
    p.bTableTypeCast = 1;
    p.bHandyPanelJapanese = 1;
    p.bKillSpindle = 1;
    p.bExpandCuttingArea = 1;
    // This key is written with two decimals, so a value such as 0.125 would not come back equal.
    p.dAccel = 0.05;
    p.dBaseZ0SensorHeight = 15.125;
    p.dZ0SensorHeight = -0.25;
    p.bYAxisMoveDirSameAsTool = 0;
    p.bCutterCompType = 0;
    p.eCalcType = 2;
    p.bSkipOpBlock = 0;
    for (int i = 0; i < MachineParam::kBasePoints; ++i) {
        // The values depend on the index so that an entry read from the wrong key shows up: entry
        // 2 is 2.125, -2.5, 20.0.
        p.vaBasePointXYZ[i] = {i + 0.125, -i - 0.5, 10.0 * i};
        p.vaBasePointABC[i] = {i * 1.5, 0.0, -2.25};
    }
    // The count has to cover the whole toolComp array filled below, because offsets beyond it are
    // neither written nor read.
    p.nToolComp = 8;
    p.dMaterialLength = 123.456;
    p.szSerial = "";
    // Above 2147483647, the largest signed 32-bit value, so it survives only if it is handled as
    // unsigned on both ways.
    p.ulSpindleRevHour = 4000000000u;
    p.ulSpindleRevSec = 3599;
    p.bCurrentCommandDlg = 1;
    p.szOutputFileListName = "/home/op/jobs/list.ofl";
    for (int i = 0; i < MachineParam::kOutputFiles; ++i) {
        p.saOutputFileList[i] = "/home/op/jobs/part " + std::to_string(i) + ".nc";
    }
    for (int i = 0; i < MachineParam::kStockers; ++i) {
        p.stockParam[i] = {0, "/home/op/tools/t" + std::to_string(i) + ".tol", i + 1, 8 - i};
    }
    for (int i = 0; i < MachineParam::kToolComps; ++i) {
        p.toolComp[i] = {0.125 * i, -1.5 * i};
    }
    return p;
}

TEST_F(MachineParamFile, DefaultRecordWritesTheReferenceFileByteForByte) {
    ASSERT_TRUE(WriteMachineParam(MachineParam(), Path()));
    EXPECT_EQ(ReadWholeFile(Path()), ReadWholeFile(kReference));
}

TEST_F(MachineParamFile, NumbersStayInTheCFormUnderADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the locale really uses a decimal comma

    // The results are kept in variables and asserted after the locale is restored: a failing
    // ASSERT returns at once and would leave the comma locale set for the tests that follow.
    const bool written = WriteMachineParam(MachineParam(), Path());
    // Starts away from the defaults, so equality with a default record further down proves that
    // the values came from the read.
    MachineParam read = NonDefaultRecord();
    const bool readBack = ReadMachineParam(read, kReference);
    const MachineParam nonDefault = NonDefaultRecord();
    const bool roundTripWritten = WriteMachineParam(nonDefault, folder / "b.ini");
    MachineParam roundTrip;
    const bool roundTripRead = ReadMachineParam(roundTrip, folder / "b.ini");
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_TRUE(written && readBack && roundTripWritten && roundTripRead);
    EXPECT_EQ(ReadWholeFile(Path()), ReadWholeFile(kReference));
    EXPECT_EQ(read, MachineParam());
    EXPECT_EQ(roundTrip, nonDefault);
}

TEST_F(MachineParamFile, RoundTripKeepsEveryField) {
    const MachineParam written = NonDefaultRecord();
    // Guards the test itself: were the two records equal, a read that did nothing would pass.
    ASSERT_NE(written, MachineParam());
    ASSERT_TRUE(WriteMachineParam(written, Path()));
    MachineParam read;
    ASSERT_TRUE(ReadMachineParam(read, Path()));
    EXPECT_EQ(read, written);
}

// A missing file counts as success and resets the record, so the caller need not treat a first
// start specially. An explicit empty path reads the same way but cannot be written; it differs
// from std::nullopt, which selects the application profile.
TEST_F(MachineParamFile, MissingFileOrEmptyPathGivesEveryDefault) {
    MachineParam p = NonDefaultRecord();
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p, MachineParam());
    p = NonDefaultRecord();
    ASSERT_TRUE(ReadMachineParam(p, std::string()));
    EXPECT_EQ(p, MachineParam());
    EXPECT_FALSE(WriteMachineParam(MachineParam(), std::string()));
}

TEST_F(MachineParamFile, UnreadableFileLeavesTheRecordAsItWas) {
    // A directory in the file's place exists but cannot be read as a file. That is a failure,
    // unlike a missing file, and the record must not be reset by it.
    std::filesystem::create_directory(Path());
    MachineParam p = NonDefaultRecord();
    EXPECT_FALSE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p, NonDefaultRecord());
    EXPECT_FALSE(WriteMachineParam(p, Path()));
}

// A list of numbers is read up to the first part that does not fit, and the remaining parts keep
// what the record held, not the default: cWindowPos=2000 over {11, 12} gives {2000, 12}. A single
// decimal takes its leading number, so 2.5mm gives 2.5, and text with no number gives 0.0.
TEST_F(MachineParamFile, PatternsLeaveTheFieldsTheyDoNotReach) {
    WriteWholeFile(Path(),
                   "[CorvaneParam]\r\ncWindowPos=2000\r\ncDialogPos3=7,x\r\n"
                   "[MachineParam]\r\nvCompXYZ=1.0002,abc\r\nvaBasePointXYZ2= 4.5 ,6\r\n"
                   "dAccel=fast\r\ndZ0SensorHeight=2.5mm\r\n");
    MachineParam p;
    p.cWindowPos = {11, 12};
    p.cDialogPos[2] = {13, 14};
    p.vCompXYZ = {5.0, 6.0, 7.0};
    p.vaBasePointXYZ[1] = {8.0, 9.0, 10.0};
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p.cWindowPos, (IntPair{2000, 12}));
    EXPECT_EQ(p.cDialogPos[2], (IntPair{7, 14}));
    EXPECT_EQ(p.vCompXYZ, (Triple{1.0002, 6.0, 7.0}));
    EXPECT_EQ(p.vaBasePointXYZ[1], (Triple{4.5, 9.0, 10.0}));  // no blank before the comma
    EXPECT_EQ(p.dAccel, 0.0);
    EXPECT_EQ(p.dZ0SensorHeight, 2.5);
}

// Integers that are not whole numbers of their type read as missing keys: neither wrapped at 32
// bits nor cut at their first letter; a pair holding such a number takes its default whole.
TEST_F(MachineParamFile, IntegersThatAreNoWholeNumberOfTheirTypeTakeTheDefault) {
    // 4294967446 is 2^32 + 150 and would wrap to 150; the expected speed is the default 100.
    // -2147483649 is one below the smallest int, so cDialogPos1 loses its valid 3 as well and
    // becomes {-1, -1}. 4294967295 is the largest unsigned 32-bit value and is kept, while -1 for
    // an unsigned key gives 0.
    WriteWholeFile(Path(),
                   "[CorvaneParam]\r\ncWindowPos=4294967446,5\r\ncDialogPos1=3,-2147483649\r\n"
                   "cDialogPos2=7 ,8\r\ncDialogPos3=7, 8\r\n"
                   "[MachineParam]\r\nnOvrCutSpeed=4294967446\r\nnOvrMoveSpeed=50abc\r\n"
                   "nMachineID=-4294967295\r\nulSpindleRevHour=4294967295\r\n"
                   "ulSpindleRevSec=-1\r\nnToolComp=2.5\r\n"
                   "[StockParam1]\r\nnToolLenComp=1e3\r\n");
    MachineParam p;
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p.cWindowPos, (IntPair{0, 0}));
    EXPECT_EQ(p.cDialogPos[0], (IntPair{-1, -1}));
    // As "%d,%d": blanks before a number are skipped, a blank before the comma stops the read.
    EXPECT_EQ(p.cDialogPos[1], (IntPair{7, -1}));
    EXPECT_EQ(p.cDialogPos[2], (IntPair{7, 8}));
    EXPECT_EQ(p.nOvrCutSpeed, 100);
    EXPECT_EQ(p.nOvrMoveSpeed, 100);
    EXPECT_EQ(p.nMachineID, 1);
    EXPECT_EQ(p.ulSpindleRevHour, 4294967295u);
    EXPECT_EQ(p.ulSpindleRevSec, 0u);
    EXPECT_EQ(p.nToolComp, MachineParam::kToolComps);
    EXPECT_EQ(p.stockParam[0].nToolLenComp, 0);
}

TEST_F(MachineParamFile, AccelerationKeepsTwoDecimals) {
    MachineParam p;
    p.dAccel = 0.1256;
    ASSERT_TRUE(WriteMachineParam(p, Path()));
    // The line breaks on both sides make this match the whole line, so 0.1256 must be written as
    // 0.13 with no further digits.
    EXPECT_NE(ReadWholeFile(Path()).find("\r\ndAccel=0.13\r\n"), std::string::npos);
    MachineParam read;
    ASSERT_TRUE(ReadMachineParam(read, Path()));
    EXPECT_EQ(read.dAccel, 0.13);
}

TEST_F(MachineParamFile, LongPathsAreKeptWhole) {
    MachineParam p;
    // The two paths are 610 and 307 characters long, so a fixed buffer of 256 would cut both.
    p.szOutputFileListName = "/" + std::string(600, 'd') + "/list.ofl";
    p.stockParam[0].szToolPath = "/" + std::string(300, 't') + "/a.tol";
    ASSERT_TRUE(WriteMachineParam(p, Path()));
    MachineParam read;
    ASSERT_TRUE(ReadMachineParam(read, Path()));
    EXPECT_EQ(read.szOutputFileListName, p.szOutputFileListName);
    EXPECT_EQ(read.stockParam[0].szToolPath, p.stockParam[0].szToolPath);
}

// Written as it stands, this serial would end its line and open a section of its own. The writer
// leaves that key out and returns false, yet still saves the rest, so false does not mean that the
// file is unchanged.
TEST_F(MachineParamFile, ValueWithALineBreakIsRefusedAndInjectsNothing) {
    MachineParam p;
    p.szSerial = "Z1\r\n[ToolComp9]\r\ndCutter=5";
    p.nMachineID = 7;
    EXPECT_FALSE(WriteMachineParam(p, Path()));
    MachineParam read;
    ASSERT_TRUE(ReadMachineParam(read, Path()));
    EXPECT_EQ(read.nMachineID, 7);  // the other keys are written
    // The key is absent from the file, so the reader supplies the default.
    EXPECT_EQ(read.szSerial, "Z12345");
    EXPECT_EQ(ReadWholeFile(Path()).find("ToolComp9"), std::string::npos);
}

TEST_F(MachineParamFile, OnlyTheCountedToolOffsetsAreReadAndWritten) {
    WriteWholeFile(Path(),
                   "[MachineParam]\r\nnToolComp=3\r\n[ToolComp3]\r\ndCutter=1.5\r\n"
                   "[ToolComp4]\r\ndCutter=9.0\r\n");
    MachineParam p;
    // Entry 3 belongs to section ToolComp4, as sections count from 1. With nToolComp=3 that
    // section is skipped and the entry keeps these values instead of being reset.
    p.toolComp[3] = {4.0, 4.5};
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p.nToolComp, 3);
    EXPECT_EQ(p.toolComp[2], (ToolComp{1.5, 0.0}));
    EXPECT_EQ(p.toolComp[3], (ToolComp{4.0, 4.5}));
    ASSERT_TRUE(WriteMachineParam(p, folder / "out.ini"));
    const std::string text = ReadWholeFile(folder / "out.ini");
    EXPECT_NE(text.find("[ToolComp3]"), std::string::npos);
    EXPECT_EQ(text.find("[ToolComp4]"), std::string::npos);
}

TEST_F(MachineParamFile, ToolOffsetCountIsHeldToTheEightPairs) {
    WriteWholeFile(Path(), "[MachineParam]\r\nnToolComp=20\r\n[ToolComp9]\r\ndCutter=9.0\r\n");
    MachineParam p;
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p.nToolComp, 8);
    // The writer limits the count by itself, so a record with 50 cannot make it run past the
    // array.
    p.nToolComp = 50;
    ASSERT_TRUE(WriteMachineParam(p, folder / "out.ini"));
    const std::string text = ReadWholeFile(folder / "out.ini");
    EXPECT_NE(text.find("\r\nnToolComp=8\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[ToolComp9]"), std::string::npos);

    WriteWholeFile(Path(), "[MachineParam]\r\nnToolComp=-4\r\n");
    ASSERT_TRUE(ReadMachineParam(p, Path()));
    EXPECT_EQ(p.nToolComp, 0);
}

// The writer merges into the file already there: it replaces the keys it knows, here nMachineID
// from 3 to 1, and leaves the others.
TEST_F(MachineParamFile, WritingKeepsUnknownKeysAndSections) {
    WriteWholeFile(Path(), "[Extra]\r\nmine=1\r\n[MachineParam]\r\nnMachineID=3\r\nlater=x\r\n");
    MachineParam p;
    ASSERT_TRUE(WriteMachineParam(p, Path()));
    platform::IniFile file;
    ASSERT_TRUE(file.Load(Path()));
    EXPECT_EQ(file.Find("Extra", "mine"), "1");
    EXPECT_EQ(file.Find("MachineParam", "later"), "x");
    EXPECT_EQ(file.Find("MachineParam", "nMachineID"), "1");
}

TEST_F(MachineParamFile, OneSectionAloneIsReadAndWritten) {
    MachineParam p = NonDefaultRecord();
    // The number is the one in the section name, from 1, so 2 stands for stockParam[1]. The three
    // writes go to one file and must not erase each other's sections.
    ASSERT_TRUE(WriteStockParam(p, Path(), 2));
    ASSERT_TRUE(WriteToolComp(p, Path(), 8));
    ASSERT_TRUE(WritePositions(p, Path()));
    MachineParam read;
    ASSERT_TRUE(ReadStockParam(read, Path(), 2));
    ASSERT_TRUE(ReadToolComp(read, Path(), 8));
    ASSERT_TRUE(ReadPositions(read, Path()));
    EXPECT_EQ(read.stockParam[1], p.stockParam[1]);
    EXPECT_EQ(read.toolComp[7], p.toolComp[7]);
    EXPECT_EQ(read.cDialogPos, p.cDialogPos);
    EXPECT_EQ(read.stockParam[0], StockParam());
    // Numbers outside the array are refused with false: 5 for a stocker, 0 and 9 for a tool
    // offset.
    EXPECT_FALSE(ReadStockParam(read, Path(), 5));
    EXPECT_FALSE(WriteToolComp(read, Path(), 0));
    EXPECT_FALSE(WriteToolComp(read, Path(), 9));
}

TEST_F(MachineParamFile, WithoutAPathTheApplicationProfileIsUsed) {
    // Must stay alive over both calls, or the test would read and overwrite the real settings of
    // the user who runs it.
    const ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
    // Only the configuration root is made here; the folder below it has to come from the writer.
    std::filesystem::create_directory(folder / "config");
    const MachineParam written = NonDefaultRecord();
    ASSERT_TRUE(WriteMachineParam(written, std::nullopt));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(folder / "config/Trelmar Corporation/Corvane.ini"));
    MachineParam read;
    ASSERT_TRUE(ReadMachineParam(read, std::nullopt));
    EXPECT_EQ(read, written);
}

}  // namespace

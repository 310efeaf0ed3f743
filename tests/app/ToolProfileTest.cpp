/*
 * Checks how tool profiles survive the trip through .tol files and how LoadToolList merges a user
 * folder and a standard folder into one list. Each test works in the fixture's temporary folder,
 * with files written by hand or by WriteToolProfile. Results are compared field by field, as a
 * whole profile, or by tool name in list order.
 */
#include "app/ToolProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ToolList.h"
#include "tests/platform/TestSupport.h"

namespace {

class ToolFiles : public testing::Test {
protected:
    // Written by hand: the tool writer would round the shank to three decimals.
    void WriteTool(const std::string& path, const std::string& name, const std::string& shank) {
        // Name and shank are the two values the list tests depend on; the other keys are left out.
        WriteWholeFile(path,
                       "[ToolProfile]\r\nszName=" + name + "\r\ndShankDiameter=" + shank + "\r\n");
    }
    std::vector<std::string> Names(const CToolRecordArray& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetSize(); ++i) {
            names.push_back(list[i].szName);
        }
        return names;
    }
    TempFolder folder;
};

// The profile starts with the constructor's values and the empty file still changes them: a
// missing key sets the reader's own default instead of leaving the field alone, so the flute
// length goes from 15 to 20.
TEST_F(ToolFiles, EmptyFileReadsAsTheToolNoneUnlikeTheConstructor) {
    WriteWholeFile(folder / "empty.tol", "");
    ToolProfile read;
    ASSERT_TRUE(ReadToolProfile(read, folder / "empty.tol"));
    const ToolProfile constructed;
    EXPECT_EQ(constructed.szName, "3mm Straight");
    EXPECT_EQ(read.szName, "None");
    EXPECT_EQ(constructed.eType, 1);
    EXPECT_EQ(read.eType, 0);
    EXPECT_EQ(constructed.eMaterial, 2);
    EXPECT_EQ(read.eMaterial, 0);
    EXPECT_EQ(constructed.dFluteLength, 15.0);
    EXPECT_EQ(read.dFluteLength, 20.0);
    EXPECT_EQ(read.dShankDiameter, 3.0);
}

TEST_F(ToolFiles, LengthsKeepThreeDecimals) {
    ToolProfile tool;
    tool.dCutDiameter = 3.1754;
    tool.dNeckDiameter = 3.175;
    ASSERT_TRUE(WriteToolProfile(tool, folder / "t.tol"));
    ToolProfile read;
    ASSERT_TRUE(ReadToolProfile(read, folder / "t.tol"));
    EXPECT_EQ(read.dCutDiameter, 3.175);
    EXPECT_EQ(read.dNeckDiameter, 3.175);
    // The line breaks on both sides pin the whole line, so an unrounded 3.1754 would not match.
    EXPECT_NE(ReadWholeFile(folder / "t.tol").find("\r\ndCutDiameter=3.175\r\n"),
              std::string::npos);
}

TEST_F(ToolFiles, RoundTripKeepsEveryField) {
    // No length here has more than three decimals, so rounding changes nothing and exact equality
    // can hold. 4000000000 is above 2147483647 and would not survive a signed 32-bit conversion
    // that clamps.
    ToolProfile tool{"Engraver 0.2", 0,    21,  1,    3,   4.0,         0.2, 0.05, 0.1, 3.5,
                     38.25,          12.0, 1.5, 30.0, 2.5, 4000000000u, 59};
    ASSERT_TRUE(WriteToolProfile(tool, folder / "t.tol"));
    ToolProfile read;
    ASSERT_TRUE(ReadToolProfile(read, folder / "t.tol"));
    EXPECT_EQ(read, tool);
}

TEST_F(ToolFiles, ListHoldsTheToolsWhoseShankFitsTheSpindle) {
    const std::string user = folder / "user";
    const std::string standard = folder / "standard";
    std::filesystem::create_directory(user);
    std::filesystem::create_directory(standard);
    WriteTool(standard + "/a.tol", "fits", "3.0");
    WriteTool(standard + "/b.tol", "at the top", "10.00001");
    WriteTool(standard + "/c.tol", "too thick", "10.1");
    WriteTool(standard + "/d.tol", "at the bottom", "0.09999");
    WriteTool(standard + "/e.tol", "too thin", "0.09997");
    SpindleProfile spindle;  // shank 0.1 to 10.0
    CToolRecordArray list;
    ASSERT_TRUE(LoadToolList(list, user, standard, spindle));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"fits", "at the top", "at the bottom"}));
}

// Duplicates are recognised by file name, not by szName: both folders hold "3mm Straight.tol" with
// different names inside, and the user's copy wins.
TEST_F(ToolFiles, UserToolsComeFirstAndAToolInBothFoldersIsListedOnce) {
    const std::string user = folder / "user";
    const std::string standard = folder / "standard";
    std::filesystem::create_directory(user);
    std::filesystem::create_directory(standard);
    WriteTool(standard + "/3mm Straight.tol", "standard copy", "3.0");
    WriteTool(standard + "/6mm Straight.tol", "standard only", "6.0");
    WriteTool(user + "/3mm Straight.tol", "user copy", "3.0");
    WriteTool(user + "/Mine.tol", "user only", "3.0");
    CToolRecordArray list;
    list.AddNew();  // an old entry is dropped
    ASSERT_TRUE(LoadToolList(list, user, standard, SpindleProfile()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"user copy", "user only", "standard only"}));
}

TEST_F(ToolFiles, MissingFoldersGiveAnEmptyList) {
    CToolRecordArray list;
    // An empty path and a folder that does not exist both mean "no tools" and not a failure, so
    // the result is still true.
    EXPECT_TRUE(LoadToolList(list, "", folder / "missing", SpindleProfile()));
    EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace

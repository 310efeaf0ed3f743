/*
 * Checks how CAppFolders derives the installation and data paths, creates the folders of one
 * machine, and reports what it could not create. The fixture sets up a fresh tree in a temporary
 * folder and opens a process log with a fixed clock, so log lines can be compared word for word.
 * Failures are provoked by putting a regular file where a folder should go. The plain tests build
 * their own objects, because they need a set-up that fails.
 */
#include "app/AppFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/MachineParamFile.h"
#include "app/ProcessLog.h"
#include "tests/platform/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Fixed clock for the log. tm_year counts from 1900 and tm_mon from 0, so this is 1 January 2020,
// 12:00:00, which gives the "12:00:00" prefix expected below.
std::tm Noon() {
    std::tm t{};
    t.tm_year = 120;
    t.tm_mday = 1;
    t.tm_hour = 12;
    return t;
}

class AppFoldersSetUp : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the folders. The log is opened second because its folder comes from the set-up.
        ASSERT_TRUE(folders.SetupFolders("/opt/Apps/Corvane/bin/corvane", dataHome()));
        log.OpenProcessLog(folders.GetProcessLogFolder());
    }
    std::string dataHome() const { return temp / "home/.local/share"; }
    std::string LogText() const { return ReadWholeFile(log.GetPath()); }

    TempFolder temp;
    CAppFolders folders;
    CProcessLog log{Noon};
};

TEST_F(AppFoldersSetUp, InstallationAndDataTreesFollowTheLayout) {
    // The program folder is the executable's path without its file name, and the install root is
    // one level above it; Lib hangs off that root, not off bin.
    EXPECT_EQ(folders.GetProgramFolder(), "/opt/Apps/Corvane/bin");
    EXPECT_EQ(folders.GetInstallRoot(), "/opt/Apps/Corvane");
    EXPECT_EQ(folders.GetMachineLibraryFolder(), "/opt/Apps/Corvane/Lib/Machine");
    EXPECT_EQ(folders.GetToolFolder(), "/opt/Apps/Corvane/Lib/Tool");
    const std::string data = dataHome() + "/Trelmar Corporation/CV_KT316";
    EXPECT_EQ(folders.GetDataFolder(), data);
    EXPECT_EQ(folders.GetProcessLogFolder(), data + "/ProcessLog");
    EXPECT_EQ(folders.GetIdFolder(), data + "/Id");
    EXPECT_TRUE(fs::is_directory(data + "/ProcessLog"));
    EXPECT_TRUE(fs::is_directory(data + "/Id"));
    // The machine paths stay empty until CreateIndividualFolder has chosen a machine.
    EXPECT_EQ(folders.GetMachineDataFolder(), "");
    EXPECT_EQ(folders.GetMachineSettingsFile(), "");
}

TEST_F(AppFoldersSetUp, SimulatedMachineGetsFolderMinusOneWithItsToolFolder) {
    ASSERT_TRUE(folders.CreateIndividualFolder(-1, log));
    // The id is used as the folder name as it stands, minus sign included.
    const std::string machine = folders.GetIdFolder() + "/-1";
    EXPECT_EQ(folders.GetMachineDataFolder(), machine);
    EXPECT_EQ(folders.GetUserToolFolder(), machine + "/Tool");
    EXPECT_EQ(folders.GetMachineSettingsFile(), machine + "/Corvane.ini");
    EXPECT_TRUE(fs::is_directory(machine + "/Tool"));
    // The whole log is compared, so an additional line would also fail the test. Lines end in
    // \r\n.
    EXPECT_EQ(LogText(),
              "12:00:00 CCorvaneApp::MachineID=-1\r\n"
              "12:00:00 CCorvaneApp::CreateIndividualFolder(-1):done\r\n");
}

TEST_F(AppFoldersSetUp, SecondCallForTheSameIdLeavesTheFolders) {
    ASSERT_TRUE(folders.CreateIndividualFolder(5, log));
    // Marker text: if the second call made the folder or the file anew, it would be gone.
    WriteWholeFile(folders.GetMachineSettingsFile(), "kept");
    ASSERT_TRUE(folders.CreateIndividualFolder(5, log));
    EXPECT_EQ(ReadWholeFile(folders.GetMachineSettingsFile()), "kept");
    EXPECT_NE(LogText().find("CreateIndividualFolder(5):It's already exists\r\n"),
              std::string::npos);
}

TEST_F(AppFoldersSetUp, FolderThatCannotBeMadeIsAnErrorAndKeepsNoOldMachine) {
    // Machine 1 is set up first so that there are old paths that the failure with 7 has to clear.
    ASSERT_TRUE(folders.CreateIndividualFolder(1, log));
    // A regular file with the folder's name prevents the directory from being created.
    WriteWholeFile(folders.GetIdFolder() + "/7", "a file in the way");
    EXPECT_FALSE(folders.CreateIndividualFolder(7, log));
    EXPECT_EQ(folders.GetMachineDataFolder(), "");
    EXPECT_EQ(folders.GetUserToolFolder(), "");
    EXPECT_EQ(folders.GetMachineSettingsFile(), "");
    EXPECT_NE(LogText().find("CreateIndividualFolder(7):新しいIDの準備に失敗しました"),
              std::string::npos);
    // The failed folder is remembered until a later call succeeds, which the last two lines check
    // by going back to machine 1.
    EXPECT_EQ(folders.GetFailedFolder(), folders.GetIdFolder() + "/7");
    ASSERT_TRUE(folders.CreateIndividualFolder(1, log));
    EXPECT_EQ(folders.GetFailedFolder(), "");
}

// Without its Tool folder the machine keeps its folder and settings file: the settings are read
// from it and saved to it, and only the user tools are missing.
TEST_F(AppFoldersSetUp, AToolFolderThatCannotBeMadeKeepsTheMachinesSettings) {
    const std::string machine = folders.GetIdFolder() + "/8";
    fs::create_directory(machine);
    WriteWholeFile(machine + "/Tool", "a file in the way");
    MachineParam saved;
    saved.nMachineID = 8;
    saved.szMachineName = "KT-316 on the bench";
    ASSERT_TRUE(WriteMachineParam(saved, machine + "/Corvane.ini"));

    // The call reports failure although the machine folder is usable, so a caller cannot take
    // false to mean that there are no settings.
    EXPECT_FALSE(folders.CreateIndividualFolder(8, log));
    EXPECT_NE(LogText().find(":ユーザー用ツールフォルダの作成に失敗しました"), std::string::npos);
    EXPECT_EQ(folders.GetMachineDataFolder(), machine);
    EXPECT_EQ(folders.GetUserToolFolder(), "");
    EXPECT_EQ(folders.GetFailedFolder(), machine + "/Tool");
    ASSERT_EQ(folders.GetMachineSettingsFile(), machine + "/Corvane.ini");

    // The round trip shows that the settings path works for reading and for writing after the
    // failed call.
    MachineParam loaded;
    ASSERT_TRUE(ReadMachineParam(loaded, folders.GetMachineSettingsFile()));
    EXPECT_EQ(loaded.szMachineName, "KT-316 on the bench");
    loaded.szMachineName = "KT-316 renamed";
    ASSERT_TRUE(WriteMachineParam(loaded, folders.GetMachineSettingsFile()));
    MachineParam reloaded;
    ASSERT_TRUE(ReadMachineParam(reloaded, folders.GetMachineSettingsFile()));
    EXPECT_EQ(reloaded.szMachineName, "KT-316 renamed");
}

TEST(AppFolders, FailedSetUpLeavesNoPathAtTheRoot) {
    CAppFolders folders;
    CProcessLog log{Noon};
    EXPECT_FALSE(folders.SetupFolders("/opt/Corvane/bin/corvane", ""));
    EXPECT_EQ(folders.GetDataFolder(), "");
    EXPECT_EQ(folders.GetProcessLogFolder(), "");
    EXPECT_EQ(folders.GetIdFolder(), "");
    EXPECT_FALSE(folders.CreateIndividualFolder(12345, log));
    // With an empty Id folder, simply joining "" and "/12345" would name a folder at the root of
    // the file system.
    EXPECT_FALSE(fs::exists("/12345"));
    // Without a data home no folder was tried, and none is named.
    EXPECT_EQ(folders.GetFailedFolder(), "");
    EXPECT_EQ(folders.GetMachineDataFolder(), "");
    EXPECT_EQ(folders.GetMachineSettingsFile(), "");
}

TEST(AppFolders, DataHomeThatCannotBeMadeFailsTheSetUp) {
    const TempFolder temp;
    WriteWholeFile(temp / "file", "");
    CAppFolders folders;
    // The data home lies below a regular file, so no directory can be made there.
    EXPECT_FALSE(folders.SetupFolders("/opt/Corvane/bin/corvane", temp / "file/share"));
    EXPECT_EQ(folders.GetIdFolder(), "");
    // The installation paths come from the executable's path alone and are filled in although the
    // data tree failed.
    EXPECT_EQ(folders.GetToolFolder(), "/opt/Corvane/Lib/Tool");
    // The full data folder is named, not the parent "file/share" where creation already fails.
    EXPECT_EQ(folders.GetFailedFolder(), temp / "file/share/Trelmar Corporation/CV_KT316");
}

// The folder that stopped the set-up is named; the ones before it are made.
TEST(AppFolders, ASetUpThatStopsNamesTheFolderItCouldNotMake) {
    const TempFolder temp;
    const std::string data = temp / "share/Trelmar Corporation/CV_KT316";
    const struct {
        const char* blocked;
        // Whether the log folder is expected to be set: ProcessLog is made before Id, so a blocked
        // Id leaves it in place and a blocked ProcessLog does not.
        bool logs;
    } cases[] = {{"ProcessLog", false}, {"Id", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Both cases use the same temporary folder, so the tree of the previous one has to go
        // first.
        fs::remove_all(temp / "share");
        fs::create_directories(data);
        WriteWholeFile(data + "/" + c.blocked, "a file in the way");
        CAppFolders folders;
        EXPECT_FALSE(folders.SetupFolders("/opt/Corvane/bin/corvane", temp / "share"));
        EXPECT_EQ(folders.GetFailedFolder(), data + "/" + c.blocked);
        EXPECT_EQ(folders.GetDataFolder(), data);
        EXPECT_EQ(folders.GetProcessLogFolder().empty(), !c.logs);
        EXPECT_EQ(folders.GetIdFolder(), "");
    }
}

}  // namespace

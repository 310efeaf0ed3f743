/*
 * Checks how the platform's folder functions choose the user's data and configuration folders,
 * join and split paths, list files by extension and create folders. The XDG table runs on
 * environment variables replaced for one test, the listing and creating tests on a temporary
 * folder. One rule links them: an unknown folder is an empty string, and joining, listing or
 * creating with an empty path yields nothing instead of falling back to the root.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/TestSupport.h"

namespace {

// The one xdg value goes into both XDG variables, so data and config differ only where the folders
// are derived from HOME: "/home/u" gives "/home/u/.local/share" and "/home/u/.config". No value
// stands for an unset variable.
struct XdgCase {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string data;
    std::string config;
};

void PrintTo(const XdgCase& c, std::ostream* os) {
    *os << c.name;
}

class XdgFolders : public testing::TestWithParam<XdgCase> {};

TEST_P(XdgFolders, FollowTheXdgRulesAndNeverTheRoot) {
    // These need names: an unnamed temporary would be destroyed at the end of its own statement,
    // before the folders are asked for.
    const ScopedEnv home("HOME", GetParam().home);
    const ScopedEnv data("XDG_DATA_HOME", GetParam().xdg);
    const ScopedEnv config("XDG_CONFIG_HOME", GetParam().xdg);
    EXPECT_EQ(platform::DataHome(), GetParam().data);
    EXPECT_EQ(platform::ConfigHome(), GetParam().config);
}

INSTANTIATE_TEST_SUITE_P(Table, XdgFolders,
                         testing::Values(XdgCase{"XdgWins", "/x/y", "/home/u", "/x/y", "/x/y"},
                                         XdgCase{"TrailingSlashDropped", "/x/y/", "/home/u", "/x/y",
                                                 "/x/y"},
                                         XdgCase{"RelativeXdgIgnored", "rel", "/home/u",
                                                 "/home/u/.local/share", "/home/u/.config"},
                                         XdgCase{"UnsetXdg", std::nullopt, "/home/u",
                                                 "/home/u/.local/share", "/home/u/.config"},
                                         XdgCase{"NoHome", std::nullopt, std::nullopt, "", ""},
                                         XdgCase{"RelativeHome", std::nullopt, "home", "", ""},
                                         XdgCase{"RootXdg", "/", std::nullopt, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Folders, JoinPathNeverMakesAPathAtTheRoot) {
    // Plain concatenation with a separator would give "/Corvane.ini" here, a file in the root
    // folder.
    EXPECT_EQ(platform::JoinPath("", "Corvane.ini"), "");
    EXPECT_EQ(platform::JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(platform::JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(platform::ParentFolder("/opt/Corvane/bin/corvane"), "/opt/Corvane/bin");
    EXPECT_EQ(platform::ParentFolder("corvane"), "");
}

TEST(Folders, ProgramPathNamesThisProgram) {
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(Folders, FindFilesListsRegularFilesOfTheExtensionInNameOrder) {
    const TempFolder folder;
    // Created out of name order, so the expected order has to come from sorting by name. "a.MCN"
    // matches without regard to case, "mcn" has no extension, and "d.mcnx" only begins with the
    // right one.
    for (const char* name : {"b.mcn", "a.MCN", "c.txt", "mcn", "d.mcnx"}) {
        WriteWholeFile(folder / name, "");
    }
    // A folder whose name matches must still be left out of the list.
    std::filesystem::create_directory(folder / "e.mcn");
    EXPECT_EQ(platform::FindFiles(folder.Path(), "mcn"),
              (std::vector<std::string>{folder / "a.MCN", folder / "b.mcn"}));
    EXPECT_TRUE(platform::FindFiles(folder / "missing", "mcn").empty());
    EXPECT_TRUE(platform::FindFiles("", "mcn").empty());
}

TEST(Folders, CreateFolderMakesTheFoldersAboveItAndReportsFailure) {
    const TempFolder folder;
    EXPECT_TRUE(platform::CreateFolder(folder / "a"));
    // A folder that is already there counts as success, so callers may ask again without checking
    // first.
    EXPECT_TRUE(platform::CreateFolder(folder / "a"));
    EXPECT_TRUE(platform::FolderExists(folder / "a"));
    // A fresh account: neither the configuration folder nor the one inside it is there yet.
    EXPECT_TRUE(platform::CreateFolder(folder / "x/.config/Trelmar Corporation"));
    EXPECT_TRUE(platform::FolderExists(folder / "x/.config/Trelmar Corporation"));
    EXPECT_TRUE(platform::CreateFolder(folder / "y/z/"));
    EXPECT_TRUE(platform::FolderExists(folder / "y/z"));
    WriteWholeFile(folder / "file", "");
    // A regular file in the way is a failure, both as the folder asked for and as a parent of it.
    EXPECT_FALSE(platform::CreateFolder(folder / "file"));
    EXPECT_FALSE(platform::CreateFolder(folder / "file/below"));
    EXPECT_FALSE(platform::FolderExists(folder / "file/below"));
    EXPECT_FALSE(platform::CreateFolder(""));
}

}  // namespace

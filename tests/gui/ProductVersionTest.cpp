/*
 * Checks that ReadProductVersion finds the build's version in each delivered library, and gives an
 * empty string for a file that has none or cannot be read as one.
 */
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/ProductVersion.h"

namespace {

TEST(ProductVersion, EachDeliverableCarriesTheBuildsVersion) {
    for (const char* path : {TOLVEX_PATH, KESTRIX_PATH}) {
        EXPECT_EQ(platform::ReadProductVersion(path), CORVANE_VERSION) << path;
    }
}

TEST(ProductVersion, FilesWithoutAVersionGiveNone) {
    const std::string folder = testing::TempDir();
    const std::string text = folder + "/not_elf.txt";
    std::ofstream(text) << "plain text";
    // The head of a real library: its section table is cut off.
    std::ifstream whole(TOLVEX_PATH, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    const std::string cut = folder + "/cut.so";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read below.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 200);

    // Four ways to have no version: a file built without one, plain text, a cut-off library and a
    // path where no file was written.
    for (const std::string& path :
         {std::string(UNVERSIONED_PATH), text, cut, folder + "/missing.so"}) {
        EXPECT_EQ(platform::ReadProductVersion(path), "") << path;
    }
}

}  // namespace

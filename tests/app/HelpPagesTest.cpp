// The operator's guide as the build tree holds it beside the program, where the package installs
// it too: both languages, and every picture, style sheet and link target a page names.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/Folders.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HelpPages, EveryPictureAndTheStyleOfEachPageAreBesideIt) {
    for (const char* page : {"Corvane.html", "Corvane_ja.html"}) {
        SCOPED_TRACE(page);
        const std::string html = ReadAll(platform::JoinPath(CORVANE_BUILD_BIN, page));
        ASSERT_FALSE(html.empty());
        const std::regex picture(R"re((?:<img src|<link rel="stylesheet" href)="([^"]+)")re");
        int pictures = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), picture);
             it != std::sregex_iterator(); ++it, ++pictures) {
            const std::string file = platform::JoinPath(CORVANE_BUILD_BIN, (*it)[1].str());
            EXPECT_TRUE(platform::FileExists(file)) << file;
        }
        EXPECT_GT(pictures, 0);
        // Every section the contents list names is there.
        const std::regex link(R"re(<a href="#([^"]+)")re");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
             it != std::sregex_iterator(); ++it) {
            EXPECT_NE(html.find("id=\"" + (*it)[1].str() + "\""), std::string::npos)
                << (*it)[1].str();
        }
    }
}

}  // namespace

/*
 * Checks the English and Japanese string tables, the choice between them by locale variables, and
 * the filling of a placeholder. Tests that depend on the language hold a LocaleEnvironment while
 * they call UseJapaneseStrings or LoadString, since both are expected to follow the variables of
 * that moment. Its destructor puts the old values back, so one test's locale does not leak into
 * the next.
 */
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Sets the three locale variables for the life of the object (null: unset) and restores them.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (const Saved& s : m_saved) {
            if (s.value) {
                ::setenv(s.name, s.value->c_str(), 1);
            } else {
                ::unsetenv(s.name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        // A copy, because the pointer getenv returned may no longer be valid once setenv or
        // unsetenv changes the variable; nullopt records that it was unset.
        std::optional<std::string> value;
    };
    // Saves the old value before changing it. The constructor calls this three times, which
    // exactly fills m_saved; a fourth variable needs a larger array.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved[m_count++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    Saved m_saved[3];
    int m_count = 0;
};

// Strictly rising ids prove order and uniqueness together: 5, 5 fails just as 6, 5 does. Starting
// at 1 keeps table[i - 1] in range and lets an empty table pass.
void ExpectSortedAndUnique(std::span<const platform::StringEntry> table) {
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << "at " << table[i].id;
    }
}

}  // namespace

TEST(StringTable, BothTablesAreSortedAndHoldTheSameIds) {
    const auto en = platform::EnglishStrings();
    const auto ja = platform::JapaneseStrings();
    ExpectSortedAndUnique(en);
    ExpectSortedAndUnique(ja);
    // Stops the test on unequal sizes, because the loop uses one index for both tables.
    ASSERT_EQ(en.size(), ja.size());
    for (std::size_t i = 0; i < en.size(); ++i) {
        EXPECT_EQ(en[i].id, ja[i].id);
        EXPECT_NE(std::string(en[i].text), "");
        EXPECT_NE(std::string(ja[i].text), "");
    }
}

TEST(StringTable, TheFirstSetVariableChoosesTheLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool japanese;
    };
    // An empty value counts as unset, so "" in LC_ALL passes the choice on to LC_MESSAGES, while
    // "C" there settles it and hides a Japanese LANG. The last row shows that "jp" is not taken
    // for the language code "ja".
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {"C", nullptr, "ja_JP.UTF-8", false},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", true},
        {nullptr, "", "ja", true},
        {"ja_JP.eucJP", nullptr, "C", true},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "jp_JP", false},
    };
    for (const Case& c : cases) {
        const LocaleEnvironment env(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(platform::UseJapaneseStrings(), c.japanese)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(StringTable, LoadStringReadsTheTableOfTheLanguage) {
    const auto en = platform::EnglishStrings();
    const auto ja = platform::JapaneseStrings();
    {
        const LocaleEnvironment env(nullptr, nullptr, "en_US.UTF-8");
        // The first and last entries test both ends of the lookup.
        EXPECT_EQ(platform::LoadString(en.front().id), QString::fromUtf8(en.front().text));
        EXPECT_EQ(platform::LoadString(en.back().id), QString::fromUtf8(en.back().text));
    }
    {
        const LocaleEnvironment env(nullptr, nullptr, "ja_JP.UTF-8");
        EXPECT_EQ(platform::LoadString(ja.back().id), QString::fromUtf8(ja.back().text));
        // The Japanese text of an id is not the English one.
        const auto english = std::find_if(
            en.begin(), en.end(), [](const platform::StringEntry& e) { return e.id == 3001; });
        // Ends the test before the iterator is dereferenced if the id is missing.
        ASSERT_NE(english, en.end());
        EXPECT_NE(platform::LoadString(3001), QString::fromUtf8(english->text));
    }
}

TEST(StringTable, AnUnknownIdGivesAnEmptyText) {
    const LocaleEnvironment env(nullptr, nullptr, "en_US.UTF-8");
    EXPECT_TRUE(platform::LoadString(0).isEmpty());
    EXPECT_TRUE(platform::LoadString(7008).isEmpty());
    EXPECT_TRUE(platform::LoadString(0xFFFFFFFFu).isEmpty());
}

namespace {

struct FillCase {
    const char* text;
    const char* value;
    const char* filled;
};

class FillTextTest : public ::testing::TestWithParam<FillCase> {};

}  // namespace

// Only the first "%s" or "%d" takes the value; any other "%" is a plain character, also the
// ones printf would have taken as conversions of missing arguments.
TEST_P(FillTextTest, PutsTheValueInPlaceOfTheFirstConversion) {
    const FillCase& c = GetParam();
    EXPECT_EQ(platform::FillText(QString::fromUtf8(c.text), QString::fromUtf8(c.value)),
              QString::fromUtf8(c.filled));
}

// In "%%d %d" the doubled percent sign neither shrinks to one nor starts a conversion, so the
// value 7 goes to the later "%d".
INSTANTIATE_TEST_SUITE_P(
    Texts, FillTextTest,
    ::testing::Values(FillCase{"No tool in stocker No.%d", "3", "No tool in stocker No.3"},
                      FillCase{"%s was not found.", "libtolvex.so", "libtolvex.so was not found."},
                      FillCase{"100% %s %n%x %s", "A", "100% A %n%x %s"},
                      FillCase{"%%d %d", "7", "%%d 7"},
                      FillCase{"no conversion", "x", "no conversion"},
                      FillCase{"ends in %", "x", "ends in %"}, FillCase{"%sの%d", "表", "表の%d"}));

/*
 * Checks IniFile, which parses profile text, looks up and sets values and writes the text back,
 * and ParseWholeNumber, which turns text into a number within given bounds. The write table
 * compares the whole serialized text, so lines that were not meant to change are checked along
 * with the new value. Whatever line ends the input has, the output uses CR LF. The disk tests add
 * Load and Save, and count the folder's entries afterwards to find leftover files.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "tests/platform/TestSupport.h"

namespace {

using platform::IniFile;
using platform::ParseWholeNumber;

// An expected value of nullopt means that the key is not found, which differs from "", a key that
// is present with nothing after the equals sign.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniReadRules : public testing::TestWithParam<ReadCase> {};

// Blanks around a value are dropped, but those inside a pair of quotes stay: k="  a b " gives the
// text with its blanks and without the quotes. Only a matching pair is removed, so a lone quote or
// a mixed pair is part of the value. When a section or key appears twice, the first one counts.
TEST_P(IniReadRules, FindsTheValueTheWindowsProfileRulesGive) {
    IniFile file;
    file.Parse(GetParam().text);
    EXPECT_EQ(file.Find(GetParam().section, GetParam().key), GetParam().expected);
}

// A thousand characters, to show that a long value comes back whole and is not cut to a buffer's
// length.
const std::string kLongValue(1000, 'p');

INSTANTIATE_TEST_SUITE_P(
    Table, IniReadRules,
    testing::Values(
        ReadCase{"NamesWithoutCase", "[Sect]\r\nKey=v\r\n", "sECT", "kEY", "v"},
        ReadCase{"ValueTrimmedLf", "[S]\n  k = v w \t\n", "S", "k", "v w"},
        ReadCase{"CrLineEnds", "[S]\rk=v\r", "S", "k", "v"},
        ReadCase{"NoFinalLineEnd", "[S]\nk=v", "S", "k", "v"},
        ReadCase{"DoubleQuotesRemoved", "[S]\nk=\"  a b \"\n", "S", "k", "  a b "},
        ReadCase{"SingleQuotesRemoved", "[S]\nk='x'\n", "S", "k", "x"},
        ReadCase{"UnmatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"FirstOfTwoKeysWins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        ReadCase{"FirstOfTwoSectionsWins", "[S]\nk=1\n[s]\nk=2\n", "S", "k", "1"},
        ReadCase{"OtherSectionNotSearched", "[T]\nk=1\n[S]\nj=2\n", "S", "k", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", std::nullopt},
        ReadCase{"SectionNameTrimmed", "  [ S ] tail\nk=v\n", "S", "k", "v"},
        ReadCase{"CommentLineIsNoKey", "[S]\n;k=v\n", "S", ";k", std::nullopt},
        ReadCase{"SecondEqualsBelongsToValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"EmptyValuePresent", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"Utf8BomSkipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        ReadCase{"LongValueWhole", "[S]\nk=" + kLongValue + "\n", "S", "k", kLongValue}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
    const char* name;
    const char* text;
    std::optional<long long> expected;  // nothing: refused
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class WholeNumberRules : public testing::TestWithParam<IntCase> {};

// Within the int range; a value the type cannot hold is refused, never wrapped.
TEST_P(WholeNumberRules, AcceptsOnlyAWholeNumberInRange) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text, INT32_MIN, INT32_MAX), GetParam().expected);
}

// 4294967446 is 2^32 + 150, so cutting it to 32 bits would turn it into a believable 150.
// JustAbove and JustBelow lie one step outside the int limits, and BeyondAnyWord does not fit even
// 64 bits, so the parser has to notice overflow while reading the digits.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumberRules,
    testing::Values(
        IntCase{"Plain", "42", 42}, IntCase{"Negative", "-7", -7}, IntCase{"Plus", "+5", 5},
        IntCase{"BlanksAround", " \t12 ", 12}, IntCase{"Lowest", "-2147483648", INT32_MIN},
        IntCase{"Highest", "2147483647", INT32_MAX},
        IntCase{"SuffixRefused", "150abc", std::nullopt},
        IntCase{"FractionRefused", "150.0", std::nullopt}, IntCase{"NoNumber", "abc", std::nullopt},
        IntCase{"SignAlone", "-", std::nullopt}, IntCase{"Empty", "", std::nullopt},
        IntCase{"NoHex", "0x10", std::nullopt}, IntCase{"BlankInside", "1 5", std::nullopt},
        IntCase{"DoubleSign", "--5", std::nullopt},
        IntCase{"AboveTheRangeNotWrapped", "4294967446", std::nullopt},
        IntCase{"JustAbove", "2147483648", std::nullopt},
        IntCase{"JustBelow", "-2147483649", std::nullopt},
        IntCase{"BeyondAnyWord", "99999999999999999999999", std::nullopt},
        IntCase{"LowestLongLongNegated", "-9223372036854775808", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds decide, not the int type: 4294967295 is accepted here though it lies above INT32_MAX,
// and -1 is refused because the lower bound is 0.
TEST(WholeNumber, TheRangeIsTheCallers) {
    EXPECT_EQ(ParseWholeNumber("4294967295", 0, UINT32_MAX), 4294967295LL);
    EXPECT_EQ(ParseWholeNumber("-1", 0, UINT32_MAX), std::nullopt);
    // The lowest 64-bit value has no positive counterpart, so reading the digits as a positive
    // number and negating it afterwards would overflow. The same digits without the sign are one
    // above INT64_MAX and are refused.
    EXPECT_EQ(ParseWholeNumber("-9223372036854775808", INT64_MIN, INT64_MAX), INT64_MIN);
    EXPECT_EQ(ParseWholeNumber("9223372036854775808", INT64_MIN, INT64_MAX), std::nullopt);
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWriteRules : public testing::TestWithParam<WriteCase> {};

// Looks the value up again after serializing, so quotes added for the file must not show in what
// Find returns: " x " is written within double quotes and still read as " x ".
TEST_P(IniWriteRules, KeepsEverythingElse) {
    IniFile file;
    file.Parse(GetParam().before);
    ASSERT_TRUE(file.SetString(GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(file.Serialize(), GetParam().after);
    EXPECT_EQ(file.Find(GetParam().section, GetParam().key), GetParam().value);
}

// A new key goes after the section's last line that is not blank, so b=2 lands before the empty
// line that precedes [T]. A replaced key keeps its spelling in the file: setting KEY leaves Key=2.
// Quotes are added where reading would otherwise strip something, so 'q' gains an outer pair and
// keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Table, IniWriteRules,
    testing::Values(
        WriteCase{"ReplacedInPlace", "[S]\r\na=1\r\nb=2\r\n", "S", "a", "9",
                  "[S]\r\na=9\r\nb=2\r\n"},
        WriteCase{"KeyFoundWithoutCase", "[S]\nKey=1\n", "s", "KEY", "2", "[S]\r\nKey=2\r\n"},
        WriteCase{"FirstOfTwoKeysReplaced", "[S]\na=1\na=2\n", "S", "a", "3",
                  "[S]\r\na=3\r\na=2\r\n"},
        WriteCase{"NewKeyAtEndOfSection", "[S]\na=1\n\n[T]\nx=1\n", "S", "b", "2",
                  "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nx=1\r\n"},
        WriteCase{"NewKeyUnderBareHeader", "[S]\n", "S", "a", "1", "[S]\r\na=1\r\n"},
        WriteCase{"NewSectionAtEnd", "[S]\na=1\n", "T", "x", "1", "[S]\r\na=1\r\n[T]\r\nx=1\r\n"},
        WriteCase{"EmptyFile", "", "S", "a", "1", "[S]\r\na=1\r\n"},
        WriteCase{"UnknownLinesKept", "; note\r\n[S]\r\nzz=1\r\n[U]\r\nq\r\n", "S", "a", "1",
                  "; note\r\n[S]\r\nzz=1\r\na=1\r\n[U]\r\nq\r\n"},
        WriteCase{"BlankEdgesQuoted", "", "S", "a", " x ", "[S]\r\na=\" x \"\r\n"},
        WriteCase{"MatchingQuotesQuoted", "", "S", "a", "'q'", "[S]\r\na=\"'q'\"\r\n"},
        WriteCase{"EmptyValue", "[S]\na=1\n", "S", "a", "", "[S]\r\na=\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Written as it stands, such a value would become extra lines, even a new section, at the next
// load. A lone CR is covered too, because Parse takes it as a line end.
TEST(IniFile, RefusesLineBreaksThatWouldInjectLines) {
    const std::string before = "[S]\r\na=1\r\n";
    for (const char* value : {"x\r\n[Evil]\r\nb=2", "x\nb=2", "x\rb=2"}) {
        IniFile file;
        file.Parse(before);
        EXPECT_FALSE(file.SetString("S", "a", value)) << value;
        // The key is written to the same line as the value, so a line break in it must be refused
        // as well.
        EXPECT_FALSE(file.SetString("S", value, "1")) << value;
        EXPECT_EQ(file.Serialize(), before);
    }
    IniFile file;
    // Read back, the line a=b=1 would be key "a" with value "b=1", so a key may not contain an
    // equals sign. A key of blanks is refused too, and the empty text below shows that a refusal
    // leaves no section header behind.
    EXPECT_FALSE(file.SetString("S", "a=b", "1"));
    EXPECT_FALSE(file.SetString("S", " ", "1"));
    EXPECT_EQ(file.Serialize(), "");
}

class IniFileOnDisk : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test counts the entries of
    // its own folder.
    TempFolder folder;
};

TEST_F(IniFileOnDisk, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string path = folder / "a.ini";
    WriteWholeFile(path, "[S]\nold=1\n");
    // Mode 0640 differs from the 0644 that a common umask gives a new file and from the 0600 of
    // mkstemp, so finding it after Save shows that the old file's mode was carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IniFile file;
    ASSERT_TRUE(file.Load(path));
    ASSERT_TRUE(file.SetString("S", "new", "2"));
    ASSERT_TRUE(file.Save(path));
    EXPECT_EQ(ReadWholeFile(path), "[S]\r\nold=1\r\nnew=2\r\n");
    // The struct keyword is needed because stat is also the name of a function.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The single entry is a.ini itself; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(IniFileOnDisk, MissingFileLoadsEmptyAndUnreadableFileFails) {
    IniFile file;
    // A missing file loads as an empty one and succeeds, so a first start needs no special case.
    // The folder further down does exist but cannot be read as a file, and that is reported as a
    // failure.
    EXPECT_TRUE(file.Load(folder / "missing.ini"));
    EXPECT_EQ(file.Serialize(), "");
    EXPECT_TRUE(file.Load(""));
    std::filesystem::create_directory(folder / "dir.ini");
    EXPECT_FALSE(file.Load(folder / "dir.ini"));
}

TEST_F(IniFileOnDisk, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    IniFile file;
    file.Parse("[S]\na=1\n");
    // Save does not create the parent folder; the count at the end would also show it if it did.
    EXPECT_FALSE(file.Save(folder / "no-such-folder/a.ini"));
    EXPECT_FALSE(file.Save(""));
    const std::string blocked = folder / "blocked.ini";
    // A file cannot be renamed over a folder, so this blocks the target path itself although its
    // parent is writable. The file inside shows that Save did not clear the folder to make room.
    std::filesystem::create_directory(blocked);
    WriteWholeFile(blocked + "/keep", "x");
    EXPECT_FALSE(file.Save(blocked));
    EXPECT_EQ(ReadWholeFile(blocked + "/keep"), "x");
    // Only blocked.ini is counted, as the iterator does not descend into it; a leftover temporary
    // file beside it would give two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace

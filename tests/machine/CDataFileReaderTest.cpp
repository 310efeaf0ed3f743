/*
 * Pins down how CDataFileReader turns the bytes of a file into lines, characters and blocks.
 * ReadLine, NextChar and Read share one position, one byte count and one pushed-back character, so
 * several tests mix them to show that each continues where the other stopped. Many inputs are
 * sized around the 4096-byte buffer, because the result must not depend on where a fill ends. The
 * remaining tests cover reading with a limit, files that do not open, and telling a failed read
 * from the end of the data.
 */
#include "machine/CDataFileReader.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/machine/MachineTestSupport.h"

namespace {

// Owns the temporary directory, which is removed together with the file when the object goes; it
// has to exist while a reader opens Path().
class ReaderFile {
public:
    // The size is passed explicitly, so NUL bytes reach the file too. The local QFile closes at
    // the end of the constructor, which flushes the data before a reader opens the file.
    explicit ReaderFile(const std::string& bytes) {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QString Path() const { return m_dir.path() + "/data.nc"; }

private:
    QTemporaryDir m_dir;
};

using Lines = std::vector<std::pair<std::string, bool>>;

// Every ReadLine up to and including the one that reports the end.
Lines ReadAllLines(CDataFileReader& reader) {
    Lines lines;
    std::string line;
    bool more = true;
    while (more) {
        more = reader.ReadLine(line);
        // Stored even when the result is false: the text after the last line end arrives in the
        // same call that reports the end.
        lines.emplace_back(line, more);
    }
    return lines;
}

// In lines, the bool beside each text is the result of ReadLine: false marks the line that reached
// the end of the file.
struct LineCase {
    const char* title;
    std::string bytes;
    Lines lines;
};

// Found by GoogleTest through the argument's namespace; failures then show the title and not the
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.title;
}

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

}  // namespace

// The count must equal the file size, so bytes that are dropped from the text, such as tabs and
// line ends, are counted as well.
TEST_P(ReadLineTest, SplitsLikeTheMachineFiles) {
    ReaderFile file(GetParam().bytes);
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    EXPECT_EQ(ReadAllLines(reader), GetParam().lines);
    EXPECT_EQ(reader.GetCount(), static_cast<std::int64_t>(GetParam().bytes.size()));
}

// CR LF is one line end, while CR CR and LF CR are two and give an empty line between them. A file
// that finishes with a line end yields one more empty line, with false. The titles become test
// names, so they must be made of letters and digits. The NUL case passes its length 3, since the
// literal would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(
        LineCase{"BlanksTabsAndEnds",
                 "  G00 X1\r\nG01\tY2\nM30",
                 {{"G00 X1", true}, {"G01Y2", true}, {"M30", false}}},
        LineCase{"CrCrGivesAnEmptyLine", "a\r\rb", {{"a", true}, {"", true}, {"b", false}}},
        LineCase{"LoneCrPushesBack", "a\rb\r\nc", {{"a", true}, {"b", true}, {"c", false}}},
        LineCase{"LfCrIsTwoEnds", "a\n\rb", {{"a", true}, {"", true}, {"b", false}}},
        LineCase{"NulEndsALine", std::string("a\0b", 3), {{"a", true}, {"b", false}}},
        LineCase{"LeadingControlsSkippedInnerKept", "\x01\x1f x \x01y", {{"x \x01y", false}}},
        LineCase{"TabsDroppedEverywhere", "\t\ta\tb\t", {{"ab", false}}},
        LineCase{
            "HighBytesKept", "\xC3\xA9t\xC3\xA9\n", {{"\xC3\xA9t\xC3\xA9", true}, {"", false}}},
        LineCase{"CrAtTheEnd", "abc\r", {{"abc", true}, {"", false}}},
        LineCase{"EmptyFile", "", {{"", false}}},
        LineCase{"OnlyBlanks", "   \n", {{"", true}, {"", false}}}),
    [](const auto& info) { return std::string(info.param.title); });

// At 5000 bytes the line needs more than one fill of the buffer. The running alphabet shows a
// piece that is lost, repeated or out of order, which equal letters would hide.
TEST(CDataFileReader, ALineLongerThanTheBufferIsReturnedWhole) {
    std::string longLine;
    for (int i = 0; i < 5000; ++i) {
        longLine += static_cast<char>('A' + i % 26);
    }
    ReaderFile file(longLine + "\nnext");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    EXPECT_EQ(ReadAllLines(reader), (Lines{{longLine, true}, {"next", false}}));
}

// Like LineCase, with the largest number of characters that ReadLine may store in one line.
struct LimitCase {
    const char* title;
    std::string bytes;
    std::size_t limit;
    Lines lines;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.title;
}

class LineLimitTest : public ::testing::TestWithParam<LimitCase> {};

// Reading with a limit: a longer line is cut there and goes on in the next line; nothing is
// lost, and the line's end right after the limit ends the cut line.
TEST_P(LineLimitTest, CutsAtTheLimitAndGoesOn) {
    ReaderFile file(GetParam().bytes);
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    Lines lines;
    std::string line;
    for (bool more = true; more;) {
        more = reader.ReadLine(line, GetParam().limit);
        // Ends the test at the first line that is too long, before the comparison of the whole
        // list.
        ASSERT_LE(line.size(), GetParam().limit);
        lines.emplace_back(line, more);
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.GetCount(), static_cast<std::int64_t>(GetParam().bytes.size()));
}

// With limit 3, "abcdefg" and LF come back as "abc", "def", "g" and a last empty line. In "abc",
// CR LF, "d" the line end is taken along with "abc", so no empty line appears between the two.
// Blanks and tabs that are not stored do not use up the limit. The 9000 bytes are read as two
// lines of 4500, each lying across a buffer edge; the second reports the end at once, because the
// reader looks one byte ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLimitTest,
    ::testing::Values(
        LimitCase{"ShorterLinesAreWhole", "ab\ncd", 3, {{"ab", true}, {"cd", false}}},
        LimitCase{"ALineOfTheLimitTakesItsEnd", "abc\r\nd", 3, {{"abc", true}, {"d", false}}},
        LimitCase{"ALongerLineGoesOn",
                  "abcdefg\n",
                  3,
                  {{"abc", true}, {"def", true}, {"g", true}, {"", false}}},
        LimitCase{"TabsAndLeadingBlanksDoNotCount",
                  "  a\tb\tc\td\n",
                  3,
                  {{"abc", true}, {"d", true}, {"", false}}},
        LimitCase{"AtTheEndOfTheFile", "abc", 3, {{"abc", false}}},
        LimitCase{"AcrossBufferFills",
                  std::string(9000, 'x'),
                  4500,
                  {{std::string(4500, 'x'), true}, {std::string(4500, 'x'), false}}}),
    [](const auto& info) { return std::string(info.param.title); });

// A line without an end, however long, is read only as far as the limit.
TEST(CDataFileReader, ALimitedReadTakesNoMoreOfTheFileThanItStores) {
    ReaderFile file(std::string(1 << 20, 'a'));
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line, 100));
    EXPECT_EQ(line, std::string(100, 'a'));
    // The 101st byte was looked at for a line end and is given back.
    EXPECT_EQ(reader.GetCount(), 101);
    // The byte given back was counted when it was first read, so handing it out now leaves the
    // count at 101.
    EXPECT_EQ(reader.NextChar(), 'a');
    EXPECT_EQ(reader.GetCount(), 101);
}

// After a CR the reader has to look at the next byte even when that needs a new fill. Otherwise
// the LF would count as a second line end and give an empty line before "next".
TEST(CDataFileReader, CrLfAcrossTheBufferEdgeIsOneLineEnd) {
    const std::string first(4095, 'x');  // its CR is byte 4095, the LF the first of the next fill
    ReaderFile file(first + "\r\nnext");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    EXPECT_EQ(ReadAllLines(reader), (Lines{{first, true}, {"next", false}}));
}

// Runs are scanned a buffer at a time: what a byte means must not depend on where a fill ends.
TEST(CDataFileReader, ABufferEdgeInsideALineChangesNothing) {
    const std::string first(4093, 'x');  // its LF is byte 4093; the next line starts at 4094
    // Two bytes of each text lie before the edge and the rest after it. The edge thus falls among
    // leading blanks and controls, before a tab inside text, between a lone CR and the character
    // pushed back, and between skipped controls and CR LF.
    for (const std::string& second : {std::string(" \x01\tab c"), std::string("ab\t \x01c"),
                                      std::string("a\rb"), std::string("\x01\x02\r\nb")}) {
        ReaderFile file(first + "\n" + second + "\n");
        CDataFileReader reader;
        ASSERT_TRUE(reader.Open(file.Path()));
        std::string line;
        ASSERT_TRUE(reader.ReadLine(line));
        ASSERT_EQ(line, first);
        const Lines rest = ReadAllLines(reader);
        // The same text in a short file fits into one fill and supplies the expected lines.
        ReaderFile alone(second + "\n");
        CDataFileReader unsplit;
        ASSERT_TRUE(unsplit.Open(alone.Path()));
        EXPECT_EQ(rest, ReadAllLines(unsplit)) << "after the edge: " << second;
        // The 2 stands for the two LF bytes added to the texts.
        EXPECT_EQ(reader.GetCount(), static_cast<std::int64_t>(first.size() + second.size() + 2));
    }
}

// Lines are scanned several bytes at a time: a byte must mean the same wherever it lies.
TEST(CDataFileReader, EveryByteMeansTheSameAtEveryPlaceInALine) {
    const std::string after = "bcdefghijklmnop";
    for (const int byte : {0x00, 0x01, int{'\t'}, int{'\n'}, int{'\r'}, 0x1F, int{' '}, int{'!'},
                           0x7F, 0x80, 0xA1, 0xFF}) {
        // Eighteen places in a row cover every offset within a block of up to 18 bytes.
        for (std::size_t at = 0; at < 18; ++at) {
            const std::string before(at, 'a');
            const bool ends = byte == 0 || byte == '\n' || byte == '\r';
            std::string expected = before;
            // A tab is dropped at any place, other bytes up to the blank just at the start of the
            // line: 0x1F vanishes at place 0 but is kept at place 3. The values are ints, so 0x80
            // and above compare as greater than the blank, which a signed char would not.
            if (!ends && byte != '\t' && (at > 0 || byte > ' ')) {
                expected += static_cast<char>(byte);
            }
            // If the byte ends the line, the letters after it belong to the next line, which is
            // not read here.
            if (!ends) {
                expected += after;
            }
            // The first line fills the buffer, so the second is scanned in it.
            ReaderFile file("z\n" + before + static_cast<char>(byte) + after + "\n");
            CDataFileReader reader;
            ASSERT_TRUE(reader.Open(file.Path()));
            std::string line;
            ASSERT_TRUE(reader.ReadLine(line));
            ASSERT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(line, expected) << "byte " << byte << " at " << at;
        }
    }
}

// To recognise CR LF, ReadLine looks past the CR, finds 'b' and holds it back. NextChar must hand
// out that character before it goes on in the file.
TEST(CDataFileReader, NextCharGivesThePushedBackCharacterFirst) {
    ReaderFile file("a\rb");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.NextChar(), 'b');
    EXPECT_EQ(reader.NextChar(), -1);
}

// Characters come back as 0 to 255, so the byte 0xFF stays distinct from the end value -1.
TEST(CDataFileReader, BytesAboveTheAsciiRangeAreNotTheEnd) {
    ReaderFile file("\xFF\x80");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    EXPECT_EQ(reader.NextChar(), 0xFF);
    EXPECT_EQ(reader.NextChar(), 0x80);
    EXPECT_EQ(reader.NextChar(), -1);
}

// After the first line 'b' is held back. A Rewind that reset the file position alone would return
// this 'b' in place of 'a'.
TEST(CDataFileReader, RewindStartsAgainAndForgetsThePushBack) {
    ReaderFile file("a\rb");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    reader.Rewind();
    EXPECT_EQ(reader.GetCount(), 0);
    EXPECT_EQ(reader.NextChar(), 'a');
    EXPECT_EQ(reader.GetCount(), 1);
}

TEST(CDataFileReader, BlocksFollowTheCharactersAlreadyRead) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        // 7 is odd, so the pattern runs through all 256 byte values and neighbouring bytes differ;
        // a block shifted by one would not match.
        bytes += static_cast<char>(i * 7);
    }
    ReaderFile file(bytes);
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    EXPECT_EQ(reader.GetLength(), 10000);

    std::string read(1, static_cast<char>(reader.NextChar()));
    std::vector<char> block(4096);
    std::vector<std::size_t> sizes;
    // The character already taken leaves 9999 bytes: two full blocks of 4096 and one of 1807.
    // Blocks are full although they start one byte into the buffer, so Read goes on across fills.
    // The loop ends at 0, not at a short block.
    for (std::size_t n; (n = reader.Read(block.data(), block.size())) > 0;) {
        sizes.push_back(n);
        read.append(block.data(), n);
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4096, 4096, 1807}));
    EXPECT_EQ(reader.GetCount(), 10000);
    EXPECT_EQ(reader.NextChar(), -1);
}

// After a failed Open the reader behaves like one on an empty file, and ReadLine still clears the
// caller's string.
TEST(CDataFileReader, OnlyRegularFilesOpen) {
    QTemporaryDir dir;
    CDataFileReader reader;
    EXPECT_FALSE(reader.Open(dir.path() + "/missing.nc"));
    EXPECT_FALSE(reader.Open(dir.path()));
    EXPECT_EQ(reader.GetLength(), 0);
    EXPECT_EQ(reader.NextChar(), -1);
    std::string line = "old";
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, "");
}

// A read that fails ends the data, but the reader keeps the error: the caller can tell a
// truncated file from its end.
TEST(CDataFileReader, AReadErrorIsNotTheEndOfTheFile) {
    const QString path = ReadErrorFile();
    ASSERT_FALSE(path.isEmpty()) << "this system offers no file whose reads fail";
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    // With a positive length, the false from ReadLine cannot be explained by an empty file.
    ASSERT_GT(reader.GetLength(), 0);
    std::string line = "old";
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.Failed());
    EXPECT_NE(reader.ReadError(), 0);

    // Rewind clears the error, so a caller has to ask Failed() before rewinding. The next read
    // meets the fault again and sets it anew.
    reader.Rewind();
    EXPECT_FALSE(reader.Failed());
    char block[16];
    EXPECT_EQ(reader.Read(block, sizeof block), 0u);
    EXPECT_TRUE(reader.Failed());
}

TEST(CDataFileReader, TheEndOfAFileIsNoError) {
    ReaderFile file("G00 X1\nG01 Y2");
    CDataFileReader reader;
    ASSERT_TRUE(reader.Open(file.Path()));
    std::string line;
    // The last line arrives together with false. A caller that handles lines just inside such a
    // loop would miss "G01 Y2"; it is still in line afterwards.
    while (reader.ReadLine(line)) {
    }
    EXPECT_EQ(line, "G01 Y2");
    EXPECT_FALSE(reader.Failed());
    char block[16];
    EXPECT_EQ(reader.Read(block, sizeof block), 0u);
    EXPECT_FALSE(reader.Failed());
}

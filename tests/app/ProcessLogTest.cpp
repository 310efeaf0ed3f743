/*
 * Checks the process log: the file name made from the start time, time stamps, the cut of long
 * lines, and the removal of old logs when a log is opened. The fixture hands CProcessLog a fixed
 * clock, so names and stamps can be compared as exact text. Opening must come before writing, and
 * the file itself appears with the first write. Two tests at the end use CLogFile directly for
 * failing and unset paths.
 */
#include "app/ProcessLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/platform/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// 3 February 2007, 09:05:07.
std::tm StartTime() {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 107 and 1 mean February 2007.
    t.tm_year = 107;
    t.tm_mon = 1;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

class ProcessLogFolder : public testing::Test {
protected:
    void Open() { EXPECT_TRUE(log.OpenProcessLog(folder.Path()).empty()); }
    // Log files whose modification times run against their names: name i is (count - i) hours
    // older than the newest.
    void MakeLogFiles(int count) {
        const auto now = fs::file_time_type::clock::now();
        for (int i = 0; i < count; ++i) {
            const std::string path = folder / ("f" + PadNumber(i, 3) + ".txt");
            WriteWholeFile(path, "x");
            // Set after the write, which would otherwise stamp the file with the present time.
            // With 300 files f000 is 300 hours old and f299 one hour.
            fs::last_write_time(path, now - std::chrono::hours(count - i));
        }
    }
    // Counts whatever is in the folder, not just logs.
    size_t CountFiles() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
    }
    TempFolder folder;
    CProcessLog log{StartTime};
};

TEST(PadNumber, PadsOrKeepsTheLastDigits) {
    EXPECT_EQ(PadNumber(7, 2), "07");
    EXPECT_EQ(PadNumber(2007, 4), "2007");
    // A number wider than the field loses its leading digits.
    EXPECT_EQ(PadNumber(2007, 2), "07");
    EXPECT_EQ(PadNumber(0, 2), "00");
}

TEST_F(ProcessLogFolder, FileIsNamedFromTheStartTimeAndMadeByTheFirstWrite) {
    Open();
    EXPECT_TRUE(log.IsLogging());
    EXPECT_EQ(log.GetPath(), folder / "2007_02_03_09_05_07.txt");
    EXPECT_EQ(CountFiles(), 0u);
    log.WriteLog("CCorvaneApp::Start Corvane");
    log.WriteLog("\tstep");
    EXPECT_EQ(ReadWholeFile(log.GetPath()),
              "09:05:07 CCorvaneApp::Start Corvane\r\n09:05:07 \tstep\r\n");
}

TEST_F(ProcessLogFolder, LongLinesAreCutTo253Characters) {
    Open();
    const std::string text(300, 'a');
    log.WriteLog(text);
    // The limit includes the nine characters of the time stamp, 253 - 9 = 244, but not the line
    // end.
    EXPECT_EQ(ReadWholeFile(log.GetPath()), "09:05:07 " + text.substr(0, 244) + "\r\n");
}

TEST_F(ProcessLogFolder, CutNeverSplitsACharacter) {
    Open();
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "\xE3\x81\x82";  // one three-byte character
    }
    // Without a stamp the whole limit goes to the text, which is 300 bytes long.
    log.WriteLogRaw(text, false);
    // 253 bytes would end inside the 85th character.
    EXPECT_EQ(ReadWholeFile(log.GetPath()), text.substr(0, 84 * 3));
}

TEST_F(ProcessLogFolder, RawPiecesMakeOneLine) {
    Open();
    // The raw form adds no line end, so the last piece has to bring it; only the first asks for a
    // stamp.
    log.WriteLogRaw("CCorvaneApp::CreateIndividualFolder(5)", true);
    log.WriteLogRaw(":done\r\n", false);
    EXPECT_EQ(ReadWholeFile(log.GetPath()),
              "09:05:07 CCorvaneApp::CreateIndividualFolder(5):done\r\n");
}

TEST_F(ProcessLogFolder, WithoutTheFolderNothingIsLogged) {
    EXPECT_TRUE(log.OpenProcessLog(folder / "missing").empty());
    EXPECT_FALSE(log.IsLogging());
    log.WriteLog("lost");
    // The log does not create its folder; it stays off and drops what is written.
    EXPECT_FALSE(fs::exists(folder / "missing"));
    CProcessLog unset{StartTime};
    unset.OpenProcessLog("");
    EXPECT_FALSE(unset.IsLogging());
}

TEST_F(ProcessLogFolder, RotationDeletesTheOldestUntil299Remain) {
    MakeLogFiles(300);
    WriteWholeFile(folder / "notes.dat", "kept");
    Open();
    // The 299 logs left make room for the new one, and notes.dat is the extra entry: other file
    // types are neither counted nor deleted.
    EXPECT_EQ(CountFiles(), 299u + 1u);
    EXPECT_FALSE(fs::exists(folder / "f000.txt"));  // the oldest by its time
    EXPECT_TRUE(fs::exists(folder / "f001.txt"));
    EXPECT_TRUE(fs::exists(folder / "notes.dat"));
}

TEST_F(ProcessLogFolder, RotationGoesByTimeNotByName) {
    MakeLogFiles(305);
    // Make the first-named file the newest: then f001..f006 are the six oldest.
    fs::last_write_time(folder / "f000.txt", fs::file_time_type::clock::now());
    Open();
    // 305 - 6 = 299; the new log is not there yet because nothing has been written.
    EXPECT_EQ(CountFiles(), 299u);
    EXPECT_TRUE(fs::exists(folder / "f000.txt"));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(fs::exists(folder / ("f" + PadNumber(i, 3) + ".txt"))) << i;
    }
    EXPECT_TRUE(fs::exists(folder / "f007.txt"));
}

TEST(LogFile, WritingToAStreamThatKeepsFailingEnds) {
    CLogFile file;
    // On Linux this device opens normally, but writing to it fails as if the disk were full.
    file.SetPath("/dev/full");
    ASSERT_TRUE(file.Open());
    // A mebibyte is more than a usual stream buffer holds, so the failure shows during Write,
    // which must give up instead of retrying for ever.
    EXPECT_FALSE(file.Write(std::string(1 << 20, 'x')));
    file.Close();
}

TEST(LogFile, EmptyPathDoesNothing) {
    CLogFile file;
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.Write("x"));
    // Closing with nothing open counts as success.
    EXPECT_TRUE(file.Close());
}

}  // namespace

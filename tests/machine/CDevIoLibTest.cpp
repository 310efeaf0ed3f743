/*
 * Tests the binding that loads the device library at run time and forwards open, close, write and
 * slot calls to it. A stub library takes the place of the real one: a test sets the results the
 * stub should give, calls CDevIoLib, then reads from the shared stub state which calls arrived and
 * with which arguments. The binding keeps state of its own, namely the loaded library, the name of
 * the open device and the last slot count. Much of the testing concerns when that state lets it
 * skip a library call or makes it refuse one.
 */
#include "machine/CDevIoLib.h"

#include <cstring>
#include <ostream>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/machine/DevIoStub.h"

namespace {

using WriteResult = CDevIoLib::WriteResult;

// The binding loads the stub by path; the test opens the same file to see its state.
class CDevIoLibTest : public ::testing::Test {
protected:
    // Opening the same library file twice in a process gives one loaded instance, so m_stub is the
    // very state that calls through m_lib change. It is reset before each test because it lives in
    // the library and not in the fixture.
    void SetUp() override {
        m_handle = ::dlopen(DEVIO_STUB_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
        auto getState = reinterpret_cast<DevIoStubStateFn>(::dlsym(m_handle, "DevIoStubGetState"));
        ASSERT_NE(getState, nullptr);
        m_stub = getState();
        *m_stub = DevIoStubState{};
        ASSERT_EQ(m_lib.LoadDeviceLibrary(DEVIO_STUB_PATH), 1);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, and the handle may then be
        // null.
        if (m_handle) {
            ::dlclose(m_handle);
        }
    }

    void* m_handle = nullptr;
    // Points into the loaded library and is valid only as long as that stays loaded.
    DevIoStubState* m_stub = nullptr;
    CDevIoLib m_lib;
};

}  // namespace

// Access and flags are sums of single bits: 0x80000000 | 0x40000000 for access, 0x40000000 | 0x80
// for the flags. The name has to arrive unchanged, blank and brackets included.
TEST_F(CDevIoLibTest, OpenPassesTheNameAndTheOverlappedReadWriteFlags) {
    EXPECT_EQ(m_lib.OpenDevice("KT-316 (USB)"), 1);
    EXPECT_EQ(m_lib.OpenResult(), 1);
    EXPECT_EQ(m_stub->openCalls, 1);
    EXPECT_STREQ(m_stub->openName, "KT-316 (USB)");
    EXPECT_EQ(m_stub->openAccess, 0xC0000000u);  // generic read | generic write
    EXPECT_EQ(m_stub->openShare, 0u);
    EXPECT_EQ(m_stub->openSecurity, nullptr);
    EXPECT_EQ(m_stub->openDisposition, 3u);     // open existing
    EXPECT_EQ(m_stub->openFlags, 0x40000080u);  // normal attributes | overlapped
    EXPECT_EQ(m_stub->openTemplate, nullptr);
}

// The binding compares the name with that of the open device and answers 1 by itself.
TEST_F(CDevIoLibTest, OpeningTheOpenPrinterAgainDoesNotCallOpen) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_stub->openCalls, 1);
    EXPECT_EQ(m_stub->closeCalls, 0);
}

// One binding holds one device at a time, so changing to another name costs a close and an open.
TEST_F(CDevIoLibTest, OpeningAnotherPrinterClosesTheFirstAndOpensTheSecond) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_lib.OpenDevice("B"), 1);
    EXPECT_EQ(m_stub->closeCalls, 1);
    EXPECT_EQ(m_stub->openCalls, 2);
    EXPECT_STREQ(m_stub->openName, "B");

    // The first one is not open any more: asking for it opens it again.
    EXPECT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_stub->openCalls, 3);
    EXPECT_STREQ(m_stub->openName, "A");
}

// The first device is closed before the second is tried, so a failure does not bring the first one
// back; the caller has to open it again.
TEST_F(CDevIoLibTest, AnotherPrinterThatFailsToOpenLeavesNothingOpen) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    m_stub->openResult = 0;
    EXPECT_EQ(m_lib.OpenDevice("B"), 0);
    EXPECT_EQ(m_lib.OpenResult(), 0);
    EXPECT_EQ(m_stub->closeCalls, 1);
}

// If the close is refused, the second open is not attempted and the first device stays the current
// one. The remembered name must still be "A" afterwards: asking for it returns 1 without another
// library call.
TEST_F(CDevIoLibTest, WhenTheFirstPrinterCannotBeClosedTheSecondIsNotOpened) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    m_stub->closeResult = 0;
    EXPECT_EQ(m_lib.OpenDevice("B"), 0);
    EXPECT_EQ(m_stub->openCalls, 1);
    EXPECT_EQ(m_lib.OpenResult(), 1);
    EXPECT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_stub->openCalls, 1);
}

// Closing counts as success when there is nothing to close, so a caller need not check first.
TEST_F(CDevIoLibTest, CloseWithNothingOpenDoesNotCallTheLibrary) {
    EXPECT_EQ(m_lib.CloseDevice(), 1);
    EXPECT_EQ(m_stub->closeCalls, 0);
}

// The open state is given up only after the library has confirmed the close, which lets the caller
// try again.
TEST_F(CDevIoLibTest, ARefusedCloseKeepsTheDeviceOpen) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    m_stub->closeResult = 0;
    EXPECT_EQ(m_lib.CloseDevice(), 0);
    EXPECT_EQ(m_lib.OpenResult(), 1);
    m_stub->closeResult = 1;
    EXPECT_EQ(m_lib.CloseDevice(), 1);
    EXPECT_EQ(m_lib.OpenResult(), 0);
}

TEST_F(CDevIoLibTest, AFailedOpenLeavesTheOpenResultZero) {
    m_stub->openResult = 0;
    EXPECT_EQ(m_lib.OpenDevice("A"), 0);
    EXPECT_EQ(m_lib.OpenResult(), 0);
}

// The flag overlapped decides whether the test passes a record with the write or a null pointer.
struct WriteCase {
    const char* title;
    DevIoStubState::WriteMode mode;
    bool overlapped;
    WriteResult expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.title;
}

class CDevIoLibWriteTest : public CDevIoLibTest, public ::testing::WithParamInterface<WriteCase> {};

// The text array has 6 bytes with its terminator, but 5 are passed, so the NUL is not sent. The
// library must receive the caller's own record and not a copy, so that record has to live until
// the transfer has ended.
TEST_P(CDevIoLibWriteTest, ReportsTheOutcomeOfTheWrite) {
    m_stub->writeMode = GetParam().mode;
    KestrixOverlapped record{};
    std::uint32_t written = 0;
    const char text[] = "!MC1;";
    const WriteResult result =
        m_lib.WriteData(text, 5, &written, GetParam().overlapped ? &record : nullptr);
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(m_stub->writeCalls, 1);
    EXPECT_EQ(m_stub->writeLength, 5u);
    EXPECT_EQ(std::memcmp(m_stub->writeData, "!MC1;", 5), 0);
    EXPECT_EQ(m_stub->writeOverlapped, GetParam().overlapped ? &record : nullptr);
}

// The pending modes come with a record, since that is where the pending state is kept. In the last
// case the transfer is already over when the binding looks at the record, and the result is Done,
// which spares the caller a wait.
INSTANTIATE_TEST_SUITE_P(
    Modes, CDevIoLibWriteTest,
    ::testing::Values(
        WriteCase{"Written", DevIoStubState::kWriteOk, false, WriteResult::Done},
        WriteCase{"WrittenOverlapped", DevIoStubState::kWriteOk, true, WriteResult::Done},
        WriteCase{"Failed", DevIoStubState::kWriteFail, false, WriteResult::Failed},
        WriteCase{"FailedOverlapped", DevIoStubState::kWriteFail, true, WriteResult::Failed},
        WriteCase{"Pending", DevIoStubState::kWritePending, true, WriteResult::Pending},
        WriteCase{"EndedBeforeTheLook", DevIoStubState::kWriteEndedAtOnce, true,
                  WriteResult::Done}),
    [](const auto& info) { return std::string(info.param.title); });

// A record can carry one transfer at a time. The second write is refused from the record's pending
// field, before the library is reached, so the count of calls stays at 1. Clearing the field plays
// the part of the transfer's end.
TEST_F(CDevIoLibTest, AWriteFailsWhileItsRecordIsStillPending) {
    m_stub->writeMode = DevIoStubState::kWritePending;
    KestrixOverlapped record{};
    ASSERT_EQ(m_lib.WriteData("a", 1, nullptr, &record), WriteResult::Pending);
    EXPECT_EQ(m_lib.WriteData("b", 1, nullptr, &record), WriteResult::Failed);
    EXPECT_EQ(m_stub->writeCalls, 1);

    // Once the transfer has ended the record can carry the next write.
    __atomic_store_n(&record.pending, 0, __ATOMIC_RELEASE);
    m_stub->writeMode = DevIoStubState::kWriteOk;
    EXPECT_EQ(m_lib.WriteData("b", 1, nullptr, &record), WriteResult::Done);
}

// The arguments are buffer, slot, value and length: the first call hands slot 0, value 4 and
// length 4 to the library. The count is stored whatever the result, so after a failed read
// LastSlotReadCount still tells that 2 bytes were reported.
TEST_F(CDevIoLibTest, ASlotReadPassesItsArgumentsAndKeepsTheCountAlsoOnFailure) {
    unsigned char buffer[4] = {};
    m_stub->readSlotCount = 4;
    m_stub->readSlotFill = 0xAB;
    EXPECT_EQ(m_lib.ReadSlotData(buffer, 0, 4, 4), 1);
    EXPECT_EQ(m_lib.LastSlotReadCount(), 4u);
    EXPECT_EQ(buffer[3], 0xAB);
    EXPECT_EQ(m_stub->readSlotLength, 4u);
    EXPECT_EQ(m_stub->readSlotSlot, 0u);
    EXPECT_EQ(m_stub->readSlotValue, 4u);
    EXPECT_TRUE(m_stub->readSlotHadCount);
    EXPECT_EQ(m_stub->readSlotOverlapped, nullptr);

    m_stub->readSlotResult = 0;
    m_stub->readSlotCount = 2;
    EXPECT_EQ(m_lib.ReadSlotData(buffer, 0, 0, 4), 0);
    EXPECT_EQ(m_lib.LastSlotReadCount(), 2u);
}

// The order of arguments is that of ReadSlotData. The library gets a place for its count and no
// overlapped record, and its result is passed on as it is.
TEST_F(CDevIoLibTest, ASlotWritePassesItsArgumentsAndItsResult) {
    const unsigned char block[4] = {0x10, 0x00, 0x00, 0x00};
    EXPECT_EQ(m_lib.WriteSlotData(block, 0, 0, 4), 1);
    EXPECT_EQ(m_stub->writeSlotLength, 4u);
    EXPECT_EQ(m_stub->writeSlotSlot, 0u);
    EXPECT_EQ(m_stub->writeSlotValue, 0u);
    EXPECT_EQ(std::memcmp(m_stub->writeSlotData, block, 4), 0);
    EXPECT_TRUE(m_stub->writeSlotHadCount);
    EXPECT_EQ(m_stub->writeSlotOverlapped, nullptr);

    m_stub->writeSlotResult = 0;
    EXPECT_EQ(m_lib.WriteSlotData(block, 0, 0, 4), 0);
}

// Once a library is loaded, the path of a further load is not used: even a missing file returns 1,
// and the open device stays open. Loading again is therefore no way to change to another library.
TEST_F(CDevIoLibTest, LoadingAgainKeepsTheLibrary) {
    ASSERT_EQ(m_lib.OpenDevice("A"), 1);
    EXPECT_EQ(m_lib.LoadDeviceLibrary("/no/such/libkestrix.so"), 1);
    EXPECT_EQ(m_lib.OpenResult(), 1);
}

// Without a library there are no functions to call, so each call has to return its failure value
// by itself. CloseDevice still returns 1, because nothing is open.
TEST(CDevIoLibLoad, AMissingLibraryIsNotLoadedAndEveryCallFails) {
    CDevIoLib lib;
    EXPECT_EQ(lib.LoadDeviceLibrary("/no/such/folder/libkestrix.so"), 0);
    unsigned char buffer[4] = {};
    EXPECT_EQ(lib.OpenDevice("A"), 0);
    EXPECT_EQ(lib.WriteData(buffer, 4, nullptr, nullptr), CDevIoLib::WriteResult::Failed);
    EXPECT_EQ(lib.ReadSlotData(buffer, 0, 0, 4), 0);
    EXPECT_EQ(lib.WriteSlotData(buffer, 0, 0, 4), 0);
    EXPECT_EQ(lib.CloseDevice(), 1);
}

// A refused library must not count as loaded. If it did, the second load would return 1, as it
// does for a library already in place, and OpenDevice could reach a function that was not found.
TEST(CDevIoLibLoad, ALibraryWithoutAnExportIsRefusedEveryTime) {
    CDevIoLib lib;
    EXPECT_EQ(lib.LoadDeviceLibrary(DEVIO_STUB_INCOMPLETE_PATH), 0);
    EXPECT_EQ(lib.OpenDevice("A"), 0);
    EXPECT_EQ(lib.LoadDeviceLibrary(DEVIO_STUB_INCOMPLETE_PATH), 0);
    EXPECT_EQ(lib.OpenDevice("A"), 0);
}

// Protocol violations: each case sends raw blocks, reads or bulk writes and lists what the
// machine must record.
#include <cctype>
#include <ostream>
#include <string>

#include "emu_test_support.h"

namespace kt316emu_test {
namespace {

// One call on the device. Op decides which of the other fields are used.
struct Step {
    enum Op { kSet, kGet, kBulk } op;
    Bytes bytes;          // kSet, kBulk: what is sent
    uint32_t length = 0;  // kGet
    uint16_t value = 0;
    uint32_t slot = 0;
};

Step Set(Bytes b, uint16_t value = 0, uint32_t slot = 0) {
    return {Step::kSet, std::move(b), 0, value, slot};
}
Step Get(uint16_t value, uint32_t length) {
    // The struct holds length before value, the reverse of this function's parameters, so the
    // order in the braces matters.
    return {Step::kGet, {}, length, value, 0};
}
Step Bulk(const std::string& text) {
    return {Step::kBulk, Bytes(text.begin(), text.end())};
}

// Four leading zero bytes and the eight payload bytes that a status request must have.
const Bytes kStatusData = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Bytes kStatusCommand = {1, 0, 0, 0};

// The expected kinds are compared as a whole list, so order and repeats count, and an empty list
// means that nothing may be recorded.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int32_t> expected;
};

// The table copies kStatusData and kStatusCommand while it is being built at program start, so
// both must stay defined above it. Request 16 serves as the plain request: it needs no payload, so
// a bare four-byte data block is correct for it. One step can record two kinds, as the lone
// command block does while a reply is uncollected.
const Case kCases[] = {
    {"clean status exchange", {Set(kStatusData), Set(kStatusCommand), Get(0, 4), Get(4, 144)}, {}},
    {"command block without data block",
     {Set(kStatusCommand)},
     {KT316EMU_VIOLATION_COMMAND_WITHOUT_DATA}},
    {"status payload of four bytes",
     {Set({0, 0, 0, 0, 0, 0, 0, 0}), Set(kStatusCommand)},
     {KT316EMU_VIOLATION_WRONG_LENGTH}},
    {"command block of five bytes",
     {Set({0, 0, 0, 0}), Set({16, 0, 0, 0, 0})},
     {KT316EMU_VIOLATION_WRONG_LENGTH}},
    {"block shorter than four bytes", {Set({0, 0})}, {KT316EMU_VIOLATION_WRONG_LENGTH}},
    {"reply header of eight bytes",
     {Set({0, 0, 0, 0}), Set({16, 0, 0, 0}), Get(0, 8)},
     {KT316EMU_VIOLATION_WRONG_LENGTH}},
    {"status reply read with 100 bytes",
     {Set(kStatusData), Set(kStatusCommand), Get(0, 4), Get(4, 100)},
     {KT316EMU_VIOLATION_WRONG_LENGTH}},
    {"new request before the header was read",
     {Set(kStatusData), Set(kStatusCommand), Set({0, 0, 0, 0})},
     {KT316EMU_VIOLATION_REPLY_UNCOLLECTED}},
    {"new request before the reply data was read",
     {Set(kStatusData), Set(kStatusCommand), Get(0, 4), Set({0, 0, 0, 0}), Set({16, 0, 0, 0})},
     {KT316EMU_VIOLATION_REPLY_UNCOLLECTED}},
    {"command block alone while a reply is uncollected",
     {Set(kStatusData), Set(kStatusCommand), Set({16, 0, 0, 0})},
     {KT316EMU_VIOLATION_COMMAND_WITHOUT_DATA, KT316EMU_VIOLATION_REPLY_UNCOLLECTED}},
    {"reply data before the header said ready",
     {Set(kStatusData), Set(kStatusCommand), Get(4, 144)},
     {KT316EMU_VIOLATION_UNEXPECTED_READ}},
    {"code outside the request table",
     {Set({0, 0, 0, 0}), Set({4, 0, 0, 0})},
     {KT316EMU_VIOLATION_UNKNOWN_CODE}},
    {"parameter bytes not zero",
     {Set({0, 0, 1, 0}), Set({16, 0, 0, 2})},
     {KT316EMU_VIOLATION_MALFORMED_BLOCK, KT316EMU_VIOLATION_MALFORMED_BLOCK}},
    {"block on slot 1", {Set({0, 0, 0, 0}, 0, 1)}, {KT316EMU_VIOLATION_WRONG_ADDRESS}},
    {"block at value 4", {Set({0, 0, 0, 0}, 4)}, {KT316EMU_VIOLATION_WRONG_ADDRESS}},
    {"read at value 2", {Get(2, 4)}, {KT316EMU_VIOLATION_WRONG_ADDRESS}},
    {"pause command in the stream", {Bulk("!MC1;!PS;!MC0;")}, {KT316EMU_VIOLATION_PAUSE_IN_STREAM}},
    {"pause command split over two writes",
     {Bulk("Z0,0,0;!P"), Bulk("S;")},
     {KT316EMU_VIOLATION_PAUSE_IN_STREAM}},
    {"text near a pause command", {Bulk("!PA;PS;!P"), Bulk("A;")}, {}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// EmulatorTest already brings the Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ViolationTest : public EmulatorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ViolationTest, RecordsWhatBreaksTheProtocol) {
    ASSERT_EQ(OpenPrinter(), 1);
    for (const Step& s : GetParam().steps) {
        uint32_t n = 0;
        // The record lives for one step only. That is enough because the bulk texts fit the
        // default buffer, so no write is still pending when the step ends.
        KestrixOverlapped o = {};
        Bytes out(s.length);
        switch (s.op) {
            case Step::kSet:
                // A violation does not make the call fail: the result is 1 even for a wrong block,
                // and only the record tells the difference.
                ASSERT_EQ(dev.writeSlot(s.bytes.data(), static_cast<uint32_t>(s.bytes.size()), &n,
                                        nullptr, s.slot, s.value),
                          1);
                break;
            case Step::kGet:
                ASSERT_EQ(dev.readSlot(out.data(), s.length, &n, nullptr, s.slot, s.value), 1);
                break;
            case Step::kBulk:
                ASSERT_EQ(dev.write(s.bytes.data(), static_cast<uint32_t>(s.bytes.size()), &n, &o),
                          1);
                break;
        }
    }
    EXPECT_EQ(ViolationKinds(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViolationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may not contain spaces, so "read at value 2" becomes
                             // "readatvalue2". Two cases whose names differ only in the dropped
                             // characters would clash.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // Passing a negative char to isalnum is undefined, hence the
                                 // cast.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

// Without the transcript the stream text keeps only its last two bytes, and a pause command is
// still found wherever it starts.
struct UntrackedCase {
    // Each string is sent as a Write of its own, in this order.
    std::vector<std::string> writes;
    size_t pauses;
    // The last two bytes of all the writes joined together: "!", "P", "S" leaves "PS".
    std::string kept;
};

TEST_F(EmulatorTest, PauseCheckHoldsWithoutTranscript) {
    // The splits put the seam at each place inside "!PS". For "Z0,0,0;!" and "PS;" the kept tail
    // is ";!", and the match starts at its second byte. The last two cases contain the same
    // letters but never in the right order, so they must stay silent.
    const UntrackedCase cases[] = {
        {{"!MC1;!PS;!MC0;"}, 1, "0;"},  {{"Z0,0,0;!P", "S;"}, 1, "S;"},
        {{"Z0,0,0;!", "PS;"}, 1, "S;"}, {{"!", "P", "S"}, 1, "PS"},
        {{"!PA;PS;!P", "A;"}, 0, "A;"}, {{"P", "S!", "P"}, 0, "!P"},
    };
    for (const UntrackedCase& c : cases) {
        SCOPED_TRACE(c.writes.front());
        // All cases run within one SetUp, so each needs its own fresh machine. The reset also
        // turns the transcript on again, which is why it is switched off after this and not once
        // before the loop.
        kt316emu_reset();
        ASSERT_EQ(kt316emu_add_printer(kPrinter, kMachineId, KT316EMU_MODE_NORMAL), 1);
        kt316emu_set_transcript(0);
        ASSERT_EQ(OpenPrinter(), 1);
        for (const std::string& text : c.writes) {
            uint32_t n = 0;
            KestrixOverlapped o = {};
            ASSERT_EQ(dev.write(text.data(), static_cast<uint32_t>(text.size()), &n, &o), 1);
        }
        EXPECT_EQ(ViolationKinds(),
                  std::vector<int32_t>(c.pauses, KT316EMU_VIOLATION_PAUSE_IN_STREAM));
        std::string kept(kt316emu_stream_text(kPrinter, nullptr, 0), '\0');
        kt316emu_stream_text(kPrinter, kept.data(), kept.size());
        EXPECT_EQ(kept, c.kept);
        // No recorded calls proves that the transcript was really off, so the matches came from
        // the two-byte tail alone.
        EXPECT_EQ(kt316emu_call_count(), 0u);
    }
}

TEST_F(EmulatorTest, ViolationNamesCodeLengthAndCall) {
    ASSERT_EQ(OpenPrinter(), 1);
    ASSERT_EQ(WriteBlock({0, 0, 0, 0, 0, 0, 0, 0}), 1);
    // The length can only be judged now, because the data block does not say which request it
    // belongs to. The violation is therefore charged to this call.
    ASSERT_EQ(WriteBlock({1, 0, 0, 0}), 1);
    Kt316EmuViolation v;
    ASSERT_EQ(kt316emu_violation(0, &v), 1);
    EXPECT_EQ(v.kind, KT316EMU_VIOLATION_WRONG_LENGTH);
    EXPECT_EQ(v.code, 1);
    // The whole data block counts, with its four leading bytes, not just the four of payload.
    EXPECT_EQ(v.length, 8u);
    // The index starts at 0, so the third call is 2.
    EXPECT_EQ(v.call, 2u);  // Open, data block, command block
    EXPECT_STREQ(v.printer, kPrinter);
    // The printer name in v is valid only until the records are cleared, so it has to be compared
    // before this call.
    kt316emu_clear_records();
    EXPECT_EQ(kt316emu_violation_count(), 0u);
    EXPECT_EQ(kt316emu_call_count(), 0u);
}

}  // namespace
}  // namespace kt316emu_test

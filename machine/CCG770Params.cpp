/*
 * Carries the machine's parameters between three places: the blocks on the machine, the image in
 * m_params and the program's settings. Reading fills the image block by block, and loading
 * converts it to settings; saving goes the other way. A block is written from the image only while
 * it is current, since fields without a setting must return as they were read. Factors, lengths,
 * origins and flags each have their own packing, and saving and loading must use the same one. Raw
 * copies of all blocks and the error log are handled here as well.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "machine/CCG770.h"
#include "machine/CountConversion.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/ProcessLogWriter.h"
#include "platform/Clock.h"

namespace {

using Block = ParameterImage::Block;

// Bits of the flags given to ReloadParameters; 3 asks for both groups.
constexpr int kFactoryBlocks = 1;
constexpr int kUserBlocks = 2;
constexpr int kClearSettleMs = 3000;

constexpr Block kFactory[] = {ParameterImage::kFct2Prof, ParameterImage::kFct3Prof};
constexpr Block kUser[] = {ParameterImage::kUsr3Prof, ParameterImage::kUsr4Prof,
                           ParameterImage::kUsr5Prof};
// Order in which TransferParamImage sends and copies the blocks. The place of each block in the
// image comes from its layout offset, not from this order.
constexpr Block kAllBlocks[] = {ParameterImage::kFct2Prof, ParameterImage::kUsr3Prof,
                                ParameterImage::kUsr4Prof, ParameterImage::kUsr5Prof,
                                ParameterImage::kFct3Prof};

// Factors are stored as parts per million above 1.
constexpr double kMillion = 1000000.0;
constexpr double kThousandth = 0.001;

// FCT2PROF.
constexpr std::size_t kBaseCompWord = 0;
constexpr std::size_t kRunTimeWord = 21;
constexpr std::size_t kRunTimeWordAtc = 23;
constexpr std::size_t kBaseZ0SensorValue = 0;
constexpr std::uint32_t kSecondsPerHour = 3600;

// USR3PROF.
constexpr std::size_t kScaleCorrectionWord = 0;
constexpr std::size_t kNativeOriginWord = 4;
// Six work offsets of four words (X, Y, Z, A) fill words 8 to 31, so the common offset follows
// directly at 32.
constexpr std::size_t kFirstWorkOffsetWord = 8;
constexpr std::size_t kCommonOffsetWord = 32;
constexpr std::size_t kWordsPerOrigin = 4;
constexpr std::size_t kMachineIdByte = 0;
// The ID is stored plus 64 in a signed byte, which leaves room for IDs from -192 to 63.
constexpr int kMachineIdBias = 64;
constexpr std::size_t kZ0SensorValue = 0;
constexpr std::size_t kAccelerationValue = 1;
constexpr int kCommandSetBit = 31;
constexpr int kPauseOnClipBit = 30;
constexpr int kTableTypeCastBit = 29;
constexpr int kHandyPanelJapaneseBit = 28;
constexpr int kKillSpindleBit = 27;
// The native origin is stored in tenths of counts.
constexpr std::int32_t kNativeOriginDivisor = 10;

// USR4PROF.
constexpr std::size_t kWorkOffsetWords = 36;
constexpr std::size_t kMaterialLengthWord = 44;
constexpr std::size_t kUnitFlagsWord = 45;
constexpr int kExpandCuttingAreaBit = 31;

// USR5PROF.
constexpr std::size_t kToolLengthWord = 4;
// The tool number sits in the top four bits of its word, giving 0 to 15.
constexpr int kSpindleToolShift = 28;

bool Bit(std::int32_t word, int bit) {
    // The shift is done on the unsigned value so that bit 31, the sign bit of the stored word,
    // reads like any other.
    return (static_cast<std::uint32_t>(word) >> bit & 1u) != 0;
}

void SetBit(std::int32_t& word, int bit, bool on) {
    // An unsigned mask is needed for bit 31, which does not fit a positive signed word. All other
    // bits keep their value.
    const std::uint32_t mask = 1u << bit;
    const std::uint32_t u = static_cast<std::uint32_t>(word);
    word = static_cast<std::int32_t>(on ? u | mask : u & ~mask);
}

double Factor(std::int32_t word) {
    // Word 0 is a factor of 1, and word 250 is 1.00025. FactorWord reverses this: 1.00025 *
    // 1000000 - 1000000 gives 250 again.
    return (word + kMillion) / kMillion;
}

std::int32_t FactorWord(double factor) {
    return RoundedWord(factor * kMillion - kMillion);
}

// First word of the origin of base point n (1 native, 2 EXOFS, 3 to 8 G54 to G59).
std::size_t OriginWord(int n) {
    // G55 is base point 4 and starts at 8 + 4 * (4 - 3) = word 12. The native origin and the
    // common offset lie outside that row and are picked out first.
    if (n == kNativeCoordinates) {
        return kNativeOriginWord;
    }
    if (n == kCommonOffset) {
        return kCommonOffsetWord;
    }
    return kFirstWorkOffsetWord + kWordsPerOrigin * static_cast<std::size_t>(n - kFirstWorkOffset);
}

std::size_t BasePoint(int n) {
    return static_cast<std::size_t>(n - 1);
}

void LogClamped(const char* field, std::int32_t kept) {
    ProcessLogWriter::Get().WriteLog(
        QString::asprintf("CCG770::SaveParamsToMachine:%s held at %d", field, kept));
}

// Counts of a stored origin, held inside the word (logged).
std::int32_t HeldCounts(double value, double unitsPerCount, const char* field) {
    bool held = false;
    // A resolution of 0 or below gives 0 counts instead of a division by it. With 0.01 mm per
    // count, 12.5 mm becomes 1250.
    const std::int32_t counts = HeldToField(unitsPerCount > 0.0 ? value / unitsPerCount : 0.0,
                                            Rounding::CountNudge, kInt32Min, kInt32Max, held);
    if (held) {
        LogClamped(field, counts);
    }
    return counts;
}

// 0 when every block of the list was read (or written), else 8; the list stops at a failure.
template <typename Blocks, typename Step>
int EachBlock(const Blocks& blocks, Step step) {
    return std::all_of(std::begin(blocks), std::end(blocks), step) ? kDone : kRefused;
}

}  // namespace

bool CCG770::ReadBlock(Block block) {
    const ParameterImage::Layout& layout = ParameterImage::LayoutOf(block);
    if (Transact(layout.readCode, 0, 0, nullptr, 0) != 0) {
        // After a failed read the old values stay in the image but are marked stale, so WriteBlock
        // will not send them back and the load methods pass over them.
        m_params.MarkStale(block);
        return false;
    }
    m_params.Decode(block, Reply(layout.readCode).data());
    return true;
}

bool CCG770::WriteBlock(Block block) {
    // Refuses before anything is sent if the block does not hold the machine's last answer.
    if (!m_params.IsCurrent(block)) {
        return false;
    }
    const ParameterImage::Layout& layout = ParameterImage::LayoutOf(block);
    // The buffer fits the largest block; only layout.size bytes of it are sent.
    std::array<std::uint8_t, ParameterImage::kLargestBlock> bytes{};
    m_params.Encode(block, bytes.data());
    return Transact(layout.writeCode, 0, 0, bytes.data(), layout.size) == 0;
}

int CCG770::ReadFactoryBlocks() {
    MachineStatus scratch;
    QueryStatus(&scratch, kMachineCoordinates);
    // Tested after the status query, so a change of mode noticed during that query would already
    // count. The query's own result is not used.
    if (m_updateMode) {
        return kRefused;
    }
    return EachBlock(kFactory, [this](Block b) { return ReadBlock(b); });
}

int CCG770::ReadUserBlocks() {
    if (m_updateMode) {
        return kRefused;
    }
    return EachBlock(kUser, [this](Block b) { return ReadBlock(b); });
}

int CCG770::WriteFactoryBlocks() {
    if (m_updateMode) {
        return kRefused;
    }
    return EachBlock(kFactory, [this](Block b) { return WriteBlock(b); });
}

int CCG770::WriteUserBlocks() {
    if (m_updateMode) {
        return kRefused;
    }
    return EachBlock(kUser, [this](Block b) { return WriteBlock(b); });
}

int CCG770::RewriteFactoryBlocks() {
    // Sends the factory blocks back just as the machine gave them. The read replaces what the
    // image held, so values put there by SpindleCalibFromSettings do not survive this call.
    const int read = ReadFactoryBlocks();
    return read != 0 ? read : WriteFactoryBlocks();
}

int CCG770::ReloadParameters(int flags) {
    if (m_updateMode) {
        return kRefused;
    }
    if (flags & kFactoryBlocks) {
        ReadFactoryBlocks();
    }
    if (flags & kUserBlocks) {
        ReadUserBlocks();
    }
    int r = 0;
    if (flags & (kFactoryBlocks | kUserBlocks)) {
        // This pass reads both groups even if only one flag is set, and its results decide the
        // return value, a factory failure ahead of a user one.
        const int factory = ReadFactoryBlocks();
        const int user = ReadUserBlocks();
        r = factory != 0 ? factory : user;
    }
    // Runs after a failed read too: blocks that are not current are skipped, so their settings
    // stay. With neither flag set, this conversion from the existing image is all that happens.
    LoadAll(m_settings);
    return r;
}

std::int16_t CCG770::Thousandths16(double value, const char* field) {
    bool held = false;
    // The 16-bit field holds -32.768 to 32.767. A value of 40.0 would be 40000 and is held at
    // 32767, with a log entry.
    const std::int32_t v = HeldToField(value / kThousandth, Rounding::Nearest,
                                       std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max(), held);
    if (held) {
        LogClamped(field, v);
    }
    return static_cast<std::int16_t>(v);
}

// Nothing is converted or written unless every user block holds the machine's last answer:
// the fields the settings do not cover go back as they were read.
int CCG770::SaveParamsToMachine(MachineParam* settings) {
    if (m_updateMode || !settings || !m_profile) {
        return kRefused;
    }
    for (const Block b : kUser) {
        if (!m_params.IsCurrent(b)) {
            ProcessLogWriter::Get().WriteLog(
                QStringLiteral("CCG770::SaveParamsToMachine:parameters not read"));
            return kRefused;
        }
    }
    const MachineParam& s = *settings;
    const Triple& reso = m_profile->vResoCC;
    const double aReso = m_profile->rotAxisProfiles[0].dResoCC;

    Usr3Prof& u3 = m_params.usr3;
    for (std::size_t i = 0; i < 3; ++i) {
        u3.words[kScaleCorrectionWord + i] = FactorWord(s.vCompXYZ[i]);
    }
    u3.words[kScaleCorrectionWord + 3] = FactorWord(s.vCompABC[0]);
    for (int n = kNativeCoordinates; n <= kLastWorkOffset; ++n) {
        const std::size_t w = OriginWord(n);
        const Triple& xyz = s.vaBasePointXYZ[BasePoint(n)];
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int32_t counts = HeldCounts(xyz[i], reso[i], "vaBasePointXYZ");
            // The division drops the last digit: 1234 counts are stored as 123 and load again as
            // 1230.
            u3.words[w + i] = n == kNativeCoordinates ? counts / kNativeOriginDivisor : counts;
        }
        u3.words[w + 3] = HeldCounts(s.vaBasePointABC[BasePoint(n)][0], aReso, "vaBasePointABC");
    }
    bool held = false;
    // ID 5 is stored as 69. An ID outside -192 to 63 is held at the limit, and the log shows the
    // ID without the bias.
    const std::int32_t idByte = HeldToField(s.nMachineID + kMachineIdBias, Rounding::Nearest,
                                            std::numeric_limits<std::int8_t>::min(),
                                            std::numeric_limits<std::int8_t>::max(), held);
    if (held) {
        LogClamped("nMachineID", idByte - kMachineIdBias);
    }
    u3.bytes[kMachineIdByte] = static_cast<std::uint8_t>(idByte);
    u3.values[kZ0SensorValue] = Thousandths16(s.dZ0SensorHeight, "dZ0SensorHeight");
    u3.values[kAccelerationValue] = Thousandths16(s.dAccel, "dAccel");
    SetBit(u3.flags, kCommandSetBit, s.dwCommandSet == 1);
    SetBit(u3.flags, kPauseOnClipBit, s.bPauseOnClip != 0);
    SetBit(u3.flags, kTableTypeCastBit, s.bTableTypeCast != 0);
    SetBit(u3.flags, kHandyPanelJapaneseBit, s.bHandyPanelJapanese != 0);
    SetBit(u3.flags, kKillSpindleBit, s.bKillSpindle != 0);

    m_params.usr4.words[kMaterialLengthWord] = RoundedWord(s.dMaterialLength / kThousandth);
    SetBit(m_params.usr4.words[kUnitFlagsWord], kExpandCuttingAreaBit, s.bExpandCuttingArea != 0);
    for (std::size_t i = 0; i < MachineParam::kStockers; ++i) {
        m_params.usr5.words[kToolLengthWord + i] = RoundedWord(s.toolComp[i].dLength / kThousandth);
    }

    // The user blocks go out only after the factory blocks were read and written back. If that
    // fails, the machine keeps its user blocks, but the image already holds the new settings.
    const int factory = RewriteFactoryBlocks();
    if (factory != 0) {
        return factory;
    }
    return WriteUserBlocks();
}

int CCG770::LoadParamsToSettings(MachineParam* settings) {
    if (m_updateMode || !settings) {
        return kRefused;
    }
    MachineParam& s = *settings;
    // Each block is tested separately, so one stale block does not keep the others from loading.
    // The result is kDone only if all three user blocks are current.
    if (m_params.IsCurrent(ParameterImage::kUsr3Prof)) {
        const Usr3Prof& u3 = m_params.usr3;
        s.dwCommandSet = Bit(u3.flags, kCommandSetBit) ? 1 : 0;
        s.bPauseOnClip = Bit(u3.flags, kPauseOnClipBit) ? 1 : 0;
        s.bTableTypeCast = Bit(u3.flags, kTableTypeCastBit) ? 1 : 0;
        s.bHandyPanelJapanese = Bit(u3.flags, kHandyPanelJapaneseBit) ? 1 : 0;
        s.bKillSpindle = Bit(u3.flags, kKillSpindleBit) ? 1 : 0;
        // The byte must become signed before the bias comes off: 69 gives 5, while 200 is read as
        // -56 and gives -120.
        s.nMachineID = static_cast<std::int8_t>(u3.bytes[kMachineIdByte]) - kMachineIdBias;
        for (std::size_t i = 0; i < 3; ++i) {
            s.vCompXYZ[i] = Factor(u3.words[kScaleCorrectionWord + i]);
        }
        s.vCompABC[0] = Factor(u3.words[kScaleCorrectionWord + 3]);
        s.dAccel = u3.values[kAccelerationValue] * kThousandth;
        s.dZ0SensorHeight = u3.values[kZ0SensorValue] * kThousandth;
    }
    if (m_params.IsCurrent(ParameterImage::kUsr4Prof)) {
        s.dMaterialLength = m_params.usr4.words[kMaterialLengthWord] * kThousandth;
        s.bExpandCuttingArea =
            Bit(m_params.usr4.words[kUnitFlagsWord], kExpandCuttingAreaBit) ? 1 : 0;
    }
    if (m_params.IsCurrent(ParameterImage::kUsr5Prof)) {
        for (std::size_t i = 0; i < MachineParam::kStockers; ++i) {
            s.toolComp[i].dLength = m_params.usr5.words[kToolLengthWord + i] * kThousandth;
        }
        // Shifting the unsigned value keeps tools 8 to 15 positive even though the top bit of
        // their word is set.
        m_imageTool = static_cast<int>(static_cast<std::uint32_t>(m_params.usr5.spindleTool) >>
                                       kSpindleToolShift);
    }
    s.bCtrlSpindleRev = 1;
    const bool current = std::all_of(std::begin(kUser), std::end(kUser),
                                     [this](Block b) { return m_params.IsCurrent(b); });
    return current ? kDone : kRefused;
}

int CCG770::LoadBasePointsFromParams(MachineParam* settings) {
    if (m_updateMode || !settings || !m_profile) {
        return kRefused;
    }
    MachineParam& s = *settings;
    // The view position comes from the profile's work area (lowest X, highest Y, highest Z) and
    // not from the machine, so it is set even if the origins below cannot be loaded.
    s.vaBasePointXYZ[BasePoint(kViewPosition)] = {m_profile->area.min[0], m_profile->area.max[1],
                                                  m_profile->area.max[2]};
    if (!m_params.IsCurrent(ParameterImage::kUsr3Prof)) {
        return kRefused;
    }
    const Triple& reso = m_profile->vResoCC;
    for (int n = kNativeCoordinates; n <= kLastWorkOffset; ++n) {
        const std::size_t w = OriginWord(n);
        // Undoes the tenths of the native origin: a stored 123 at 0.01 mm per count gives 123 *
        // 0.01 * 10 = 12.3 mm. The A word is stored in whole counts for every origin and takes no
        // factor.
        const double factor = n == kNativeCoordinates ? kNativeOriginDivisor : 1.0;
        for (std::size_t i = 0; i < 3; ++i) {
            s.vaBasePointXYZ[BasePoint(n)][i] = m_params.usr3.words[w + i] * reso[i] * factor;
        }
        s.vaBasePointABC[BasePoint(n)][0] =
            m_params.usr3.words[w + 3] * m_profile->rotAxisProfiles[0].dResoCC;
    }
    return kDone;
}

int CCG770::SpindleCalibFromSettings(MachineParam* settings) {
    if (m_updateMode || !settings) {
        return kRefused;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Changes the image only. The values reach the machine with a later WriteFactoryBlocks,
        // provided no read of the factory blocks comes in between.
        m_params.fct2.words[kBaseCompWord + i] = FactorWord(settings->vBaseCompXYZ[i]);
    }
    m_params.fct2.values[kBaseZ0SensorValue] =
        Thousandths16(settings->dBaseZ0SensorHeight, "dBaseZ0SensorHeight");
    return kDone;
}

int CCG770::SpindleCalibToSettings(MachineParam* settings) {
    if (m_updateMode || !settings || !m_params.IsCurrent(ParameterImage::kFct2Prof)) {
        return kRefused;
    }
    MachineParam& s = *settings;
    const Fct2Prof& f = m_params.fct2;
    for (std::size_t i = 0; i < 3; ++i) {
        s.vBaseCompXYZ[i] = Factor(f.words[kBaseCompWord + i]);
    }
    s.vBaseCompABC[0] = 1.0;
    s.dBaseZ0SensorHeight = f.values[kBaseZ0SensorValue] * kThousandth;
    // The setting bUseATC picks which of the two run-time words is shown, so it must be right
    // before this call. The word is taken as unsigned seconds: 7325 gives 2 hours and 125 seconds.
    const auto seconds =
        static_cast<std::uint32_t>(f.words[s.bUseATC ? kRunTimeWordAtc : kRunTimeWord]);
    s.ulSpindleRevHour = seconds / kSecondsPerHour;
    s.ulSpindleRevSec = seconds - s.ulSpindleRevHour * kSecondsPerHour;
    return kDone;
}

int CCG770::SaveAll(MachineParam* settings) {
    // Only this result is returned. The calibration must come after it, because saving rereads the
    // factory blocks and would overwrite the calibration in the image.
    const int r = SaveParamsToMachine(settings);
    SaveStep74(settings);
    SaveStep78(settings);
    SpindleCalibFromSettings(settings);
    return r;
}

// Best effort: a block that is not current leaves its settings as they are.
int CCG770::LoadAll(MachineParam* settings) {
    // The results of the single loads are dropped, so kDone does not mean that every block was
    // loaded.
    LoadParamsToSettings(settings);
    LoadStep75(settings);
    LoadStep79(settings);
    SpindleCalibToSettings(settings);
    LoadBasePointsFromParams(settings);
    return m_updateMode ? kRefused : kDone;
}

int CCG770::LoadStep75(MachineParam*) {
    return m_updateMode ? kRefused : kDone;
}

int CCG770::SaveStep78(MachineParam*) {
    return m_updateMode ? kRefused : kDone;
}

int CCG770::LoadStep79(MachineParam*) {
    return m_updateMode ? kRefused : kDone;
}

int CCG770::HasWorkOffsets() {
    // Looks at the image as it stands, without reading the machine: one nonzero word among the
    // first 36 is enough for 1.
    const auto& w = m_params.usr4.words;
    return std::any_of(w.begin(), w.begin() + kWorkOffsetWords,
                       [](std::int32_t v) { return v != 0; })
               ? 1
               : 0;
}

int CCG770::ClearParameters() {
    if (SendOperation(slot::kClearParameters) != 0) {
        return kRefused;
    }
    // The machine gets three seconds after the command before the caller goes on. The image is not
    // reread here and still holds the earlier values.
    platform::GetClock().SleepMs(kClearSettleMs);
    return kDone;
}

void CCG770::SetCommandSetFlag(int commandSet) {
    // Only the image changes; the flag goes out with the next write of the user blocks.
    // SaveParamsToMachine sets the same bit again from dwCommandSet.
    SetBit(m_params.usr3.flags, kCommandSetBit, commandSet == 1);
}

int CCG770::TransferParamImage(std::uint8_t* image, int& size, int write) {
    if (!image || (write != 0 && write != 1)) {
        return 0;
    }
    if (write == 1) {
        // The bytes go out as they stand in the caller's image, without passing through m_params.
        // A failure stops the loop, and blocks already sent stay written.
        for (const Block b : kAllBlocks) {
            const ParameterImage::Layout& layout = ParameterImage::LayoutOf(b);
            if (Transact(layout.writeCode, 0, 0, image + layout.offset, layout.size) != 0) {
                return 0;
            }
        }
        return 1;
    }
    // In update mode nothing is read, and the copy relies on the answers already held.
    if (!m_updateMode) {
        ReadFactoryBlocks();
        ReadUserBlocks();
    }
    for (const Block b : kAllBlocks) {
        // All blocks are checked before the first byte is copied, so a stale block leaves the
        // caller's image and size untouched.
        if (!m_params.IsCurrent(b)) {
            return 0;
        }
    }
    for (const Block b : kAllBlocks) {
        const ParameterImage::Layout& layout = ParameterImage::LayoutOf(b);
        // Copies the raw reply rather than encoding m_params, so changes made only in the image do
        // not get into the copy.
        std::copy_n(Reply(layout.readCode).data(), layout.size, image + layout.offset);
    }
    // A closing zero goes behind the last block, so the caller's buffer needs kImageSize + 1
    // bytes. The reported size leaves that byte out.
    image[ParameterImage::kImageSize] = 0;
    size = static_cast<int>(ParameterImage::kImageSize);
    return 1;
}

int CCG770::ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity) {
    if (m_updateMode || capacity <= 0 || !words || !Sent(slot::kReadErrorLog)) {
        return 0;
    }
    ErrorLogImage log;
    log.Decode(Reply(slot::kReadErrorLog).data());
    const auto limit = static_cast<std::size_t>(capacity);
    std::size_t written = 0;
    std::size_t empty = 0;
    const auto put = [&](std::uint32_t word) {
        // Words beyond the caller's capacity are dropped, while the walk through the log goes on.
        if (written < limit) {
            words[written++] = static_cast<int>(word);
        }
    };
    for (std::size_t k = 0; k < ErrorLogImage::kEntries; ++k) {
        // The log is a ring: the walk starts at FirstEntry and wraps past the last slot to 0, so
        // each entry is visited once.
        const std::size_t entry = (log.FirstEntry() + k) % ErrorLogImage::kEntries;
        if (log.IsEmpty(entry)) {
            ++empty;
            continue;
        }
        for (const std::uint32_t word : log.entries[entry]) {
            put(word);
        }
    }
    // Empty entries were skipped above and come back here as zeros behind the used ones, so the
    // output still has the full size of the log if the capacity allows it.
    for (std::size_t i = 0; i < empty * ErrorLogImage::kWordsPerEntry; ++i) {
        put(0);
    }
    // These give the shape of the whole log, even when the capacity cut the output short.
    entries = static_cast<int>(ErrorLogImage::kEntries);
    wordsPerEntry = static_cast<int>(ErrorLogImage::kWordsPerEntry);
    // The index of the last word written, not a count: ten words give 9. A refusal returns 0, and
    // so does a capacity of 1.
    return static_cast<int>(written) - 1;
}

int CCG770::ClearErrorLog() {
    // Clearing means writing a whole log image of zeros over the machine's log.
    const std::array<std::uint8_t, ErrorLogImage::kSize> zeros{};
    return Transact(slot::kClearErrorLog, 0, 0, zeros.data(), static_cast<int>(zeros.size())) == 0
               ? kDone
               : kRefused;
}

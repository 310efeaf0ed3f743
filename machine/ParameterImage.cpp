/*
 * Translates between the raw bytes of the machine's parameter blocks and structs in host order.
 * Decode and Encode pick the struct through OnBlock and let its Visit hand the fields to a reader
 * or a writer, which go through the bytes from the front. One field list thus serves both
 * directions, and its order is the wire format. The error log has a decoder of its own.
 */
#include "machine/ParameterImage.h"

#include <algorithm>

#include "machine/ByteAccess.h"
#include "machine/SlotProtocol.h"

namespace {

// Indexed by Block, so the rows must keep the order of the enum. Each offset is the sum of the
// sizes before it: 152 + 168 = 320, and the last block ends at 564 + 24 = 588.
constexpr ParameterImage::Layout kLayouts[ParameterImage::kBlocks] = {
    {slot::kReadFct2Prof, slot::kWriteFct2Prof, 0, 152},
    {slot::kReadUsr3Prof, slot::kWriteUsr3Prof, 152, 168},
    {slot::kReadUsr4Prof, slot::kWriteUsr4Prof, 320, 184},
    {slot::kReadUsr5Prof, slot::kWriteUsr5Prof, 504, 60},
    {slot::kReadFct3Prof, slot::kWriteFct3Prof, 564, 24},
};

// Loads fields from the wire in layout order.
class FieldReader {
public:
    explicit FieldReader(const std::uint8_t* bytes) : m_bytes(bytes) {}
    template <std::size_t N>
    void operator()(std::array<std::int32_t, N>& fields) {
        for (std::int32_t& f : fields) {
            (*this)(f);
        }
    }
    template <std::size_t N>
    void operator()(std::array<std::int16_t, N>& fields) {
        for (std::int16_t& f : fields) {
            // The cast brings back the sign: the bytes FF FE read as 65534 and become -2.
            f = static_cast<std::int16_t>(ReadBE16(m_bytes, m_offset));
        }
    }
    template <std::size_t N>
    void operator()(std::array<std::uint8_t, N>& fields) {
        for (std::uint8_t& f : fields) {
            f = ReadBE8(m_bytes, m_offset);
        }
    }
    void operator()(std::int32_t& field) {
        field = static_cast<std::int32_t>(ReadBE32(m_bytes, m_offset));
    }
    std::size_t Size() const { return m_offset; }

private:
    const std::uint8_t* m_bytes;
    // Passed to each read helper and not changed otherwise here, so the helpers have to advance
    // it.
    std::size_t m_offset = 0;
};

// Stores fields to the wire in layout order.
class FieldWriter {
public:
    explicit FieldWriter(std::uint8_t* bytes) : m_bytes(bytes) {}
    template <std::size_t N>
    void operator()(const std::array<std::int32_t, N>& fields) {
        for (const std::int32_t f : fields) {
            (*this)(f);
        }
    }
    template <std::size_t N>
    void operator()(const std::array<std::int16_t, N>& fields) {
        for (const std::int16_t f : fields) {
            WriteBE16(m_bytes, m_offset, static_cast<std::uint16_t>(f));
        }
    }
    template <std::size_t N>
    void operator()(const std::array<std::uint8_t, N>& fields) {
        for (const std::uint8_t f : fields) {
            WriteBE8(m_bytes, m_offset, f);
        }
    }
    void operator()(const std::int32_t& field) {
        WriteBE32(m_bytes, m_offset, static_cast<std::uint32_t>(field));
    }
    std::size_t Size() const { return m_offset; }

private:
    std::uint8_t* m_bytes;
    std::size_t m_offset = 0;
};

// Runs f on the struct of the block.
template <typename Image, typename F>
void OnBlock(Image& image, ParameterImage::Block block, F f) {
    // The structs differ in type, so f must be a generic callable. Image is deduced as const for
    // Encode, which keeps the fields read-only there.
    switch (block) {
        case ParameterImage::kFct2Prof:
            f(image.fct2);
            break;
        case ParameterImage::kUsr3Prof:
            f(image.usr3);
            break;
        case ParameterImage::kUsr4Prof:
            f(image.usr4);
            break;
        case ParameterImage::kUsr5Prof:
            f(image.usr5);
            break;
        case ParameterImage::kFct3Prof:
            f(image.fct3);
            break;
    }
}

}  // namespace

const ParameterImage::Layout& ParameterImage::LayoutOf(Block block) {
    return kLayouts[block];
}

void ParameterImage::Decode(Block block, const std::uint8_t* bytes) {
    FieldReader reader(bytes);
    // No length is checked: the buffer must hold LayoutOf(block).size bytes, which is what Visit
    // consumes. For FCT2PROF that is 112 + 16 + 4 + 12 + 8 = 152.
    OnBlock(*this, block, [&reader](auto& fields) { fields.Visit(fields, reader); });
    m_current[block] = true;
}

void ParameterImage::Encode(Block block, std::uint8_t* bytes) const {
    // Does not look at the current flag; a block never decoded would encode as zeros, so callers
    // check IsCurrent first.
    FieldWriter writer(bytes);
    OnBlock(*this, block, [&writer](const auto& fields) { fields.Visit(fields, writer); });
}

void ErrorLogImage::Decode(const std::uint8_t* bytes) {
    std::size_t offset = 0;
    for (auto& entry : entries) {
        for (std::uint32_t& word : entry) {
            word = ReadBE32(bytes, offset);
        }
    }
    // The entries take 8 * 5 * 4 = 160 bytes, so this reads the last four of the 164.
    position = ReadBE32(bytes, offset);
}

bool ErrorLogImage::IsEmpty(std::size_t entry) const {
    const auto& words = entries[entry];
    return std::all_of(words.begin(), words.end(), [](std::uint32_t w) { return w == 0; });
}

#ifndef MACHINE_PARAMETERIMAGE_H
#define MACHINE_PARAMETERIMAGE_H

#include <array>
#include <cstddef>
#include <cstdint>

// The machine's 588-byte EEPROM parameter image: five blocks, each read and written with its
// own request, every multi-byte field big-endian on the wire. The structs hold the fields in
// host order, in the order and grouping of the wire layout; each lists its fields once in
// Visit, which both the decoder and the encoder walk.

// Factory block FCT2PROF, 152 bytes.
struct Fct2Prof {
    std::array<std::int32_t, 28> words{};     // 0-111: 0-2 base compensation, 21 and 23 run time
    std::array<std::uint8_t, 16> bytes{};     // 112-127
    std::array<std::int16_t, 2> values{};     // 128: base Z0-sensor height, 130
    std::array<std::int32_t, 3> tailWords{};  // 132, 136, 140
    std::array<std::uint8_t, 8> tailBytes{};  // 144-151

    template <typename Self, typename Io>
    static void Visit(Self& b, Io& io) {
        io(b.words), io(b.bytes), io(b.values), io(b.tailWords), io(b.tailBytes);
    }
};

// User block USR3PROF, 168 bytes: scale corrections, origins, machine ID, option flags.
struct Usr3Prof {
    std::array<std::int32_t, 36> words{};  // 0-143: corrections, native, G54-G59, EXOFS
    std::array<std::uint8_t, 16> bytes{};  // 144-159: 144 machine ID + 64
    std::array<std::int16_t, 2> values{};  // 160 Z0-sensor height, 162 acceleration
    std::int32_t flags = 0;                // 164

    template <typename Self, typename Io>
    static void Visit(Self& b, Io& io) {
        io(b.words), io(b.bytes), io(b.values), io(b.flags);
    }
};

// User block USR4PROF, 184 bytes.
struct Usr4Prof {
    std::array<std::int32_t, 46> words{};  // 0-35 work offsets, 44 workpiece length, 45 flags

    template <typename Self, typename Io>
    static void Visit(Self& b, Io& io) {
        io(b.words);
    }
};

// User block USR5PROF, 60 bytes.
struct Usr5Prof {
    std::array<std::int32_t, 8> words{};   // 0-31: 4-7 tool lengths of stockers 1-4
    std::array<std::uint8_t, 8> bytes{};   // 32-39
    std::array<std::int16_t, 8> values{};  // 40-55
    std::int32_t spindleTool = 0;          // 56: bits 28-31 the stocker of the tool in the spindle

    template <typename Self, typename Io>
    static void Visit(Self& b, Io& io) {
        io(b.words), io(b.bytes), io(b.values), io(b.spindleTool);
    }
};

// Factory block FCT3PROF, 24 bytes.
struct Fct3Prof {
    std::array<std::int32_t, 6> words{};

    template <typename Self, typename Io>
    static void Visit(Self& b, Io& io) {
        io(b.words);
    }
};

// The decoded copy of the five blocks, with what the program knows about each: a block is
// current while its last read succeeded, and only a current block may be written back or
// turned into settings.
class ParameterImage {
public:
    enum Block : std::size_t { kFct2Prof, kUsr3Prof, kUsr4Prof, kUsr5Prof, kFct3Prof };
    static constexpr std::size_t kBlocks = 5;
    static constexpr std::size_t kImageSize = 588;
    static constexpr std::size_t kLargestBlock = 184;

    // Read and write request of a block, its place in the raw image and its size.
    struct Layout {
        std::uint8_t readCode;
        std::uint8_t writeCode;
        std::uint16_t offset;
        std::uint16_t size;
    };
    static const Layout& LayoutOf(Block block);

    // Decodes the block's bytes (exactly its size); the block becomes current.
    void Decode(Block block, const std::uint8_t* bytes);
    // Encodes the block into bytes (exactly its size).
    void Encode(Block block, std::uint8_t* bytes) const;

    bool IsCurrent(Block block) const { return m_current[block]; }
    void MarkStale(Block block) { m_current[block] = false; }

    Fct2Prof fct2;
    Usr3Prof usr3;
    Usr4Prof usr4;
    Usr5Prof usr5;
    Fct3Prof fct3;

private:
    std::array<bool, kBlocks> m_current{};
};

// The machine's error log, the 164-byte reply of its request: eight entries of five big-endian
// words (FATAL, ERROR, XY, ZA, S1), then the position word, whose top four bits name the entry
// where the log starts.
struct ErrorLogImage {
    static constexpr std::size_t kEntries = 8;
    static constexpr std::size_t kWordsPerEntry = 5;
    static constexpr std::size_t kSize = 164;

    std::array<std::array<std::uint32_t, kWordsPerEntry>, kEntries> entries{};
    std::uint32_t position = 0;

    void Decode(const std::uint8_t* bytes);
    std::size_t FirstEntry() const { return (position >> 28) % kEntries; }
    bool IsEmpty(std::size_t entry) const;
};

#endif

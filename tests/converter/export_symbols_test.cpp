// The library shows exactly its nine calls: read from the file's dynamic symbol table.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies with memcpy because an offset in the file need not be aligned for T. A read past the end
// fails the test but still returns a zeroed value, so the callers' loops simply find nothing: a
// zeroed header has no sections.
template <typename T>
T read_at(const std::vector<char>& file, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= file.size()) {
        std::memcpy(&value, file.data() + offset, sizeof(T));
    } else {
        ADD_FAILURE() << "ELF read past the end at " << offset;
    }
    return value;
}

// Names of the global and weak symbols that the library defines (not those it imports).
template <typename Ehdr, typename Shdr, typename Sym>
std::set<std::string> defined_dynamic_symbols(const std::vector<char>& file) {
    std::set<std::string> names;
    const auto header = read_at<Ehdr>(file, 0);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = read_at<Shdr>(file, header.e_shoff + i * sizeof(Shdr));
        if (section.sh_type != SHT_DYNSYM) {
            continue;
        }
        // For a dynamic symbol section, sh_link is the index of the section that holds its names.
        const auto strings = read_at<Shdr>(file, header.e_shoff + section.sh_link * sizeof(Shdr));
        for (size_t n = 0; n < section.sh_size / sizeof(Sym); ++n) {
            const auto symbol = read_at<Sym>(file, section.sh_offset + n * sizeof(Sym));
            // The high four bits of st_info are the binding, the low four the type: 0x12 is a
            // global (1) function (2).
            const unsigned binding = symbol.st_info >> 4;
            const bool exported =
                binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
            if (symbol.st_shndx != SHN_UNDEF && exported) {
                // st_name is an offset into the string table, where each name ends with a zero
                // byte.
                names.insert(file.data() + strings.sh_offset + symbol.st_name);
            }
        }
    }
    return names;
}

TEST(ExportedSymbols, ExactlyTheNineCalls) {
    std::ifstream in(TOLVEX_LIBRARY_PATH, std::ios::binary);
    ASSERT_TRUE(in) << TOLVEX_LIBRARY_PATH;
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    // The 32-bit header is the smaller one, so this covers the magic and class bytes read below
    // for both classes; read_at checks the rest.
    ASSERT_GE(file.size(), sizeof(Elf32_Ehdr));
    ASSERT_EQ(0, std::memcmp(file.data(), ELFMAG, SELFMAG));

    const std::set<std::string> names =
        file[EI_CLASS] == ELFCLASS64
            ? defined_dynamic_symbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(file)
            : defined_dynamic_symbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(file);

    const std::set<std::string> expected = {
        "TOLVEX_Reset",        "TOLVEX_SetCallback",  "TOLVEX_ExecConvert",
        "TOLVEX_SetParameter", "TOLVEX_GetParameter", "TOLVEX_GetStatus",
        "TOLVEX_GetError",     "TOLVEX_ClearBuffer",  "TOLVEX_ClearError",
    };
    // Comparing whole sets fails for an extra export as well as for a lost one.
    EXPECT_EQ(expected, names);
}

}  // namespace

/*
 * Loads a whole file into memory, checks that it is a little-endian ELF image and walks its
 * section headers for the one named kVersionSection. The class byte picks the 32-bit or 64-bit
 * header types, and one template serves both. Offsets taken from the file are compared with its
 * size before anything is read there, and a failure on the way ends in an empty string.
 */
#include "platform/ProductVersion.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {

template <class T>
bool ReadAt(const std::vector<char>& file, unsigned long long offset, T& out) {
    // The subtraction runs only once the offset is known to lie within the file, so it cannot
    // wrap; adding sizeof(T) to a huge offset could.
    if (offset > file.size() || file.size() - offset < sizeof(T)) {
        return false;
    }
    // Copied rather than cast, because an offset from the file need not be aligned for T.
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The section's bytes up to its first zero; empty when it is missing or out of the file.
template <class Ehdr, class Shdr>
std::string FindVersion(const std::vector<char>& file) {
    Ehdr header;
    if (!ReadAt(file, 0, header) || header.e_shentsize != sizeof(Shdr)) {
        return {};
    }
    Shdr names;
    if (header.e_shstrndx >= header.e_shnum ||
        !ReadAt(file, header.e_shoff + header.e_shstrndx * sizeof(Shdr), names)) {
        return {};
    }
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Shdr section;
        if (!ReadAt(file, header.e_shoff + i * sizeof(Shdr), section)) {
            return {};
        }
        const unsigned long long nameAt = names.sh_offset + section.sh_name;
        // Counts the terminating zero, so a longer name that merely begins with this one does not
        // match.
        const size_t wanted = std::strlen(kVersionSection) + 1;
        if (section.sh_type != SHT_PROGBITS || nameAt > file.size() ||
            file.size() - nameAt < wanted ||
            std::memcmp(file.data() + nameAt, kVersionSection, wanted) != 0) {
            continue;
        }
        if (section.sh_offset > file.size() || file.size() - section.sh_offset < section.sh_size) {
            return {};
        }
        const char* begin = file.data() + section.sh_offset;
        return std::string(begin, strnlen(begin, section.sh_size));
    }
    return {};
}

}  // namespace

std::string ReadProductVersion(const std::string& path) {
    // One read of the whole file: a character-wise copy of a large program takes seconds.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<char> file(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(file.data(), static_cast<std::streamsize>(file.size()))) {
        return {};
    }
    if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
        file[EI_DATA] != ELFDATA2LSB) {
        return {};
    }
    switch (file[EI_CLASS]) {
        case ELFCLASS64:
            return FindVersion<Elf64_Ehdr, Elf64_Shdr>(file);
        case ELFCLASS32:
            return FindVersion<Elf32_Ehdr, Elf32_Shdr>(file);
        default:
            return {};
    }
}

}  // namespace platform

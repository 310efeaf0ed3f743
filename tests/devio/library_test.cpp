/*
 * Checks the built shared library from outside: one test lists its dynamic symbols with nm, the
 * other loads it with dlopen and calls it through looked-up pointers while no device is open.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "devio/kestrix.h"

namespace {

// The names of the symbols the shared library defines in its dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
    // The posix format puts the symbol name first on each line, so reading one field is enough.
    // The quotes keep a path with spaces in one piece.
    const std::string command = "nm -D --defined-only --format=posix '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::set<std::string> names;
    if (!pipe) {
        // An empty set differs from the nine expected names, so the test fails when nm cannot be
        // started.
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(LibraryTest, ExportsExactlyTheNineCalls) {
    const std::set<std::string> expected = {"Open",       "Read",        "Write",
                                            "DevIoCtl",   "ReadSlot",    "WriteSlot",
                                            "StatusSlot", "VersionSlot", "Close"};
    EXPECT_EQ(DefinedDynamicSymbols(KESTRIX_LIBRARY_PATH), expected);
}

TEST(LibraryTest, LoadedLibraryClosesWithoutADevice) {
    // RTLD_NOW makes an unresolved symbol fail here and not at the first call.
    void* library = dlopen(KESTRIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto close = reinterpret_cast<KestrixCloseFn>(dlsym(library, "Close"));
    const auto readSlot = reinterpret_cast<KestrixReadSlotFn>(dlsym(library, "ReadSlot"));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(readSlot, nullptr);
    EXPECT_EQ(close(), 1);
    unsigned char buffer[4];
    uint32_t count = 99;
    EXPECT_EQ(readSlot(buffer, 4, &count, nullptr, 0, 0), 0);
    EXPECT_EQ(count, 0u);
    dlclose(library);
}

}  // namespace

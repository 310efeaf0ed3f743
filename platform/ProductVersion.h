#ifndef PLATFORM_PRODUCTVERSION_H
#define PLATFORM_PRODUCTVERSION_H

#include <string>

namespace platform {

// Name of the ELF section that holds a deliverable's product version, embedded at build time
// (cmake/ProductVersion.cmake): the version text and a terminating zero.
inline constexpr const char* kVersionSection = "corvane_version";

// The product version embedded in a program or library file, read from the file's sections
// without loading it; empty when the file cannot be read, is not ELF or carries none.
std::string ReadProductVersion(const std::string& path);

}  // namespace platform

#endif

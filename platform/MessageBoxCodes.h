#ifndef PLATFORM_MESSAGEBOXCODES_H
#define PLATFORM_MESSAGEBOXCODES_H

namespace platform {

// Message-box types and results keep the values of the Windows message-box flags, which the
// callers combine and compare.
inline constexpr unsigned kMbOk = 0x00000000u;
inline constexpr unsigned kMbOkCancel = 0x00000001u;
inline constexpr unsigned kMbIconExclamation = 0x00000030u;
inline constexpr unsigned kMbIconInformation = 0x00000040u;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

}  // namespace platform

#endif

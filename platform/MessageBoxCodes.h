#ifndef PLATFORM_MESSAGEBOXCODES_H
#define PLATFORM_MESSAGEBOXCODES_H

namespace platform {

// Message-box types and results keep the values of the Windows message-box flags, which the
// callers combine and compare. A type is one button set, optionally one icon and one default
// button.
inline constexpr unsigned kMbOk = 0x00000000u;
inline constexpr unsigned kMbOkCancel = 0x00000001u;
inline constexpr unsigned kMbAbortRetryIgnore = 0x00000002u;
inline constexpr unsigned kMbYesNoCancel = 0x00000003u;
inline constexpr unsigned kMbYesNo = 0x00000004u;
inline constexpr unsigned kMbRetryCancel = 0x00000005u;
inline constexpr unsigned kMbTypeMask = 0x0000000Fu;

inline constexpr unsigned kMbIconStop = 0x00000010u;
inline constexpr unsigned kMbIconQuestion = 0x00000020u;
inline constexpr unsigned kMbIconExclamation = 0x00000030u;
inline constexpr unsigned kMbIconInformation = 0x00000040u;
inline constexpr unsigned kMbIconMask = 0x000000F0u;

inline constexpr unsigned kMbDefButton1 = 0x00000000u;
inline constexpr unsigned kMbDefButton2 = 0x00000100u;
inline constexpr unsigned kMbDefButton3 = 0x00000200u;
inline constexpr unsigned kMbDefMask = 0x00000F00u;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

}  // namespace platform

#endif

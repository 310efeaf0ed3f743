#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QString>

// The named values of the 588-byte parameter image as the EEPROM dialog lists them: one list
// per block (FCT2PROF, USR3PROF, USR4PROF, USR5PROF, FCT3PROF in image order), one row per
// field, every multi-byte field big-endian.

inline constexpr int kImageBlocks = 5;

using ImageRow = std::pair<QString, QString>;  // name, value

// The rows of the block (0 to 4) read from the whole image.
std::vector<ImageRow> ImageRows(int block, const std::uint8_t* image);

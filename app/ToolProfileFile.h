#pragma once

#include <string>

#include "machine/ToolProfile.h"

// A missing file or key gives the read defaults (a tool "None" of shank 3.0 mm). False when the
// file exists but cannot be read; the record is then left as it was.
bool ReadToolProfile(ToolProfile& tool, const std::string& path);
// Doubles with "%.3f"; false when the file cannot be written or the name holds a line break.
bool WriteToolProfile(const ToolProfile& tool, const std::string& path);

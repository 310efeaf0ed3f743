#ifndef MACHINE_NATIVECOMMANDS_H
#define MACHINE_NATIVECOMMANDS_H

#include <string>
#include <string_view>
#include <vector>

// A native TQL-1 text cut into single commands, for the converter's native reader, which reads
// one command per call and never the text that follows it in the same call. Each command ends
// with ";", which ends its parameter list. The command set is decided as the reader decides
// it, from the first command: two letters select the two-letter (plotter) set, so that
// "PUPA0 0" gives "PU;" and "PA0 0;"; anything else the one-letter set. Labels keep their
// text up to the terminator.
std::vector<std::string> SplitNativeCommands(std::string_view text);

#endif

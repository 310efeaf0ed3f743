// The label commands of command mode 1 that draw: a mark at the current position, and a line
// of text up to its CR or LF with the bytes from 0x80 mapped by the code page of "U".
#pragma once

namespace tolvex {

int mode1_n();  // [n] mark 1 to 15
int mode1_p();  // text up to CR or LF

}  // namespace tolvex

// A sheet of one character set drawn by the built library: the codes 0x20 to 0x7F, each in
// its own cell on a base line and a cap line, then sample lines of letter pairs and accented
// letters written as one label, as a picture of the pen-down strokes.
#pragma once

#include <QImage>
#include <string>
#include <vector>

// The sample lines of a set (its kind decides on which side of a letter an accent goes).
std::vector<std::string> sheet_samples(int set);
QImage glyph_sheet(int set);

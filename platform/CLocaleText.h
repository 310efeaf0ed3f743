#pragma once

#include <string>

// printf, sscanf and atof in the C locale, whatever locale the process runs under: numbers in
// files, command texts and protocol words always use a decimal point.
namespace ctext {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number of fields assigned, as sscanf; fields it does not reach keep their values.
int Scan(const std::string& text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// The leading number of the text, 0.0 when there is none.
double ToDouble(const std::string& text);

}  // namespace ctext

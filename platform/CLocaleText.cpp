/*
 * Wraps the C library's formatting and scanning so that each call runs under the C locale. Every
 * function opens a CLocaleScope first, which swaps the locale of the calling thread alone and puts
 * the earlier one back on return, so other threads are unaffected.
 */
#include "platform/CLocaleText.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ctext {
namespace {

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        // Made once, on first use, then shared by all scopes and kept until the process ends.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t m_previous;
};

}  // namespace

std::string Format(const char* format, ...) {
    const CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the writing pass needs one of its own.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0u, '\0');
    if (size > 0) {
        // The extra byte is the terminator, which lands on the string's own: "2.5" has size 3 and
        // writes 4 bytes.
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}

int Scan(const std::string& text, const char* format, ...) {
    const CLocaleScope scope;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text.c_str(), format, args);
    va_end(args);
    // Empty text makes vsscanf return EOF, a negative value, reported as no fields.
    return n < 0 ? 0 : n;
}

double ToDouble(const std::string& text) {
    const CLocaleScope scope;
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace ctext

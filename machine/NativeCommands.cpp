/*
 * Cuts a text into commands in one forward pass over a borrowed view. A look at the first command
 * settles the name length for the whole text. Then each round skips separators, reads a name and
 * runs over its parameters, and the stretch passed is copied out with one closing semicolon. The
 * name and parameter steps share the read position and the upper-cased name, so they must run in
 * that order.
 */
#include "machine/NativeCommands.h"

namespace {

constexpr char kEscape = 0x1B;
constexpr char kLabelEnd = 0x03;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsNumber(char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == '.';
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ';' || c == ',' || c == '\n' || c == '\r' || c == kEscape;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

class Splitter {
public:
    explicit Splitter(std::string_view text) : m_text(text) {}

    std::vector<std::string> Run() {
        m_twoLetter = FirstCommandIsPair();
        std::vector<std::string> commands;
        // Each round moves on by at least one character, because ReadName consumes something for
        // whatever SkipSeparators stopped at; without that the loop would not end.
        while (SkipSeparators()) {
            const std::size_t start = m_at;
            ReadName();
            ReadParameters();
            std::string command(m_text.substr(start, m_at - start));
            // Separators picked up with the parameters go, so "PA0 0 " becomes "PA0 0;". A label
            // closed by its terminator keeps its trailing blanks, as 0x03 is not a separator.
            while (!command.empty() && IsSeparator(command.back())) {
                command.pop_back();
            }
            command += ';';
            commands.push_back(std::move(command));
        }
        return commands;
    }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Here() const { return AtEnd() ? '\0' : m_text[m_at]; }

    bool SkipSeparators() {
        while (!AtEnd() && IsSeparator(Here())) {
            ++m_at;
        }
        return !AtEnd();
    }

    void SkipBlanks() {
        while (Here() == ' ') {
            ++m_at;
        }
    }

    // As the reader's mode detection: past "!" device commands, a first command of two
    // letters (the second not a line end) is a plotter command.
    bool FirstCommandIsPair() const {
        std::size_t i = 0;
        while (i < m_text.size()) {
            const char c = m_text[i];
            if (IsSeparator(c)) {
                ++i;
            } else if (c == '!') {
                ++i;
                while (i < m_text.size() && m_text[i] == ' ') {
                    ++i;
                }
                // A number after "!" settles the one-letter set at once; other "!" commands are
                // passed over up to their semicolon.
                if (i < m_text.size() && StartsNumber(m_text[i])) {
                    return false;
                }
                while (i < m_text.size() && m_text[i] != ';') {
                    ++i;
                }
            } else {
                std::size_t j = i + 1;
                while (j < m_text.size() && m_text[j] == ' ') {
                    ++j;
                }
                return IsLetter(c) && j < m_text.size() && IsLetter(m_text[j]);
            }
        }
        return false;
    }

    void ReadLetters(int count) {
        for (int read = 0; read < count && !AtEnd(); ++read) {
            // Blanks may stand between the letters: "P U" gives the name PU, while the copied
            // command keeps the blank.
            SkipBlanks();
            if (!IsLetter(Here())) {
                return;
            }
            m_name += Upper(Here());
            ++m_at;
        }
    }

    void ReadName() {
        m_name.clear();
        const char c = Here();
        if (c == '!') {
            ++m_at;
            SkipBlanks();
            if (!StartsNumber(Here())) {
                // The mark stays in the name, so "!" commands never match the names ReadParameters
                // treats specially. After "^" the name is the bare letters, so "^LB" is read as a
                // label even in the one-letter set.
                m_name = "!";
                ReadLetters(2);
            }
        } else if (c == '^') {
            ++m_at;
            ReadLetters(2);
        } else if (IsLetter(c)) {
            ReadLetters(m_twoLetter ? 2 : 1);
        } else {
            ++m_at;  // "@", "_" or a stray character: the reader decides what it is
        }
    }

    // Up to the next command: numbers, their separators and exponents. A label's text runs to
    // its terminator; the plotter commands that take one character take it.
    void ReadParameters() {
        if (m_name == "LB") {
            while (!AtEnd() && Here() != kLabelEnd) {
                ++m_at;
            }
            if (!AtEnd()) {
                ++m_at;
            }
            return;
        }
        // The character is taken whatever it is, so a letter here does not start a new command; a
        // semicolon means that none was given.
        if ((m_name == "DT" || m_name == "SM") && !AtEnd() && Here() != ';') {
            ++m_at;
            return;
        }
        while (!AtEnd()) {
            const char c = Here();
            if (c == ';' || c == '!' || c == '^') {
                return;
            }
            if (IsLetter(c)) {
                // An E belongs to the number only between a digit and a digit or minus: in the
                // one-letter set "Z1.5E-3X2" gives "Z1.5E-3;" and "X2;".
                const bool exponent = (c == 'E' || c == 'e') && m_at > 0 &&
                                      IsDigit(m_text[m_at - 1]) && m_at + 1 < m_text.size() &&
                                      (IsDigit(m_text[m_at + 1]) || m_text[m_at + 1] == '-');
                if (!exponent) {
                    return;
                }
            }
            ++m_at;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_twoLetter = false;
    std::string m_name;
};

}  // namespace

std::vector<std::string> SplitNativeCommands(std::string_view text) {
    return Splitter(text).Run();
}

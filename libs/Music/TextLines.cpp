/*
 * Trims, parses and cleans text for the key = value readers, and walks such a text one line at a
 * time, remembering the line of each key so that repeats and later faults can name it. The first
 * fault writes the error and ends the walk.
 */
#include "TextLines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Music {

std::string TrimLine(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    // An all-blank line gives the empty string.
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool ParseFiniteNumber(const std::string& text, double& value)
{
    // Needed because strtod on an empty string stops at the terminator and would pass it as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // errno catches out-of-range values; *end rejects trailing text, trailing blanks included,
    // though strtod skips leading ones; isfinite rejects "inf" and "nan", which strtod accepts.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void MakePrintable(std::string& text)
{
    // Bytes from 0x80 up are kept, so UTF-8 text survives.
    for (char& c : text)
        if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
}

KeyValueLines::KeyValueLines(const std::string& text, const std::string& source, std::string& error)
    : m_lines(text), m_source(source), m_error(error)
{
}

bool KeyValueLines::next(std::string& key, std::string& value)
{
    std::string line;
    while (std::getline(m_lines, line)) {
        // Every line is counted, blank and comment lines too, so numbers match the file.
        ++m_number;
        if (line.find('\0') != std::string::npos) return fail("not a text line");
        const std::string trimmed = TrimLine(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // Split at the first '=', so a value may itself hold '='.
        const auto eq = trimmed.find('=');
        if (eq == std::string::npos) return fail("expected 'key = value', found '" + trimmed + "'");
        key = TrimLine(trimmed.substr(0, eq));
        value = TrimLine(trimmed.substr(eq + 1));
        // The repeat is checked before recording, so the first line of a key is the one kept and
        // named.
        if (const auto previous = m_seen.find(key); previous != m_seen.end())
            return fail("'" + key + "' again (first given on line " + std::to_string(previous->second) + ")");
        m_seen[key] = m_number;
        if (value.empty()) return fail("'" + key + "' has no value");
        return true;
    }
    m_done = true;
    return false;
}

bool KeyValueLines::fail(std::string why)
{
    // The message quotes the line: it stays one printable line whatever the file holds.
    MakePrintable(why);
    // After the end the line number is left out, for a fault of the whole text.
    m_error = m_source + (m_done ? std::string() : ":" + std::to_string(m_number)) + ": " + why;
    m_done = true;
    return false;
}

int KeyValueLines::lineOf(const std::string& key) const
{
    const auto it = m_seen.find(key);
    return it == m_seen.end() ? 0 : it->second;
}

} // namespace Music

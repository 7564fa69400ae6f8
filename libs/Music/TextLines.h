#ifndef MUSIC_TEXTLINES_H
#define MUSIC_TEXTLINES_H

// Pieces shared by the readers of the `key = value` files (instruments, piano
// profiles).

#include <map>
#include <sstream>
#include <string>

namespace Music {

// The lines of a `key = value` text, one at a time: blank lines and comments
// ('#') are skipped, and a line that holds a NUL, has no '=', no value, or a
// key given before is a fault. Faults are written to `error` as one printable
// line "SOURCE:LINE: why".
class KeyValueLines
{
public:
    KeyValueLines(const std::string& text, const std::string& source, std::string& error);
    // The next line's key and value; false at the end of the text or at a fault.
    bool next(std::string& key, std::string& value);
    // Writes the fault `why` of the current line ("SOURCE: why" after the end,
    // for a fault of the whole text) and returns false.
    bool fail(std::string why);
    // The line where `key` was given, 0 if it was not.
    int lineOf(const std::string& key) const;

private:
    std::istringstream m_lines;
    std::string m_source;
    std::string& m_error;
    int m_number = 0;
    bool m_done = false;
    std::map<std::string, int> m_seen; // key -> line, to name both lines of a repeated key
};

// Without the blanks, tabs and carriage returns at either end.
std::string TrimLine(const std::string& s);
// A whole finite number, nothing else; false leaves `value` alone.
bool ParseFiniteNumber(const std::string& text, double& value);
// Control characters turned into '?', so that a message quoting a file stays one printable line.
void MakePrintable(std::string& text);

} // namespace Music

#endif

// Copyright signature check: the user's signature keys (one per line of
// "CVT Copyright.txt" in the program folder) are looked for in the texts of
// a MIDI file. A key counts only as a whole word: the characters around it
// must be separators (digits, punctuation, the blank) or the text's ends.
// Only the first occurrence of a key in a text is examined, and only the
// first matching text of a file raises the alert.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace smf {

// Full path of the signature keys file.
QString copyrightKeysPath();

// The keys, trimmed of blanks, empty lines dropped, lower-cased (Windows-1252).
struct CopyrightKeys {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<std::string> keys;
};

// Reads the keys file once. A missing file gives no keys (status Missing);
// an existing file that cannot be read gives no keys and status Unreadable.
CopyrightKeys loadCopyrightKeys(const QString& path);
// The keys of a file's text (CR LF, LF or CR line ends).
std::vector<std::string> parseCopyrightKeys(std::string_view fileText);

// True for the 34 separator characters: the double quote and
// 0123456789!()_-\/[]{}:;'`.,| +*<>
bool isCopyrightSeparator(char c);

// True when one of the (lower-cased) keys stands as a whole word at its
// first occurrence in `text`, compared without regard to letter case.
bool copyrightKeyFound(std::string_view text, const std::vector<std::string>& keys);

// The check of one scan: keys read lazily once, the first hit remembered.
class CopyrightCheck {
public:
    explicit CopyrightCheck(QString keysPath = copyrightKeysPath());
    // Compares one text unless a hit was already found. Returns true on the hit.
    bool check(std::string_view text);

    bool found() const { return m_found; }
    const std::string& matchedText() const { return m_matched; }
    // Caption of the alert label: the matched text between two blanks.
    std::string alertCaption() const { return " " + m_matched + " "; }
    // True once a keys file that exists could not be read.
    bool keysUnreadable() const { return m_loaded && m_keys.status == CopyrightKeys::Status::Unreadable; }
    const QString& keysPath() const { return m_path; }

private:
    QString m_path;
    CopyrightKeys m_keys;
    bool m_loaded = false;
    bool m_found = false;
    std::string m_matched;
};

} // namespace smf

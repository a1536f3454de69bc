// Copyright signature check: the user's signature keys (one per line of
// "CVT Copyright.txt" in the program folder) are looked for in the texts of
// a MIDI file. A key counts only as a whole word: the characters around it
// must be separators (digits, punctuation, the blank) or the text's ends.
// Only the first occurrence of a key in a text is examined, and only the
// first matching text of a file raises the alert.
//
// Keys are characters, not bytes: the file holds them as UTF-8 after a
// byte order mark (any alphabet), or as Windows-1252 (the files of older
// versions, and keys that page can hold, which stay as they always were).
// A MIDI text is compared as decoded with the chosen code page.
#pragma once

#include "common/textCodec.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace smf {

// Full path of the signature keys file.
QString copyrightKeysPath();

// The keys, trimmed of blanks, empty lines dropped, lower-cased.
struct CopyrightKeys {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<QString> keys;
};

// The text of a keys file's bytes: UTF-8 after a byte order mark,
// Windows-1252 without one.
QString copyrightKeysText(std::string_view fileBytes);
// The bytes a keys file is written with: Windows-1252 when that page holds
// every character (as older versions wrote it), else a byte order mark and
// UTF-8, so that keys in any alphabet read back whole.
std::string copyrightKeysBytes(const QString& text);

// Reads the keys file once. A missing file gives no keys (status Missing);
// an existing file that cannot be read gives no keys and status Unreadable.
CopyrightKeys loadCopyrightKeys(const QString& path);
// The keys of a file's bytes (CR LF, LF or CR line ends).
std::vector<QString> parseCopyrightKeys(std::string_view fileBytes);

// True for the 34 separator characters: the double quote and
// 0123456789!()_-\/[]{}:;'`.,| +*<>
bool isCopyrightSeparator(char c);

// True when one of the (lower-cased) keys stands as a whole word at its
// first occurrence in `text`, compared without regard to letter case.
bool copyrightKeyFound(const QString& text, const std::vector<QString>& keys);

// The check of one scan: keys read lazily once, the first hit remembered.
// Texts are decoded with `decoding` (the user's code page choice) for the
// comparison; the matched text is kept as its bytes.
class CopyrightCheck {
public:
    explicit CopyrightCheck(QString keysPath = copyrightKeysPath(), textcodec::TextDecoding decoding = {});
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
    textcodec::TextDecoding m_decoding;
    CopyrightKeys m_keys;
    bool m_loaded = false;
    bool m_found = false;
    std::string m_matched;
};

} // namespace smf

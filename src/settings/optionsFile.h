// "CVT Options.ini" in the program folder: options that came after the
// settings file's layout was fixed (the code page of MIDI texts, later the
// karaoke window's look). Keeping them apart leaves "Corvatune.ini" byte
// for byte as it always was.
//
// The file is small INI text: "[Section]" lines and "Key=Value" lines,
// Windows-1252 bytes with CR LF line ends. Section and key names are
// compared without regard to case. Lines the program does not know (other
// keys, comments) are kept when the file is written back.
#pragma once

#include "common/textCodec.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kOptionsFileName = "CVT Options.ini";

class OptionsFile {
public:
    // programFile("CVT Options.ini").
    static QString defaultPath();

    // Reads the file. A file that does not exist reads as empty (every
    // option at its default) and is no failure; a file that exists but
    // cannot be read returns false with the reason in `message`.
    bool load(const QString& path, QString* message = nullptr);
    // The same from text (Windows-1252 bytes, any line ends).
    void setText(std::string_view text);

    // The value of `key` in `section`, trimmed; nothing when absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the value where the key is, or adds the key to its section
    // (the section at the end of the file when it is new).
    void setValue(const QString& section, const QString& key, const QString& value);

    // The file's text as it would be written.
    std::string text() const;
    // Writes the text atomically (common/fileSystem.h); empty on success,
    // otherwise a message naming the file and the cause.
    QString save(const QString& path) const;

    // Changes the program folder's options file: loads it, lets `edit` set
    // values, writes it back; empty on success, otherwise the message. A
    // file that exists but cannot be read is left alone: writing it would
    // lose its other lines.
    static QString change(const std::function<void(OptionsFile&)>& edit);

private:
    // Index of the "[section]" line, or nothing.
    std::optional<size_t> sectionLine(const QString& section) const;

    std::vector<std::string> m_lines;   // without line ends
};

// The code page choice: section [Texts], keys CodePage (a name that
// textcodec::parseCodePageName takes) and Automatic (0 or 1). Missing or
// unknown values give the default: Western, Automatic off.
textcodec::TextDecoding textDecodingFrom(const OptionsFile& options);
void setTextDecoding(OptionsFile& options, const textcodec::TextDecoding& choice);

// The choice stored in the program folder's options file; the default when
// the file is missing or unreadable.
textcodec::TextDecoding loadTextDecoding();
// Stores the choice there, keeping the file's other lines. Empty on
// success, otherwise a message that says what could not be read or written.
QString saveTextDecoding(const textcodec::TextDecoding& choice);

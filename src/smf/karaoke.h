// Karaoke conventions in Text meta events: a file announces itself with
// "@KMIDI KARAOKE", fields are "@" plus a letter, lyric syllables are plain
// texts where "\" starts a paragraph and "/" a line. The information
// scanner collects a track's texts in one buffer; while that buffer starts
// with the marker "KAR???" the texts are read as karaoke.
#pragma once

#include <string>
#include <string_view>

namespace smf {

inline constexpr std::string_view kKaraokeMarker = "KAR???";

// True when the text buffer is in karaoke mode (starts with the marker).
bool isKaraokeBuffer(std::string_view buffer);

// Classifies one text event and adds its line (or syllable) to the text
// buffer. `text` is changed in place to what the copyright check is to
// compare: the field value for @I, @T, @W, @K, @V; nothing for the
// identifier, @L and lyrics starting with "\" or "/"; otherwise unchanged.
void textEventAppend(std::string& buffer, std::string& text);

// The text buffer at the start of the next track: the bare marker when the
// buffer is in karaoke mode and holds more than the marker, else empty.
void textBufferNextTrack(std::string& buffer);

// What the buffer adds to the report at the end of a track: in karaoke mode
// CR LF and everything after the marker, otherwise the buffer unchanged.
std::string textBufferOutput(std::string_view buffer);

} // namespace smf

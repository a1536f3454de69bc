/*
 * Reads Text events by the karaoke conventions into one track's text buffer. textEventAppend puts
 * the marker at the head of an empty buffer when the text is the identifier, and from then on
 * formats fields and lyric lines while the marker stays. textBufferNextTrack carries the mode into
 * the next track, and textBufferOutput strips the marker when the buffer is written into the
 * report.
 */
#include "smf/karaoke.h"

namespace smf {

namespace {

constexpr std::string_view kIdentifier = "@KMIDI KARAOKE";

std::string_view from(std::string_view text, size_t index)
{
    // substr with a start past the end throws, so texts shorter than the index give an empty view
    // instead.
    return index < text.size() ? text.substr(index) : std::string_view();
}

} // namespace

bool isKaraokeBuffer(std::string_view buffer)
{
    return buffer.substr(0, kKaraokeMarker.size()) == kKaraokeMarker;
}

void textEventAppend(std::string& buffer, std::string& text)
{
    // The identifier switches the mode only on an empty buffer; the text is cleared so the
    // identifier is not compared.
    if (buffer.empty() && std::string_view(text).substr(0, kIdentifier.size()) == kIdentifier) {
        buffer.assign(kKaraokeMarker);
        buffer += "Karaoke information in Text events.";
        text.clear();
        return;
    }
    if (!isKaraokeBuffer(buffer)) {
        buffer += "\r\nText event: ";
        buffer += text;
        return;
    }
    // In karaoke mode an empty text adds nothing and is left empty.
    if (text.empty())
        return;

    const std::string_view rest2 = from(text, 2); // after "@" and the letter
    const std::string_view rest1 = from(text, 1); // after "\" or "/"
    if (text[0] == '@') {
        const char letter = text.size() > 1 ? text[1] : '\0';
        const char* label = nullptr;
        bool keepRest = true; // the field value goes on to the copyright check
        switch (letter) {
        case 'I': label = "Karaoke Info: "; break;
        case 'L': label = "Karaoke Language: "; keepRest = false; break;
        case 'T': label = "Karaoke Title: "; break;
        case 'W': label = "Karaoke Warning: "; break;
        case 'K': label = "Karaoke Identifier: "; break;
        case 'V': label = "Karaoke Format Version: "; break;
        default: break;
        }
        buffer += "\r\n";
        if (label) {
            buffer += label;
            buffer += rest2;
            text = keepRest ? std::string(rest2) : std::string();
        } else {
            // Unknown field letter: shown with a question mark, text kept whole.
            buffer += "Karaoke ";
            // A bare "@" has no letter to show and gives "Karaoke (?): ".
            if (text.size() > 1)
                buffer += letter;
            buffer += "(?): ";
            buffer += rest2;
        }
        return;
    }
    if (text[0] == '\\') {
        // "\" starts a paragraph with an empty line before it; "/" below starts just a new line.
        buffer += "\r\n\r\nKaraoke Lyric: ";
        buffer += rest1;
        text.clear();
        return;
    }
    if (text[0] == '/') {
        buffer += "\r\nKaraoke Lyric: ";
        buffer += rest1;
        text.clear();
        return;
    }
    // A plain syllable continues the current line.
    buffer += text;
}

void textBufferNextTrack(std::string& buffer)
{
    // A buffer holding only the marker is cleared, so karaoke mode ends for a following track with
    // no karaoke text; one with content is reset to the bare marker.
    if (isKaraokeBuffer(buffer) && buffer.size() > kKaraokeMarker.size())
        buffer.assign(kKaraokeMarker);
    else
        buffer.clear();
}

std::string textBufferOutput(std::string_view buffer)
{
    if (isKaraokeBuffer(buffer))
        return "\r\n" + std::string(buffer.substr(kKaraokeMarker.size()));
    return std::string(buffer);
}

} // namespace smf

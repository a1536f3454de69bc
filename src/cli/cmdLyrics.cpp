// corvatune-cli lyrics [--codepage NAME] FILE: the lyrics of FILE as the
// karaoke window shows them, one line per line of the song:
//
//   Title: <each @T field, or the first track's name>
//   Language: <the @L field, when there is one>
//   Lyrics: Soft Karaoke (text events) | Lyric events
//   <empty line>
//   m:ss.mmm<TAB>line          (the time its first syllable is sung)
//
// with an empty line between pages. A file without lyrics prints its title
// and "No lyrics in this file". Texts are printed in UTF-8, decoded with the
// code page of the program folder's "CVT Options.ini" or --codepage.
#include "cli/codePageOption.h"
#include "cli/commands.h"

#include "settings/optionsFile.h"
#include "smf/lyrics.h"

#include <string>

namespace {

std::string utf8(std::string_view bytes, textcodec::CodePage page)
{
    return textcodec::decode(bytes, page).toStdString();
}

} // namespace

int cmdLyrics(const QStringList& arguments)
{
    QStringList args = arguments;
    std::optional<textcodec::TextDecoding> choice;
    if (!takeCodePageOption(args, choice))
        return kExitUsage;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli lyrics [--codepage NAME] FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitFailed;

    const smf::Lyrics lyrics = smf::lyricsOfFile(path);
    if (!lyrics.ok) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(path, QString::fromStdString(lyrics.error)));
        return kExitFailed;
    }
    const textcodec::CodePage codePage = lyrics.displayPage(choice ? *choice : loadTextDecoding());

    std::string out;
    if (lyrics.titles.empty()) {
        if (!lyrics.trackName.empty())
            out += "Title: " + utf8(lyrics.trackName, codePage) + '\n';
    } else {
        for (const std::string& t : lyrics.titles)
            out += "Title: " + utf8(t, codePage) + '\n';
    }
    if (!lyrics.language.empty())
        out += "Language: " + utf8(lyrics.language, codePage) + '\n';

    switch (lyrics.source) {
    case smf::LyricSource::None:
        out += std::string(smf::kNoLyricsText) + '\n';
        writeStdout(out);
        return kExitOk;
    case smf::LyricSource::SoftKaraoke:
        out += "Lyrics: Soft Karaoke (text events)\n";
        break;
    case smf::LyricSource::LyricEvents:
        out += "Lyrics: Lyric events\n";
        break;
    }
    size_t lastPage = size_t(-1);
    for (const smf::LyricLine& line : lyrics.lines) {
        if (line.page != lastPage)
            out += '\n';   // before the first page too: ends the heading
        lastPage = line.page;
        out += smf::lyricTimeText(line.ms) + '\t' + utf8(line.text, codePage) + '\n';
    }
    writeStdout(out);
    return kExitOk;
}

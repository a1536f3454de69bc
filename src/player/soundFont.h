// Where the General MIDI SoundFont for the synthesizer is found.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace player {

// The files tried, in order: the file chosen in the sound options
// (player/soundChoice.h), the system's default General MIDI SoundFont
// links, then the Debian SoundFont packages' own file names. The variable
// CORVATUNE_SOUNDFONT, when set, names the only file tried.
QStringList soundFontCandidates();

// The first candidate that exists; empty when none does.
QString findSoundFont();

// Where SoundFonts are kept: the system's folders, then the user's own.
QStringList soundFontFolders();
// The .sf2 and .sf3 files in `folders` and their subfolders (names matched
// without regard to case), folder by folder, each folder's sorted.
QStringList findSoundFontFiles(const QStringList& folders);

// Why there is no SoundFont to load: the files tried and what to do.
std::string noSoundFontText();

} // namespace player

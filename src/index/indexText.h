// The texts of an index file: file names as the index shows them, the
// size, play-time and date parts of a file line, the directory summaries,
// the header lines and the closing captions of a run.
//
// Index files are 8-bit Windows-1252 text with CR LF line ends; functions
// that return std::string return those bytes. File names and paths go in as
// the file system's own bytes, texts of the program and the locale as
// Windows-1252.
#pragma once

#include "settings/iniFile.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <string>

namespace midiindex {

inline constexpr const char* kIndexingCaption = "Indexing MIDI files\nThis may hurt your patience...";
inline constexpr const char* kCanceledCaption = "Indexing canceled by user!";
inline constexpr const char* kCorruptMarker = " *** This file is corrupt or in a wrong format ! ***";
inline constexpr const char* kCantReadMidi = "Can't read MIDI";
inline constexpr const char* kCrLf = "\r\n";
// Width to which rulers and summaries are laid out.
inline constexpr int kLineWidth = 80;

// A check box state counts as on only when it is 1.
inline bool isOn(int state)
{
    return state == 1;
}

// Lower-cases the whole name, then upper-cases its first character and each
// character after one of " _-,();". The extension is part of the name:
// "rock AND roll(live).MID" -> "Rock And Roll(Live).mid".
QString fileNameNormalize(const QString& name);

// The name as a file line shows it: normalised when that option is on, and
// without its last four characters (the extension) when that one is on.
QString indexedFileName(const QString& fileName, const SettingsStore::Index& settings);

// A file's size in tenths of a kilobyte, cut toward zero (400 bytes -> 3).
int64_t kilobyteTenths(uint64_t bytes);
// "0.3 KB", "00 KB" (below 0.1 KB), "10 KB", "12.5 KB".
std::string fileSizeText(int64_t tenths);
// Minutes and two-digit seconds of whole seconds: "3:05", "65:00".
std::string playTimeText(int64_t milliseconds);

// A file's modification time (seconds since the epoch) in local time,
// formatted with the date pattern of the settings ("MM/dd/yy": "12/05/98").
// Safe to call from several threads at once.
std::string fileDateText(int64_t modifiedSeconds, const QString& pattern, const QLocale& locale);

// " 12 MIDIs" and, with sizes, ",  1234.5 KB" after it, right-aligned to
// 80 columns. One file reads " 1 MIDI".
std::string summaryText(int64_t files, bool withSize, int64_t kilobyteTenths);
// A line of `count` "-".
std::string dashes(size_t count);

// The first lines of the main index, up to the first directory block:
// "Index created ...", empty line, "Directory : ...", the sub-directory
// line, the file-names line and (with any detail on) the file-info line.
std::string mainIndexHeader(const QString& startDirectory, const SettingsStore::Index& settings,
                            const QDateTime& created, const QLocale& locale);
// The first lines of a sub-index: its heading and dashes, "Index created
// ...", the file-names line and an empty line. `heading` in bytes.
std::string subIndexHeader(const std::string& heading, const SettingsStore::Index& settings,
                           const QDateTime& created, const QLocale& locale);
// "Saturday, 05 December 1998, 14:03:12" (day and month names of `locale`).
std::string createdText(const QDateTime& created, const QLocale& locale);

// A line of the error log: "05-Dec-98 4:56:12 Can't read MIDI: /music/bad.mid".
std::string errorLogLine(const QDateTime& when, const QLocale& locale, const char* what, const QString& path);

// "1 hour 2 minutes 5 seconds ": the non-zero parts of a duration, each
// followed by a blank; empty for 0.
QString elapsedText(int64_t seconds);
// "Indexing completed in 1 minute 5 seconds ", or "Indexing completed"
// when no whole second passed.
QString completedCaption(int64_t seconds);

} // namespace midiindex

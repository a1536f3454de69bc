// Names of the index files, from the index settings. The index builder
// names the files it writes with these, and the index settings window shows
// the same names in its two labels, so the labels never promise a name the
// builder does not use.
#pragma once

#include "settings/iniFile.h"

#include <QString>

namespace midiindex {

// Stands for the directory's own name in the sub-index label.
inline constexpr const char* kDirNamePlaceholder = "DirName";

// The prefix put before every index file name: the trimmed prefix text when
// the prefix box is on, otherwise empty.
QString indexPrefix(const SettingsStore::Index& settings);

// The main index's file name in the program folder: prefix + main name +
// "." + extension, e.g. "index.lst".
QString mainIndexName(const SettingsStore::Index& settings);

// The sub-index's file name inside an indexed directory whose own name (the
// last component of its path) is `directoryName`: prefix + (the main name
// when "use main index name" is on, otherwise the directory's name) + "." +
// extension, e.g. "Pop.lst". A directory without a name of its own (the
// file-system root) takes the main name.
QString subIndexName(const SettingsStore::Index& settings, const QString& directoryName);

// The index settings window's labels: " Main-index file: index.lst" and
// " Sub-index file: DirName.lst" (the placeholder stands for the directory).
QString mainIndexLabel(const SettingsStore::Index& settings);
QString subIndexLabel(const SettingsStore::Index& settings);

} // namespace midiindex

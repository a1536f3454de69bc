#include "index/indexNames.h"

#include "common/fileNames.h"

namespace midiindex {

namespace {

// The texts are typed by the user (or edited in the settings file), so each
// goes through the file-name cleaner: no part can lead the index into
// another folder. An empty main name or extension would give a hidden file
// named ".lst" or a name ending in "."; the designed defaults stand in, as
// the settings window puts them back when a field is left empty.
QString cleaned(const QString& text)
{
    return fileNameCheck(text.trimmed());
}

QString mainName(const SettingsStore::Index& s)
{
    const QString name = cleaned(s.standardFileData);
    return name.isEmpty() ? SettingsStore::Index().standardFileData : name;
}

QString extension(const SettingsStore::Index& s)
{
    QString ext = cleaned(s.indexExtension);
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext.isEmpty() ? SettingsStore::Index().indexExtension : ext;
}

QString fileName(const SettingsStore::Index& s, const QString& base)
{
    return indexPrefix(s) + base + QLatin1Char('.') + extension(s);
}

} // namespace

QString indexPrefix(const SettingsStore::Index& s)
{
    return s.prefix == 1 ? cleaned(s.prefixData) : QString();
}

QString mainIndexName(const SettingsStore::Index& s)
{
    return fileName(s, mainName(s));
}

QString subIndexName(const SettingsStore::Index& s, const QString& directoryName)
{
    const bool ownName = s.standardFile != 1 && !directoryName.isEmpty();
    return fileName(s, ownName ? directoryName : mainName(s));
}

QString mainIndexLabel(const SettingsStore::Index& s)
{
    return QStringLiteral(" Main-index file: ") + mainIndexName(s);
}

QString subIndexLabel(const SettingsStore::Index& s)
{
    return QStringLiteral(" Sub-index file: ") + subIndexName(s, QLatin1String(kDirNamePlaceholder));
}

} // namespace midiindex

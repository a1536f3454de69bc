// The program's own name and version numbers.
#pragma once

#include <QString>

namespace appinfo {

inline constexpr int versionMajor = CORVATUNE_VERSION_MAJOR;
inline constexpr int versionMinor = CORVATUNE_VERSION_MINOR;
inline constexpr int versionRevision = CORVATUNE_VERSION_REVISION;

inline QString productTitle() { return QStringLiteral("Corvatune"); }

// "2.0", with the revision digits appended directly when it is not 0 ("2.01").
QString versionText();

} // namespace appinfo

// Paths as the file system spells them. A file name on this platform is a
// string of bytes; most are UTF-8, but collections copied from old machines
// hold names in 8-bit code pages ("caf\xE9.mid") that no UTF-8 decoder can
// give back. The program carries every path as a QString in which each byte
// that is not part of valid UTF-8 is held as the lone surrogate U+DC80 + byte,
// so a name survives any round trip unchanged.
//
// Qt's own file classes encode such a QString lossily: every access to a
// user's file or folder goes through common/fileSystem.h, which converts
// with toNativePath(). Names are shown to the user with displayPath().
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace fsys {

// Bytes from the file system (a name or a whole path) to a path QString.
QString fromNativePath(std::string_view bytes);
// The exact bytes of a path QString, for system calls.
std::string toNativePath(const QString& path);
// The path for display: each escaped byte shown as its Windows-1252 character.
QString displayPath(const QString& path);
// True when the path holds bytes that are not valid UTF-8.
bool hasEscapedBytes(const QString& path);

} // namespace fsys

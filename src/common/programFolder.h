// The program folder: where the executable lives, unless CORVATUNE_HOME
// names another folder (tests, installs with a read-only program folder).
// Every side file of the program (settings, error log, keys, documents,
// temporary files) lives there.
#pragma once

#include <QString>

// Folder path without a trailing separator.
QString programFolder();

// Full path of a side file: programFolder() + separator + name.
// `name` is given without a leading separator ("Corvatune.ini").
QString programFile(const QString& name);

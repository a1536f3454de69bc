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

// Full path of a read-only document that comes with the program (the help,
// the development notes, the tools' documents, the GM reset song): the
// program folder's copy when it has one, otherwise the one beside the
// executable, so that a CORVATUNE_HOME folder that holds only the user's
// files still finds them. When neither exists, the program folder's path
// (whose absence the caller reports).
QString documentFile(const QString& name);

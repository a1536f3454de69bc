// The program folder and the folders of the program's own documents.
//
// The program folder holds every side file the program writes (settings,
// error log, keys, temporary exchange files). It is, in this order:
//   1. CORVATUNE_HOME when set (tests, portable copies);
//   2. the executable's folder when the program may write there and it is
//      not an installed copy (a build folder, a copy unpacked in the home);
//   3. otherwise $XDG_CONFIG_HOME/corvatune (default ~/.config/corvatune),
//      created on first use.
// An installed copy is recognised by share/corvatune beside its bin folder:
// even root, who may write to /usr/bin, keeps its settings in its home.
//
// The read-only documents (help, version notes, the tools' documents, the
// GM reset file) and the conversion tools ship with the program: they are
// looked up in the program folder first (a user's own copy wins), then
// beside the executable, then in share/corvatune and libexec/corvatune of
// the install prefix.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Folder path without a trailing separator.
QString programFolder();

// Full path of a side file: programFolder() + separator + name.
// `name` is given without a leading separator ("Corvatune.ini").
QString programFile(const QString& name);

// The folders searched for the program's shipped documents and tools,
// without duplicates, best first.
QStringList resourceFolders();

// The first existing file `name` in resourceFolders(); programFile(name)
// when none has it (the caller reports it missing under that path).
QString resourceFile(const QString& name);

// A read-only document that comes with the program (the help, the version
// notes, the tools' documents, the GM reset song): resourceFile(name).
inline QString documentFile(const QString& name)
{
    return resourceFile(name);
}

// ---- The choice itself, with every input given (tests) ---------------------

struct ProgramFolderInputs {
    QString home;            // CORVATUNE_HOME
    QString executableDir;   // the executable's folder
    QString configHome;      // XDG_CONFIG_HOME
    QString userHome;        // the user's home folder
    std::function<bool(const QString&)> writable;   // may the program write there?
};

// The program folder those inputs give (not created).
QString chooseProgramFolder(const ProgramFolderInputs& in);

// Replaces the writable test that programFolder() uses (nullptr: the real
// test, access(W_OK)). Lets tests see an unwritable folder even as root.
void setFolderWritableCheck(std::function<bool(const QString&)> check);

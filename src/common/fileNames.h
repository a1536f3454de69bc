// Cleaning of names that the user types or that come from a file's texts,
// before they become part of a file name.
#pragma once

#include <QString>

// Replaces every occurrence of each of the nine characters / \ : * ? < > |
// and the double quote by "_". Other characters stay as they are.
QString fileNameCheck(const QString& name);

// The extension of a MIDI file's name, as every name the program builds
// from it (converted, trimmed and track files, listings, copies) takes it:
// ".midi" in any case is one extension of five characters; otherwise the
// extension is the last four characters, whatever they are (".mid",
// ".kar"). A name shorter than that is all stem.
QString nameExtension(const QString& fileName);
// The name without that extension.
QString nameStem(const QString& fileName);

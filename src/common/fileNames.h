// Cleaning of names that the user types or that come from a file's texts,
// before they become part of a file name.
#pragma once

#include <QString>

// Replaces every occurrence of each of the nine characters / \ : * ? < > |
// and the double quote by "_". Other characters stay as they are.
QString fileNameCheck(const QString& name);

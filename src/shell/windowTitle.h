// Texts of the main window that do not need a window to compute.
#pragma once

#include <QString>

// Capitalises a name in place: every character lower case, except the first
// and those that follow one of " _-,();" in the input, which are upper case.
// "MY_SONG (live)" becomes "My_Song (Live)"; an apostrophe starts no word.
void nameCapitalize(QString& text);

// The main window's title, "Corvatune 2.0" (the revision digits follow the
// minor version directly when the revision is not 0).
QString programTitle();

// The main window's caption for a selected file name (empty: none): the
// capitalised name without its last four characters, " - ", the title.
QString mainCaption(const QString& selectedFileName);

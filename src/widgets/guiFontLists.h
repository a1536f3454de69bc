// The viewer's font name list: the eight fixed names that the program
// offers, or every font installed on the system, and the exchange sort
// that start-up applies to it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

namespace fontlists {

// The editable boxes of a font choice: a name box at least `minimumLength`
// characters wide, and a size box that takes a typed number as it stands
// (no completion from its list: "3" stays 3, not 30).
QComboBox* fontNameBox(QWidget* parent, int minimumLength);
QComboBox* fontSizeBox(QWidget* parent);

// The standard fixed font for character lines unless a better one is found.
inline const char* const kStandardFont = "Courier";

// Fills `box` (emptied first) with the eight fixed names, or with
// `loadAll` every installed font in the system's order, telling `note`
// "Loading font names..." and each name. Returns the standard fixed font:
// "Courier", or with `loadAll` the last installed font whose upper-cased
// name contains "COURIER" without being exactly "COURIER".
QString fill(QComboBox* box, bool loadAll, const std::function<void(const QString&)>& note = {});

// Exchange sort of a list's entries, in place: character by character by
// character code, so upper-case letters sort before lower-case ones.
void fontSort(QComboBox* box);

// The installed font names in the system's order. Replaceable, since the
// fonts of a test machine are not those of a user's; an empty function
// restores the system's list (QFontDatabase::families()).
using SystemFontList = std::function<QStringList()>;
void setSystemFontList(const SystemFontList& list);

} // namespace fontlists

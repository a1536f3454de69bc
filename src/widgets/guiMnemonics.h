// The letters of menu captions: "&Copy" is reached with C. Within one menu
// every item needs a letter of its own, or Alt and that letter reaches the
// wrong item (or a sub-menu, whose next Return then picks its first entry).
#pragma once

#include <QChar>
#include <QSet>
#include <QString>

// The letter after the first single "&" ("&&" is a plain "&"), in upper
// case; a null character when the caption has none.
QChar mnemonicOf(const QString& caption);

// The caption with a letter that is not in `taken`: its own when that is
// free, else the first free letter that starts a word, else any free
// letter or digit; with none free the caption keeps no letter at all. The
// letter chosen is added to `taken`. The text shown stays the same.
QString withFreeMnemonic(const QString& caption, QSet<QChar>& taken);

// The question the windows ask before a file that exists would be
// replaced: a message box "msgReplace" with the buttons cmdReplace
// "&Replace", cmdKeepBoth "&Keep both" (the new file gets a free name such
// as "Song-Copy (2).mid") and cmdCancel "Cancel" (the default; Escape too).
#pragma once

#include "common/replaceChoice.h"

class QWidget;

// Asks over `parent`; the answer for `path`.
ReplaceChoice replaceAsk(QWidget* parent, const QString& path, ReplaceReason reason);
// The same, as the core's callback.
AskReplace replaceAsker(QWidget* parent);

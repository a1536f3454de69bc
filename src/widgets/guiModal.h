// Runs the program's modal dialogs (file-open and colour dialogs). The
// runner is replaceable so that tests can answer a dialog that has been
// fully set up, without an event loop; the default runs exec().
#pragma once

#include <functional>

class QDialog;

namespace modal {

using Runner = std::function<int(QDialog&)>;

// Runs the dialog; returns its result code (QDialog::Accepted or Rejected).
int run(QDialog& dialog);
// Replaces the runner; an empty runner restores exec().
void setRunner(Runner runner);

} // namespace modal

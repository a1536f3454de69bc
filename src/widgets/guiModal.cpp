/*
 * Keeps one process-wide runner in a function-local static, so it exists before the first call.
 */
#include "widgets/guiModal.h"

#include <QDialog>

namespace modal {

namespace {
Runner& current()
{
    static Runner runner;
    return runner;
}
} // namespace

int run(QDialog& dialog)
{
    // An empty std::function tests false, so exec() runs then.
    if (current())
        return current()(dialog);
    return dialog.exec();
}

void setRunner(Runner runner)
{
    current() = std::move(runner);
}

} // namespace modal

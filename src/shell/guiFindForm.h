// How a window finds the program's other windows and their controls: the
// registry forms() first, then any live window of that object name (so the
// windows also work where start-up has not filled the registry).
#pragma once

#include <QString>
#include <QWidget>

namespace findform {

// The top-level window with this object name ("frmMain",
// "frmIndexSettings" ...), or nullptr when it does not exist.
QWidget* window(const QString& objectName);
inline QWidget* mainWindow() { return window(QStringLiteral("frmMain")); }

// A control of a window, or nullptr.
template <typename T>
T* control(const QString& windowName, const QString& controlName)
{
    QWidget* w = window(windowName);
    return w ? w->findChild<T*>(controlName) : nullptr;
}

} // namespace findform

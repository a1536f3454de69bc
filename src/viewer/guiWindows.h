// How the viewer and the settings dialogs find the program's other windows
// and their controls: by the windows' and controls' object names.
#pragma once

#include <QString>
#include <QWidget>

namespace viewerwindows {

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

} // namespace viewerwindows

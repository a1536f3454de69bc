/*
 * Scans the application's top-level widgets for an object name and returns the first match in Qt's
 * order, or nullptr when none matches.
 */
#include "viewer/guiWindows.h"

#include <QApplication>

namespace viewerwindows {

QWidget* window(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

} // namespace viewerwindows

// Files dropped on a window from a file manager. The window accepts a drag
// that carries local files (file:// URLs) and hands the first one to
// `open` when it is dropped; other drags (text, web links) are refused, so
// the pointer shows that nothing would happen.
#pragma once

#include <QString>

#include <functional>

class QWidget;

void acceptFileDrops(QWidget* window, std::function<void(const QString& path)> open);

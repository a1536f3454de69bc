// Helpers of the GUI tests: reaching a window's controls by their names,
// as a user finds them on the screen.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// The child of `window` with that object name (a control, an action, a
// menu or a timer); a test failure and null when there is none.
template <class T = QWidget>
T* child(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}

} // namespace testsupport

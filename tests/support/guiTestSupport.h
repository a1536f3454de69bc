// Helpers of the GUI tests: reaching a window's controls by their names,
// as a user finds them on the screen.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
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

// Answers the next modal dialog named `dialog` with its button named
// `button` once the dialog shows (the command may run event loops of its
// own before it asks); a message box's text goes to `text`. A dialog that
// never comes is a test failure after a while.
inline void answerModal(const char* dialog, const char* button, QString* text = nullptr)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, dialog, button, text] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != QString::fromLatin1(dialog)) {
            if (++*tries > 3000) {
                ADD_FAILURE() << "no dialog " << dialog << " for " << button;
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (text)
            if (auto* message = qobject_cast<QMessageBox*>(box))
                *text = message->text();
        if (auto* b = child<QPushButton>(box, button))
            b->click();
    });
    poll->start();
}

} // namespace testsupport

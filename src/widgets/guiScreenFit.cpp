#include "widgets/guiScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// `start` and `length` along one axis, moved the least distance into
// [areaStart, areaStart + areaLength); a length larger than the area starts
// at the area's start.
int fittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

const QScreen* screenOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect shared = s->geometry() & frame;
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

} // namespace

QRect fittedFrame(const QRect& frame, const QRect& available, const QSize& minimum)
{
    if (!available.isValid())
        return frame;
    const int width = std::max(std::min(frame.width(), available.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), available.height()), minimum.height());
    return QRect(fittedStart(frame.left(), width, available.left(), available.width()),
                 fittedStart(frame.top(), height, available.top(), available.height()), width, height);
}

void keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isFullScreen() || window->isMaximized())
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    // The frame around the client area: title bar and borders (none known
    // before the window is first shown; the window system adds them then).
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    const QMargins border(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                          frame.bottom() - client.bottom());
    const QSize borderSize(border.left() + border.right(), border.top() + border.bottom());
    const QRect fitted = fittedFrame(frame, screen->availableGeometry(), window->minimumSize() + borderSize);
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - borderSize);
    // By the distance the frame moves: pos() and the frame's corner may
    // disagree on platforms that learn the frame late.
    window->move(window->pos() + (fitted.topLeft() - frame.topLeft()));
}

WindowsOnScreen::WindowsOnScreen(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

WindowsOnScreen::~WindowsOnScreen()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        // Windows and dialogs; menus, tips and pop-ups place themselves.
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
            keepOnScreen(widget);
            // The window system adds the title bar and borders once the
            // window is up: fitted again with them, right after.
            QMetaObject::invokeMethod(
                this, [window = QPointer<QWidget>(widget)] {
                    if (window && window->isVisible())
                        keepOnScreen(window);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

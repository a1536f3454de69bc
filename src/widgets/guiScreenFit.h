// Keeps windows on the screen. A window opens where the settings file says
// it stood, and that place may be off the screen now (another monitor, a
// smaller resolution, a file copied from another machine), or the window
// may be larger than the screen: its Close button and the ends of its
// lines would be out of reach. Every window is therefore fitted into the
// available area of its screen (the screen without task bars and docks)
// whenever it is shown: first shrunk to fit, down to its minimum size,
// then moved inside.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// The frame (the window with its title bar and borders) that stands inside
// `available`: as large as `frame` but no larger than `available`, and no
// smaller than `minimum` (a window cannot shrink below it; it then stands
// at the area's top left), moved the least distance that brings it inside.
QRect fittedFrame(const QRect& frame, const QRect& available, const QSize& minimum = QSize());

// Fits the top-level window `window` into the available area of the screen
// it mostly stands on (or the primary screen when it stands on none).
// Child widgets, full-screen and maximised windows are left alone.
void keepOnScreen(QWidget* window);

// An application-wide event filter that applies keepOnScreen() to every
// window and dialog when it is shown, and once more as soon as the window
// system has framed it. One lives as long as the program.
class WindowsOnScreen : public QObject {
public:
    explicit WindowsOnScreen(QObject* parent = nullptr);
    ~WindowsOnScreen() override;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The rule that keeps windows on the screen: a window's frame is shrunk to
// the available area (not below its minimum), then moved inside.
#include "widgets/guiScreenFit.h"

#include <gtest/gtest.h>

TEST(ScreenFit, FramesAreShrunkThenMovedInside)
{
    const QRect area(0, 0, 1280, 1000);   // a 1280-wide screen, a task bar below
    const struct {
        const char* label;
        QRect frame;
        QSize minimum;
        QRect fitted;
    } rows[] = {
        {"inside stays", QRect(100, 100, 400, 300), {}, QRect(100, 100, 400, 300)},
        {"past the right edge moves left", QRect(641, 0, 692, 500), {}, QRect(588, 0, 692, 500)},
        {"past the bottom moves up", QRect(10, 900, 300, 200), {}, QRect(10, 800, 300, 200)},
        {"off to the left and above", QRect(-500, -40, 300, 200), {}, QRect(0, 0, 300, 200)},
        {"on a screen no longer there", QRect(3000, 2000, 300, 200), {}, QRect(980, 800, 300, 200)},
        {"wider than the screen shrinks", QRect(200, 10, 1500, 300), {}, QRect(0, 10, 1280, 300)},
        {"taller than the screen shrinks", QRect(10, 50, 300, 1200), {}, QRect(10, 0, 300, 1000)},
        {"not below its minimum", QRect(200, 10, 1500, 300), QSize(1400, 100), QRect(0, 10, 1400, 300)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fittedFrame(row.frame, area, row.minimum), row.fitted) << row.label;
    // An area that does not start at 0 (a second screen, a panel on top).
    EXPECT_EQ(fittedFrame(QRect(0, 0, 300, 200), QRect(1280, 30, 800, 570)), QRect(1280, 30, 300, 200));
}

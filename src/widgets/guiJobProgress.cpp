/*
 * Setters store the job's latest range, value and status text and mark them dirty, then call
 * showSoon(), which pushes them to the widgets through show() at once outside a job or, during
 * one, only when kShowInterval has passed since the last showing. The caption skips this and is
 * set at once. yield() runs the event queue at most once per kEventsInterval and tries a showing
 * first, so the repaint it lets through carries fresh numbers.
 */
#include "widgets/guiJobProgress.h"

#include "common/fsPath.h"
#include "widgets/guiBrowser.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>
#include <climits>

JobProgress::JobProgress(CaptionLabel* caption, QProgressBar* bar, StatusBarText* status,
                         std::function<bool()> jobRunning)
    : m_caption(caption), m_bar(bar), m_status(status), m_jobRunning(std::move(jobRunning))
{
}

void JobProgress::setRange(int64_t maximum)
{
    // A negative maximum becomes 0; otherwise the std::clamp in show() would get a high bound
    // below its low one.
    m_max = std::max<int64_t>(0, maximum);
    m_barDirty = true;
    showSoon();
}

void JobProgress::setValue(int64_t value)
{
    // Not clamped here: show() brings it into [0, m_max] when it is drawn.
    m_value = value;
    m_barDirty = true;
    showSoon();
}

void JobProgress::setCaption(const QString& text)
{
    m_caption->setText(fsys::displayPath(text));
}

void JobProgress::setStatus(const QString& text)
{
    m_statusText = text;
    m_statusDirty = true;
    showSoon();
}

void JobProgress::yield()
{
    // m_lastEvents starts at the clock's epoch, so the first call always passes.
    if (Clock::now() - m_lastEvents < kEventsInterval)
        return;
    showSoon();
    QCoreApplication::processEvents();
    m_lastEvents = Clock::now();
}

void JobProgress::show()
{
    if (m_barDirty) {
        m_barDirty = false;
        // The bar counts in int: a larger range is scaled down to fit.
        m_bar->setRange(0, int(std::min<int64_t>(m_max, INT_MAX)));
        int64_t value = std::clamp<int64_t>(m_value, 0, m_max);
        // Scales into the bar's int range: with m_max at 2 × INT_MAX, a value of m_max / 2 becomes
        // about INT_MAX / 2, half the bar.
        if (m_max > INT_MAX)
            value = int64_t(double(value) * INT_MAX / double(m_max));
        m_bar->setValue(int(value));
    }
    if (m_statusDirty) {
        m_statusDirty = false;
        m_status->setText(fsys::displayPath(m_statusText));
    }
    // Set even when nothing was dirty, since showSoon() measures its interval from here.
    m_lastShown = Clock::now();
}

void JobProgress::showSoon()
{
    if (!m_jobRunning() || Clock::now() - m_lastShown >= kShowInterval)
        show();
}

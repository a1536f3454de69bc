// Progress of long jobs as the main window shows it: the job's caption in
// the file caption, the bar, the status bar, and a cancel request.
//
// A job may report every file it does; while it runs the display shows the
// latest report five times a second (the bar and the status bar repaint at
// once then, as the job keeps the event queue waiting) and lets the event
// queue run at most twenty times a second when the job yields (a click on
// the cancel button, a move of a window). Repainting more often would cost
// a job of many small steps a good part of its time and show nothing one
// could read. Outside a job every report shows at once.
#pragma once

#include "common/progress.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

class CaptionLabel;
class QProgressBar;
class StatusBarText;

class JobProgress final : public Progress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kShowInterval = std::chrono::milliseconds(200);
    // Events are served at least 25 times a second while a job yields often
    // enough: the window stays responsive (20 a second is the goal).
    static constexpr auto kEventsInterval = std::chrono::milliseconds(40);

    // `jobRunning` tells whether a job runs now (reports are throttled then).
    JobProgress(CaptionLabel* caption, QProgressBar* bar, StatusBarText* status, std::function<bool()> jobRunning);

    void setRange(int64_t maximum) override;
    void setValue(int64_t value) override;
    void setCaption(const QString& text) override;
    void setStatus(const QString& text) override;
    void yield() override;
    bool cancelled() const override { return cancelRequested; }

    // Shows what the job reported last.
    void show();

    // Set by the cancel button or a close during the job; cleared when the
    // next job starts.
    bool cancelRequested = false;

private:
    // At once outside a job; during one, unless the last showing is recent.
    void showSoon();

    CaptionLabel* m_caption;
    QProgressBar* m_bar;
    StatusBarText* m_status;
    std::function<bool()> m_jobRunning;
    int64_t m_max = 0;
    int64_t m_value = 0;
    bool m_barDirty = false;
    QString m_statusText;
    bool m_statusDirty = false;
    Clock::time_point m_lastShown;
    Clock::time_point m_lastEvents;
};

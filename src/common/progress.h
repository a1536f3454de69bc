// What a long job needs of whoever runs it: a place to show progress and a
// way to learn that the user cancelled. The main window supplies the
// progress bar, the lblFile caption and event-loop yields; the batch tool
// and tests use the silent default.
#pragma once

#include <QString>
#include <cstdint>

class Progress {
public:
    virtual ~Progress() = default;
    // Progress bar range and value.
    virtual void setRange(int64_t /*maximum*/) {}
    virtual void setValue(int64_t /*value*/) {}
    // Caption text of the job (shown in lblFile by the window).
    virtual void setCaption(const QString& /*text*/) {}
    // Status bar text.
    virtual void setStatus(const QString& /*text*/) {}
    // Lets the user interface breathe (repaint, take a cancel click).
    virtual void yield() {}
    // True once the user asked to stop the job.
    virtual bool cancelled() const { return false; }
};

// A Progress that shows nothing and never cancels.
inline Progress& silentProgress()
{
    static Progress p;
    return p;
}

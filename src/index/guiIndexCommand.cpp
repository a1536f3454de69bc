#include "index/guiIndexCommand.h"

#include "common/programFolder.h"
#include "settings/appSettings.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiMainParts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// The second directory list and the file list follow the build five times
// a second at most: each showing reads the directory twice and repaints
// both lists, and a directory shown for less could not be read anyway.
constexpr auto kDirShowInterval = std::chrono::milliseconds(200);

} // namespace

IndexCommand::IndexCommand(const Controls& controls, const Parts& parts, QObject* parent)
    : QObject(parent), m_c(controls), m_p(parts)
{
    connect(m_c.menIndexCreate, &QAction::triggered, this, &IndexCommand::menIndexCreate_Click);
    connect(m_c.cmdIndexCancel, &QPushButton::clicked, this, &IndexCommand::cmdIndexCancel_Click);
}

void IndexCommand::menIndexCreate_Click()
{
    // The build lets the event queue run; a pop-up menu could reach this
    // action meanwhile.
    if (m_p.busy.isBusy())
        return;
    m_p.busy.fileLabelBlink();
    indexCreate();
    m_p.busy.fileLabelBlink();
}

void IndexCommand::cmdIndexCancel_Click()
{
    // The window's progress takes the click as the cancel request; the
    // caption tells the user it was heard.
    m_c.cmdIndexCancel->setText(tr("Wait..."));
}

void IndexCommand::indexCreate()
{
    for (QLabel* label : m_c.summaryLabels)
        if (label)
            label->clear();
    // Their handlers must not run in the build's yields.
    const bool timer1 = m_c.Timer1->isActive();
    const bool timer2 = m_c.Timer2->isActive();
    m_c.Timer1->stop();
    m_c.Timer2->stop();

    const QString start = m_c.Dir1->path();
    midiindex::IndexRequest request;
    request.directory = start;
    request.settings = m_p.settings.values().index;
    request.programFolder = programFolder();

    {
        m_c.Drive1->hide();
        m_c.Dir3->setPath(start);
        const BusyScope job(m_p.busy);
        m_c.Dir1->hide();
        m_c.Dir3->show();
        m_c.cmdIndexCancel->show();
        m_p.mainWindow.repaint();

        m_pendingDir.clear();
        m_dirShown = {};
        // The build's closing caption (or why it could not run) stays in lblFile.
        midiindex::indexCreate(request, m_p.busy.progress(), this);

        m_c.Dir1->show();
        m_c.Drive1->show();
        m_c.Dir3->hide();
        m_p.busy.progressBarShow(false);
        m_c.Dir1->refresh();
        m_c.File1->setPath(start);
        // The summary was cleared for the build: whatever the file list
        // showed meanwhile, it comes back without a selected file, as
        // after a directory change.
        m_c.File1->setListIndex(-1);
        m_p.commands.fileCommandsEnable(false);
        m_p.commands.convertCommandsOff();
        m_c.cmdIndexCancel->hide();
        m_c.cmdIndexCancel->setText(tr("Cancel Indexing"));
    }
    if (timer1)
        m_c.Timer1->start();
    if (timer2)
        m_c.Timer2->start();
}

void IndexCommand::directoryEntered(const QString& path, int, int, int)
{
    m_pendingDir = path;
    directoryShowSoon();
}

void IndexCommand::fileIndexed(int64_t)
{
    if (!m_pendingDir.isEmpty())
        directoryShowSoon();
}

void IndexCommand::directoryShowSoon()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_dirShown < kDirShowInterval)
        return;
    m_dirShown = now;
    // The file list and the counts follow Dir3 (the main window's Dir3_Change).
    m_c.Dir3->setPath(m_pendingDir);
    m_pendingDir.clear();
    if (m_p.settings.values().index.displayRefresh == 1)
        for (QWidget* w : {static_cast<QWidget*>(m_c.File1), static_cast<QWidget*>(m_c.Dir3),
                           static_cast<QWidget*>(m_c.lblFileCount), static_cast<QWidget*>(m_c.lblDirCount)})
            w->repaint();
}

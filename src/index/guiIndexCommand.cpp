#include "index/guiIndexCommand.h"

#include "common/codePage.h"
#include "common/fsPath.h"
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
    const bool timer1 = m_c.playerPoll->isActive();
    const bool timer2 = m_c.Timer2->isActive();
    m_c.playerPoll->stop();
    m_c.Timer2->stop();

    const QString start = m_c.Dir1->path();
    midiindex::IndexRequest request;
    request.directory = start;
    request.settings = m_p.settings.values().index;
    request.programFolder = programFolder();

    {
        m_c.Drive1->hide();
        m_c.indexDirList->setPath(start);
        const BusyScope job(m_p.busy);
        m_c.Dir1->hide();
        m_c.indexDirList->show();
        m_c.cmdIndexCancel->show();
        m_p.mainWindow.repaint();

        m_pendingDir.clear();
        m_dirShown = {};
        // The build's closing caption (or why it could not run) stays in lblFile.
        const midiindex::IndexResult result = midiindex::indexCreate(request, m_p.busy.progress(), this);
        if (m_p.info)
            resultShow(result);

        m_c.Dir1->show();
        m_c.Drive1->show();
        m_c.indexDirList->hide();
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
        m_c.playerPoll->start();
    if (timer2)
        m_c.Timer2->start();
}

void IndexCommand::resultShow(const midiindex::IndexResult& result)
{
    m_p.info->infoClear();
    if (result.mainIndexPath.isEmpty())
        return;
    QStringList lines;
    lines << tr("Main index: %1").arg(fsys::displayPath(result.mainIndexPath));
    if (result.outcome == midiindex::IndexResult::Outcome::Cancelled)
        lines << tr("The run was cancelled: the index ends where it stopped.");
    if (result.errorLogLines == 0)
        lines << tr("No problems logged.");
    else
        lines << tr("%1 problem(s) logged in %2 (View > Error log).")
                     .arg(result.errorLogLines)
                     .arg(fsys::displayPath(result.errorLogPath));
    lines << tr("Open the index with View > Main index file.");
    m_p.info->infoAppend(toCp1252(lines.join(QStringLiteral("\r\n"))) + "\r\n");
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
    // The file list and the counts follow indexDirList (the main window's indexDirList_Change).
    m_c.indexDirList->setPath(m_pendingDir);
    m_pendingDir.clear();
    if (m_p.settings.values().index.displayRefresh == 1)
        for (QWidget* w : {static_cast<QWidget*>(m_c.File1), static_cast<QWidget*>(m_c.indexDirList),
                           static_cast<QWidget*>(m_c.lblFileCount), static_cast<QWidget*>(m_c.lblDirCount)})
            w->repaint();
}

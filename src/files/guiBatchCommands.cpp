/*
 * Carries out the commands on several selected files. Each public command first requires two or
 * more selected files, then passes a per-file operation to run. run collects the selected paths
 * and holds the busy guard for the whole job. It turns the window's cancel button into the job's
 * Cancel and runs the batch. Afterwards the summary goes to the information pane, both lists are
 * read again, jobDone is emitted, and the status line counts the files done.
 */
#include "files/guiBatchCommands.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/batchOperations.h"
#include "settings/appSettings.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiMainParts.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

BatchCommands::BatchCommands(const Parts& parts, QObject* parent)
    : QObject(parent), m_p(parts)
{
    // The default question starts in the file list's current folder.
    askFolder = [this] {
        return QFileDialog::getExistingDirectory(&m_p.mainWindow, tr("Move the selected files to"),
                                                 m_p.list.path());
    };
    confirmDelete = [this](int count) {
        QMessageBox box(QMessageBox::Question, tr("Delete"),
                        tr("Delete the %1 selected files?").arg(count), QMessageBox::NoButton, &m_p.mainWindow);
        box.setObjectName(QStringLiteral("msgDeleteSeveral"));
        QPushButton* yes = box.addButton(tr("&Delete"), QMessageBox::AcceptRole);
        yes->setObjectName(QStringLiteral("cmdDeleteYes"));
        QPushButton* no = box.addButton(QMessageBox::Cancel);
        no->setObjectName(QStringLiteral("cmdDeleteNo"));
        // Cancel is the default button, so pressing Enter does not delete anything.
        box.setDefaultButton(no);
        box.exec();
        // Escape or closing the box leaves clickedButton different from yes, which counts as a
        // refusal.
        return box.clickedButton() == yes;
    };
    connect(&m_p.list, &QListWidget::itemSelectionChanged, this, &BatchCommands::selectionChanged);
}

QStringList BatchCommands::selectedPaths() const
{
    QStringList paths;
    for (const QString& name : m_p.list.selectedNames())
        paths << fsys::joinPath(m_p.list.path(), name);
    return paths;
}

bool BatchCommands::several() const
{
    return m_p.list.selectedItems().size() > 1;
}

QString BatchCommands::selectionText() const
{
    if (!several())
        return {};
    // fileStat, not fileInfo: no local time is worked out for thousands of files.
    uint64_t total = 0;
    const QStringList paths = selectedPaths();
    for (const QString& p : paths) {
        fsys::FileStat st;
        // A file whose stat fails adds nothing to the total but still counts as selected.
        if (fsys::fileStat(p, st))
            total += st.size;
    }
    // For example, a total of 1,234,567 bytes, with one decimal and SI units, gives "1.2 MB".
    return tr("%1 files selected, %2").arg(paths.size()).arg(QLocale::c().formattedDataSize(qint64(total), 1,
                                                                                            QLocale::DataSizeSIFormat));
}

void BatchCommands::selectionChanged()
{
    const QString text = selectionText();
    // With one file or none selected the text is empty, and the status line keeps what it showed.
    if (!text.isEmpty())
        m_p.status.statusShow(text);
}

bool BatchCommands::copySelected()
{
    return several() && run(tr("Copy"), files::copyEach(), true, false);
}

bool BatchCommands::moveSelected()
{
    // The busy check comes before the folder question, so no dialog opens while a job runs.
    if (!several() || m_p.busy.isBusy())
        return false;
    const QString folder = askFolder ? askFolder() : QString();
    // True means the command was handled, so the caller does not fall back to the single-file move
    // dialog.
    if (folder.isEmpty())
        return true;   // the user chose no folder: nothing moved
    return run(tr("Move to %1").arg(fsys::displayPath(folder)), files::moveEach(folder), false, true);
}

bool BatchCommands::deleteSelected(bool ask)
{
    if (!several() || m_p.busy.isBusy())
        return false;
    // A declined confirmation also returns true: the command was handled and nothing was deleted.
    if (ask && confirmDelete && !confirmDelete(int(m_p.list.selectedItems().size())))
        return true;
    return run(tr("Delete"), files::deleteEach(), false, true);
}

bool BatchCommands::convertSelected(const QString& code)
{
    if (!several())
        return false;
    static const struct {
        const char* code;
        const char* title;
    } kTitles[] = {{"Repair", "Repair"}, {"Type", "File type conversion"}, {"Trim", "Trim silence"},
                   {"Tracks", "Separate tracks"}};
    // An unknown code keeps itself as the title; matching ignores case, so "trim" gives "Trim
    // silence".
    QString title = code;
    for (const auto& t : kTitles)
        if (code.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0)
            title = tr(t.title);
    return run(title, files::convertEach(code, m_p.settings.values().tools), true, false);
}

bool BatchCommands::midiTextSelected()
{
    return several() && run(tr("MIDI to Text"), files::midiTextEach(), true, false);
}

bool BatchCommands::run(const QString& title, const batch::FileOperation& operation, bool listWritten,
                        bool releaseFirst)
{
    // Copy, convert and MIDI to text reach this point without a busy check of their own.
    if (m_p.busy.isBusy())
        return false;
    const QStringList paths = selectedPaths();
    batch::Summary summary;
    {
        // The busy scope ends at the closing brace, before the summary is written and the lists
        // are refreshed.
        const BusyScope job(m_p.busy);
        m_p.info.infoClear();
        QString cancelText;
        if (m_p.cancel) {
            cancelText = m_p.cancel->text();
            m_p.cancel->setText(tr("Cancel"));
            m_p.cancel->show();
            m_p.cancel->setEnabled(true);
        }
        // Captures by reference; this is sound only because the lambda is used solely inside the
        // runBatch call below.
        const batch::FileOperation each = [&](const QString& path, Progress& progress) {
            if (releaseFirst && m_p.release)
                m_p.release(path);
            return operation(path, progress);
        };
        summary = batch::runBatch(paths, each, m_p.busy.progress());
        if (m_p.cancel) {
            m_p.cancel->hide();
            m_p.cancel->setText(cancelText);
        }
        // The caption goes back to the file with the focus, as after a
        // single file's command.
        const QString focused = m_p.list.fileName();
        m_p.busy.progress().setCaption(focused.isEmpty() ? QString() : fsys::joinPath(m_p.list.path(), focused));
    }
    QString text = summary.text(title, listWritten);
    // The pane's text uses CRLF line ends, so the summary is converted to match.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_p.info.infoAppend(toCp1252(text) + "\r\n");
    m_p.list.refresh();
    m_p.folders.dirListRefresh();
    emit jobDone();
    m_p.status.statusShow(tr("%1: %2 of %3 files done").arg(title).arg(summary.count(batch::Outcome::Done)).arg(paths.size()));
    // True even when every file failed; the failures are listed in the summary.
    return true;
}

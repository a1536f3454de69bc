// The viewer's open operations, one per document the program shows.
#include "viewer/frmTxtView.h"

#include "common/programFolder.h"
#include "index/indexNames.h"
#include "settings/appSettings.h"
#include "widgets/guiModal.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>

namespace {

// The last folder an open dialog was left in (the program folder at first).
QString& lastDialogFolder()
{
    // A function-local static, so every viewer and every open dialog shares one folder for the
    // rest of the run; it starts empty, which runOpenDialog takes to mean the program folder.
    static QString folder;
    return folder;
}

} // namespace

// ---- paths and filters ---------------------------------------------------------

QString FrmTxtView::indexExtension() const
{
    // Trimmed so that stray spaces in the settings reach neither the filter patterns nor the
    // suffix test in viewAnyFile.
    return m_settings.values().index.indexExtension.trimmed();
}

QString FrmTxtView::mainIndexPath() const
{
    // The name the index builder gives it.
    return programFile(midiindex::mainIndexName(m_settings.values().index));
}

QString FrmTxtView::openDialogFilter(const QString& ext)
{
    // Entries alternate between text and patterns, joined by '|', and one entry's patterns are
    // joined by ';'. With ext "lst", the second entry is "All Corvatune files (*.lst *.mtx
    // *.rtf)|*.lst; *.mtx; *.rtf".
    return QStringLiteral("All files (*.*)|*.*|")
         + QStringLiteral("All Corvatune files (*.") + ext + QStringLiteral(" *.mtx *.rtf)|*.") + ext
         + QStringLiteral("; *.mtx; *.rtf|")
         + QStringLiteral("Corvatune index files (*.") + ext + QStringLiteral(")|*.") + ext + QStringLiteral("|")
         + QStringLiteral("Corvatune midi-text files (*.mtx)|*.mtx|")
         + QStringLiteral("Rich text files (*.rtf)|*.rtf|")
         + QStringLiteral("Standard text files (*.txt)|*.txt");
}

QStringList FrmTxtView::nameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Reads (text, patterns) pairs. A last text with no pattern part after it is dropped, because
    // i + 1 must stay inside the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        if (text.isEmpty())
            continue;
        // "Rich text files (*.rtf)" already names its patterns and is kept as it is; a text
        // "Index" with patterns "*.lst; *.idx" becomes "Index (*.lst *.idx)".
        if (text.contains(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
            out << text;
        } else {
            QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (QString& p : patterns)
                p = p.trimmed();
            out << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
    }
    return out;
}

QString FrmTxtView::runOpenDialog(const QStringList& filters, int selected, const QString& folder)
{
    QFileDialog dlg(this, tr("Open document"));
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    // Qt's own widget dialog, so the child tree view looked up below can be found in it.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(filters);
    // An index outside the list leaves the dialog's first filter selected.
    if (selected >= 0 && selected < filters.size())
        dlg.selectNameFilter(filters[selected]);
    // An explicit folder wins; otherwise the folder the last dialog was left in, or the program
    // folder before any dialog has been accepted.
    QString start = folder;
    if (start.isEmpty())
        start = lastDialogFolder().isEmpty() ? programFolder() : lastDialogFolder();
    dlg.setDirectory(start);
    // Wide enough that sizes and dates show whole; the name column takes
    // what is left.
    dlg.resize(dlg.size().expandedTo(QSize(760, 460)));
    // When no tree view of that name exists, the columns stay as the dialog laid them out.
    if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Raised for exactly as long as the dialog runs, so the viewer can tell that a modal dialog of
    // its own is open.
    ++m_dialogDepth;
    const int result = modal::run(dlg);
    --m_dialogDepth;
    const QStringList chosen = dlg.selectedFiles();
    // Cancel, no selection or an empty name all give an empty path, which every caller here takes
    // to mean doing nothing.
    if (result != QDialog::Accepted || chosen.isEmpty() || chosen.front().isEmpty())
        return QString();
    const QString path = chosen.front();
    // Only an accepted choice moves the remembered folder.
    lastDialogFolder() = QFileInfo(path).absolutePath();
    return path;
}

// ---- the views ---------------------------------------------------------------------

void FrmTxtView::viewAnyFile()
{
    const QString ext = indexExtension();
    // The second entry, "All Corvatune files", is preselected.
    const QString path = runOpenDialog(nameFilters(openDialogFilter(ext)), 1, QString());
    if (path.isEmpty())
        return;
    // Case-insensitive, with ".rtf" and ".mtx" tested first, so an index extension set to "mtx"
    // still gives "MIDI Text file". An empty extension is skipped, since it would match any name
    // ending in ".".
    QString kind = tr("Text file"); // any other extension: a neutral kind
    if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        kind = QStringLiteral("Rich Text file");
    else if (path.endsWith(QLatin1String(".mtx"), Qt::CaseInsensitive))
        kind = QStringLiteral("MIDI Text file");
    else if (!ext.isEmpty() && path.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
        kind = QStringLiteral("Index file");
    // The caption is the kind, ": " and the full path. The document is read-only, and the open
    // button is shown.
    openDocument(path, QStringLiteral("file"), kind + QStringLiteral(": ") + path, false, true);
}

void FrmTxtView::viewMainIndex()
{
    const QString path = mainIndexPath();
    // No dialog is shown: the path comes only from the index settings, and no open button is
    // shown.
    openDocument(path, QStringLiteral("index"), QStringLiteral("Main index: ") + path, false, false);
}

void FrmTxtView::viewMidiText()
{
    // Offers only *.mtx and always starts in the program folder, not the remembered one.
    const QString path = runOpenDialog({QStringLiteral("Corvatune midi-text files (*.mtx)")}, 0, programFolder());
    if (path.isEmpty())
        return;
    viewMidiTextFile(path);
}

void FrmTxtView::viewMidiTextFile(const QString& path)
{
    // Also called directly with a listing just written, which skips the dialog.
    openDocument(path, QStringLiteral("miditext"), QStringLiteral("MIDI Text file: ") + path, false, true);
}

void FrmTxtView::viewDevelopment()
{
    openDocument(programFile(QStringLiteral("CVT version.rtf")), QStringLiteral("viewer"),
                 QStringLiteral("About Program Development"), false, false);
}

void FrmTxtView::viewErrorLog()
{
    openDocument(programFile(QStringLiteral("CVT Errors.txt")), QStringLiteral("error"), QStringLiteral("Error Log"),
                 false, false);
}

void FrmTxtView::viewCopyright()
{
    // The only view opened editable; every other view passes false.
    openDocument(programFile(QStringLiteral("CVT Copyright.txt")), QStringLiteral("copyright"),
                 QStringLiteral("Copyright Signature Keys"), true, false);
}

void FrmTxtView::viewHelp()
{
    openDocument(programFile(QStringLiteral("CVT help.rtf")), QStringLiteral("help"),
                 QStringLiteral("How to use Corvatune"), false, false);
}

void FrmTxtView::viewToolDocument(const QString& path, const QString& caption)
{
    // The caller chooses the caption, and the open button is shown.
    openDocument(path, QStringLiteral("KV"), caption, false, true);
}

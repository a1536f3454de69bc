/*
 * Adds the catalogue's three actions to the Tools menu and owns the search dock and the duplicates
 * window, reaching the rest of the program only through Hooks. Adding a folder opens the catalogue
 * and runs `updateCatalog` synchronously with the decoding from the options, between `busy(true)`
 * and `busy(false)`. It then reports the summary through the status hook, with a warning box when
 * a folder was unreadable or the database failed. The duplicates window is created once, on first
 * use, and refreshed each time it is shown.
 */
#include "catalog/guiCatalogCommands.h"

#include "catalog/catalogDb.h"
#include "catalog/catalogUpdate.h"
#include "catalog/frmDuplicates.h"
#include "catalog/guiCatalogSearch.h"
#include "common/fsPath.h"
#include "settings/optionsFile.h"
#include "common/progress.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

CatalogCommands::CatalogCommands(QMainWindow& window, QMenu& tools, Hooks hooks)
    : QObject(&window), m_window(window), m_hooks(std::move(hooks))
{
    tools.addSeparator();
    menCatalogFind = tools.addAction(tr("Find in cata&logue"));
    menCatalogFind->setObjectName(QStringLiteral("menCatalogFind"));
    menCatalogFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    menCatalogAdd = tools.addAction(tr("&Add folder to catalogue"));
    menCatalogAdd->setObjectName(QStringLiteral("menCatalogAdd"));
    menCatalogDupes = tools.addAction(tr("Find &duplicates…"));
    menCatalogDupes->setObjectName(QStringLiteral("menCatalogDupes"));

    // The panel gets its parent when `setWidget` hands it to the dock.
    searchPanel = new CatalogSearchPanel(m_hooks.select);
    dockCatalogSearch = new QDockWidget(tr("Find in catalogue"), &window);
    dockCatalogSearch->setObjectName(QStringLiteral("dockCatalogSearch"));
    dockCatalogSearch->setWidget(searchPanel);
    window.addDockWidget(Qt::BottomDockWidgetArea, dockCatalogSearch);
    dockCatalogSearch->hide();

    connect(menCatalogFind, &QAction::triggered, this, &CatalogCommands::showSearch);
    connect(menCatalogAdd, &QAction::triggered, this, [this] {
        // Without a `currentFolder` hook the action does nothing; an empty folder is dropped by
        // `addFolder`.
        if (m_hooks.currentFolder)
            addFolder(m_hooks.currentFolder());
    });
    connect(menCatalogDupes, &QAction::triggered, this, &CatalogCommands::showDuplicates);
}

void CatalogCommands::showSearch()
{
    dockCatalogSearch->show();
    dockCatalogSearch->raise();
    searchPanel->focusSearch();
}

void CatalogCommands::addFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    catalog::CatalogDb db;
    QString message, notice;
    if (!db.open(catalog::CatalogDb::defaultPath(), &message, &notice)) {
        QMessageBox::warning(&m_window, tr("Catalogue"), message);
        return;
    }
    // A notice comes with a successful open, so it is shown and the walk still runs.
    if (!notice.isEmpty())
        QMessageBox::information(&m_window, tr("Catalogue"), notice);
    catalog::UpdateOptions options;
    options.decoding = loadTextDecoding();
    if (m_hooks.busy)
        m_hooks.busy(true);
    const catalog::UpdateSummary summary =
        catalog::updateCatalog(db, {folder}, options, m_hooks.progress ? m_hooks.progress() : silentProgress());
    if (m_hooks.busy)
        m_hooks.busy(false);
    QString text = tr("Catalogue of %1: %2").arg(fsys::displayPath(folder), catalog::summaryText(summary));
    if (summary.cancelled)
        text += tr(" (cancelled; what was done is kept)");
    if (m_hooks.status)
        m_hooks.status(text);
    // The error is empty unless the database failed; trimming drops the newline the join then
    // leaves first, so an empty error and one unreadable folder "a" give "\na" and then "a".
    if (!summary.ok())
        QMessageBox::warning(&m_window, tr("Catalogue"),
                             (QStringList{summary.error} + summary.unreadable).join(QLatin1Char('\n')).trimmed());
}

void CatalogCommands::showDuplicates()
{
    if (!m_duplicates) {
        FrmDuplicates::Hooks hooks;
        hooks.play = m_hooks.play;
        hooks.confirmDelete = [this](const QStringList& paths) {
            // When the preferences do not ask for deletions to be confirmed, the answer is yes
            // without showing a box.
            if (m_hooks.confirmDeletes && !m_hooks.confirmDeletes())
                return true;
            QStringList shown;
            for (const QString& p : paths)
                shown << fsys::displayPath(p);
            QMessageBox box(QMessageBox::Warning, tr("Delete"),
                            tr("You are about to delete %n file(s):", nullptr, int(paths.size())),
                            QMessageBox::NoButton, m_duplicates);
            box.setObjectName(QStringLiteral("msgDupesDelete"));
            box.setDetailedText(shown.join(QLatin1Char('\n')));
            QPushButton* yes = box.addButton(tr("&Delete!"), QMessageBox::DestructiveRole);
            // The default button is the one that declines, so pressing Enter does not delete.
            box.setDefaultButton(box.addButton(tr("&Forget it..."), QMessageBox::RejectRole));
            box.exec();
            // Only a click on the Delete button counts as yes; Escape or closing the box does not.
            return box.clickedButton() == static_cast<QAbstractButton*>(yes);
        };
        hooks.chooseFolder = [this] {
            return QFileDialog::getExistingDirectory(m_duplicates, tr("Move the others to"));
        };
        // Parented to the main window, so it is deleted with the window and later calls reuse it.
        m_duplicates = new FrmDuplicates(std::move(hooks), &m_window);
    }
    m_duplicates->refresh();
    m_duplicates->show();
    m_duplicates->raise();
    m_duplicates->activateWindow();
}

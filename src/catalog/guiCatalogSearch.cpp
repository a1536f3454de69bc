/*
 * Builds the catalogue search panel: a text box, a three-column result list and a status label,
 * stacked vertically. Each edit of the box reruns the search at once. The database and the search
 * object are opened on the first non-blank query and kept for later ones. Enter, or activating a
 * row, passes the row's stored path to the `select` callback given at construction, and the status
 * label says so when that fails. An event filter on the box lets Down move focus into the results.
 */
#include "catalog/guiCatalogSearch.h"

#include "catalog/catalogDb.h"
#include "catalog/catalogSearch.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/fileSummary.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each row keeps its file's full path under this role in column 0, where open() reads it back; the
// visible columns show only title, length and folder.
constexpr int kPathRole = Qt::UserRole;
// At most this many hits are asked for; when that many come back, the status says "the first N"
// instead of a plain count, since more may match.
constexpr int kShownHits = 200;
}

CatalogSearchPanel::CatalogSearchPanel(std::function<bool(const QString&)> select, QWidget* parent)
    : QWidget(parent), m_select(std::move(select))
{
    setObjectName(QStringLiteral("CatalogSearchPanel"));
    txtCatalogSearch = new QLineEdit(this);
    txtCatalogSearch->setObjectName(QStringLiteral("txtCatalogSearch"));
    txtCatalogSearch->setPlaceholderText(tr("Find in the catalogue: title, name, lyrics..."));
    txtCatalogSearch->setClearButtonEnabled(true);
    lstCatalogResults = new QTreeWidget(this);
    lstCatalogResults->setObjectName(QStringLiteral("lstCatalogResults"));
    lstCatalogResults->setHeaderLabels({tr("Title"), tr("Length"), tr("Folder")});
    lstCatalogResults->setRootIsDecorated(false);
    lstCatalogResults->setUniformRowHeights(true);
    lstCatalogResults->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstCatalogResults->header()->setStretchLastSection(false);
    lblCatalogStatus = new QLabel(this);
    lblCatalogStatus->setObjectName(QStringLiteral("lblCatalogStatus"));
    lblCatalogStatus->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(txtCatalogSearch);
    layout->addWidget(lstCatalogResults, 1);
    layout->addWidget(lblCatalogStatus);

    // textChanged fires for typing, pasting and the clear button alike, so every edit clears and
    // refills the list synchronously.
    connect(txtCatalogSearch, &QLineEdit::textChanged, this, &CatalogSearchPanel::searchNow);
    connect(txtCatalogSearch, &QLineEdit::returnPressed, this, [this] {
        // With no current row, Enter opens the first result; on an empty list topLevelItem(0) is
        // null and open() ignores it.
        QTreeWidgetItem* item = lstCatalogResults->currentItem();
        open(item ? item : lstCatalogResults->topLevelItem(0));
    });
    connect(lstCatalogResults, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { open(item); });
    txtCatalogSearch->installEventFilter(this);
}

CatalogSearchPanel::~CatalogSearchPanel() = default;

void CatalogSearchPanel::focusSearch()
{
    txtCatalogSearch->setFocus(Qt::ShortcutFocusReason);
    // The old query is selected so the next keystroke replaces it.
    txtCatalogSearch->selectAll();
}

bool CatalogSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Down from the box walks into the results.
    if (watched == txtCatalogSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && lstCatalogResults->topLevelItemCount() > 0) {
        lstCatalogResults->setFocus();
        // A row already current is kept, so coming back from the box resumes there; otherwise the
        // walk starts at the first row.
        if (!lstCatalogResults->currentItem())
            lstCatalogResults->setCurrentItem(lstCatalogResults->topLevelItem(0));
        // Returning true consumes the key so the line edit does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CatalogSearchPanel::ensureOpen()
{
    // m_search is set only after the database opened, so its presence means both are ready; a
    // failed open leaves both null and the next search tries again.
    if (m_search)
        return true;
    m_db = std::make_unique<catalog::CatalogDb>();
    QString message, notice;
    if (!m_db->open(catalog::CatalogDb::defaultPath(), &message, &notice)) {
        lblCatalogStatus->setText(message);
        m_db.reset();
        return false;
    }
    m_search = std::make_unique<catalog::CatalogSearch>(*m_db);
    if (!notice.isEmpty())
        lblCatalogStatus->setText(notice);
    return true;
}

void CatalogSearchPanel::searchNow()
{
    // Clearing first means a blank query, a failed open and a search error all leave the list
    // empty.
    lstCatalogResults->clear();
    const QString words = txtCatalogSearch->text();
    // Whitespace-only text counts as blank and does not open the database, but the untrimmed text
    // is what find() receives.
    if (words.trimmed().isEmpty()) {
        lblCatalogStatus->clear();
        return;
    }
    if (!ensureOpen())
        return;
    const std::vector<catalog::SearchHit> hits = m_search->find(words, kShownHits);
    // Any hits returned alongside an error are discarded.
    if (!m_search->error().isEmpty()) {
        lblCatalogStatus->setText(tr("The catalogue cannot be searched: %1").arg(m_search->error()));
        return;
    }
    QList<QTreeWidgetItem*> rows;
    for (const catalog::SearchHit& hit : hits) {
        auto* row = new QTreeWidgetItem({hit.title, QString::fromStdString(smf::playTimeText(hit.lengthMs)),
                                         fsys::displayPath(fsys::folderOf(hit.path))});
        row->setData(0, kPathRole, hit.path);
        row->setToolTip(0, fsys::displayPath(hit.path));
        rows << row;
    }
    lstCatalogResults->addTopLevelItems(rows);
    // With no hits, the file count tells an empty catalogue from a query that matched nothing. For
    // example, 200 hits read "The first 200 files found." and 37 read "37 files found."
    if (hits.empty())
        lblCatalogStatus->setText(m_db->fileCount() == 0
                                      ? tr("The catalogue is empty: catalogue a folder first (Tools menu).")
                                      : tr("No file found."));
    else
        lblCatalogStatus->setText(hits.size() >= size_t(kShownHits) ? tr("The first %1 files found.").arg(hits.size())
                                                                    : tr("%1 files found.").arg(hits.size()));
}

void CatalogSearchPanel::open(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(0, kPathRole).toString();
    // A missing callback is reported the same way as a failed select.
    if (!m_select || !m_select(path))
        lblCatalogStatus->setText(tr("%1 cannot be shown: it is no longer there.").arg(fsys::displayPath(path)));
}

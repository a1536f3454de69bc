/*
 * A dialog showing duplicate groups as a two-level tree. Each group row and member row stores the
 * group's index into `m_groups` and the member's index, -1 on a group row, so the current row maps
 * back to the data. `refresh` opens the catalogue on first use, reloads the groups and rebuilds
 * the tree, and the action buttons are enabled only while a member row is current. Moving or
 * deleting asks the hooks for a confirmation or a folder, hands the group to
 * `catalog::actOnOthers`, then refreshes so the tree shows what the catalogue now holds.
 */
#include "catalog/frmDuplicates.h"

#include "catalog/catalogDb.h"
#include "catalog/dupeActions.h"
#include "common/fsPath.h"
#include "smf/fileSummary.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kGroupRole = Qt::UserRole;        // index into m_groups
constexpr int kMemberRole = Qt::UserRole + 1;   // index into its members; -1 on a group row
}

FrmDuplicates::FrmDuplicates(Hooks hooks, QWidget* parent) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmDuplicates"));
    setWindowTitle(tr("Find duplicates"));
    lstDupes = new QTreeWidget(this);
    lstDupes->setObjectName(QStringLiteral("lstDupes"));
    lstDupes->setHeaderLabels({tr("File"), tr("Size"), tr("Length"), tr("Date")});
    lstDupes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstDupes->header()->setStretchLastSection(false);
    // With auto-default off, a button does not become the dialog's default just by taking focus.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdDupesPlay = button("cmdDupesPlay", tr("&Play"));
    cmdDupesMove = button("cmdDupesMove", tr("&Move others to folder…"));
    cmdDupesDelete = button("cmdDupesDelete", tr("&Delete others"));
    cmdDupesRefresh = button("cmdDupesRefresh", tr("&Refresh"));
    lblDupesStatus = new QLabel(this);
    lblDupesStatus->setObjectName(QStringLiteral("lblDupesStatus"));
    lblDupesStatus->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdDupesPlay, cmdDupesMove, cmdDupesDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdDupesRefresh);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select the file to keep, then move or delete the others of its group."), this));
    layout->addWidget(lstDupes, 1);
    layout->addLayout(buttons);
    layout->addWidget(lblDupesStatus);
    resize(760, 480);

    connect(lstDupes, &QTreeWidget::currentItemChanged, this, &FrmDuplicates::updateButtons);
    connect(cmdDupesRefresh, &QPushButton::clicked, this, &FrmDuplicates::refresh);
    connect(cmdDupesPlay, &QPushButton::clicked, this, [this] {
        size_t g = 0, m = 0;
        if (selectedMember(g, m) && m_hooks.play)
            m_hooks.play(m_groups[g].members[m].path);
    });
    connect(cmdDupesMove, &QPushButton::clicked, this, [this] { actOnOthers(false); });
    connect(cmdDupesDelete, &QPushButton::clicked, this, [this] { actOnOthers(true); });
    updateButtons();
}

FrmDuplicates::~FrmDuplicates() = default;

void FrmDuplicates::refresh()
{
    // Tree and groups are cleared first, so after a failure no row is left whose indices point at
    // old groups.
    lstDupes->clear();
    m_groups.clear();
    // The database stays open across refreshes; a failed open resets it so the next refresh tries
    // again.
    if (!m_db) {
        m_db = std::make_unique<catalog::CatalogDb>();
        QString message;
        if (!m_db->open(catalog::CatalogDb::defaultPath(), &message)) {
            m_db.reset();
            lblDupesStatus->setText(message);
            updateButtons();
            return;
        }
    }
    QString message;
    if (!catalog::findDuplicates(*m_db, {}, m_groups, &message)) {
        lblDupesStatus->setText(tr("The catalogue cannot be read: %1").arg(message));
        updateButtons();
        return;
    }
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const catalog::DupeGroup& group = m_groups[g];
        auto* top = new QTreeWidgetItem(
            {tr("%1: %2 files").arg(catalog::dupeKindText(group.kind)).arg(group.members.size())});
        // The indices sit beside the text in user roles; the group row's -1 marks it as no member.
        top->setData(0, kGroupRole, qulonglong(g));
        top->setData(0, kMemberRole, -1);
        for (size_t m = 0; m < group.members.size(); ++m) {
            const catalog::DupeMember& member = group.members[m];
            auto* row = new QTreeWidgetItem(
                {fsys::displayPath(member.path), QString::fromStdString(smf::fileSizeText(member.size)),
                 QString::fromStdString(smf::playTimeText(member.lengthMs)),
                 QDateTime::fromSecsSinceEpoch(member.modifiedSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
            row->setData(0, kGroupRole, qulonglong(g));
            row->setData(0, kMemberRole, int(m));
            top->addChild(row);
        }
        lstDupes->addTopLevelItem(top);
        top->setExpanded(true);
    }
    lblDupesStatus->setText(m_groups.empty() ? tr("No duplicates in the catalogue.")
                                             : tr("%1 groups of duplicates.").arg(m_groups.size()));
    updateButtons();
}

bool FrmDuplicates::selectedMember(size_t& group, size_t& member) const
{
    const QTreeWidgetItem* item = lstDupes->currentItem();
    // A group row holds -1 and is never a member to act on.
    if (!item || item->data(0, kMemberRole).toInt() < 0)
        return false;
    group = item->data(0, kGroupRole).toULongLong();
    member = size_t(item->data(0, kMemberRole).toInt());
    // The indices are checked against `m_groups`, so a row that no longer matches the groups
    // yields false instead of an out-of-range access.
    return group < m_groups.size() && member < m_groups[group].members.size();
}

void FrmDuplicates::updateButtons()
{
    size_t g = 0, m = 0;
    const bool member = selectedMember(g, m);
    for (QPushButton* b : {cmdDupesPlay, cmdDupesMove, cmdDupesDelete})
        b->setEnabled(member);
}

void FrmDuplicates::actOnOthers(bool remove)
{
    size_t g = 0, keep = 0;
    if (!selectedMember(g, keep) || !m_db)
        return;
    const catalog::DupeGroup group = m_groups[g];
    // An empty list, when every other member has the kept path, means there is nothing to move or
    // delete.
    const QStringList others = catalog::othersOf(group, keep);
    if (others.isEmpty())
        return;
    QString folder;
    if (remove) {
        // With no `confirmDelete` hook the deletion goes ahead unasked.
        if (m_hooks.confirmDelete && !m_hooks.confirmDelete(others))
            return;
    } else {
        // An empty folder, from a missing hook or a cancelled choice, stops the move.
        folder = m_hooks.chooseFolder ? m_hooks.chooseFolder() : QString();
        if (folder.isEmpty())
            return;
    }
    const catalog::DupeActionResult result = catalog::actOnOthers(
        *m_db, group, keep, remove ? catalog::DupeAction::Delete : catalog::DupeAction::Move, folder);
    // Refreshing comes before the status text because `refresh` overwrites `lblDupesStatus` with
    // the group count.
    refresh();
    QString text = remove ? tr("%1 files deleted.").arg(result.done) : tr("%1 files moved.").arg(result.done);
    if (!result.problems.isEmpty())
        text += QLatin1Char(' ') + result.problems.join(QLatin1Char(' '));
    lblDupesStatus->setText(text);
}

/*
 * Builds and shows the right-click menu of the file and directory lists, whose elements repeat
 * main menu commands. The constructor fills a table that pairs element numbers with main menu
 * items, builds the elements once with their captions, and listens for mouse-up on both lists.
 * Before each display, popupReset hides every element and copies each table item's enabled state.
 * Then the show calls for the list clicked make their number ranges visible, and popupShow opens
 * the menu unless a job is busy. Choosing an element triggers the main menu item of its table row.
 */
#include "files/guiPopupMenu.h"

#include "widgets/guiBrowser.h"
#include "widgets/guiMainParts.h"
#include "widgets/guiMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include <utility>
#include <vector>

PopupMenu::PopupMenu(const Controls& controls, const Items& items, const FileListView& files,
                     const BusyGuard& busy, QObject* parent)
    : QObject(parent), m_c(controls), m_files(files), m_busy(busy)
{
    // Numbers index menPop1 and must stay within 1 to kElements. The separator rows use menSep1
    // only for its isSeparator(), so the same item stands under 5, 10 and 40.
    m_table = {
        {1, items.menFileMove},
        {2, items.menFileRename},
        {3, items.menFileCopy},
        {4, items.menFileDelete},
        {5, items.menSep1},
        {6, items.menDirNew},
        {7, items.menDirDelete},
        {10, items.menSep1},
        {11, items.menConvertTracksToMidi},
        {12, items.menConvertMidiToText},
        {40, items.menSep1},
        {41, items.menConvertRepair},
        {42, items.menConvertType},
        {43, items.menConvertTrim},
    };
    // menuBuild reads m_table, so it must run after the table is filled.
    menuBuild();
    connect(m_c.File1, &BrowserList::mouseUp, this, &PopupMenu::File1_MouseUp);
    connect(m_c.Dir1, &BrowserList::mouseUp, this, &PopupMenu::Dir1_MouseUp);
}

void PopupMenu::menuBuild()
{
    std::vector<QAction*>& elements = *m_c.menPop1;
    // Starts after whatever the vector already holds (element 0). A second call therefore adds
    // nothing and only resets separator flags and captions. Every number from 1 to 49 gets an
    // action, also those outside the table, which popupReset keeps hidden.
    for (int i = int(elements.size()); i <= kElements; ++i) {
        QAction* element = m_c.menFilePop->addSeparator();
        element->setObjectName(QStringLiteral("menPop1_%1").arg(i));
        // Captures the number, not the action, so popupCommand looks the command up in the table
        // when it is chosen.
        connect(element, &QAction::triggered, this, [this, i] { popupCommand(i); });
        elements.push_back(element);
    }
    // The captions of this moment stay; a later change of a menu item's
    // caption does not reach its element. Items of different menus meet
    // here ("&Copy" and "MIDI to Text &conversion"): an element whose
    // letter an earlier one already has gets another letter of its caption.
    // Every element that can keep its own letter keeps it.
    QSet<QChar> taken;
    std::vector<std::pair<QAction*, QString>> clashing;
    for (const Element& e : m_table) {
        QAction* element = elements[size_t(e.number)];
        // Elements not in the table keep the separator flag that addSeparator gave them.
        element->setSeparator(e.item->isSeparator());
        if (e.item->isSeparator())
            continue;
        const QString caption = e.item->text();
        const QChar own = mnemonicOf(caption);
        // A caption with no mnemonic (a null letter) also goes to the second pass.
        if (!own.isNull() && !taken.contains(own)) {
            taken.insert(own);
            element->setText(caption);
        } else {
            clashing.emplace_back(element, caption);
        }
    }
    for (const auto& [element, caption] : clashing)
        element->setText(withFreeMnemonic(caption, taken));
}

void PopupMenu::popupReset()
{
    // Everything is hidden first so that a group shown last time (the directory items after a
    // directory click) does not stay in a file-list menu.
    const std::vector<QAction*>& elements = *m_c.menPop1;
    for (int i = 1; i <= kElements; ++i)
        elements[size_t(i)]->setVisible(false);
    // Copied at every display: a main menu item disabled since the last pop-up shows disabled here
    // too.
    for (const Element& e : m_table)
        elements[size_t(e.number)]->setEnabled(e.item->isEnabled());
}

void PopupMenu::showRange(int first, int last)
{
    // Inclusive on both ends: showRange(10, 12) shows separator 10 and commands 11 and 12.
    for (int i = first; i <= last; ++i)
        (*m_c.menPop1)[size_t(i)]->setVisible(true);
}

void PopupMenu::popupFileItems()
{
    // Stops at 4, so separator 5 never appears; the track group brings its own separator 10.
    showRange(1, 4);
}

void PopupMenu::popupDirItems()
{
    showRange(6, 7);
}

void PopupMenu::popupTrackItems()
{
    showRange(10, 12);
}

void PopupMenu::popupPlugInItems()
{
    showRange(40, 43);
}

void PopupMenu::popupCommand(int element)
{
    // A job that lets the window repaint (a conversion tool's run) keeps
    // the menus off, not their items.
    if (m_busy.isBusy())
        return;
    for (const Element& e : m_table)
        if (e.number == element && !e.item->isSeparator())
            e.item->trigger();
}

void PopupMenu::File1_MouseUp(Qt::MouseButton button, const QPoint& pos)
{
    // The file list needs a selected file (an index below 0 means none); the directory list needs
    // no selection.
    if (button != Qt::RightButton || m_files.fileListIndex() < 0)
        return;
    popupReset();
    popupFileItems();
    popupTrackItems();
    popupPlugInItems();
    popupShow(m_c.File1, pos);
}

void PopupMenu::Dir1_MouseUp(Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::RightButton)
        return;
    popupReset();
    popupDirItems();
    popupShow(m_c.Dir1, pos);
}

void PopupMenu::popupShow(BrowserList* list, const QPoint& pos)
{
    if (m_busy.isBusy())
        return;
    // `pos` is relative to the list's viewport, so it is mapped to screen coordinates. popup()
    // returns at once, and the choice arrives later through the triggered connections made in
    // menuBuild.
    m_c.menFilePop->popup(list->viewport()->mapToGlobal(pos));
}

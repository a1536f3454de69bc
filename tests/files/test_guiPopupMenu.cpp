// The pop-up menu of the browser lists: which elements a right click shows
// on the file list and on the directory list, their captions and enabled
// states, and that each element triggers the main menu item it repeats.
#include "support/guiSongsProgram.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace testsupport;

namespace {

class GuiPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.add(QStringLiteral("Song.mid"), smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack(96))
                                                          + smfTrack(meta(0, 0x03, "Lead") + endOfTrack(96))));
    }
    QAction* action(const char* name) const { return child<QAction>(p.main(), name); }
    QMenu* pop() const { return child<QMenu>(p.main(), "menFilePop"); }

    // A right click on a list, released over `at` (in its viewport).
    void rightClick(BrowserList* list, QPoint at)
    {
        pop()->hide();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    }
    void rightClickFile() { rightClick(p.File1(), p.File1()->visualItemRect(p.File1()->currentItem()).center()); }
    void rightClickDir()
    {
        auto* dirs = child<DirListBox>(p.main(), "Dir1");
        rightClick(dirs, dirs->visualItemRect(dirs->item(0)).center());
    }

    // The elements the pop-up menu shows: "name caption", "-" for a
    // separator, " (off)" when disabled.
    QStringList shown() const
    {
        QStringList out;
        for (const QAction* a : pop()->actions())
            if (a->isVisible())
                out << a->objectName() + QLatin1Char(' ') + (a->isSeparator() ? QStringLiteral("-") : a->text())
                        + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return out;
    }

    SongsProgram p;
};

} // namespace

TEST_F(GuiPopup, FileListShowsTheFileTrackAndPlugInGroupsOnlyWithASelection)
{
    // Nothing selected: nothing shown.
    ASSERT_EQ(p.File1()->fileName(), QString());
    rightClick(p.File1(), QPoint(5, p.File1()->viewport()->height() - 5));
    EXPECT_FALSE(pop()->isVisible());

    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: 1 to 0"));
    rightClickFile();
    EXPECT_TRUE(pop()->isVisible());
    // The type conversion keeps the caption it had when the menu was built.
    EXPECT_EQ(shown(), (QStringList{
                           "menPop1_1 &Move to directory",
                           "menPop1_2 &Rename",
                           "menPop1_3 &Copy",
                           "menPop1_4 &Delete",
                           "menPop1_10 -",
                           "menPop1_11 &Separate tracks to MIDI files",
                           "menPop1_12 M&IDI to Text conversion",   // C and R are Copy's and Rename's here
                           "menPop1_40 -",
                           "menPop1_41 &KV PlugIn - Repair file",
                           "menPop1_42 KV PlugIn - &File type conversion",
                           "menPop1_43 KV PlugIn - &Trim silence at start and end of song",
                       }));
    // Elements 1 to 49 behind the hidden template 0.
    EXPECT_EQ(pop()->actions().size(), 50);
    EXPECT_FALSE(action("menPop1_0")->isVisible());

    // The enabled states are copied before every display.
    p.main()->toolsDisable();
    rightClickFile();
    EXPECT_EQ(shown().filter(QStringLiteral("(off)")),
              (QStringList{"menPop1_11 &Separate tracks to MIDI files (off)",
                           "menPop1_12 M&IDI to Text conversion (off)",
                           "menPop1_42 KV PlugIn - &File type conversion (off)",
                           "menPop1_43 KV PlugIn - &Trim silence at start and end of song (off)"}));
    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    rightClickFile();
    EXPECT_EQ(shown().filter(QStringLiteral("(off)")), QStringList());
    pop()->hide();
}

TEST_F(GuiPopup, DirectoryListShowsTheFolderCommands)
{
    // Whether or not a file is selected; the states are those of the menu
    // items at each display.
    action("menDirDelete")->setEnabled(false);
    rightClickDir();
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_EQ(shown(), (QStringList{"menPop1_6 Create &new directory", "menPop1_7 D&elete directory (off)"}));

    action("menDirDelete")->setEnabled(true);
    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    rightClickDir();
    EXPECT_EQ(shown(), (QStringList{"menPop1_6 Create &new directory", "menPop1_7 D&elete directory"}));
    pop()->hide();
}

TEST_F(GuiPopup, EachElementTriggersItsMenuItemAndNothingWhileBusy)
{
    // Which menu item each element reaches, without running the commands.
    const std::map<int, const char*> table = {
        {1, "menFileMove"},     {2, "menFileRename"},           {3, "menFileCopy"},
        {4, "menFileDelete"},   {6, "menDirNew"},               {7, "menDirDelete"},
        {11, "menConvertTracksToMidi"}, {12, "menConvertMidiToText"}, {41, "menConvertRepair"},
        {42, "menConvertType"}, {43, "menConvertTrim"},
    };
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (const auto& [element, name] : table) {
        QAction* item = action(name);
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        item->setEnabled(true);
        spies[QString::fromLatin1(name)] = std::make_unique<QSignalSpy>(item, &QAction::triggered);
    }
    auto reached = [&] {
        QStringList names;
        for (auto& [name, spy] : spies)
            if (!spy->isEmpty())
                names << name;
        for (auto& [name, spy] : spies)
            spy->clear();
        return names;
    };
    for (int element = 1; element <= 49; ++element) {
        child<QAction>(p.main(), ("menPop1_" + std::to_string(element)).c_str())->trigger();
        const auto row = table.find(element);
        EXPECT_EQ(reached(), row == table.end() ? QStringList() : QStringList{QString::fromLatin1(row->second)})
            << element;
    }

    // While a job runs the pop-up menu stays closed and its elements do nothing.
    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    p.main()->controlsOff();
    rightClickFile();
    EXPECT_FALSE(pop()->isVisible());
    action("menPop1_43")->trigger();
    EXPECT_EQ(reached(), QStringList());
    p.main()->controlsOn();
    action("menPop1_43")->trigger();
    EXPECT_EQ(reached(), QStringList{"menConvertTrim"});
}

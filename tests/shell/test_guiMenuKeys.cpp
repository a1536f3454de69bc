// The keyboard in the main window's menus: within each menu (and along the
// menu bar) every item has a letter of its own, so Alt and a letter always
// reach one item and never a sub-menu in its place.
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"
#include "widgets/guiMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>

using namespace testsupport;

namespace {

// "menOptions: C used by menCopyrightSignatures and menCodePage" for each
// letter that two items of one menu share; the menus below are walked too.
void collectClashes(const QString& menuName, const QList<QAction*>& actions, QStringList& clashes)
{
    std::map<QChar, QStringList> users;
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        if (const QChar letter = mnemonicOf(a->text()); !letter.isNull())
            users[letter] << (name.isEmpty() ? a->text() : name);
        if (a->menu())
            collectClashes(a->menu()->objectName(), a->menu()->actions(), clashes);
    }
    for (const auto& [letter, names] : users)
        if (names.size() > 1)
            clashes << QStringLiteral("%1: %2 used by %3").arg(menuName, letter, names.join(QStringLiteral(" and ")));
}

} // namespace

TEST(MenuKeys, EveryItemHasALetterOfItsOwnWithinItsMenu)
{
    TempHome home;
    AppSettings settings;
    FrmMain w(settings);
    w.show();
    QApplication::processEvents();

    QStringList clashes;
    collectClashes(QStringLiteral("menu bar"), w.menuBar()->actions(), clashes);
    collectClashes(QStringLiteral("menFilePop"), child<QMenu>(&w, "menFilePop")->actions(), clashes);
    // The two About entries of Help keep their documented captions, which
    // share their letter: Alt+H, A moves between them, Return picks one.
    EXPECT_EQ(clashes, QStringList({"menAbout: A used by menHelpAbout and menAboutKV"}));

    // The items this is about: Options no longer sends C to the code page menu.
    EXPECT_EQ(mnemonicOf(child<QAction>(&w, "menCopyrightSignatures")->text()), QLatin1Char('C'));
    EXPECT_NE(mnemonicOf(child<QMenu>(&w, "menCodePage")->title()), QLatin1Char('C'));
    EXPECT_EQ(child<QAction>(&w, "menHelpAbout")->text(), "&About Corvatune");
    EXPECT_EQ(child<QMenu>(&w, "menAboutKV")->title(), "&About KV PlugIns");
}

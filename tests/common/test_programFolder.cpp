/*
 * Tests how the program folder is chosen and how files are found in it. chooseProgramFolder gets
 * its inputs as a ProgramFolderInputs value with a writability callback, so the first test drives
 * it with made-up paths; the second sets the environment and swaps the check through
 * setFolderWritableCheck; the third asks resourceFile and resourceFolders for a shipped document.
 */
#include "common/programFolder.h"
#include "support/testSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramFolder, ChoiceFollowsOverrideWritabilityAndInstalledLayout)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // An installed layout: prefix/bin beside prefix/share/corvatune.
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/corvatune")));
    const QString buildBin = root.filePath(QStringLiteral("build/bin"));
    ASSERT_TRUE(QDir().mkpath(buildBin));

    const auto yes = [](const QString&) { return true; };
    const auto no = [](const QString&) { return false; };
    // Inputs are, in order, the override, the executable's folder, XDG_CONFIG_HOME, the home
    // folder and the check; an override wins with its trailing slash dropped, then a writable
    // executable folder, and otherwise the config folder, which ignores a relative XDG_CONFIG_HOME
    // and is used for an installed layout even when the executable folder is writable.
    const struct {
        const char* label;
        ProgramFolderInputs in;
        QString expected;
    } cases[] = {
        {"override wins", {QStringLiteral("/data/portable/"), buildBin, QStringLiteral("/cfg"), QStringLiteral("/home/u"), no},
         QStringLiteral("/data/portable")},
        {"writable build folder", {{}, buildBin, QStringLiteral("/cfg"), QStringLiteral("/home/u"), yes}, buildBin},
        {"unwritable folder", {{}, buildBin, QStringLiteral("/cfg"), QStringLiteral("/home/u"), no},
         QStringLiteral("/cfg/corvatune")},
        {"no XDG_CONFIG_HOME", {{}, buildBin, {}, QStringLiteral("/home/u"), no},
         QStringLiteral("/home/u/.config/corvatune")},
        {"relative XDG_CONFIG_HOME is ignored", {{}, buildBin, QStringLiteral("cfg"), QStringLiteral("/home/u"), no},
         QStringLiteral("/home/u/.config/corvatune")},
        {"installed copy, even when writable (root)",
         {{}, prefix + QStringLiteral("/bin"), QStringLiteral("/root/.cfg"), QStringLiteral("/root"), yes},
         QStringLiteral("/root/.cfg/corvatune")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseProgramFolder(c.in), c.expected) << c.label;
}

TEST(ProgramFolder, UnwritableExecutableFolderFallsBackToCreatedConfigFolder)
{
    // Both come back as they were when the test ends.
    testsupport::ScopedEnv home("CORVATUNE_HOME");
    testsupport::ScopedEnv config("XDG_CONFIG_HOME");
    QTemporaryDir cfg;
    ASSERT_TRUE(cfg.isValid());
    qunsetenv("CORVATUNE_HOME");
    qputenv("XDG_CONFIG_HOME", cfg.path().toLocal8Bit());
    QStringList asked;
    // The check records each folder it is asked about and refuses them all, forcing the fallback
    // to XDG_CONFIG_HOME/corvatune.
    setFolderWritableCheck([&](const QString& folder) {
        asked << folder;
        return false;
    });
    const QString folder = programFolder();
    const QString file = programFile(QStringLiteral("Corvatune.ini"));
    // Resetting to nullptr puts the real check back; the last check below and later tests rely on
    // it.
    setFolderWritableCheck(nullptr);

    const QString expected = cfg.path() + QStringLiteral("/corvatune");
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(QFileInfo(expected).isDir()) << "created on first use";
    EXPECT_EQ(file, expected + QStringLiteral("/Corvatune.ini"));
    EXPECT_TRUE(asked.contains(QDir::cleanPath(QCoreApplication::applicationDirPath())));

    // With the real check the test's own (writable) folder is the program folder.
    EXPECT_EQ(programFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

TEST(ProgramFolder, ShippedDocumentsPreferTheProgramFolderCopy)
{
    testsupport::TempHome home;
    ASSERT_TRUE(testsupport::writeFile(home.file(QStringLiteral("CVT help.rtf")), "mine"));
    EXPECT_EQ(resourceFile(QStringLiteral("CVT help.rtf")), home.file(QStringLiteral("CVT help.rtf")));
    const QStringList folders = resourceFolders();
    // At least three folders are searched, the program folder first and the share/corvatune folder
    // of an installed layout among them.
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders.first(), home.path());
    EXPECT_TRUE(folders.contains(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/corvatune"))));
    // Missing everywhere: the program folder's path, for the message.
    EXPECT_EQ(resourceFile(QStringLiteral("nowhere.doc")), home.file(QStringLiteral("nowhere.doc")));
}

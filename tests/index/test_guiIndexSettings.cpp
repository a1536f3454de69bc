// The index settings dialog: its boxes and the rules between them, the
// name fields (cleaned as typed, tidied when left), the labels that name
// the index files, "All on"/"All off", its place and OK, and that every
// change is in the program's settings at once and back.
#include "index/frmIndexSettings.h"
#include "settings/appSettings.h"
#include "widgets/guiTwips.h"
#include "support/guiTestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::child;

namespace {

struct IndexSettings : ::testing::Test {
    AppSettings settings;
    QWidget main;
    FrmIndexSettings dialog{settings, &main};

    QCheckBox* box(const char* name) const { return child<QCheckBox>(&dialog, name); }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(&dialog, name); }
    QString label(const char* name) const { return child<QLabel>(&dialog, name)->text(); }
    const SettingsStore::Index& index() const { return settings.values().index; }
    void click(const char* name) const { box(name)->click(); }
    // Leaving a field, as a Tab to the next control does.
    static void leave(QLineEdit* f)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f, &out);
    }
};

} // namespace

TEST_F(IndexSettings, CaptionsDateFormatsAndTheDesignedState)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Index settings"));
    EXPECT_EQ(FrmIndexSettings::menuCaption(), QStringLiteral("I&ndex settings"));
    const QComboBox* dates = child<QComboBox>(&dialog, "combDate");
    QStringList formats;
    for (int i = 0; i < dates->count(); ++i)
        formats << dates->itemText(i);
    EXPECT_EQ(formats, (QStringList{"MM/dd/yy", "dd/MM/yy", "MM-dd-yy", "dd-MM-yy", "dd-MMM-yy", "dd-MMM-yyyy",
                                    "MMMM d, yyyy", "d MMMM, yyyy"}));
    EXPECT_EQ(dates->currentText(), QStringLiteral("MM/dd/yy"));
    EXPECT_FALSE(dates->isEnabled());   // the date is off
    EXPECT_EQ(box("chkIdxTime")->text(), QStringLiteral("Play &time"));
    EXPECT_EQ(label("lblIndexFile"), QStringLiteral(" Main-index file: index.lst"));
    // Sub-directories on, separate indexes off: no sub-index to name.
    EXPECT_TRUE(box("chkIdxSeperate")->isEnabled());
    EXPECT_FALSE(box("chkStandardFile")->isEnabled());
    EXPECT_TRUE(child<QLabel>(&dialog, "lblDirFile")->isHidden());
    EXPECT_FALSE(field("txtPrefix")->isEnabled());
    EXPECT_TRUE(box("chkIdxExt_0")->isEnabled());   // the extension is excluded
}

TEST_F(IndexSettings, RulesBetweenTheBoxes)
{
    QLabel* dirFile = child<QLabel>(&dialog, "lblDirFile");
    click("chkIdxSeperate");
    EXPECT_TRUE(box("chkStandardFile")->isEnabled());
    EXPECT_FALSE(dirFile->isHidden());
    // Without sub-directories there are no separate indexes; the box keeps its value.
    click("chkIdxSubDir");
    EXPECT_FALSE(box("chkIdxSeperate")->isEnabled());
    EXPECT_TRUE(box("chkIdxSeperate")->isChecked());
    EXPECT_FALSE(box("chkStandardFile")->isEnabled());
    EXPECT_TRUE(dirFile->isHidden());
    click("chkIdxSubDir");
    EXPECT_TRUE(box("chkStandardFile")->isEnabled());

    click("chkIdxDate");
    EXPECT_TRUE(child<QComboBox>(&dialog, "combDate")->isEnabled());
    click("chkPrefix");
    EXPECT_TRUE(field("txtPrefix")->isEnabled());
    click("chkIdxTime");
    EXPECT_EQ(box("chkIdxTime")->text(), QStringLiteral("Play &time  (takes much more time!!!)"));
    click("chkIdxTime");
    EXPECT_EQ(box("chkIdxTime")->text(), QStringLiteral("Play &time"));

    // One of "mid" and "kar" stays checked; both follow "Exclude extension".
    click("chkIdxExt_0");
    EXPECT_FALSE(box("chkIdxExt_0")->isChecked());
    click("chkIdxExt_1");
    EXPECT_FALSE(box("chkIdxExt_1")->isChecked());
    EXPECT_TRUE(box("chkIdxExt_0")->isChecked());
    click("chkIdxMid");
    EXPECT_FALSE(box("chkIdxExt_0")->isEnabled());
    EXPECT_FALSE(box("chkIdxExt_1")->isEnabled());

    // Every click is a setting at once.
    EXPECT_EQ(index().separate, 1);
    EXPECT_EQ(index().subDir, 1);
    EXPECT_EQ(index().fileDate, 1);
    EXPECT_EQ(index().prefix, 1);
    EXPECT_EQ(index().fileTime, 0);
    EXPECT_EQ(index().extension, 0);
}

TEST_F(IndexSettings, NameFieldsAreCleanedAsTypedAndTidiedWhenLeft)
{
    QLineEdit* name = field("txtStandardFile");
    name->setText(QStringLiteral("myindex"));
    name->setCursorPosition(2);
    QTest::keyClicks(name, QStringLiteral(":"));
    EXPECT_EQ(name->text(), QStringLiteral("my_index"));
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(index().standardFileData, QStringLiteral("my_index"));
    EXPECT_EQ(label("lblIndexFile"), QStringLiteral(" Main-index file: my_index.lst"));
    leave(name);
    EXPECT_EQ(name->text(), QStringLiteral(" my_index"));

    const struct {
        const char* field;
        const char* typed;
        const char* left;
    } cases[] = {
        {"txtExtension", "", " lst"},
        {"txtExtension", ".txt", " txt"},
        {"txtExtension", "  ..a/b ", " .a_b"},   // one leading "." goes
        {"txtStandardFile", "   ", " index"},
        {"txtPrefix", "", " _"},
        {"txtPrefix", " x_", " x_"},
    };
    for (const auto& c : cases) {
        QLineEdit* f = field(c.field);
        f->setText(QString::fromLatin1(c.typed));
        leave(f);
        EXPECT_EQ(f->text(), QLatin1String(c.left)) << c.field << " '" << c.typed << "'";
    }
    EXPECT_EQ(index().prefixData, QStringLiteral(" x_"));

    // The labels name the files as the builder will: trimmed, with the prefix when chosen.
    field("txtExtension")->setText(QStringLiteral(" lst"));
    click("chkIdxSeperate");
    click("chkStandardFile");   // off: the directory's own name
    EXPECT_EQ(label("lblDirFile"), QStringLiteral(" Sub-index file: DirName.lst"));
    click("chkPrefix");
    EXPECT_EQ(label("lblDirFile"), QStringLiteral(" Sub-index file: x_DirName.lst"));
    EXPECT_EQ(label("lblIndexFile"), QStringLiteral(" Main-index file: x_index.lst"));
    click("chkStandardFile");
    EXPECT_EQ(label("lblDirFile"), QStringLiteral(" Sub-index file: x_index.lst"));
}

TEST_F(IndexSettings, AllOnAndAllOff)
{
    const char* boxes[] = {"chkIdxNormalize", "chkIdxMid", "chkIdxSize", "chkIdxDate", "chkIdxTime", "chkIdxSubDir",
                           "chkIdxSeperate", "chkPrefix", "chkStandardFile", "chkIdxRefresh", "chkIdxStatus"};
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdAllOn"), Qt::LeftButton);
    for (const char* name : boxes)
        EXPECT_TRUE(box(name)->isChecked()) << name;
    EXPECT_EQ(box("chkIdxTime")->text(), QStringLiteral("Play &time  (takes much more time!!!)"));
    EXPECT_TRUE(box("chkStandardFile")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(&dialog, "combDate")->isEnabled());
    const SettingsStore::Index& x = index();
    for (int v : {x.normalize, x.extension, x.fileSize, x.fileDate, x.fileTime, x.subDir, x.separate, x.prefix,
                  x.standardFile, x.displayRefresh, x.statusInfo})
        EXPECT_EQ(v, 1);

    QTest::mouseClick(child<QPushButton>(&dialog, "cmdAllOff"), Qt::LeftButton);
    for (const char* name : boxes)
        EXPECT_FALSE(box(name)->isChecked()) << name;
    EXPECT_FALSE(box("chkIdxSeperate")->isEnabled());
    EXPECT_FALSE(field("txtPrefix")->isEnabled());
    for (int v : {x.normalize, x.extension, x.fileSize, x.fileDate, x.fileTime, x.subDir, x.separate, x.prefix,
                  x.standardFile, x.displayRefresh, x.statusInfo})
        EXPECT_EQ(v, 0);
}

TEST_F(IndexSettings, SettingsRoundTripPlaceAndOk)
{
    // Settings read from a file reach every control, with their rules.
    SettingsStore read;
    read.index.fileDate = 1;
    read.index.dateFormat = QStringLiteral("yyyy.MM.dd");   // a typed pattern
    read.index.separate = 1;
    read.index.standardFile = 0;
    read.index.prefix = 1;
    read.index.prefixData = QStringLiteral(" 01");
    read.index.indexExtension = QStringLiteral(" txt");
    read.index.fileTime = 1;
    settings.replace(read);
    EXPECT_EQ(child<QComboBox>(&dialog, "combDate")->currentText(), QStringLiteral("yyyy.MM.dd"));
    EXPECT_TRUE(child<QComboBox>(&dialog, "combDate")->isEnabled());
    EXPECT_EQ(field("txtPrefix")->text(), QStringLiteral(" 01"));
    EXPECT_TRUE(field("txtPrefix")->isEnabled());
    EXPECT_EQ(box("chkIdxTime")->text(), QStringLiteral("Play &time  (takes much more time!!!)"));
    EXPECT_EQ(label("lblDirFile"), QStringLiteral(" Sub-index file: 01DirName.txt"));
    EXPECT_TRUE(index() == read.index);   // showing them changed none

    // What the dialog changes is in the settings, and a change elsewhere shows.
    child<QComboBox>(&dialog, "combDate")->setEditText(QStringLiteral("d MMMM, yyyy"));
    EXPECT_EQ(index().dateFormat, QStringLiteral("d MMMM, yyyy"));
    settings.change([](SettingsStore& s) { s.index.subDir = 0; });
    EXPECT_FALSE(box("chkIdxSubDir")->isChecked());
    EXPECT_FALSE(box("chkIdxSeperate")->isEnabled());

    // Beside the main window; OK goes back to it.
    main.move(200, 150);
    main.show();
    dialog.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    const QPoint at = main.frameGeometry().topLeft();
    EXPECT_EQ(dialog.pos(), QPoint(at.x() + twips::toPixelsX(750), at.y() + twips::toPixelsY(750)));
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(main.isVisible());
}

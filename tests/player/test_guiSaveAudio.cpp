// "Save as audio…": the dialog renders the song on its own thread with its
// progress shown, applies the player's key and tempo when asked, asks
// before replacing a file (and keeps it when told no), and a cancel leaves
// no file behind.
#include "player/frmSaveAudio.h"
#include "support/testSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A note every second for `seconds` seconds.
std::string notes(int seconds)
{
    std::string ev;
    for (int i = 0; i < seconds; ++i)
        ev += vlq(0) + bytes({0x90, 60, 100}) + vlq(96) + bytes({0x80, 60, 0}) + vlq(96) + bytes({0x90, 64, 0});
    ev += endOfTrack(0);
    return smfHeader(0, 1, 0, 96) + smfTrack(ev);
}

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

bool waitDone(FrmSaveAudio& dlg)
{
    return QTest::qWaitFor([&] { return !dlg.rendering(); }, 60000);
}

class GuiSaveAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_song = m_dir.filePath("song.mid");
        ASSERT_TRUE(writeFile(m_song, notes(20)));
    }
    QTemporaryDir m_dir;
    QString m_song;
};

} // namespace

TEST_F(GuiSaveAudio, SavesWithProgressAndAsksBeforeReplacing)
{
    FrmSaveAudio dlg(m_song, 3, 150);
    dlg.show();
    auto* file = child<QLineEdit>(&dlg, "txtFile");
    auto* format = child<QComboBox>(&dlg, "cmbFormat");
    auto* keyTempo = child<QCheckBox>(&dlg, "chkKeyTempo");
    auto* progress = child<QProgressBar>(&dlg, "prgRender");
    auto* status = child<QLabel>(&dlg, "lblStatus");
    EXPECT_EQ(file->text(), m_dir.filePath("song.wav"));
    EXPECT_TRUE(keyTempo->isChecked());   // a key or tempo is set in the player
    format->setCurrentIndex(format->findText("FLAC"));
    EXPECT_EQ(file->text(), m_dir.filePath("song.flac"));

    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(waitDone(dlg));
    EXPECT_EQ(progress->value(), 100);
    EXPECT_TRUE(status->text().startsWith("Saved")) << status->text().toStdString();
    const std::string first = readFile(m_dir.filePath("song.flac"));
    EXPECT_GT(first.size(), 1000u);

    // An existing file: the user says no, and it stays as it was.
    int asked = 0;
    dlg.confirmReplace = [&](const QString&) { return ++asked, false; };
    ASSERT_TRUE(writeFile(m_dir.filePath("song.flac"), "mine"));
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    EXPECT_FALSE(dlg.rendering());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(m_dir.filePath("song.flac")), "mine");

    // Yes replaces it. Without the key and tempo the song plays at its own
    // pace: a longer file than at 150 %.
    dlg.confirmReplace = [&](const QString&) { return ++asked, true; };
    keyTempo->setChecked(false);
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(waitDone(dlg));
    EXPECT_EQ(asked, 2);
    EXPECT_GT(readFile(m_dir.filePath("song.flac")).size(), first.size());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"song.flac", "song.mid"}));
}

// The cancel is looked at every quarter second of audio; the song is an
// hour long (some seconds of rendering even on a fast machine) and the
// cancel comes at once.
TEST_F(GuiSaveAudio, CancelLeavesNoFile)
{
    ASSERT_TRUE(writeFile(m_song, notes(3600)));
    FrmSaveAudio dlg(m_song, 0, 100);
    dlg.show();
    EXPECT_FALSE(child<QCheckBox>(&dlg, "chkKeyTempo")->isChecked());
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(dlg.rendering());
    QTest::mouseClick(child<QPushButton>(&dlg, "cmdCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitDone(dlg));
    EXPECT_EQ(child<QLabel>(&dlg, "lblStatus")->text(), "Cancelled: no file was written.");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mid"});
}

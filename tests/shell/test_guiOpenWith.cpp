// Opening a file or folder named from outside the program: the command
// line's argument, a second launch's hand-over, dropped file URLs.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "player/frmKaraoke.h"
#include "player/guiPlayerPanel.h"
#include "player/playerDevice.h"
#include "shell/guiInstanceChannel.h"
#include "shell/guiOpenWith.h"
#include "support/guiSongsProgram.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

// The bytes of a file in the test data folder, written by the tests below into folders they make.
std::string dataFile(const char* name)
{
    return readFile(QStringLiteral(CORVATUNE_TEST_DATA "/") + QString::fromLatin1(name));
}

// Failures in opening are reported on this status bar label, so the tests read their reasons from
// here.
QString statusText(const FrmMain* main)
{
    return child<QLabel>(main, "StatusBar1Text")->text();
}

// Runs the event loop until `done` holds (or 30 s pass, a failure).
template <class Pred>
bool spinUntil(Pred done)
{
    // The guard is never connected. Only its isActive() is read, and that turns false once the
    // single-shot timeout is handled inside processEvents. Each pass waits at most 20 ms, so
    // `done` is checked again at least that often. The final call means a condition that is met
    // just as time runs out still counts.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(30000);
    while (!done() && guard.isActive())
        loop.processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(OpenWith, FileSelectsFolderAndFileFolderOpensFailuresAreSaid)
{
    SongsProgram p;
    // The folder name joins ASCII text with bytes that are not valid UTF-8 on their own. The
    // browser must keep those exact bytes through the whole round trip.
    const QString sub = p.songs() + QStringLiteral("/Chanson fran") + fsys::fromNativePath("\xe7" "aise");
    ASSERT_EQ(fsys::makeDirectory(sub), QString());
    const QString song = sub + QLatin1Char('/') + fsys::fromNativePath("caf\xe9.mid");
    ASSERT_EQ(fsys::writeFileAtomic(song, dataFile("04-FrereJacques.mid")), QString());
    // Same contents as the song, but its extension is one the file list does not show. It serves
    // the third failure case below.
    ASSERT_EQ(fsys::writeFileAtomic(sub + QStringLiteral("/other.smf"), dataFile("04-FrereJacques.mid")), QString());
    auto* Dir1 = child<DirListBox>(p.main(), "Dir1");
    auto* Drive1 = child<DriveListBox>(p.main(), "Drive1");

    // A file: its drive and folder, the file selected, its summary shown.
    EXPECT_TRUE(openInMainWindow(*p.main(), song));
    // Comparing native paths compares bytes, so a name that was decoded and encoded again the
    // wrong way would fail here.
    EXPECT_EQ(fsys::toNativePath(Dir1->path()), fsys::toNativePath(sub));
    EXPECT_EQ(Drive1->path(), Drive1->driveOf(sub));
    EXPECT_EQ(fsys::toNativePath(p.File1()->fileName()), "caf\xe9.mid");
    // The summary labels are filled only after the selected file has been read.
    EXPECT_FALSE(child<QLabel>(p.main(), "lblTracks")->text().trimmed().isEmpty());
    EXPECT_FALSE(child<QLabel>(p.main(), "lblMidiFormat")->text().trimmed().isEmpty());

    // A folder opens.
    EXPECT_TRUE(openInMainWindow(*p.main(), p.songs()));
    EXPECT_EQ(Dir1->path(), p.songs());

    // Failures leave the browser where it was and say why.
    const struct {
        const char* label;
        QString path;
        const char* said;
        QString folderAfter;
    } failures[] = {
        {"missing", p.songs() + QStringLiteral("/gone.mid"), "no such file or folder", p.songs()},
        {"not a regular file", QStringLiteral("/dev/null"), "not a regular file", p.songs()},
        {"not listed: its folder opens", sub + QStringLiteral("/other.smf"), "not one of the files the list shows", sub},
    };
    for (const auto& f : failures) {
        // Each case starts from the songs folder, so `folderAfter` can tell "left where it was"
        // apart from "moved to the file's folder".
        Dir1->setPath(p.songs());
        EXPECT_FALSE(openInMainWindow(*p.main(), f.path)) << f.label;
        EXPECT_TRUE(statusText(p.main()).contains(QLatin1String(f.said))) << f.label << ": " << statusText(p.main()).toStdString();
        EXPECT_EQ(fsys::toNativePath(Dir1->path()), fsys::toNativePath(f.folderAfter)) << f.label;
    }
    // (Qt's own clean-up cannot remove names that are not UTF-8.)
    Dir1->setPath(p.songs());
    // Dir1 has already been moved off `sub`. The files are removed first, then their folder.
    fsys::removeFile(song);
    fsys::removeFile(sub + QStringLiteral("/other.smf"));
    fsys::removeDirectory(sub);
}

TEST(OpenWith, ArgumentsAndDroppedUrlsKeepTheFileSystemsBytes)
{
    // A plain argument keeps its bytes. A file URL is percent-decoded to raw bytes (%20 becomes a
    // space), not read as UTF-8.
    EXPECT_EQ(fsys::toNativePath(openWithPath("/m/caf\xe9.mid")), "/m/caf\xe9.mid");
    EXPECT_EQ(fsys::toNativePath(openWithPath("file:///m/caf%E9%20x.kar")), "/m/caf\xe9 x.kar");
    // Relative arguments are resolved against the current folder and cleaned: "./a/../b.mid"
    // becomes "<cwd>/b.mid".
    EXPECT_EQ(openWithPath("song.mid"), QDir::cleanPath(fsys::currentDirectory() + QStringLiteral("/song.mid")));
    EXPECT_EQ(openWithPath("./a/../b.mid"), QDir::cleanPath(fsys::currentDirectory() + QStringLiteral("/b.mid")));

    QMimeData dropped;
    dropped.setUrls({QUrl::fromEncoded("file:///m/caf%E9.mid"), QUrl(QStringLiteral("https://example.org/x.mid")),
                     QUrl::fromLocalFile(QStringLiteral("/m/Песня.kar"))});
    // Only local files survive: three URLs go in, the https one is dropped, and the order is kept.
    const QStringList paths = localPathsOf(dropped);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(fsys::toNativePath(paths[0]), "/m/caf\xe9.mid");
    EXPECT_EQ(paths[1], QStringLiteral("/m/Песня.kar"));
}

TEST(OpenWith, SecondLaunchHandsItsFileToTheRunningWindowAndEnds)
{
    SongsProgram p;
    ASSERT_TRUE(writeFile(p.song(QStringLiteral("handed.kar")), dataFile("city-light-made.kar")));
    // The running copy's channel, on the name a launch with this program
    // folder (CORVATUNE_HOME) uses.
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen()) << channel.errorText().toStdString();
    // The running copy's side: a received path is opened just as the program would open it.
    QObject::connect(&channel, &InstanceChannel::pathReceived, &channel,
                     [](const QString& path) { testProgram().openPath(path); });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the launched program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(p.songs());
    // The argument is relative, so the second copy must resolve it against its working folder, the
    // songs folder.
    second.start(QStringLiteral(CORVATUNE_BIN_DIR "/corvatune"), {QStringLiteral("handed.kar")});
    ASSERT_TRUE(second.waitForStarted());
    // The channel lives on this thread. waitForFinished would block the event loop and leave the
    // hand-over unserved, so the loop is spun instead.
    ASSERT_TRUE(spinUntil([&] { return second.state() == QProcess::NotRunning; })) << "the second launch did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(p.File1()->fileName(), QStringLiteral("handed.kar"));
}

TEST(OpenWith, ChannelReplacesALeftoverSocketAndDeliversAcrossThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("channel"));
    // A socket file nobody listens on, as a crashed copy leaves it.
    {
        // Binding creates the socket file. Closing without unlinking leaves the file behind with
        // no listener.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = name.toLocal8Bit();
        // The comparison is strict so that the zeroed `addr` keeps a terminating zero after the
        // copied path.
        ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    InstanceChannel running(name);
    // A leftover file is not taken for a running copy: with no listener, the hand-over reports
    // NoneRunning.
    EXPECT_EQ(running.handOver(QStringLiteral("/x.mid"), 2000), InstanceChannel::HandOver::NoneRunning);
    // listen() has to succeed even though the socket file already exists.
    ASSERT_TRUE(running.listen()) << running.errorText().toStdString();
    QStringList received;
    QObject::connect(&running, &InstanceChannel::pathReceived, &running,
                     [&](const QString& path) { received << path; });

    // The second copy is another thread here; its socket waits without an
    // event loop as a real second launch does.
    const QString sent = QStringLiteral("/m/") + fsys::fromNativePath("caf\xe9.mid");
    // A path holding a non-UTF-8 byte, then an empty path, which must arrive as empty rather than
    // be dropped.
    for (const QString& path : {sent, QString()}) {
        // `done` is written on the launching thread while this thread polls it. `result` is read
        // only after join(), which orders it.
        std::atomic<bool> done{false};
        InstanceChannel::HandOver result = InstanceChannel::HandOver::NoneRunning;
        std::thread launch([&] {
            // handOver blocks for up to 20 s. Meanwhile this thread spins the loop so that the
            // listening channel can accept.
            result = InstanceChannel(name).handOver(path, 20000);
            done = true;
        });
        const bool ended = spinUntil([&] { return done.load(); });
        launch.join();
        ASSERT_TRUE(ended);
        EXPECT_EQ(result, InstanceChannel::HandOver::Delivered);
    }
    // pathReceived can be emitted after the sender has already seen Delivered, so the loop is spun
    // again.
    spinUntil([&] { return received.size() == 2; });
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(fsys::toNativePath(received[0]), "/m/caf\xe9.mid");
    EXPECT_TRUE(received[1].isEmpty());
}

namespace {

// A drag from a file manager over `window`, then its drop: whether the
// window took the drag.
bool dropOn(QWidget* window, const QMimeData& data)
{
    // Events are sent straight to the window at its centre, without a real drag.
    const QPoint at(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A refused enter ends the drag, as it would in a real drag: no drop is sent, and the result
    // is false.
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// The caller owns the returned object. The tests below hold it in a unique_ptr.
QMimeData* filesData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

} // namespace

TEST(DropFiles, MainWindowSelectsFilesAndOpensFoldersKaraokeWindowPlays)
{
    SongsProgram p;
    ASSERT_TRUE(QDir(p.songs()).mkdir(QStringLiteral("more")));
    ASSERT_TRUE(writeFile(p.song(QStringLiteral("more/dropped.mid")), dataFile("04-FrereJacques.mid")));
    ASSERT_TRUE(writeFile(p.song(QStringLiteral("more/sung.kar")), dataFile("city-light-made.kar")));
    auto* Dir1 = child<DirListBox>(p.main(), "Dir1");

    const std::unique_ptr<QMimeData> file(filesData({p.song(QStringLiteral("more/dropped.mid"))}));
    // A file drop opens the file's folder and selects the file there.
    ASSERT_TRUE(dropOn(p.main(), *file));
    EXPECT_EQ(Dir1->path(), p.song(QStringLiteral("more")));
    EXPECT_EQ(p.File1()->fileName(), QStringLiteral("dropped.mid"));

    const std::unique_ptr<QMimeData> folder(filesData({p.songs()}));
    ASSERT_TRUE(dropOn(p.main(), *folder));
    EXPECT_EQ(Dir1->path(), p.songs());

    // Text and web links are no files: refused, nothing changes.
    QMimeData text;
    // Text alone carries no URLs, so the enter is refused even though the text is a real path.
    text.setText(p.song(QStringLiteral("more/dropped.mid")));
    EXPECT_FALSE(dropOn(p.main(), text));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/song.mid"))});
    EXPECT_FALSE(dropOn(p.main(), web));
    // Neither refused drop moved the browser.
    EXPECT_EQ(Dir1->path(), p.songs());

    // On the karaoke window the song is selected and played there.
    QWidget* karaoke = forms().karaoke;
    ASSERT_NE(karaoke, nullptr);
    // The karaoke window is shown before the drop is sent to it.
    karaoke->show();
    const std::unique_ptr<QMimeData> song(filesData({p.song(QStringLiteral("more/sung.kar"))}));
    ASSERT_TRUE(dropOn(karaoke, *song));
    // The song dropped on the karaoke window is also selected in the main window's file list.
    EXPECT_EQ(p.File1()->fileName(), QStringLiteral("sung.kar"));
    player::SequencerDevice& dev = player::device();
    // Playback starts asynchronously. The device's error message explains a failed wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.fileName(), p.song(QStringLiteral("more/sung.kar")));
    // Playback is stopped here so that it does not keep running after the test.
    p.main()->playerPanel().stopPlay();
}

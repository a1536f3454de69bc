// corvatune-cli split and convert: the same driver and tools as the menus,
// with the tool settings of Corvatune.ini; exit 1 with the reason when
// nothing was written.
#include "support/testSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string threeTracks()
{
    return smfHeader(1, 3, 0, 96) + smfTrack(meta(0, 0x51, "\x07\xA1\x20") + endOfTrack(96))
        + smfTrack(meta(0, 0x03, "Bass") + endOfTrack(96)) + smfTrack(endOfTrack(96));
}

} // namespace

TEST(CliConvert, Split)
{
    TempHome home;
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(source, threeTracks()));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n TrackExpand = Part\r\n"));

    CliRun r = cli({QStringLiteral("split"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string folder = songs.path().toStdString();
    EXPECT_EQ(r.out, folder + "/Song-Part1-Bass.mid\n" + folder + "/Song-Part2.mid\n");
    EXPECT_EQ(r.err, "");

    const QString single = songs.filePath(QStringLiteral("Single.mid"));
    ASSERT_TRUE(writeFile(single, smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack())));
    r = cli({QStringLiteral("split"), single});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "corvatune-cli: " + single.toStdString()
                         + ": A format 0 file holds one track: there is nothing to separate.\n");

    EXPECT_EQ(cli({QStringLiteral("split")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("split"), songs.filePath(QStringLiteral("none.mid"))}).exitCode, 1);
}

TEST(CliConvert, ConvertWithTheToolSettings)
{
    TempHome home;   // the tools are found beside the batch tool
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(source, threeTracks()));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n Type0Expand = zero\r\n"));

    CliRun r = cli({QStringLiteral("convert"), QStringLiteral("type"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QString converted = songs.filePath(QStringLiteral("Song-zero.mid"));
    EXPECT_EQ(r.out, source.toStdString() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                         + converted.toStdString() + "\r\n");
    EXPECT_EQ(readFile(converted).substr(0, 12), smfHeader(0, 1, 0, 96).substr(0, 12));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("temp1.mid"))));

    r = cli({QStringLiteral("convert"), QStringLiteral("repair"), converted});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "This MIDI file seems to be ok.\r\n");

    const QString text = songs.filePath(QStringLiteral("notes.mid"));
    ASSERT_TRUE(writeFile(text, "shopping list"));
    r = cli({QStringLiteral("convert"), QStringLiteral("repair"), text});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "This is file does not contain MIDI data!\r\nCorvatune does not have magical powers! (Yet?...)\r\n");
    EXPECT_EQ(r.err, "corvatune-cli: " + text.toStdString() + ": The file does not contain MIDI data.\n");

    // Overwrite chosen: trimming replaces the file itself.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n TrimCopy = False\r\n"));
    const QString song = songs.filePath(QStringLiteral("Late.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(0, 1, 0, 96)
                                    + smfTrack(std::string("\x83\x00\x90\x3C\x40\x60\x80\x3C\x00", 9) + endOfTrack(500))));
    r = cli({QStringLiteral("convert"), QStringLiteral("trim"), song});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, song.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + song.toStdString() + "\r\n");
    EXPECT_EQ(cli({QStringLiteral("length"), song}).out, "500\t" + song.toStdString() + "\n");

    EXPECT_EQ(cli({QStringLiteral("convert"), QStringLiteral("shrink"), source}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("convert"), QStringLiteral("type")}).exitCode, 2);
}

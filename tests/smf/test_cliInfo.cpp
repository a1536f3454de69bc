/*
 * Runs the command-line tool's info command on files in a temporary home and checks its standard
 * output, standard error and exit status: 0 for a report, 3 for a report of a file with errors, 1
 * for a file that cannot be read, 2 for a wrong number of arguments.
 */
#include "support/testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(CliInfo, ReportAlertAndExitCodes)
{
    TempHome home; // the tool reads Corvatune.ini and the keys from here
    // Header and Tempo turned on add the format and tempo lines to the report; the blanks around
    // keys and values do not stop them being read.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Info]\r\n Header = 1 \r\n Tempo = 1 \r\n"));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Copyright.txt")), "Acme\r\n"));
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(0, 1, 0, 96)
                                    + smfTrack(meta(0, 0x02, "(c) Acme \xA9") + meta(0, 0x51, "\x07\xA1\x20")
                                               + endOfTrack())));
    CliRun r = cli({QStringLiteral("info"), song});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MIDI File Format 0.\r\nTime synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
                     "\r\nCopyright notice: (c) Acme \xA9\r\nSet tempo:  120 BPM");
    // The alert goes to standard error with the Windows-1252 byte turned into UTF-8, while
    // standard output keeps the raw byte.
    EXPECT_EQ(r.err, "Copyright alert: (c) Acme \xC2\xA9 \n"); // decoded for the terminal

    // A file with errors still gives a report, and exit status 3.
    const QString bad = home.file(QStringLiteral("bad.mid"));
    ASSERT_TRUE(writeFile(bad, "RIFF0000"));
    r = cli({QStringLiteral("info"), bad});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "\r\n\r\nERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H\r\n");
    EXPECT_EQ(r.err, "");

    r = cli({QStringLiteral("info"), home.file(QStringLiteral("missing.mid"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("missing.mid"), std::string::npos);

    EXPECT_EQ(cli({QStringLiteral("info")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("info"), song, song}).exitCode, 2);
}

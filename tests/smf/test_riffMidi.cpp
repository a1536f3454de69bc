// RIFF MIDI files (".rmi"): the Standard MIDI File in the data chunk of an
// RMID form is found whatever chunks stand before it, and every command
// reads it as it reads the same song in a ".mid" file; the information
// report says the song came out of a RIFF wrapper. Damaged wrappers: a data
// chunk cut short, a RIFF form of another type, a form without data.
#include "index/treeWalk.h"
#include "smf/riffMidi.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace testsupport;
using smf::RiffWrapping;

namespace {

std::string le32(uint32_t v)
{
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24 & 0xFF)});
}

// A RIFF form of `type` holding `chunks` (its declared length as writers give it).
std::string riff(std::string_view type, const std::string& chunks)
{
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + std::string(type) + chunks;
}

std::string chunk(std::string_view tag, const std::string& data, uint32_t declared)
{
    return std::string(tag) + le32(declared) + data + (data.size() % 2 ? std::string(1, '\0') : std::string());
}
std::string chunk(std::string_view tag, const std::string& data)
{
    return chunk(tag, data, uint32_t(data.size()));
}

std::string song()
{
    return songLayouts().front().bytes;
}

// An INFO list of odd length (padded) before the data, as writers make them.
std::string validRmi()
{
    return riff("RMID", chunk("LIST", "INFOINAM" + le32(3) + "Hi\0" + std::string(1, '\0')) + chunk("data", song())
                            + chunk("DISP", "x"));
}

} // namespace

TEST(RiffMidi, TheDataChunkIsFoundOrTheDamageTold)
{
    const std::string smf = song();
    const struct {
        const char* name;
        std::string file;
        RiffWrapping wrapping;
        std::string inside;   // the Standard MIDI File taken out
    } cases[] = {
        {"valid, after an INFO list", validRmi(), RiffWrapping::Whole, smf},
        {"data chunk first", riff("RMID", chunk("data", smf)), RiffWrapping::Whole, smf},
        {"data chunk cut short", riff("RMID", chunk("data", smf, uint32_t(smf.size()))).substr(0, 20 + smf.size() - 7),
         RiffWrapping::CutShort, smf.substr(0, smf.size() - 7)},
        {"RIFF without RMID", riff("WAVE", chunk("data", smf)), RiffWrapping::None, {}},
        {"RMID without a data chunk", riff("RMID", chunk("LIST", "INFO")), RiffWrapping::NoData, {}},
        {"data that is no MIDI file", riff("RMID", chunk("data", "RIFF....")), RiffWrapping::None, {}},
        {"chunk before the data longer than the file", riff("RMID", "LIST" + le32(1000) + "INFO" + chunk("data", smf)),
         RiffWrapping::NoData, {}},
        {"a Standard MIDI File", smf, RiffWrapping::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.file;
        EXPECT_EQ(smf::unwrapRiffMidi(bytes), c.wrapping);
        EXPECT_EQ(bytes, c.wrapping == RiffWrapping::None ? c.file : c.inside);
    }
}

TEST(RiffMidi, EveryCommandReadsTheSongInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mid = dir.filePath("song.mid");
    const QString rmi = dir.filePath("song.rmi");
    ASSERT_TRUE(writeFile(mid, song()));
    ASSERT_TRUE(writeFile(rmi, validRmi()));

    for (const char* command : {"summary", "length", "lyrics"}) {
        SCOPED_TRACE(command);
        const CliRun a = cli({command, mid});
        CliRun b = cli({command, rmi});
        EXPECT_EQ(a.exitCode, 0) << a.err;
        EXPECT_EQ(b.exitCode, a.exitCode) << b.err;
        // The length names its file.
        if (const size_t at = b.out.find("song.rmi"); at != std::string::npos)
            b.out.replace(at, 8, "song.mid");
        EXPECT_EQ(b.out, a.out);
    }
    // The listing names its file on the first line; the rest is the song's.
    const CliRun listA = cli({"mtx", mid, "--out", "-"});
    const CliRun listB = cli({"mtx", rmi, "--out", "-"});
    ASSERT_EQ(listB.exitCode, 0) << listB.err;
    EXPECT_EQ(listB.out.substr(listB.out.find('\n')), listA.out.substr(listA.out.find('\n')));

    const CliRun infoA = cli({"info", mid});
    const CliRun infoB = cli({"info", rmi});
    EXPECT_EQ(infoB.exitCode, 0) << infoB.err;
    EXPECT_EQ(infoB.out, smf::riffWrappingText(RiffWrapping::Whole) + "\r\n" + infoA.out);

    EXPECT_TRUE(midiindex::isMidiFileName("SONG.RMI"));

    // A conversion writes a Standard MIDI File named after the song.
    const CliRun converted = cli({"convert", "type", rmi});
    EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    EXPECT_EQ(readFile(dir.filePath("song-Tp0.mid")).substr(0, 4), "MThd");
}

TEST(RiffMidi, DamagedWrappersAreReportedAsDamage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string smf = song();
    const QString cut = dir.filePath("cut.rmi");
    ASSERT_TRUE(writeFile(cut, riff("RMID", chunk("data", smf)).substr(0, 20 + smf.size() - 7)));
    CliRun r = cli({"info", cut});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_EQ(r.out.rfind(smf::riffWrappingText(RiffWrapping::CutShort), 0), 0u) << r.out;
    EXPECT_EQ(cli({"length", cut}).exitCode, 1);

    const QString wave = dir.filePath("wave.rmi");
    ASSERT_TRUE(writeFile(wave, riff("WAVE", chunk("data", smf))));
    r = cli({"info", wave});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("ERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H"), std::string::npos) << r.out;
}

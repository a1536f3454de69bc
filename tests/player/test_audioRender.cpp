// Songs saved as audio: every format reads back (through libsndfile) as
// non-silent stereo of the expected length; key and tempo change what is
// rendered; an existing file is kept unless replacing was asked for; a
// cancel leaves nothing behind; the batch tool renders several files.
#include "common/fsPath.h"
#include "player/audioRender.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace testsupport;
using player::AudioFormat;

namespace {

// Four seconds at 120 beats per minute (96 ticks per quarter note): a piano
// chord for one second, then a rest of three seconds (long enough for the
// chord to die away even at double tempo).
std::string chordSong()
{
    std::string ev = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    ev += vlq(0) + bytes({0xC0, 0x00});
    ev += vlq(0) + bytes({0x90, 60, 100}) + vlq(0) + bytes({64, 100}) + vlq(0) + bytes({67, 100});
    ev += vlq(192) + bytes({0x80, 60, 0}) + vlq(0) + bytes({64, 0}) + vlq(0) + bytes({67, 0});
    ev += endOfTrack(3 * 192);
    return smfHeader(0, 1, 0, 96) + smfTrack(ev);
}

struct Decoded {
    bool ok = false;
    int rate = 0, channels = 0;
    int64_t frames = 0;
    float peak = 0;
};

Decoded decode(const QString& path)
{
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(fsys::toNativePath(path).c_str(), SFM_READ, &info);
    if (!f)
        return d;
    d.ok = true;
    d.rate = info.samplerate;
    d.channels = info.channels;
    d.frames = info.frames;
    std::vector<float> buf(4096 * size_t(std::max(1, info.channels)));
    for (sf_count_t n; (n = sf_readf_float(f, buf.data(), 4096)) > 0;)
        for (sf_count_t i = 0; i < n * info.channels; ++i)
            d.peak = std::max(d.peak, std::abs(buf[size_t(i)]));
    sf_close(f);
    return d;
}

class AudioRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        s_renderer = player::AudioRenderer::create({}, error).release();
        ASSERT_NE(s_renderer, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_renderer;
        s_renderer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        std::string error;
        m_song = player::makePlaySong(chordSong(), error);
        ASSERT_TRUE(m_song) << error;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    static player::AudioRenderer* s_renderer;
    QTemporaryDir m_dir;
    std::shared_ptr<const player::PlaySong> m_song;
};
player::AudioRenderer* AudioRender::s_renderer = nullptr;

class CancelAt : public Progress {
public:
    explicit CancelAt(int64_t ms) : m_ms(ms) {}
    void setValue(int64_t v) override { m_value = v; }
    bool cancelled() const override { return m_value >= m_ms; }
private:
    int64_t m_ms;
    int64_t m_value = 0;
};

} // namespace

TEST_F(AudioRender, EachFormatReadsBackAsSoundOfTheSongsLength)
{
    const struct {
        AudioFormat format;
        const char* name;
    } cases[] = {{AudioFormat::Wav, "song.wav"}, {AudioFormat::Flac, "song.flac"}, {AudioFormat::Ogg, "song.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player::RenderOptions options;
        options.format = c.format;
        const player::RenderResult r = s_renderer->render(*m_song, path(c.name), options, silentProgress());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const Decoded d = decode(path(c.name));
        ASSERT_TRUE(d.ok) << sf_strerror(nullptr);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, 2);
        // The song's four seconds, plus the reverb's tail (at most five
        // seconds after the end).
        EXPECT_GE(d.frames, 4 * 44100);
        EXPECT_LE(d.frames, 9 * 44100);
        EXPECT_EQ(d.frames, r.frames);
        EXPECT_GT(d.peak, 0.01f);
    }
    EXPECT_EQ(entries(), (QStringList{"song.flac", "song.ogg", "song.wav"}));   // no temporary file left
}

TEST_F(AudioRender, TempoShortensTheSongAndSilenceStaysSilent)
{
    player::RenderOptions options;
    ASSERT_TRUE(s_renderer->render(*m_song, path("normal.wav"), options, silentProgress()).ok);
    options.tempoPercent = 200;
    options.semitones = 5;
    ASSERT_TRUE(s_renderer->render(*m_song, path("fast.wav"), options, silentProgress()).ok);
    const Decoded normal = decode(path("normal.wav"));
    const Decoded fast = decode(path("fast.wav"));
    // The song ends two seconds earlier at double tempo; the tail after
    // its end is the same.
    EXPECT_NEAR(double(normal.frames - fast.frames), 2 * 44100.0, 44100.0 * 0.05);

    // A song with no notes renders as silence (nothing left over from the
    // songs before it on the same synthesizer): no more than the one-step
    // dither of 16-bit samples.
    std::string error;
    const auto quiet = player::makePlaySong(smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack(96)), error);
    ASSERT_TRUE(quiet) << error;
    ASSERT_TRUE(s_renderer->render(*quiet, path("quiet.wav"), {}, silentProgress()).ok);
    EXPECT_LE(decode(path("quiet.wav")).peak, 2.0f / 32768);
}

TEST_F(AudioRender, AnExistingFileIsReplacedOnlyWhenAskedAndACancelLeavesNothing)
{
    const QString target = path("song.wav");
    ASSERT_TRUE(writeFile(target, "mine"));
    player::RenderResult r = s_renderer->render(*m_song, target, {}, silentProgress());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(readFile(target), "mine");

    player::RenderOptions options;
    options.replace = true;
    CancelAt cancel(500);
    r = s_renderer->render(*m_song, target, options, cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(readFile(target), "mine");
    EXPECT_EQ(entries(), QStringList{"song.wav"});

    r = s_renderer->render(*m_song, target, options, silentProgress());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_GT(decode(target).peak, 0.01f);
    EXPECT_EQ(entries(), QStringList{"song.wav"});
}

TEST_F(AudioRender, AudioFileNamesTakeTheFormatsExtension)
{
    EXPECT_EQ(player::audioFilePath("/a/song.mid", {}, AudioFormat::Wav), "/a/song.wav");
    EXPECT_EQ(player::audioFilePath("/a/song.rmi", "/out", AudioFormat::Flac), "/out/song.flac");
    EXPECT_EQ(player::audioFilePath("/a/v1.2 song.kar", {}, AudioFormat::Ogg), "/a/v1.2 song.ogg");
    EXPECT_EQ(player::audioFormatNamed("FLAC"), AudioFormat::Flac);
    EXPECT_FALSE(player::audioFormatNamed("mp3"));
}

TEST_F(AudioRender, TheBatchToolRendersSeveralFilesAndKeepsExistingOnes)
{
    ASSERT_TRUE(writeFile(path("a.mid"), chordSong()));
    ASSERT_TRUE(writeFile(path("b.mid"), chordSong()));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
    const QString out = path("out");
    CliRun run = cli({"render", path("a.mid"), path("b.mid"), "--format", "flac", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (out + "/a.flac\n" + out + "/b.flac\n").toStdString());
    EXPECT_GT(decode(out + "/a.flac").peak, 0.01f);
    EXPECT_GT(decode(out + "/b.flac").peak, 0.01f);

    ASSERT_TRUE(writeFile(out + "/b.flac", "mine"));
    run = cli({"render", path("a.mid"), path("b.mid"), "--format", "flac", "--out", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("b.flac exists"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--replace"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(out + "/b.flac"), "mine");

    run = cli({"render", path("b.mid"), "--format", "flac", "--out", out, "--replace"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(decode(out + "/b.flac").peak, 0.01f);

    EXPECT_EQ(cli({"render", path("a.mid"), "--format", "mp3"}).exitCode, 2);
    run = cli({"render", path("missing.mid")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.empty());
}

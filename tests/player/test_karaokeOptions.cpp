// The karaoke window's look and place in "CVT Options.ini": values the
// user never chose follow the defaults given, unusable values too, and
// storing one value keeps every other line of the file.
#include "player/karaokeOptions.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {

KaraokeLook viewerDefaults()
{
    KaraokeLook d;
    d.font = QStringLiteral("Courier");
    d.bold = 1;
    d.foreColor = 0x00112233;
    d.backColor = int32_t(0x80000005u);   // the system's window colour
    return d;
}

} // namespace

TEST(KaraokeOptions, StoredValuesCountUnusableOnesFallBack)
{
    const KaraokeLook d = viewerDefaults();
    OptionsFile empty;
    EXPECT_EQ(karaokeLookFrom(empty, d), d);
    EXPECT_FALSE(karaokePlaceFrom(empty));

    OptionsFile options;
    options.setText("[Texts]\r\nCodePage=windows-1251\r\n[karaoke]\r\n font = Times New Roman \r\nFontSize=300\r\n"
                    "FontBold=0\r\nForeColor=-2147483640\r\nBackColor=4294967295\r\nSungColor=255\r\n"
                    "PositionX=-120\r\nPositionY=90\r\nSizeX=7200\r\nSizeY=4800\r\n");
    const KaraokeLook look = karaokeLookFrom(options, d);
    EXPECT_EQ(look.font, QStringLiteral("Times New Roman"));
    EXPECT_EQ(look.fontSize, KaraokeLook::kMaxFontSize);
    EXPECT_EQ(look.bold, 0);
    EXPECT_EQ(look.foreColor, int32_t(0x80000008u));   // a system colour, as stored
    EXPECT_EQ(look.backColor, -1);                      // the unsigned form of the same 32 bits
    EXPECT_EQ(look.sungColor, 255);
    EXPECT_EQ(karaokePlaceFrom(options), (KaraokePlace{-120, 90, 7200, 4800}));

    options.setText("[Karaoke]\r\nFont=\r\nFontSize=huge\r\nFontBold=2\r\nForeColor=red\r\nBackColor=99999999999\r\n"
                    "SizeX=0\r\nSizeY=4800\r\nPositionX=0\r\nPositionY=0\r\n");
    EXPECT_EQ(karaokeLookFrom(options, d), d);
    EXPECT_FALSE(karaokePlaceFrom(options)) << "a window without a size has never been placed";

    const struct {
        const char* typed;
        std::optional<int> size;
    } sizes[] = {{"40", 40}, {" 36pt", 36}, {"2", 8}, {"1000000000000", 144}, {"", std::nullopt}, {"big", std::nullopt}};
    for (const auto& s : sizes)
        EXPECT_EQ(karaokeFontSize(QLatin1String(s.typed)), s.size) << s.typed;
}

TEST(KaraokeOptions, SavingChangesOnlyItsValues)
{
    TempHome home;
    const QString path = OptionsFile::defaultPath();
    ASSERT_TRUE(writeFile(path, "; mine\r\n[Texts]\r\nCodePage=windows-1251\r\n[Karaoke]\r\nFontSize=20\r\n"));
    KaraokeLook look = viewerDefaults();
    look.fontSize = 48;
    EXPECT_EQ(saveKaraokeValue(look, KaraokeKey::FontSize), QString());
    look.sungColor = int32_t(0x80000008u);
    EXPECT_EQ(saveKaraokeValue(look, KaraokeKey::SungColor), QString());
    EXPECT_EQ(saveKaraokePlace({15, 30, 6000, 3000}), QString());
    EXPECT_EQ(readFile(path), "; mine\r\n[Texts]\r\nCodePage=windows-1251\r\n[Karaoke]\r\nFontSize=48\r\n"
                              "SungColor=-2147483640\r\nPositionX=15\r\nPositionY=30\r\nSizeX=6000\r\nSizeY=3000\r\n");

    // A file that cannot be read is not overwritten: its lines would be lost.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(home.path()).mkdir(QString::fromLatin1(kOptionsFileName)));
    EXPECT_FALSE(saveKaraokeValue(look, KaraokeKey::FontSize).isEmpty());
    EXPECT_TRUE(QDir(path).exists());
}

/*
 * Tests the number texts and the single-byte code page: numberText puts a blank where a plus sign
 * would go and bareNumberText leaves it out, both drop the zero before a point and print large
 * whole numbers without exponent or fraction, and neither they nor the parser may follow the C
 * locale's decimal point. isCanonicalNumber rejects leading zeros, trailing fraction zeros, signs,
 * blanks and trailing text.
 */
#include "common/numberText.h"
#include "common/codePage.h"
#include "support/testSupport.h"

#include <clocale>

#include <gtest/gtest.h>

TEST(NumberText, FormsWithAndWithoutSignBlank)
{
    const struct { double v; const char* withBlank; const char* bare; } cases[] = {
        {0, " 0", "0"}, {5, " 5", "5"}, {-5, "-5", "-5"}, {0.5, " .5", ".5"},
        {-0.5, "-.5", "-.5"}, {1.5, " 1.5", "1.5"}, {8454016, " 8454016", "8454016"},
        {-2147483643, "-2147483643", "-2147483643"}, {4294967295.0, " 4294967295", "4294967295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.v), c.withBlank) << c.v;
        EXPECT_EQ(bareNumberText(c.v), c.bare) << c.v;
    }
}

TEST(NumberText, CanonicalForm)
{
    for (const char* yes : {"1", "250", "8454016", "0", "1.5", ".5"})
        EXPECT_TRUE(isCanonicalNumber(yes)) << yes;
    for (const char* no : {"001", "1.50", "0.5", "-5", "True", "", "5x", " 5", "MM/dd/yy"})
        EXPECT_FALSE(isCanonicalNumber(no)) << no;
}

// Every byte value maps to one character and back to the same byte, none lost.
TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    EXPECT_EQ(toCp1252(text), all);
}

// Under a comma-decimal locale the texts keep their "." — in this process
// and in the batch tool, which Qt puts under the user's locale at start.
TEST(NumberText, IgnoresTheUsersLocale)
{
    const std::optional<QString> locPath = testsupport::commaLocalePath();
    if (!locPath)
        GTEST_SKIP() << "no comma-decimal locale can be made on this machine";
    if (!locPath->isEmpty())
        qputenv("LOCPATH", locPath->toLocal8Bit());
    // Copied into a std::string because the next setlocale call may overwrite the text the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, testsupport::kCommaLocale), nullptr);
    EXPECT_EQ(bareNumberText(1.5), "1.5");
    EXPECT_EQ(numberText(-0.25), "-.25");
    EXPECT_DOUBLE_EQ(leadingNumber("2.75x"), 2.75);
    EXPECT_TRUE(isCanonicalNumber("1.5"));
    std::setlocale(LC_ALL, previous.c_str());

    testsupport::TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    // About 1.4 KB of song, so the summary prints a size with a fractional digit whose point must
    // stay a '.'.
    const std::string bytes = testsupport::smfHeader(1, 1, 0, 96)
        + testsupport::smfTrack(std::string(1420, '\0') + testsupport::endOfTrack());
    ASSERT_TRUE(testsupport::writeFile(song, bytes));
    // The batch tool runs as its own process with the comma locale in its environment.
    QStringList env = {QStringLiteral("LC_ALL=") + QString::fromLatin1(testsupport::kCommaLocale)};
    if (!locPath->isEmpty())
        env << QStringLiteral("LOCPATH=") + *locPath;
    const testsupport::CliRun run = testsupport::cli({QStringLiteral("summary"), song}, env);
    EXPECT_NE(run.out.find("lblFileSize: 1.4 KB"), std::string::npos) << run.out << run.err;
}

/*
 * Checks the number text formatters and the Windows-1252 conversion against fixed cases:
 * numberText keeps a blank where a plus sign would go, bareNumberText leaves it out, and the code
 * page must turn all 256 bytes into 256 characters and back unchanged.
 */
#include "shell/numberText.h"
#include "shell/codePage.h"

#include <gtest/gtest.h>

TEST(NumberText, FormsWithAndWithoutSignBlank)
{
    // Values below one drop the leading zero, as " .5" shows, and negative values take the minus
    // in the blank's place.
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

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    // The round trip can only hold if no two bytes map to the same character.
    EXPECT_EQ(toCp1252(text), all);
}

#include "common/QuillonCommon.h"

#include "toolkit/Random.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <cstdint>
#include <set>

namespace {

// The texts a run of calls gives from a seed.
QStringList drawTexts(std::uint32_t seed, int minLen, int maxLen, int count)
{
    RandSeed = seed;
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(RandomString(minLen, maxLen));
    return texts;
}

TEST(RandomStringTest, LengthsAndLettersStayInRangeAndCoverIt)
{
    std::set<int> lengths;
    std::set<char16_t> letters;
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        RandSeed = seed * 2654435761u;
        for (int call = 0; call < 5; ++call) {
            const QString text = RandomString(2, 80);
            ASSERT_GE(text.size(), 2) << "seed " << seed;
            ASSERT_LE(text.size(), 79) << "seed " << seed;
            lengths.insert(static_cast<int>(text.size()));
            for (QChar c : text) {
                ASSERT_GE(c.unicode(), u'A') << "seed " << seed;
                ASSERT_LE(c.unicode(), u'Y') << "seed " << seed;
                letters.insert(c.unicode());
            }
        }
    }
    EXPECT_EQ(lengths.size(), 78u);
    EXPECT_EQ(*lengths.begin(), 2);
    EXPECT_EQ(*lengths.rbegin(), 79);
    EXPECT_EQ(letters.size(), 25u);
    EXPECT_EQ(letters.count(u'Z'), 0u);
}

struct LengthCase
{
    int minLen;
    int maxLen;
    int expectedLength;
};

TEST(RandomStringTest, FixedOrEmptyLengths)
{
    // Equal bounds give that length; a range whose drawn length can only be 0 or less gives the
    // empty text. Either way the length takes one draw and each character one more.
    const LengthCase cases[] = {
        {5, 5, 5}, {1, 2, 1}, {2, 1, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
        {-5, -1, 0}, {-1, -5, 0}, {-10, 0, 0}, {INT_MIN, INT_MIN, 0},
    };
    for (const LengthCase& c : cases) {
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "min " << c.minLen << ", max " << c.maxLen << ", seed " << seed);
            RandSeed = seed * 40503u;
            // Where the generator stands after the draws the text should take, counted with
            // draws of its own.
            const std::uint32_t start = RandSeed;
            for (int draw = 0; draw < c.expectedLength + 1; ++draw)
                Random(1);
            const std::uint32_t expectedSeed = RandSeed;
            RandSeed = start;
            const QString text = RandomString(c.minLen, c.maxLen);
            EXPECT_EQ(text.size(), c.expectedLength);
            EXPECT_EQ(RandSeed, expectedSeed);
        }
    }
}

TEST(RandomStringTest, OrderOfBoundsDoesNotMatter)
{
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(drawTexts(seed, 80, 2, 4), drawTexts(seed, 2, 80, 4));
    }
}

TEST(RandomStringTest, SameSeedGivesSameTexts)
{
    const QStringList first = drawTexts(20240501u, 2, 80, 50);
    const std::uint32_t seedAfterFirst = RandSeed;
    const QStringList second = drawTexts(20240501u, 2, 80, 50);
    EXPECT_EQ(first, second);
    EXPECT_EQ(RandSeed, seedAfterFirst);
}

// Known texts, worked out apart from this code from the generator's definition (each draw
// steps the seed as seed * 134775813 + 1 mod 2^32 and scales it, next * n >> 32): the length
// first, as 2 + a draw below 78, then each letter as 65 + a draw below 25. The seed after the
// three texts shows that no draw was left out or added.
TEST(RandomStringTest, KnownTextsFromKnownSeeds)
{
    struct KnownCase
    {
        std::uint32_t seed;
        QStringList texts;
        std::uint32_t seedAfter;
    };
    const KnownCase cases[] = {
        {0u,
         {QStringLiteral("AV"), QStringLiteral("GQHEJKCLBVBHWJTIR"),
          QStringLiteral("RHEILGUGMDVHTYMWUADDMAOATQTRNFROXQYGQHCTMWMOXRIARYTSEDWTOVRHCPHVEGN")},
         0x8B2EF7C9u},
        {1u,
         {QStringLiteral("VFGQ"), QStringLiteral("EJKCLBVBHWJTIRVRHEILGUGMDV"),
          QStringLiteral("TYMWUADDMAOATQTRNFROXQYG")},
         0x3E68660Eu},
        {777u,
         {QStringLiteral("RFVCKKQWKGJOWNDBKQPNTCKUKADCUBO"),
          QStringLiteral("MBYSSUVBTFWJHOSHRLIDIYXRFBGLMSBSSKSBDBASXEJJIOPRKANGODLPWSLU"),
          QStringLiteral("LAVTOXFXFJLVDKMQWWKJVXPSWKNQDULVNRMKVQ")},
         0xAADD7715u},
        {0xFFFFFFFFu,
         {QStringLiteral("FMDVALXHTRVHPUQLYFXNYDLYERQJBUKLUOLCXPWDTYLEGWNUVWSTFGHSUBMJBCGLEFAQHKFTHGJBY"),
          QStringLiteral("BCMNYROBADSEBITQRKRLSKCCAK"),
          QStringLiteral("FDTDYQVUMECBXRCWWDWIHYPMMDQUTXJAHMHCFSNRENKGFAYKOVQYIECMNPGQNAI")},
         0x56517B54u},
        {20240501u,
         {QStringLiteral("RSDASPSUHPIMGEUHNHFAFPJTOHEAJQBTYVUVRRJFOMJSFPXIGVRGHBPD"),
          QStringLiteral("NLMWIFOYYSJNTHCIMQEHXPUODUXLTNLOBLCRHVMCILX"),
          QStringLiteral("QDCSLHLOACQROMWNSJQLPHRYHSJTYSIIVLAOTWCOYAHCNRHKMIUMQPBDJVVWDGQMPLTH")},
         0x4D89906Bu},
    };
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(drawTexts(c.seed, 2, 80, 3).join(u' ').toStdString(),
                  c.texts.join(u' ').toStdString());
        EXPECT_EQ(RandSeed, c.seedAfter);
    }
}

TEST(RandomStringTest, GeneratorWasSeededAtStartup)
{
    EXPECT_TRUE(QuillonCommonSeededAtStartup());
}

} // namespace

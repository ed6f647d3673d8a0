// The scroll bar's scale: pixel for pixel while the content fits 32 bits, scaled with exact ends
// beyond.
#include "chat_view/ScrollBarScale.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using chat_view::ScrollBarScale;

namespace {

constexpr std::int64_t k2To31 = std::int64_t(1) << 31;

// The thumb's last position, as the bar computes it from the range and the page.
int barLast(const ScrollBarScale& s)
{
    return static_cast<int>(s.BarMax() - std::max<std::int64_t>(std::int64_t(s.BarPage()) - 1, 0));
}

struct UnscaledCase
{
    std::int64_t content;
    int page;
    std::int64_t position;
    UINT expectedPage;
};

TEST(ScrollBarScale, ContentThatFitsIsGivenToTheBarInPixels)
{
    const UnscaledCase cases[] = {
        {0, 0, 0, 0},                                // a new control
        {10, 223, -213, 223},                        // an empty transcript: the position is negative
        {100, 223, -123, 223},                       // a short one
        {1223, 223, 1000, 223},                      // a long one, at the bottom
        {1223, 223, 500, 223},
        {1223, -5, 17, 0},                           // no client height
        {INT_MAX - 1, 690, INT_MAX - 1 - 690, 690},
        {INT_MAX, 690, INT_MAX - 690, 690},          // the tallest content that fits
        {INT_MAX, 690, 0, 690},
    };
    for (const UnscaledCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "content " << c.content << ", page " << c.page << ", position " << c.position);
        const ScrollBarScale s(c.content, c.page);
        EXPECT_FALSE(s.Scaled());
        EXPECT_EQ(s.BarMax(), c.content);
        EXPECT_EQ(s.BarPage(), c.expectedPage);
        EXPECT_EQ(s.ToBar(c.position), c.position);
        for (int bar : {INT_MIN, -1, 0, 1, 777, INT_MAX})
            EXPECT_EQ(s.FromBar(bar), bar);
    }
    const ScrollBarScale unset;
    EXPECT_FALSE(unset.Scaled());
    EXPECT_EQ(unset.FromBar(12345), 12345);
}

struct ScaledCase
{
    std::int64_t content;
    int page;
};

class ScaledContent : public testing::TestWithParam<ScaledCase>
{};

TEST_P(ScaledContent, BarStaysIn32BitsWithExactEnds)
{
    const ScaledCase c = GetParam();
    const ScrollBarScale s(c.content, c.page);
    const std::int64_t bottom = c.content - c.page;
    ASSERT_TRUE(s.Scaled());
    EXPECT_GT(s.BarMax(), 0);
    EXPECT_LE(s.BarMax(), 1 << 30);
    EXPECT_LE(std::int64_t(s.BarPage()), std::int64_t(s.BarMax()));
    // The page is the client height in the bar's units, rounded down.
    EXPECT_NEAR(double(s.BarPage()), double(c.page) * s.BarMax() / double(c.content), 1.0);
    const int last = barLast(s);
    ASSERT_GT(last, 0);

    // Both ends are exact, either way, and positions beyond them go to them.
    EXPECT_EQ(s.ToBar(0), 0);
    EXPECT_EQ(s.ToBar(-50), 0);
    EXPECT_EQ(s.ToBar(bottom), last);
    EXPECT_EQ(s.ToBar(bottom + 1000), last);
    EXPECT_EQ(s.FromBar(0), 0);
    EXPECT_EQ(s.FromBar(-3), 0);
    EXPECT_EQ(s.FromBar(last), bottom);
    EXPECT_EQ(s.FromBar(s.BarMax()), bottom);

    // In between, the thumb's positions map onto the content in proportion and come back as
    // they were; the mapping never goes back.
    std::int64_t previous = -1;
    for (std::int64_t step = 0; step <= 64; ++step) {
        const int bar = static_cast<int>(std::int64_t(last) * step / 64);
        const std::int64_t position = s.FromBar(bar);
        EXPECT_GT(position, previous) << "bar " << bar;
        EXPECT_NEAR(double(position), double(bottom) * bar / last, 1.0) << "bar " << bar;
        EXPECT_EQ(s.ToBar(position), bar) << "bar " << bar;
        previous = position;
    }
    for (int bar : {1, 2, last - 2, last - 1})
        EXPECT_EQ(s.ToBar(s.FromBar(bar)), bar) << "bar " << bar;
    // A step of one pixel moves the thumb by at most one unit.
    const std::int64_t middle = bottom / 2;
    EXPECT_LE(s.ToBar(middle + 1) - s.ToBar(middle), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledContent,
                         testing::Values(ScaledCase{std::int64_t(INT_MAX) + 1, 690}, // one pixel too tall
                                         ScaledCase{k2To31 + 12345, 0},
                                         ScaledCase{k2To31 * 3 + 7, 223},
                                         ScaledCase{std::int64_t(84) * 13000000 * 2 + 1, 1400},
                                         ScaledCase{std::int64_t(1) << 40, 690},
                                         ScaledCase{(std::int64_t(1) << 62) + 3, INT_MAX}, // as tall as can be
                                         ScaledCase{k2To31 * 5, INT_MAX / 4}));

TEST(ScrollBarScale, AWindowNearlyAsTallAsTheContentStillReachesBothEnds)
{
    // The client area is as tall as the bar's whole range can be: the thumb has very little
    // travel, and its two ends are still the top and the bottom.
    const ScrollBarScale s(std::int64_t(INT_MAX) + 1, INT_MAX);
    ASSERT_TRUE(s.Scaled());
    EXPECT_EQ(s.FromBar(0), 0);
    EXPECT_EQ(s.FromBar(barLast(s)), 1);
    EXPECT_EQ(s.ToBar(1), barLast(s));
}

} // namespace

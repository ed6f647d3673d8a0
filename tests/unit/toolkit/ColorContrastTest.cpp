/*
 * Checks the contrast helpers: ContrastRatio and RelativeLuminance against fixed figures, and
 * ReadableTextColor, which keeps the preferred text colour where it reaches kReadableContrast on
 * the background and otherwise gives black or white.
 */
#include "toolkit/ColorContrast.h"

#include <gtest/gtest.h>

namespace {

// Figures from the guidelines' definition: black on white 21:1; and two checked by hand.
TEST(ColorContrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // The argument order does not matter: the ratio comes out the same with the lighter colour in
    // either place.
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(166, 202, 240)), 1.70, 0.01);  // white over sky blue
    EXPECT_NEAR(ContrastRatio(QColor(0xEE, 0xEE, 0xEE), QColor(192, 220, 192)), 1.27, 0.01);
    // Identical colours give exactly 1:1, since the ratio divides the same luminance (plus its
    // offset) by itself.
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(10, 20, 30), QColor(10, 20, 30)), 1.0);
    // Pure red linearises to 1 in red and 0 elsewhere, so its luminance is just the red weight,
    // 0.2126.
    EXPECT_NEAR(RelativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-9);
}

struct ReadableCase
{
    QColor background, preferred, expected;
};

TEST(ColorContrast, ThePreferredTextWhereItReadsOtherwiseBlackOrWhite)
{
    // Each row lists a background, the preferred colour, and the answer: the preferred colour
    // where it reads, otherwise black or white.
    const ReadableCase cases[] = {
        {QColor(166, 202, 240), Qt::black, Qt::black},
        {QColor(166, 202, 240), Qt::white, Qt::black},
        {QColor(0, 0, 128), Qt::white, Qt::white},
        {QColor(0, 0, 128), QColor(40, 40, 40), Qt::white},
        {QColor(60, 60, 60), QColor(100, 100, 100), Qt::white},
        {QColor(255, 255, 0), QColor(230, 60, 60), Qt::black},  // 3.9:1
        {QColor(255, 255, 0), QColor(150, 0, 0), QColor(150, 0, 0)},
    };
    for (const ReadableCase& c : cases) {
        const QColor got = ReadableTextColor(c.background, c.preferred);
        EXPECT_EQ(got, c.expected) << c.background.name().toStdString() << " / " << c.preferred.name().toStdString();
        // Every expected answer in the table reaches kReadableContrast, so this also checks the
        // table itself.
        EXPECT_GE(ContrastRatio(got, c.background), kReadableContrast);
    }
    // Where neither black nor white reaches 4.5:1, the better of them: mid-grey backgrounds.
    for (int v = 0; v < 256; ++v) {
        const QColor grey(v, v, v);
        const QColor got = ReadableTextColor(grey, grey);
        // The 1e-12 allows for rounding when the answer is the better of black and white,
        // recomputed here.
        EXPECT_GE(ContrastRatio(got, grey), std::max(ContrastRatio(Qt::black, grey), ContrastRatio(Qt::white, grey)) - 1e-12);
    }
}

} // namespace

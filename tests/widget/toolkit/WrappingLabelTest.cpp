// The wrapping label's bounded measurements give the answers of its full ones, within their
// bounds: the error box chooses its size from them without laying out all of a long message.
#include "toolkit/WrappingLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

QString repeated(const char* sample, int length)
{
    const QString unit = QString::fromUtf8(sample);
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

struct Text
{
    const char* name;
    QString text;
};

std::vector<Text> texts()
{
    return {
        {"English words", repeated("The quick brown fox jumps over the lazy dog. ", 3000)},
        {"digits without a break", QStringLiteral("''%1'' is not a valid integer value").arg(repeated("0123456789", 5000))},
        {"Russian", repeated("\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
                             "\u043C\u044F\u0433\u043A\u0438\u0445 \u0431\u0443\u043B\u043E\u043A. ",
                             1200)},
        {"Arabic", repeated("\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 ", 900)},
        {"Hindi with marks", repeated("\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E ", 900)},
        {"emoji", repeated("\U0001F600\U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 ", 700)},
        {"short lines", QStringLiteral("first line\nsecond, a longer line\r\nthird\n\nfifth")},
        {"a wide line after narrow ones", QStringLiteral("a\nb\nc\nd\n%1").arg(QString(400, u'W'))},
        {"empty", QString()},
    };
}

} // namespace

TEST(WrappingLabel, NaturalWidthUpToABoundIsTheNaturalWidthWithinIt)
{
    for (const Text& t : texts()) {
        SCOPED_TRACE(t.name);
        WrappingLabel label(t.text);
        const int natural = label.naturalWidth();
        for (const int atMost : {40, 250, 600, 100000}) {
            SCOPED_TRACE(atMost);
            const int bounded = label.naturalWidthUpTo(atMost, 1000000);
            if (natural >= atMost + 2) {
                EXPECT_EQ(bounded, atMost);
            } else if (natural <= atMost - 2) {
                // Measured in pieces, a line may differ by a pixel from its layout as a whole.
                EXPECT_LE(std::abs(bounded - natural), 1) << "natural " << natural;
            }
        }
    }
}

TEST(WrappingLabel, NaturalWidthUpToMeasuresOnlyTheFirstLines)
{
    WrappingLabel label(QStringLiteral("a\nb\nc\nd\n%1").arg(QString(400, u'W')));
    const int wide = label.naturalWidth();
    ASSERT_GT(wide, 1000);
    // The first four lines are one letter wide; the fifth is what makes the text wide.
    EXPECT_LT(label.naturalWidthUpTo(100000, 4), 40);
    EXPECT_LE(std::abs(label.naturalWidthUpTo(100000, 5) - wide), 1);
}

TEST(WrappingLabel, TallerThanAgreesWithTheHeightForAWidth)
{
    for (const Text& t : texts()) {
        SCOPED_TRACE(t.name);
        WrappingLabel label(t.text);
        for (const int width : {60, 300, 900}) {
            const int height = label.heightForWidth(width);
            for (const int limit : {1, height / 3, height - 1, height, height + 1, 4 * height}) {
                SCOPED_TRACE(testing::Message() << "width " << width << ", height " << height << ", limit " << limit);
                EXPECT_EQ(label.tallerThan(width, limit), height > limit);
            }
        }
    }
}

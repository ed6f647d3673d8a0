// A glyph run drawn as far as it reaches the clip must draw there exactly what the whole run
// draws, whether the run starts at the left of the area or ends at its right; and it must leave
// out glyphs where most of the run lies outside, or it saves nothing.

#include "tests/support/TextTestSupport.h"

#include "text/EmojiFont.h"
#include "text/GlyphClip.h"

#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

using text::GlyphClip;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 1000;
constexpr int kBaseline = 950;

QList<QGlyphRun> runsOf(const QString& text, const QFont& font, qreal* advance)
{
    QTextLayout layout(text, font);
    layout.setFormats(text::EmojiFont::formats(text, font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent()));
    layout.endLayout();
    *advance = line.horizontalAdvance();
    return layout.glyphRuns();
}

struct SampleRun
{
    const char* what;
    QString text;
};

const SampleRun kRuns[] = {
    {"a letter and 300 acute accents", u"a"_qs + QString(300, QChar(0x0301))},
    {"a letter and 120 marks below", u"x"_qs + QString(120, QChar(0x0316))},
    {"a long Russian word", u"Съешьжеещёэтихмягкихфранцузскихбулок"_qs.repeated(8)},
    {"a long Greek word with accents", u"Ξεσκεπάζωτὴνψυχοφθόραβδελυγμία"_qs.repeated(8)},
    {"a chain of emoji", u"\U0001F600\u200D\U0001F431\u200D"_qs.repeated(30)},
};

const QRect kClips[] = {
    QRect(0, kBaseline - 20, kWidth, 30),   // the line itself
    QRect(0, 300, kWidth, 40),              // high above it
    QRect(0, kBaseline - 150, 120, 160),    // the line's left end and what is above it
    QRect(kWidth - 130, kBaseline - 25, 130, 40), // its right end
    QRect(200, kBaseline - 12, 37, 17),     // a small piece in the middle
};

QImage drawn(const QList<QGlyphRun>& runs, QPointF origin, const QRect& clip, bool clipped)
{
    QImage image = text_test::blankImage(kWidth, kHeight);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setClipRect(clip);
    for (const QGlyphRun& run : runs) {
        if (clipped)
            GlyphClip::draw(painter, origin, run);
        else
            painter.drawGlyphRun(origin, run);
    }
    return image;
}

TEST(GlyphClipTest, DrawsWithinTheClipWhatTheWholeRunDraws)
{
    QFont font = text_test::testFont();
    font.setPixelSize(14);
    int leftOut = 0;
    for (const SampleRun& run : kRuns) {
        qreal advance = 0;
        const QList<QGlyphRun> runs = runsOf(run.text, font, &advance);
        ASSERT_FALSE(runs.isEmpty());
        // Starting at the left of the area, and ending at its right (past its left edge for a
        // run wider than the area).
        const QPointF origins[] = {QPointF(8, kBaseline), QPointF(kWidth - 8 - advance, kBaseline)};
        for (const QPointF origin : origins) {
            for (const QRect& clip : kClips) {
                SCOPED_TRACE(std::string(run.what) + ", origin x " + std::to_string(origin.x()) + ", clip at "
                             + std::to_string(clip.x()) + "," + std::to_string(clip.y()));
                const QImage expected = drawn(runs, origin, clip, false);
                EXPECT_TRUE(drawn(runs, origin, clip, true) == expected);
                for (const QGlyphRun& glyphs : runs) {
                    const QGlyphRun kept = GlyphClip::within(glyphs, origin, QRectF(clip));
                    leftOut += int(glyphs.glyphIndexes().size() - kept.glyphIndexes().size());
                }
            }
        }
    }
    EXPECT_GT(leftOut, 1000);
}

TEST(GlyphClipTest, ARunWithinTheAreaIsWholeAndOneOutsideItIsNothing)
{
    qreal advance = 0;
    const QList<QGlyphRun> runs = runsOf(u"Hello"_qs, text_test::testFont(), &advance);
    ASSERT_EQ(runs.size(), 1);
    const QGlyphRun& run = runs.front();
    EXPECT_EQ(GlyphClip::within(run, QPointF(10, 50), QRectF(0, 0, 200, 100)).glyphIndexes(), run.glyphIndexes());
    EXPECT_TRUE(GlyphClip::within(run, QPointF(10, 50), QRectF(0, 200, 200, 100)).glyphIndexes().isEmpty());
    // Cut through: the glyphs at the left end and not those far to the right.
    const QList<QGlyphRun> wide = runsOf(u"m"_qs.repeated(200), text_test::testFont(), &advance);
    ASSERT_EQ(wide.size(), 1);
    const QGlyphRun cut = GlyphClip::within(wide.front(), QPointF(0, 50), QRectF(0, 0, 50, 100));
    EXPECT_GT(cut.glyphIndexes().size(), 0);
    EXPECT_LT(cut.glyphIndexes().size(), 200);
}

} // namespace

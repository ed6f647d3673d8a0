// While the colour emoji font keeps the measures of its glyphs, a text is laid out exactly as
// without them, and once it stops keeping them the font draws exactly as it did before.
#include "toolkit/ColourGlyphMetrics.h"

#include <QApplication>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Emoji among words of several scripts, and on their own: a face, a thumb with a skin tone, a
// family joined by U+200D, a flag, a keycap.
const char* const kTexts[] = {
    "See you at eight \U0001F600\U0001F44D\U0001F3FD, bring the kids \U0001F468\u200D\U0001F469\u200D\U0001F467!",
    "\u0421\u043F\u0430\u0441\u0438\u0431\u043E \U0001F64F \u0434\u0440\u0443\u0437\u044C\u044F \U0001F1FA\U0001F1E6",
    "\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \U0001F305 \u03C6\u03AF\u03BB\u03B5",
    "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 \U0001F339 \u0648\u0631\u062D\u0645\u0629 \u0627\u0644\u0644\u0647",
    "\u0928\u092E\u0938\u094D\u0924\u0947 \U0001F64F\U0001F3FE \u0926\u0941\u0928\u093F\u092F\u093E",
    "\u4ECA\u5929\u5929\u6C14\u5F88\u597D\U0001F31E\u6211\u4EEC\u53BB\u516C\u56ED",
    "\U0001F600\U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 1\uFE0F\u20E3 \U0001F3F3\uFE0F\u200D\U0001F308",
};

// Where each glyph of a text laid out on one line stands, and which glyph it is.
struct Placed
{
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    qreal width = 0;
};

Placed laidOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Placed placed;
    placed.width = line.naturalTextWidth();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            placed.glyphs.push_back(glyph);
        for (const QPointF& position : run.positions())
            placed.positions.push_back(position);
    }
    return placed;
}

QImage drawn(const QString& text, const QFont& font)
{
    QImage image(900, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, 40), text);
    return image;
}

} // namespace

TEST(ColourGlyphMetrics, TheColourFontIsFoundOnceATextHasUsedIt)
{
    if (!ColourGlyphMetrics::Available())
        GTEST_SKIP() << "the colour font keeps nothing with this build";
    const QFont font = QApplication::font();
    laidOut(QString::fromUtf8(kTexts[0]), font);
    const ColourGlyphMetrics kept(font);
    EXPECT_GE(kept.Count(), 1);
    // A second object finds the font keeping its measures already and leaves it to the first.
    const ColourGlyphMetrics again(font);
    EXPECT_EQ(again.Count(), 0);
}

TEST(ColourGlyphMetrics, TextsAreLaidOutAsWithoutTheKeptMeasures)
{
    const QFont font = QApplication::font();
    for (const char* sample : kTexts) {
        const QString text = QString::fromUtf8(sample);
        SCOPED_TRACE(sample);
        const Placed plain = laidOut(text, font);
        ASSERT_FALSE(plain.glyphs.empty());
        const ColourGlyphMetrics kept(font);
        // The first layout keeps the measures, the second is made of them.
        for (int pass = 0; pass < 2; ++pass) {
            const Placed own = laidOut(text, font);
            EXPECT_EQ(own.glyphs, plain.glyphs);
            EXPECT_EQ(own.positions, plain.positions);
            EXPECT_EQ(own.width, plain.width);
        }
    }
}

TEST(ColourGlyphMetrics, TheFontDrawsAsBeforeOnceItKeepsNothing)
{
    const QFont font = QApplication::font();
    for (const char* sample : kTexts) {
        const QString text = QString::fromUtf8(sample);
        SCOPED_TRACE(sample);
        const QImage before = drawn(text, font);
        {
            const ColourGlyphMetrics kept(font);
            laidOut(text, font);
        }
        const QImage after = drawn(text, font);
        EXPECT_TRUE(after == before);
        // Something of the text was drawn, in colour where the emoji are.
        int coloured = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QRgb pixel = before.pixel(x, y);
                coloured += qAbs(qRed(pixel) - qBlue(pixel)) > 60;
            }
        EXPECT_GT(coloured, 20);
    }
}

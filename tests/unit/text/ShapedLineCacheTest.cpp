// Lines of shaped text are kept laid out for drawing again. Drawn from the cache, the first
// time or again, a line must be the very pixels QPainter::drawText gives it in the same font
// and direction, for real text of every script.

#include "tests/support/TextTestSupport.h"

#include "text/ShapedLineCache.h"
#include "text/TextEngine.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QPainter>

#include <gtest/gtest.h>

using text::ShapedLineCache;

namespace {

class ShapedLineCacheTest : public ::testing::Test
{
protected:
    std::shared_ptr<const text::TextEngine> engine = text::TextEngine::ForFont(text_test::testFont());
    const QFont& font = engine->shapedFont();
    ShapedLineCache cache{font};

    static constexpr int kWidth = 420;
    static constexpr int kHeight = 28;
    static constexpr QPoint kOrigin{6, 18};

    QImage drawnByQt(const QString& text, bool rightToLeft) const
    {
        QImage image = text_test::blankImage(kWidth, kHeight);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
            // One layout line would end there: drawText draws on.
            painter.setFont(font);
            painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            painter.drawText(kOrigin, text);
        } else {
            reference::drawLine(painter, kOrigin, font, text, rightToLeft);
        }
        return image;
    }

    QImage drawnFromCache(const QString& text, bool rightToLeft)
    {
        QImage image = text_test::blankImage(kWidth, kHeight);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        cache.draw(painter, kOrigin, text, rightToLeft);
        return image;
    }
};

TEST_F(ShapedLineCacheTest, DrawsWhatDrawTextDrawsTheFirstTimeAndAgain)
{
    int checked = 0;
    int missing = 0;
    for (const char* name : {"arabic", "persian", "hebrew", "hindi", "thai", "emoji", "japanese", "korean", "chinese",
                             "russian"}) {
        const std::vector<QString> texts = reference::corpus(name);
        if (texts.empty()) {
            ++missing;
            continue;
        }
        for (std::size_t i = 0; i < texts.size() && i < 2000; i += 40) {
            // A first line of at most 50 units, as a bubble's line would be.
            const QString line = texts[i].section(u'\n', 0, 0).left(50);
            const bool rightToLeft = line.isRightToLeft();
            const QImage expected = drawnByQt(line, rightToLeft);
            ASSERT_EQ(drawnFromCache(line, rightToLeft), expected) << name << ": " << line.toStdString();
            ASSERT_EQ(drawnFromCache(line, rightToLeft), expected) << name << ", drawn again: " << line.toStdString();
            ++checked;
        }
    }
    if (missing == 10)
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    EXPECT_GT(checked, 100);
}

// Characters a layout treats apart: separators of lines and paragraphs, which would end the
// layout's line where drawText draws on, and marks, joiners and controls of direction.
TEST_F(ShapedLineCacheTest, DrawsWhatDrawTextDrawsAroundSeparators)
{
    const QString texts[] = {
        u"first\u2028second half"_qs, u"שלום\u2029עולם"_qs, u"\u2028\u2028end"_qs, u"fWWW\u2028\u2028WW 😀"_qs,
        u"a\u200Db\u200Ec\u200Fd"_qs, u"co\u00ADop"_qs, u"\u202Eabc\u202C def"_qs,
    };
    for (const QString& text : texts) {
        for (bool rightToLeft : {false, true}) {
            const QImage expected = drawnByQt(text, rightToLeft);
            EXPECT_EQ(drawnFromCache(text, rightToLeft), expected) << text.toStdString();
            EXPECT_EQ(drawnFromCache(text, rightToLeft), expected) << "again: " << text.toStdString();
        }
    }
}

// The direction a line is drawn in is part of what is kept: the same text drawn right to left
// after left to right is set again, in the other order.
TEST_F(ShapedLineCacheTest, KeepsEachDirectionApart)
{
    const QString text = u"جورجيا Georgia 268"_qs;
    const QImage leftToRight = drawnFromCache(text, false);
    const QImage rightToLeft = drawnFromCache(text, true);
    EXPECT_EQ(leftToRight, drawnByQt(text, false));
    EXPECT_EQ(rightToLeft, drawnByQt(text, true));
    EXPECT_NE(leftToRight, rightToLeft);
    EXPECT_EQ(cache.size(), 2u);
}

// At most kLines lines are kept, the least recently drawn given up first; a line longer than
// kLongest is drawn without being kept.
TEST_F(ShapedLineCacheTest, KeepsTheLinesDrawnLastOnly)
{
    QImage image = text_test::blankImage(kWidth, kHeight);
    QPainter painter(&image);
    for (std::size_t i = 0; i < ShapedLineCache::kLines + 10; ++i)
        cache.draw(painter, kOrigin, u"سطر %1"_qs.arg(i), true);
    EXPECT_EQ(cache.size(), ShapedLineCache::kLines);
    const QString longLine(ShapedLineCache::kLongest + 1, QChar(u'ب'));
    cache.draw(painter, kOrigin, longLine, true);
    EXPECT_EQ(cache.size(), ShapedLineCache::kLines);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace

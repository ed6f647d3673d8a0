// Lines with colour emoji are drawn word by word from words laid out once. Drawn so, the first
// time, again, and when its words were laid out for other lines, a line must be the very pixels
// QPainter::drawText gives it in the same font.

#include "tests/support/TextTestSupport.h"

#include "text/ShapeCache.h"
#include "text/ShapedPieceCache.h"
#include "text/TextEngine.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using text::ShapedPieceCache;

namespace {

class ShapedPieceCacheTest : public ::testing::Test
{
protected:
    std::shared_ptr<const text::TextEngine> engine = text::TextEngine::ForFont(text_test::testFont());
    const QFont& font = engine->shapedFont();
    text::ShapeCache shapes{font};
    ShapedPieceCache cache{font, shapes};

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 30;
    static constexpr QPoint kOrigin{6, 19};

    QImage drawnByQt(const QString& text) const
    {
        QImage image = text_test::blankImage(kWidth, kHeight);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        reference::drawLine(painter, kOrigin, font, text, false);
        return image;
    }

    QImage drawnInPieces(const QString& text)
    {
        QImage image = text_test::blankImage(kWidth, kHeight);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        cache.draw(painter, kOrigin, text);
        return image;
    }

    // Checks a line drawn in pieces, the first time and again; false if it is not drawn so.
    bool check(const QString& line, const char* what)
    {
        if (!ShapedPieceCache::drawsInPieces(line))
            return false;
        const QImage expected = drawnByQt(line);
        EXPECT_EQ(drawnInPieces(line), expected) << what << ": " << line.toStdString();
        EXPECT_EQ(drawnInPieces(line), expected) << what << ", drawn again: " << line.toStdString();
        return true;
    }
};

TEST_F(ShapedPieceCacheTest, DrawsWhatDrawTextDrawsForRealText)
{
    const std::vector<QString> texts = reference::corpus("emoji");
    if (texts.empty())
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    int checked = 0;
    for (std::size_t i = 0; i < texts.size(); i += 3) {
        // A line of at most 60 units, as a bubble's line would be, from the start of the text
        // and from within it, so that lines also start with a digit, a space or punctuation.
        const QString text = QString(texts[i]).replace(u'\n', u' ');
        checked += check(text.left(60), "from the start");
        checked += check(text.mid(7, 60), "from within");
    }
    EXPECT_GT(checked, 300);
}

// Words of many scripts, digits and punctuation beside emoji, in random lines: each word takes
// its fonts from the script before it, and a line's words were mostly laid out for other lines.
TEST_F(ShapedPieceCacheTest, DrawsWhatDrawTextDrawsForWordsOfManyScripts)
{
    const QString words[] = {
        u"😀"_qs, u"👍🏽"_qs, u"👨‍👩‍👧‍👦"_qs, u"🇩🇪🇯🇵"_qs, u"1️⃣"_qs, u"☺️"_qs, u"😀😃😄"_qs,
        u"hello"_qs, u"office"_qs, u"Привет"_qs, u"Ελληνικά"_qs, u"漢字かな"_qs, u"中文。"_qs, u"한국어"_qs,
        u"नमस्ते"_qs, u"สวัสดี"_qs, u"123"_qs, u"4.5%"_qs, u"(x)"_qs, u"«»"_qs, u"—"_qs, u"…"_qs,
        u"a😀b"_qs, u"x\u0301"_qs, u"12😀"_qs, u"😀漢"_qs,
    };
    std::mt19937 random(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        QString line;
        for (int n = 1 + pick(8); n > 0; --n) {
            line += words[pick(int(std::size(words)))];
            if (n > 1 || pick(4) == 0)
                line += QString(1 + (pick(5) == 0), u' ');
        }
        if (pick(5) == 0)
            line.prepend(u' ');
        checked += check(line, "random words");
    }
    EXPECT_GT(checked, 300);
}

TEST_F(ShapedPieceCacheTest, DrawsOnlyLinesSetInTheirOrderWithColourEmoji)
{
    for (const QString& line : {u"smile 😀"_qs, u"☺️"_qs, u"漢字 👍🏽 123"_qs, u"\U00020000"_qs})
        EXPECT_TRUE(ShapedPieceCache::drawsInPieces(line)) << line.toStdString();
    for (const QString& line : {u"no emoji here"_qs, u"☺"_qs, u"שלום 😀"_qs, u"مرحبا 😀"_qs, u"٣ 😀"_qs,
                                u"\u202Eabc😀"_qs, u"a \u0301😀"_qs, u"😀\u2028😀"_qs, QString()})
        EXPECT_FALSE(ShapedPieceCache::drawsInPieces(line)) << line.toStdString();
}

// At most kPieces words are kept, the least recently drawn given up first; a word longer than
// kLongest is drawn without being kept.
TEST_F(ShapedPieceCacheTest, KeepsTheWordsDrawnLastOnly)
{
    QImage image = text_test::blankImage(kWidth, kHeight);
    QPainter painter(&image);
    for (std::size_t i = 0; i < ShapedPieceCache::kPieces + 10; ++i)
        cache.draw(painter, kOrigin, u"%1😀"_qs.arg(i));
    EXPECT_EQ(cache.size(), ShapedPieceCache::kPieces);
    cache.draw(painter, kOrigin, u"😀"_qs.repeated(ShapedPieceCache::kLongest));
    EXPECT_EQ(cache.size(), ShapedPieceCache::kPieces);
    painter.end();
    // Drawn so, a long word is the same pixels.
    EXPECT_TRUE(check(u"a "_qs + u"😀"_qs.repeated(ShapedPieceCache::kLongest / 2 + 1), "long"));
    // The word drawn first was given up, and is laid out again as it was.
    EXPECT_TRUE(check(u"0😀 1😀"_qs, "given up"));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace

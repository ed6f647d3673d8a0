// Lines are drawn from what they were measured with: glyph tables for simple characters, the
// glyph runs of each shaped piece, Qt's layout of a whole line where directions mix. Drawn so,
// the first time and again, a line must be the very pixels QPainter::drawText gives it in the
// same font and direction (its emoji set in the colour emoji font), for real text of every script, whichever way it is drawn; and a line
// cut to what is visible must draw there what the whole line draws.

#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "text/LineRenderer.h"
#include "text/TextEngine.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <random>

using text::LineRenderer;
using text::TextEngine;
using text::TextLine;

namespace {

class LineRendererTest : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 30;
    static constexpr QPoint kOrigin{6, 19};

    static QImage blank(qreal ratio)
    {
        QImage image = text_test::blankImage(int(kWidth * ratio), int(kHeight * ratio));
        image.setDevicePixelRatio(ratio);
        return image;
    }

    // Qt's drawing of a line: drawText's, but with the line's emoji in the colour emoji font
    // (as Qt's own layout of the line sets them with those stretches, see ReferenceTextLayout.h).
    void drawByQt(QPainter& painter, QPoint origin, const QString& text, const QString& shown) const
    {
        const QFont& font = text_test::drawnFont(engine, text);
        const bool rightToLeft = text.isRightToLeft();
        if (shown.contains(QChar::LineSeparator) || shown.contains(QChar::ParagraphSeparator)) {
            // A layout would end its line there, where drawText draws on.
            painter.setFont(font);
            painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            painter.drawText(origin, shown);
        } else {
            reference::drawLine(painter, origin, font, shown, rightToLeft);
        }
    }

    QImage drawnByQt(const QString& text, const TextLine& line, qreal ratio = 1) const
    {
        QImage image = blank(ratio);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        const QString shown = reference::drawnText(QStringView(text).sliced(line.start, line.length));
        if (shown.contains(QChar::LineSeparator) || shown.contains(QChar::ParagraphSeparator))
            drawByQt(painter, kOrigin, text, shown);
        else // in the order Qt gives it in its paragraph, cut where the engine cut it
            reference::drawLineOf(painter, kOrigin, text_test::drawnFont(engine, text), text, line,
                                  text.isRightToLeft());
        return image;
    }

    QImage drawnByEngine(const QString& text, const TextLine& line, qreal ratio = 1,
                         int visibleLeft = INT_MIN / 2, int visibleRight = INT_MAX / 2) const
    {
        QImage image = blank(ratio);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        engine.drawLine(painter, kOrigin, text, line, engine.drawsFromTables(text), text.isRightToLeft(), visibleLeft,
                        visibleRight);
        return image;
    }

    struct Counts
    {
        std::array<int, 5> byRoute{};
        int mismatches = 0;
    };

    void check(const QString& text, const TextLine& line, Counts& counts, const char* what, qreal ratio = 1) const
    {
        const LineRenderer::Route route =
            LineRenderer::routeOf(text, line, engine.drawsFromTables(text), text.isRightToLeft());
        ++counts.byRoute[std::size_t(route)];
        const QImage expected = drawnByQt(text, line, ratio);
        for (const char* time : {"first", "again"}) {
            if (drawnByEngine(text, line, ratio) != expected && ++counts.mismatches <= 10)
                ADD_FAILURE() << what << " (route " << int(route) << ", drawn " << time << ", ratio " << ratio
                              << "): " << QStringView(text).sliced(line.start, line.length).toString().toStdString();
        }
    }
};

TEST_F(LineRendererTest, DrawsWhatDrawTextDrawsForRealTextOfEveryScript)
{
    Counts counts;
    int missing = 0;
    const char* names[] = {"russian", "chinese", "japanese", "korean", "hebrew", "arabic", "persian",
                           "hindi", "thai", "emoji"};
    for (const char* name : names) {
        const std::vector<QString> texts = reference::corpus(name);
        missing += texts.empty();
        for (std::size_t i = 0; i < texts.size() && i < 2400; i += 40) {
            // The lines of a bubble of some 300 pixels, as the engine breaks them.
            std::vector<TextLine> lines;
            engine.breakLines(texts[i], 300, lines);
            for (std::size_t k = 0; k < lines.size() && k < 4; ++k)
                check(texts[i], lines[k], counts, name);
        }
    }
    if (missing == int(std::size(names)))
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    EXPECT_EQ(counts.mismatches, 0);
    // Every way of drawing a line was taken.
    for (LineRenderer::Route route : {LineRenderer::Route::Table, LineRenderer::Route::Pieces,
                                      LineRenderer::Route::ReversedPieces, LineRenderer::Route::WholeLine})
        EXPECT_GT(counts.byRoute[std::size_t(route)], 20) << "route " << int(route);
    std::printf("[          ] lines by route: table %d, pieces %d, reversed pieces %d, whole %d, separators %d\n",
                counts.byRoute[0], counts.byRoute[1], counts.byRoute[2], counts.byRoute[3], counts.byRoute[4]);
}

// Words of many scripts, digits and punctuation, in random lines of both directions: each piece
// takes its fonts from the script before it, and most of a line's pieces were shaped for other
// lines, at another device pixel ratio, or in the other direction.
TEST_F(LineRendererTest, DrawsWhatDrawTextDrawsForRandomLinesOfManyScripts)
{
    const QString words[] = {
        u"😀"_qs, u"👍🏽"_qs, u"👨‍👩‍👧‍👦"_qs, u"🇩🇪🇯🇵"_qs, u"1️⃣"_qs, u"☺️"_qs, u"hello"_qs, u"office"_qs,
        u"Привет"_qs, u"Ελληνικά"_qs, u"漢字かな"_qs, u"中文。"_qs, u"한국어"_qs, u"नमस्ते"_qs, u"สวัสดี"_qs,
        u"123"_qs, u"4.5%"_qs, u"(x)"_qs, u"«»"_qs, u"—"_qs, u"…"_qs, u"a😀b"_qs, u"x\u0301"_qs, u"12😀"_qs,
        u"שלום"_qs, u"(עולם)"_qs, u"مرحبا"_qs, u"بالعربية،"_qs, u"١٢٣"_qs, u"1+2"_qs, u"?!"_qs, u"ک\u200Cه"_qs,
        u"a\tb"_qs,
    };
    std::mt19937 random(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Counts counts;
    for (int i = 0; i < 900; ++i) {
        QString text;
        for (int n = 1 + pick(7); n > 0; --n) {
            text += words[pick(int(std::size(words)))];
            if (n > 1 || pick(4) == 0)
                text += QString(1 + (pick(5) == 0), u' ');
        }
        if (pick(5) == 0)
            text.prepend(u' ');
        // At a device pixel ratio of 2, QPainter::drawText of a line with a combining mark, after
        // other lines were drawn, differs from Qt's own layout of the same line drawn there
        // (whole or in pieces), while the same line alone in a fresh program is the same either
        // way: lines with one are compared at a ratio of 1.
        const bool mark = text.contains(QChar(0x0301));
        check(text, TextLine{0, text.size(), 0}, counts, "random words", !mark && pick(4) == 0 ? 2.0 : 1.0);
    }
    EXPECT_EQ(counts.mismatches, 0);
    for (LineRenderer::Route route : {LineRenderer::Route::Table, LineRenderer::Route::Pieces,
                                      LineRenderer::Route::ReversedPieces, LineRenderer::Route::WholeLine})
        EXPECT_GT(counts.byRoute[std::size_t(route)], 20) << "route " << int(route);
}

// Characters a layout treats apart: separators of lines and paragraphs, which would end a
// layout's line where drawText draws on, and marks, joiners, controls of direction and
// characters that show nothing.
TEST_F(LineRendererTest, DrawsWhatDrawTextDrawsAroundSeparatorsAndControls)
{
    const QString texts[] = {
        u"first\u2028second half"_qs, u"שלום\u2029עולם"_qs, u"\u2028\u2028end"_qs, u"fWWW\u2028\u2028WW 😀"_qs,
        u"a\u200Db\u200Ec\u200Fd"_qs, u"co\u00ADop"_qs, u"\u202Eabc\u202C def"_qs, u"a \u0301b 😀"_qs,
        u"\u05D0 \u0301\u05D1"_qs, u"tab\there\u0001 \u0080x"_qs, u"\u05D0\u05D1\t\u05D2 12"_qs,
        u"Georgia \u05D0\u05D1\u05D2 268"_qs, u"\u05D0\u05D1\u05D2 Georgia 268"_qs,
    };
    Counts counts;
    for (const QString& text : texts) {
        for (qreal ratio : {1.0, 2.0})
            check(text, TextLine{0, text.size(), 0}, counts, "controls", ratio);
    }
    EXPECT_EQ(counts.mismatches, 0);
}

// A line drawn only as far as it is visible draws there what the whole line draws, from either
// end: a long unbroken word of simple characters, or of shaped ones, drawn from its left end
// or with its right end in view.
TEST_F(LineRendererTest, DrawsWhatIsVisibleOfALongLineAsTheWholeLineDrawsIt)
{
    const QString words[] = {
        QString(20000, u'm') + u"Wide"_qs,
        u"Приветствие"_qs.repeated(2000),
        u"漢字かなカナ"_qs.repeated(3000),
        u"😀👍🏽"_qs.repeated(1500),
    };
    const int lineHeight = engine.lineHeight();
    for (const QString& word : words) {
        const TextLine line{0, word.size(), 0};
        const QImage whole = drawnByEngine(word, line);
        ASSERT_EQ(whole, drawnByQt(word, line)) << "whole: " << word.left(12).toStdString();
        for (int shift : {0, 1}) {
            // The same word moved to the left so that its right end is in view.
            QTextLayout laidOut(word);
            reference::layOutLine(laidOut, text_test::drawnFont(engine, word), false);
            const qreal width = laidOut.lineAt(0).naturalTextWidth();
            const int left = shift == 0 ? 0 : -int(width) + kWidth - 40;
            QImage expected = blank(1);
            {
                QPainter painter(&expected);
                painter.setPen(Qt::black);
                drawByQt(painter, kOrigin + QPoint(left, 0), word, word);
            }
            QImage cut = blank(1);
            {
                QPainter painter(&cut);
                painter.setPen(Qt::black);
                engine.drawLine(painter, kOrigin + QPoint(left, 0), word, line, engine.drawsFromTables(word), false,
                                100 - lineHeight, 300 + lineHeight);
            }
            const QRect visible(100, 0, 200, kHeight);
            EXPECT_EQ(cut.copy(visible), expected.copy(visible)) << "from " << (shift == 0 ? "the left" : "the right")
                                                                 << ": " << word.left(12).toStdString();
            // Nothing is drawn far from what is visible.
            EXPECT_EQ(cut.copy(QRect(0, 0, 40, kHeight)), blank(1).copy(QRect(0, 0, 40, kHeight)));
        }
    }
}

} // namespace

// A bubble holds all of its text's ink: lines as tall as their fonts need, and room for marks,
// stacks and keycaps that reach past their lines, inside the outline, for both participants.
#include "ChatFixture.h"
#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include <string>

namespace {

struct InkCase
{
    const char* name;
    QString text;
};

void PrintTo(const InkCase& c, std::ostream* os) { *os << c.name; }

class BubbleInk : public ChatFixture, public ::testing::WithParamInterface<InkCase>
{
protected:
    // The rows [top, bottom] of pixels in rect that are not the fill, or top > bottom if none.
    static std::pair<int, int> inkRows(const QImage& image, const QRect& rect, QRgb fill)
    {
        int top = INT_MAX, bottom = INT_MIN;
        const QRect r = rect & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) != (fill & 0xFFFFFF)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return {top, bottom};
    }

    // Pixels outside the outline that are not the control's face.
    static int strayPixels(const QImage& image, const QRect& outline)
    {
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!outline.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != (kFace & 0xFFFFFF))
                    ++stray;
        return stray;
    }
};

// The bubble is as tall as the reference's lines (each as Qt lays it out) with the room their
// ink takes; every pixel of ink lies within the text's rows or the two beyond them that ink may
// reach without taking room, a pixel inside the outline at the least, and nothing is drawn
// outside the outline.
TEST_P(BubbleInk, InkIsInsideTheBubble)
{
    const InkCase& c = GetParam();
    for (int client : {380, 635, 1000}) {
        resizeClient(client, 400);
        for (const QString& text : {c.text, u"ok "_qs + c.text + u" and then some more words"_qs}) {
            for (std::uint8_t participant : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "participant " << int(participant) << ", client " << client << ": "
                                                << text.toStdString());
                chat->Strings()->Clear();
                chat->AddMessage(participant, text);
                const QImage image = clientImage();
                const QRect outline = chat->MessageBubbleRect(0);
                const int wrap = chat->ClientWidth() / 2 - TChatControl::Margin;
                const text::TextExtent expected =
                    reference::measureWithHeight(text_test::drawnFont(engine(), text), text, wrap);
                EXPECT_EQ(outline.height(), expected.height + 2 * 4);
                EXPECT_EQ(outline.width(), expected.width + 2 * 4);
                EXPECT_EQ(strayPixels(image, outline), 0);
                // Inside the outline's ring: the text's ink, all of it within the text's rows.
                const QRgb fill = participant ? kMoneyGreen : kSkyBlue;
                // (The rounded corners' pixels inside the outline's rectangle are the outline's.)
                const QRect inside = outline.adjusted(3, 1, -3, -1);
                const auto [top, bottom] = inkRows(image, inside, fill);
                ASSERT_LE(top, bottom) << "no ink at all";
                // (Two rows beyond them ink may reach without taking room.)
                EXPECT_GE(top, outline.top() + 4 - text::LineHeights::kFreeInk) << "ink above the text's rows";
                EXPECT_LE(bottom, outline.bottom() - 4 + text::LineHeights::kFreeInk) << "ink below the text's rows";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BubbleInk,
    ::testing::Values(InkCase{"TibetanStack", u"\u0f42\u0fb1\u0fb1\u0f72"_qs},
                      InkCase{"Keycap", u"1\ufe0f\u20e3"_qs},
                      InkCase{"ThreeMarks", u"a\u0301\u0302\u0303"_qs},
                      InkCase{"EightMarks", u"a\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030a"_qs},
                      InkCase{"ArabicVowels", u"\u0628\u0650\u0651\u064e \u0643\u064f\u062a\u0650\u0628\u064e"_qs},
                      InkCase{"DevanagariBelow", u"\u0915\u094d\u0930\u0941 \u0926\u0943 \u0939\u0942"_qs},
                      InkCase{"ColourEmoji", u"\U0001F600\u2764\ufe0f\U0001F44D\U0001F3FD"_qs},
                      InkCase{"Han", u"\u4e2d\u6587\u6f22\u5b57"_qs},
                      InkCase{"Myanmar", u"\u1019\u103c\u1014\u103a\u1019\u102c"_qs},
                      InkCase{"MarksOnPunctuation", u"-"_qs + QString(7, QChar(0x0323))}),
    [](const testing::TestParamInfo<InkCase>& info) { return std::string(info.param.name); });

// A stack of marks taller than a line height above its line takes that much room and is cut at
// the outline: nothing of it is drawn outside the bubble.
TEST_F(ChatFixture, PathologicalStackIsCutAtTheOutline)
{
    for (std::uint8_t participant : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "participant " << int(participant));
        chat->Strings()->Clear();
        chat->AddMessage(participant, u"a"_qs + QString(60, QChar(0x0301)));
        const QImage image = clientImage();
        const QRect outline = chat->MessageBubbleRect(0);
        EXPECT_GE(outline.height(), 2 * lineHeight() + 2 * 4) << "the bound's room above the line";
        EXPECT_LE(outline.height(), 3 * lineHeight() + 2 * 4);
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!outline.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != (kFace & 0xFFFFFF))
                    ++stray;
        EXPECT_EQ(stray, 0);
        // The outline's top row is the outline's, not drawn over by the stack.
        int notOutline = 0;
        for (int x = outline.left() + 3; x <= outline.right() - 3; ++x)
            notOutline += (image.pixel(x, outline.top()) & 0xFFFFFF) != (kOutline & 0xFFFFFF);
        EXPECT_EQ(notOutline, 0) << "ink over the outline";
    }
}

} // namespace

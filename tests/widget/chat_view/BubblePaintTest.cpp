// Painting: where the bubbles and their texts land, read back from the painted pixels, and which
// messages a normal pass draws.
#include "ChatFixture.h"

#include <ostream>
#include <string>

namespace {

using BubblePaint = ChatFixture;

// Which side a message sits on and in which colour, by the value in its object slot: 0 draws
// on the left in Color1, every other value on the right in Color2, the whole slot counting
// (256 is not 0). Either way the bubble hugs its text: the outline runs 4 pixels outside the
// text rectangle, right and bottom edges excluded, and the fill is inside the outline; the text
// starts 10 pixels from the left edge or ends 10 pixels from the right one, and the newest
// text ends 10 pixels above the bottom.
struct SideCase
{
    std::uintptr_t participant;
    bool right;
};

void PrintTo(const SideCase& c, std::ostream* os)
{
    *os << "participant " << c.participant << (c.right ? ", on the right" : ", on the left");
}

class BubbleSides : public ChatFixture, public ::testing::WithParamInterface<SideCase>
{};

TEST_P(BubbleSides, ObjectSlotChoosesTheSideAndTheColour)
{
    const SideCase c = GetParam();
    chat->Strings()->AddObject(u"Hello", reinterpret_cast<TObject*>(c.participant));
    const QImage image = clientImage();
    const QRgb colour = c.right ? kMoneyGreen : kSkyBlue;
    EXPECT_FALSE(boundsOf(image, c.right ? kSkyBlue : kMoneyGreen).found()) << "the other participant's colour";
    const ColourBounds fill = boundsOf(image, colour);
    ASSERT_TRUE(fill.found());

    const int cw = chat->ClientWidth();
    const int ch = chat->ClientHeight();
    const int w = textWidth(QStringLiteral("Hello"));
    const int h = lineHeight();
    // The outline's columns and rows: the first column is 6 on the left, the last the seventh
    // from the right edge on the right; the last row is 7 rows above the bottom edge.
    const int left = c.right ? cw - 7 - (w + 7) : 6;
    const int right = left + w + 7;
    const int bottom = ch - 7;
    const int top = bottom - (h + 7);
    EXPECT_EQ(fill.left, left + 1);
    EXPECT_EQ(fill.right, right - 1);
    EXPECT_EQ(fill.top, top + 1);
    EXPECT_EQ(fill.bottom, bottom - 1);

    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const int midY = (top + bottom) / 2;
    const int midX = (left + right) / 2;
    EXPECT_EQ(rgb(left, midY), kOutline & 0xFFFFFF);
    EXPECT_EQ(rgb(left - 1, midY), kFace & 0xFFFFFF);
    EXPECT_EQ(rgb(right, midY), kOutline & 0xFFFFFF);
    EXPECT_EQ(rgb(right + 1, midY), kFace & 0xFFFFFF);
    EXPECT_EQ(rgb(midX, top), kOutline & 0xFFFFFF);
    EXPECT_EQ(rgb(midX, top - 1), kFace & 0xFFFFFF);
    EXPECT_EQ(rgb(midX, bottom), kOutline & 0xFFFFFF);
    EXPECT_EQ(rgb(midX, bottom + 1), kFace & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Participants, BubbleSides,
                         ::testing::Values(SideCase{0, false}, SideCase{1, true}, SideCase{7, true},
                                           SideCase{256, true}, SideCase{65536, true}),
                         [](const ::testing::TestParamInfo<SideCase>& info) {
                             return "Participant" + std::to_string(info.param.participant);
                         });

// With the scroll bar shown, the right bubbles keep to the narrower client area: their outlines
// end in its seventh column from the right, and the six columns after them show the face.
TEST_F(BubblePaint, RightBubblesEndSevenColumnsLeftOfTheScrollBar)
{
    addMessages(40, QStringLiteral("Hello"), 1);
    const QImage image = clientImage();
    ASSERT_TRUE(chat->verticalScrollBar()->isVisible());
    const int cw = chat->ClientWidth();
    ASSERT_EQ(image.width(), cw);
    ASSERT_LT(cw, 635);
    int outlineRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = cw - 6; x < cw; ++x)
            ASSERT_EQ(image.pixel(x, y), kFace) << "at " << x << ", " << y;
        outlineRows += (image.pixel(cw - 7, y) & 0xFFFFFF) == (kOutline & 0xFFFFFF);
    }
    EXPECT_GT(outlineRows, image.height() / 2) << "rows in which a bubble's outline ends in column " << cw - 7;
}

TEST_F(BubblePaint, RightLinesAreRightAligned)
{
    // Two wrapped lines of different widths: the shorter one ends where the longer one does.
    const int half = chat->ClientWidth() / 2;
    const QString longLine = QStringLiteral("iiiiiiiiii iiiiiiiiii iiiiiiiiii iiiiiiiiii");
    QString text = longLine;
    while (textWidth(text) <= half - 10)
        text += QStringLiteral(" ii");
    text += QStringLiteral(" WW");
    chat->AddMessage(1, text);
    const QImage image = clientImage();
    const int cw = chat->ClientWidth();
    const int h = lineHeight();
    const int lastLineTop = chat->ClientHeight() - 10 - h;
    // Ink of the short last line reaches within a couple of pixels of the text's right edge.
    int rightmostInk = -1;
    for (int y = lastLineTop; y < lastLineTop + h; ++y)
        for (int x = cw / 2; x < cw - 10; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_GE(rightmostInk, cw - 10 - 3);
}

// A bubble is as wide as its text's widest line and as high as its lines, plus the outline's
// 4 pixels on each side (the fill is 6 pixels wider and higher than the text), whether the text
// wraps, is one word wider than half the view (which widens the bubble past it), is empty, or
// holds an ampersand (a character like any other, not a mnemonic prefix).
struct WidthCase
{
    const char* name;
    QString text;
    bool wraps;        // takes more than one line at half the view
    bool widerThanHalf; // its widest line is wider than the wrapping width
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class BubbleWidths : public ChatFixture, public ::testing::WithParamInterface<WidthCase>
{};

TEST_P(BubbleWidths, BubbleIsItsTextPlusTheOutline)
{
    const WidthCase& c = GetParam();
    const int limit = chat->ClientWidth() / 2 - 10;
    const text::TextExtent extent = engine().measure(c.text, limit);
    ASSERT_EQ(extent.lines > 1, c.wraps) << extent.lines << " lines";
    ASSERT_EQ(extent.width > limit, c.widerThanHalf) << extent.width << " pixels wide";
    if (c.text.contains(u'&')) {
        QString without = c.text;
        ASSERT_GT(extent.width, engine().measure(without.remove(u'&'), limit).width) << "the case cannot tell";
    }
    chat->AddMessage(0, c.text);
    const ColourBounds fill = boundsOf(clientImage(), kSkyBlue);
    ASSERT_TRUE(fill.found());
    EXPECT_EQ(fill.left, 7);
    EXPECT_EQ(fill.right - fill.left + 1, extent.width + 6);
    EXPECT_EQ(fill.bottom - fill.top + 1, extent.lines * lineHeight() + 6);
    EXPECT_EQ(chat->ContentHeight(), 10 + extent.lines * lineHeight() + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BubbleWidths,
    ::testing::Values(WidthCase{"OneShortLine", QStringLiteral("Hello"), false, false},
                      WidthCase{"WrappedWords",
                                QStringLiteral("short words that wrap over more than one line in this bubble for "
                                               "sure, since there are plenty of them here"),
                                true, false},
                      WidthCase{"WordWiderThanHalf", QString(60, u'M'), false, true},
                      WidthCase{"Empty", QString(), false, false},
                      WidthCase{"Ampersand", QStringLiteral("salt & pepper"), false, false}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Scrolled to the top, the view's first 6 rows show the face and the first bubble's outline
// starts in row 6 (its text in row 10).
TEST_F(BubblePaint, FirstBubbleStartsSixRowsBelowTheTopOfTheContent)
{
    addMessages(40);
    settle();
    scrollTo(0);
    ASSERT_EQ(chat->ScrollPos(), 0);
    const QImage image = clientImage();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), kFace) << "at " << x << ", " << y;
    EXPECT_EQ(image.pixel(20, 6) & 0xFFFFFF, kOutline & 0xFFFFFF);
    EXPECT_EQ(image.pixel(20, 7) & 0xFFFFFF, kSkyBlue & 0xFFFFFF);
}

TEST_F(BubblePaint, LayoutRecordsRunningTopsAndTheContentHeight)
{
    const QStringList texts{QStringLiteral("one"), QStringLiteral("two words and some more words to wrap the bubble"),
                            QString(), QStringLiteral("line\nbreak")};
    for (int i = 0; i < texts.size(); ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i % 2), texts[i]);
    resizeClient(200, 223);
    settle();
    const int limit = chat->ClientWidth() / 2 - 10;
    int top = 10;
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(chat->MessageTops()[i], top) << i;
        top += engine().measure(texts[i], limit).lines * lineHeight() + 10;
    }
    EXPECT_EQ(chat->ContentHeight(), top);
}

// Scrolled so that a message's text top lands a few pixels below the view: the bottom row of
// the view shows its bubble's outline or fill while the bubble starts above the bottom edge,
// and the gap after the previous bubble once it does not.
struct EdgeCase
{
    int textTopBelowBottom; // view y of the message's text top, minus the client height
    QRgb bottomRow;         // colour of the view's last row inside the bubble's columns
};

class NormalPassEdges : public ChatFixture, public ::testing::WithParamInterface<EdgeCase>
{};

TEST_P(NormalPassEdges, BubbleStartingJustBelowTheTextEdgeIsDrawn)
{
    addMessages(40);
    settle();
    const EdgeCase c = GetParam();
    const int ch = chat->ClientHeight();
    scrollTo(chat->MessageTops()[20] - ch - c.textTopBelowBottom);
    EXPECT_EQ(clientImage().pixel(20, ch - 1) & 0xFFFFFF, c.bottomRow & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Offsets, NormalPassEdges,
                         ::testing::Values(EdgeCase{0, kSkyBlue}, EdgeCase{1, kSkyBlue}, EdgeCase{2, kSkyBlue},
                                           EdgeCase{3, kOutline}, EdgeCase{4, ChatFixture::kFace},
                                           EdgeCase{5, ChatFixture::kFace}));

TEST_F(BubblePaint, RowsAroundAViewTopBetweenTwoBubbles)
{
    addMessages(40);
    settle();
    // Message 10's outline ends 7 pixels above message 11's text top, then come two rows of gap,
    // then message 11's outline 4 pixels above its text.
    const int next = chat->MessageTops()[11];
    struct Row
    {
        int position;
        QRgb colour;
    };
    for (const Row row : {Row{next - 7, kOutline}, Row{next - 6, kFace}, Row{next - 5, kFace}, Row{next - 4, kOutline},
                          Row{next, kSkyBlue}}) {
        scrollTo(row.position);
        EXPECT_EQ(clientImage().pixel(20, 0) & 0xFFFFFF, row.colour & 0xFFFFFF) << "at " << row.position - next;
    }
}

TEST_F(BubblePaint, NormalPassDrawsWhatTheLayoutPassDraws)
{
    for (int i = 0; i < 300; ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i % 3 == 0), QStringLiteral("message number %1 with words").arg(i));
    settle();
    for (int position : {0, 1, 1234, 2000}) {
        scrollTo(position);
        const QImage normal = clientImage();
        // A layout pass draws every message at the position in force before it scrolls to the
        // bottom; render it alone.
        chat->InvalidateLayout();
        QImage layout(chat->viewport()->size(), QImage::Format_RGB32);
        chat->viewport()->render(&layout);
        EXPECT_EQ(layout, normal) << "at " << position;
        settle();
    }
}

} // namespace

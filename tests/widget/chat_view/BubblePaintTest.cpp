// Painting: where the bubbles and their texts land, read back from the painted pixels, and which
// messages a normal pass draws.
#include "ChatFixture.h"

namespace {

using BubblePaint = ChatFixture;

TEST_F(BubblePaint, ShortLeftMessageHugsItsTextAtTheBottom)
{
    chat->AddMessage(0, u"Hello");
    const QImage image = clientImage();
    const ColourBounds fill = boundsOf(image, kSkyBlue);
    ASSERT_TRUE(fill.found());
    const int w = textWidth(QStringLiteral("Hello"));
    const int h = lineHeight();
    // The outline runs 4 pixels outside the text rectangle (10, y, 10 + w, y + h), right and
    // bottom edges excluded; the fill is inside the outline.
    const int textBottom = chat->ClientHeight() - 10;
    EXPECT_EQ(fill.left, 7);
    EXPECT_EQ(fill.right, 10 + w + 4 - 2);
    EXPECT_EQ(fill.bottom, textBottom + 4 - 2);
    EXPECT_EQ(fill.top, textBottom - h - 4 + 1);
    EXPECT_EQ(image.pixel(6, textBottom - h / 2) & 0xFFFFFF, kOutline & 0xFFFFFF);
    EXPECT_EQ(image.pixel(5, textBottom - h / 2), kFace);
    EXPECT_EQ(image.pixel(10 + w / 2, textBottom + 3) & 0xFFFFFF, kOutline & 0xFFFFFF);
    EXPECT_EQ(image.pixel(10 + w / 2, textBottom + 4), kFace);
}

TEST_F(BubblePaint, RightMessageEndsSixPixelsFromTheRightEdgeInColor2)
{
    chat->AddMessage(1, u"Hello");
    const QImage image = clientImage();
    EXPECT_FALSE(boundsOf(image, kSkyBlue).found());
    const ColourBounds fill = boundsOf(image, kMoneyGreen);
    ASSERT_TRUE(fill.found());
    const int cw = chat->ClientWidth();
    const int w = textWidth(QStringLiteral("Hello"));
    EXPECT_EQ(image.pixel(cw - 7, fill.top + 2) & 0xFFFFFF, kOutline & 0xFFFFFF);
    EXPECT_EQ(image.pixel(cw - 6, fill.top + 2), kFace);
    EXPECT_EQ(fill.right, cw - 8);
    EXPECT_EQ(fill.left, cw - 10 - w - 4 + 1);
}

// The object slot is a number of any size: every value but 0 draws as the second participant,
// the whole slot counting (256 is not 0).
TEST_F(BubblePaint, ParticipantOutsideZeroAndOneDrawsAsTheSecond)
{
    for (std::uintptr_t participant : {std::uintptr_t(7), std::uintptr_t(256), std::uintptr_t(65536)}) {
        SCOPED_TRACE(participant);
        chat->Strings()->Clear();
        chat->Strings()->AddObject(u"Hello", reinterpret_cast<TObject*>(participant));
        const QImage image = clientImage();
        EXPECT_FALSE(boundsOf(image, kSkyBlue).found());
        const ColourBounds fill = boundsOf(image, kMoneyGreen);
        ASSERT_TRUE(fill.found());
        EXPECT_EQ(fill.right, chat->ClientWidth() - 8);
    }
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

TEST_F(BubblePaint, WrappedBubbleIsAsWideAsItsWidestLine)
{
    const int half = chat->ClientWidth() / 2;
    const QString text = QStringLiteral("short words that wrap over more than one line in this bubble for sure, "
                                        "since there are plenty of them here");
    const platform::TextExtent extent = engine().measure(text, half - 10);
    ASSERT_GT(extent.lines, 1);
    ASSERT_LT(extent.width, half - 10);
    chat->AddMessage(0, text);
    const ColourBounds fill = boundsOf(clientImage(), kSkyBlue);
    EXPECT_EQ(fill.right - fill.left + 1, extent.width + 8 - 2);
    EXPECT_EQ(fill.bottom - fill.top + 1, extent.lines * lineHeight() + 8 - 2);
    EXPECT_EQ(chat->ContentHeight(), 10 + extent.lines * lineHeight() + 10);
}

TEST_F(BubblePaint, WordWiderThanTheLimitWidensTheBubble)
{
    const QString word(60, u'M');
    chat->AddMessage(0, word);
    const ColourBounds fill = boundsOf(clientImage(), kSkyBlue);
    const int half = chat->ClientWidth() / 2;
    EXPECT_GT(fill.right + 2, half + 4);
    EXPECT_EQ(fill.right - fill.left + 1, textWidth(word) + 6);
    EXPECT_EQ(chat->ContentHeight(), 10 + lineHeight() + 10);
}

TEST_F(BubblePaint, EmptyMessageStillGetsABubble)
{
    chat->AddMessage(0, u"");
    const ColourBounds fill = boundsOf(clientImage(), kSkyBlue);
    ASSERT_TRUE(fill.found());
    EXPECT_EQ(fill.left, 7);
    EXPECT_EQ(fill.right, 7 + 8 - 3);
    EXPECT_EQ(chat->ContentHeight(), 10 + lineHeight() + 10);
}

TEST_F(BubblePaint, AmpersandIsDrawnAsItStands)
{
    chat->AddMessage(0, u"salt & pepper");
    const ColourBounds withAmpersand = boundsOf(clientImage(), kSkyBlue);
    EXPECT_EQ(withAmpersand.right - withAmpersand.left + 1, textWidth(QStringLiteral("salt & pepper")) + 6);
    EXPECT_GT(textWidth(QStringLiteral("salt & pepper")), textWidth(QStringLiteral("salt  pepper")));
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

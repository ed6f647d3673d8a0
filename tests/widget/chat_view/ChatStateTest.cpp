// The control's state and scroll model: initial values, change notifications, the clamp and the
// layout owed after every change of content or size.
#include "ChatFixture.h"

#include <climits>
#include <limits>

namespace {

// The control is built with no parent and is never shown. Colours are stored as 0x00BBGGRR, so
// Color1 is the byte reverse of kSkyBlue's RGB, and money green happens to read the same either
// way.
TEST(ChatControlCreation, StartsWithItsDefaults)
{
    TChatControl chat;
    EXPECT_EQ(chat.Color1(), 0xF0CAA6);
    EXPECT_EQ(chat.Color2(), 0xC0DCC0);
    EXPECT_EQ(chat.Strings()->Count(), 0);
    EXPECT_EQ(chat.ScrollPos(), 0);
    // The applied position starts at the largest int64, which no clamp produces, so the first
    // ApplyScrollPos always counts as a change.
    EXPECT_EQ(chat.AppliedScrollPos(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(chat.ContentHeight(), 0);
    EXPECT_TRUE(chat.MessageTops().empty());
    // A layout is owed from the start, before any message or size exists.
    EXPECT_TRUE(chat.LayoutPending());
    EXPECT_TRUE(chat.DoubleBuffered);
    EXPECT_FALSE(chat.TabStop());
}

TEST(ChatControlCreation, FirstApplyScrollPosAlwaysRequestsARepaint)
{
    // With no content and no client height the clamp accepts 0, the value the position already
    // has; the first accepted position still repaints, the second does not.
    TChatControl chat;
    // A height of 0 gives a client height of 0, so the clamp has no range and can only accept 0.
    chat.resize(100, 0);
    chat.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(chat.ClientHeight(), 0);
    ASSERT_EQ(chat.AppliedScrollPos(), std::numeric_limits<std::int64_t>::max());
    // RepaintRequests counts requests rather than paints, so it can be compared right after a
    // call, without running the event loop.
    const int before = chat.RepaintRequests();
    chat.ApplyScrollPos();
    EXPECT_EQ(chat.ScrollPos(), 0);
    EXPECT_EQ(chat.RepaintRequests(), before + 1);
    chat.ApplyScrollPos();
    EXPECT_EQ(chat.RepaintRequests(), before + 1);
}

using ChatState = ChatFixture;

// Content is a 10-pixel top margin plus, for each message, its line height h and a 10-pixel gap.
// With h = 13 the content is 79 pixels, the tops are 10, 33 and 56, and ScrollPos is 79 - 223 =
// -144.
TEST_F(ChatState, ThreeShortMessagesSitAtTheBottomOfA223PixelView)
{
    for (const char* text : {"Alpha", "Beta", "Gamma"})
        chat->AddMessage(0, QString::fromLatin1(text));
    settle();
    ASSERT_EQ(chat->ClientHeight(), 223);
    const int h = lineHeight();
    EXPECT_EQ(chat->ContentHeight(), 10 + 3 * h + 3 * 10);
    EXPECT_EQ(chat->MessageTops(), (std::vector<std::int64_t>{10, 10 + h + 10, 10 + 2 * (h + 10)}));
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - 223);
    EXPECT_LT(chat->ScrollPos(), 0);
    EXPECT_EQ(chat->AppliedScrollPos(), chat->ScrollPos());
    // The content fits inside the view, so the bar stays hidden and the client keeps the full
    // width.
    EXPECT_FALSE(chat->verticalScrollBar()->isVisible());
}

// The repaint is requested at once, while the layout waits for the event loop. The participant is
// stored as the object pointer's value, so participant 1 reads back as 1.
TEST_F(ChatState, AppendOwesALayoutAndARepaint)
{
    const int before = chat->RepaintRequests();
    chat->AddMessage(1, u"Hi");
    EXPECT_TRUE(chat->LayoutPending());
    EXPECT_GT(chat->RepaintRequests(), before);
    EXPECT_EQ(chat->Strings()->Strings(0), QStringLiteral("Hi"));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chat->Strings()->Objects(0)), 1u);
    settle();
    EXPECT_FALSE(chat->LayoutPending());
}

// All 2000 appends happen before the event loop runs, and one layout pass then yields a top for
// every message and ends at the bottom.
TEST_F(ChatState, ManyAppendsCoalesceIntoOneLayoutPass)
{
    addMessages(2000, QStringLiteral("a line that wraps across several lines of the bubble, many times over"));
    ASSERT_TRUE(chat->RepaintPending());
    settle();
    EXPECT_EQ(chat->MessageTops().size(), 2000u);
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
}

// Clearing a list that is already empty changes nothing, so no layout and no repaint are owed.
TEST_F(ChatState, ClearingAnEmptyListOwesNothing)
{
    const int before = chat->RepaintRequests();
    chat->Strings()->Clear();
    EXPECT_FALSE(chat->LayoutPending());
    EXPECT_EQ(chat->RepaintRequests(), before);
}

// An empty transcript still keeps its 10-pixel top margin, so the position becomes 10 minus the
// client height, which is negative.
TEST_F(ChatState, ClearingLeavesTheHeightOfAnEmptyTranscript)
{
    addMessages(50);
    settle();
    ASSERT_GT(chat->ContentHeight(), chat->ClientHeight());
    chat->Strings()->Clear();
    EXPECT_TRUE(chat->LayoutPending());
    settle();
    EXPECT_EQ(chat->ContentHeight(), 10);
    EXPECT_TRUE(chat->MessageTops().empty());
    EXPECT_EQ(chat->ScrollPos(), 10 - chat->ClientHeight());
}

// Setting a colour to its current value requests nothing. A real change asks for one repaint but
// no layout, so the scroll position is left where it was.
TEST_F(ChatState, ColourSettersRepaintOnlyOnChange)
{
    addMessages(40);
    settle();
    // Starting from the top, 100 line steps of one unit each leave the view at 100, away from the
    // bottom. A relayout would have moved it there.
    scrollTo(100);
    const int position = chat->ScrollPos();
    int before = chat->RepaintRequests();
    chat->SetColor1(chat->Color1());
    chat->SetColor2(chat->Color2());
    EXPECT_EQ(chat->RepaintRequests(), before);

    chat->SetColor1(clWhite);
    EXPECT_EQ(chat->RepaintRequests(), before + 1);
    EXPECT_FALSE(chat->LayoutPending());
    settle();
    EXPECT_EQ(chat->ScrollPos(), position);
    EXPECT_EQ(chat->Color1(), clWhite);
    before = chat->RepaintRequests();
    chat->SetColor2(clBlack);
    EXPECT_EQ(chat->RepaintRequests(), before + 1);
}

// An append pulls the view back to the bottom even from the very top.
TEST_F(ChatState, AddingWhileScrolledToTheTopEndsAtTheBottom)
{
    addMessages(60);
    settle();
    scroll(SB_TOP);
    settle();
    ASSERT_EQ(chat->ScrollPos(), 0);
    chat->AddMessage(1, u"newest");
    settle();
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
    EXPECT_GT(chat->ScrollPos(), 0);
}

// Narrowing the view from 635 to 300 pixels makes the texts wrap into more lines. The new pass is
// taller and again ends at the bottom, wherever the view was.
TEST_F(ChatState, ResizeOwesALayoutAndEndsAtTheBottom)
{
    addMessages(30, QStringLiteral("words that wrap into more lines when the view is narrow"));
    settle();
    const int wideHeight = chat->ContentHeight();
    scroll(SB_TOP);
    settle();
    resizeClient(300, 223);
    EXPECT_TRUE(chat->LayoutPending());
    settle();
    EXPECT_GT(chat->ContentHeight(), wideHeight);
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
}

// SetStrings copies both the texts and the objects into the control's own list, never adopting the
// source list itself.
TEST_F(ChatState, StringsSetterCopiesTextsAndObjects)
{
    TStringList source;
    source.AddObject(u"left", nullptr);
    source.AddObject(u"right", reinterpret_cast<TObject*>(std::uintptr_t(1)));
    chat->SetStrings(&source);
    EXPECT_TRUE(chat->LayoutPending());
    ASSERT_EQ(chat->Strings()->Count(), 2);
    EXPECT_NE(chat->Strings(), &source);
    EXPECT_EQ(chat->Strings()->Strings(1), QStringLiteral("right"));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chat->Strings()->Objects(1)), 1u);
}

// The probe shows that assigning a QStringList raises one notification for the whole assignment.
// Texts loaded through the Strings property get null objects, which means participant 0.
TEST_F(ChatState, DesignerStringsLoadAsParticipantZeroWithOneNotification)
{
    int notifications = 0;
    TStringList probe;
    probe.OnChange = [&](TStringList*) { ++notifications; };
    probe.Assign(QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    EXPECT_EQ(notifications, 1);

    ASSERT_TRUE(chat->setProperty("Strings", QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    ASSERT_EQ(chat->Strings()->Count(), 2);
    EXPECT_EQ(chat->Strings()->Objects(0), nullptr);
    EXPECT_EQ(chat->property("Strings").toStringList(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
}

// The object is kept as given: 7 is not folded to 1 when it is stored.
TEST_F(ChatState, ParticipantOutsideZeroAndOneIsKeptAsGiven)
{
    chat->AddMessage(7, u"seven");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chat->Strings()->Objects(0)), 7u);
}

// A size change while painting, when the scroll bar appears, is followed by a layout pass for
// the narrower client area.
TEST_F(ChatState, ScrollBarAppearingMidPaintLaysOutForTheNewWidth)
{
    // At a 300-pixel client width the wrap width is 300 / 2 - 10 = 140. The loop lengthens the
    // word until one more letter would pass 140, so the text fits on one line only while the
    // scroll bar is hidden.
    resizeClient(300, 120);
    settle();
    ASSERT_FALSE(chat->verticalScrollBar()->isVisible());
    const int wideLimit = 300 / 2 - 10;
    // A text that fits one line at the wide width but not once the bar takes its share.
    QString word = QStringLiteral("a");
    while (textWidth(QStringLiteral("ab ") + word + u'a') <= wideLimit)
        word += u'a';
    const QString text = QStringLiteral("ab ") + word;
    // Twenty messages overflow the 120-pixel view, so the scroll bar appears during painting and
    // narrows the client area.
    addMessages(20, text);
    settle();
    ASSERT_TRUE(chat->verticalScrollBar()->isVisible());
    const int client = chat->ClientWidth();
    ASSERT_LT(client, 300);
    const int lines = engine().measure(text, client / 2 - 10).lines;
    ASSERT_EQ(lines, 2) << "the bar should make the text wrap";
    // This height holds only if the layout was redone for the narrower width. With h = 13 it is 10
    // + 20 * (2 * 13 + 10) = 730.
    EXPECT_EQ(chat->ContentHeight(), 10 + 20 * (lines * lineHeight() + 10));
    EXPECT_FALSE(chat->LayoutPending());
}

} // namespace

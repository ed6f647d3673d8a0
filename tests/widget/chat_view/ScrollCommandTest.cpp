// Scrolling: the command table, the keys, the wheel, the clamp and the click that takes the focus.
#include "ChatFixture.h"

#include <QTest>
#include <QWheelEvent>

namespace {

// A transcript exactly 1000 pixels taller than the client area.
class TallTranscript : public ChatFixture
{
protected:
    // Builds 55 messages and sizes the control so exactly 1000 pixels of content stay hidden.
    // Every test on this fixture relies on that scroll range of 0 to 1000.
    void SetUp() override
    {
        ChatFixture::SetUp();
        addMessages(55);
        settle();
        // The content is 10 pixels of padding plus one line height and a 10-pixel gap per message.
        // For example, a line height of 16 would give 10 + 55 * 26 = 1440 pixels of content and a
        // client area of 440.
        const int content = 10 + 55 * (lineHeight() + 10);
        resizeClient(635, 223);
        settle();
        // The bar is shown now; size the control so that the client area is content - 1000 high.
        chat->setGeometry(0, 0, 635, content - 1000);
        // Settling before the checks lets the resize take effect. A ScrollPos of 1000 shows the
        // view stayed at the newest message through both resizes.
        settle();
        ASSERT_EQ(chat->ContentHeight(), content);
        ASSERT_EQ(chat->ClientHeight(), content - 1000);
        ASSERT_EQ(chat->ScrollPos(), 1000);
    }

    // Puts the view at a known position and fails if the control did not land exactly there, as a
    // clamp near either end would cause.
    void startAt(int position)
    {
        scrollTo(position);
        ASSERT_EQ(chat->ScrollPos(), position);
    }
};

struct CommandCase
{
    std::uint16_t command;
    int expected; // from position 500; -1 stands for 500 minus the client height
};

class ScrollCommands : public TallTranscript, public ::testing::WithParamInterface<CommandCase>
{};

TEST_P(ScrollCommands, MoveFromTheMiddleAndAnswerZero)
{
    startAt(500);
    const CommandCase c = GetParam();
    // Turns the sentinels into positions: -1 is a page up and -2 a page down from 500. With a
    // client height of 440 they expect 60 and 940.
    const int expected = c.expected == -1 ? 500 - chat->ClientHeight() : c.expected == -2 ? 500 + chat->ClientHeight() : c.expected;
    const int before = chat->RepaintRequests();
    // Every command, known or not, is answered with 0.
    EXPECT_EQ(scroll(c.command), 0);
    EXPECT_EQ(chat->ScrollPos(), expected);
    // A repaint is requested exactly when the position moved, so the commands that keep 500 must
    // not repaint at all.
    EXPECT_EQ(chat->RepaintRequests() > before, expected != 500);
}

// The thumb commands, SB_ENDSCROLL and the raw codes 9 and 0xFFFF all leave the view at 500, while
// the line commands step by a single pixel.
INSTANTIATE_TEST_SUITE_P(Table, ScrollCommands,
                         ::testing::Values(CommandCase{SB_LINEUP, 499}, CommandCase{SB_LINEDOWN, 501},
                                           CommandCase{SB_PAGEUP, -1}, CommandCase{SB_PAGEDOWN, -2},
                                           CommandCase{SB_THUMBPOSITION, 500}, CommandCase{SB_THUMBTRACK, 500},
                                           CommandCase{SB_TOP, 0}, CommandCase{SB_BOTTOM, 1000},
                                           CommandCase{SB_ENDSCROLL, 500}, CommandCase{9, 500},
                                           CommandCase{0xFFFF, 500}));

TEST_F(TallTranscript, EndAndHomeReachBothEnds)
{
    startAt(500);
    QTest::keyClick(chat, Qt::Key_End);
    EXPECT_EQ(chat->ScrollPos(), 1000);
    QTest::keyClick(chat, Qt::Key_Home);
    EXPECT_EQ(chat->ScrollPos(), 0);
}

struct KeyCase
{
    Qt::Key key;
    int expected; // from 500; -1 and -2 stand for a page up and down
};

class ScrollKeys : public TallTranscript, public ::testing::WithParamInterface<KeyCase>
{};

TEST_P(ScrollKeys, TranslateToScrollCommands)
{
    startAt(500);
    chat->SetFocus();
    const KeyCase c = GetParam();
    const int expected = c.expected == -1 ? 500 - chat->ClientHeight() : c.expected == -2 ? 500 + chat->ClientHeight() : c.expected;
    QTest::keyClick(chat, c.key);
    EXPECT_EQ(chat->ScrollPos(), expected);
    // Handling a key must not move the focus away, even for keys that do not scroll.
    EXPECT_TRUE(chat->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollKeys,
                         ::testing::Values(KeyCase{Qt::Key_PageUp, -1}, KeyCase{Qt::Key_PageDown, -2},
                                           KeyCase{Qt::Key_End, 1000}, KeyCase{Qt::Key_Home, 0},
                                           KeyCase{Qt::Key_Up, 499}, KeyCase{Qt::Key_Down, 501},
                                           KeyCase{Qt::Key_Left, 500}, KeyCase{Qt::Key_Right, 500},
                                           KeyCase{Qt::Key_A, 500}));

TEST_F(TallTranscript, ClaimsTheArrowKeys)
{
    // DLGC_WANTARROWS in the answer keeps a dialog from using the arrow keys for its own
    // navigation. A left-arrow press is then answered with 0.
    EXPECT_EQ(chat->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    EXPECT_EQ(chat->Perform(WM_KEYDOWN, VK_LEFT, 0), 0);
}

TEST_F(TallTranscript, ClampsAtBothEndsWithoutRepainting)
{
    startAt(0);
    int before = chat->RepaintRequests();
    scroll(SB_PAGEUP);
    scroll(SB_LINEUP);
    EXPECT_EQ(chat->ScrollPos(), 0);
    EXPECT_EQ(chat->RepaintRequests(), before);

    // Settling after the jump to the bottom lets that jump's own repaint finish before counting,
    // so only the clamped commands are measured.
    scroll(SB_BOTTOM);
    settle();
    before = chat->RepaintRequests();
    scroll(SB_PAGEDOWN);
    scroll(SB_LINEDOWN);
    EXPECT_EQ(chat->ScrollPos(), 1000);
    EXPECT_EQ(chat->RepaintRequests(), before);
}

TEST_F(TallTranscript, WheelNotchTowardsTheUserMovesTowardsNewerMessages)
{
    startAt(500);
    auto wheel = [&](QPoint angle, QPoint pixels = {}) {
        QWheelEvent event(QPointF(50, 50), chat->viewport()->mapToGlobal(QPointF(50, 50)), pixels, angle,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chat->viewport(), &event);
        return event.isAccepted();
    };
    // Angle deltas scroll one pixel per unit with the sign reversed. Here -120 moves down 120 (500
    // to 620), 240 moves up 240 (to 380), and 15 moves up 15 (to 365).
    EXPECT_TRUE(wheel(QPoint(0, -120)));
    EXPECT_EQ(chat->ScrollPos(), 620);
    EXPECT_TRUE(wheel(QPoint(0, 240)));
    EXPECT_EQ(chat->ScrollPos(), 380);
    EXPECT_TRUE(wheel(QPoint(0, 15)));
    EXPECT_EQ(chat->ScrollPos(), 365);
    // A touchpad that reports pixels scrolls by them.
    EXPECT_TRUE(wheel(QPoint(0, 24), QPoint(0, 5)));
    // The pixel delta of 5 wins over the angle delta of 24, taking 365 to 360.
    EXPECT_EQ(chat->ScrollPos(), 360);
}

TEST_F(TallTranscript, DraggingTheThumbScrollsAndReleasingChangesNothingMore)
{
    startAt(0);
    QScrollBar* bar = chat->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Work the bar as the user would: the thumb is pressed, moved and released.
    bar->setSliderDown(true);
    // While the slider is held down, each position it moves to scrolls the view at once, without
    // waiting for the release.
    bar->setSliderPosition(321);
    EXPECT_EQ(chat->ScrollPos(), 321);
    settle();
    bar->setSliderPosition(654);
    EXPECT_EQ(chat->ScrollPos(), 654);
    settle();
    const int before = chat->RepaintRequests();
    // Releasing the thumb where it already is must neither move the view nor request a repaint.
    // After settling, the bar still reports 654.
    bar->setSliderDown(false);
    EXPECT_EQ(chat->ScrollPos(), 654);
    EXPECT_EQ(chat->RepaintRequests(), before);
    settle();
    EXPECT_EQ(bar->value(), 654);
}

TEST_F(TallTranscript, ArrowAndPageActionsOfTheBarStepTheView)
{
    startAt(500);
    QScrollBar* bar = chat->verticalScrollBar();
    // A single step of the bar is one pixel and a page step is one client height, the same as
    // SB_LINEDOWN and SB_PAGEDOWN.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(chat->ScrollPos(), 501);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(chat->ScrollPos(), 499);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(chat->ScrollPos(), 499 + chat->ClientHeight());
    // The bar shows the new position only after the control has painted.
    settle();
    EXPECT_EQ(bar->value(), chat->ScrollPos());
}

using ShortTranscript = ChatFixture;

TEST_F(ShortTranscript, EveryCommandLandsOnTheSameBottomPosition)
{
    addMessages(3);
    settle();
    // The three messages start at the bottom position. Every command and key below must leave the
    // view there without asking for a repaint.
    const int bottom = chat->ContentHeight() - chat->ClientHeight();
    ASSERT_EQ(chat->ScrollPos(), bottom);
    const int before = chat->RepaintRequests();
    for (std::uint16_t command : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK, SB_TOP, SB_BOTTOM}) {
        EXPECT_EQ(scroll(command), 0);
        EXPECT_EQ(chat->ScrollPos(), bottom) << command;
    }
    chat->SetFocus();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(chat, key);
    EXPECT_EQ(chat->ScrollPos(), bottom);
    EXPECT_EQ(chat->RepaintRequests(), before);
}

using ClickFocus = ChatFixture;

TEST_F(ClickFocus, ClickTakesTheFocusOnlyWithTabStop)
{
    // The line edit belongs to the fixture's parent widget and gives the focus somewhere to rest
    // before each click.
    auto* other = new QLineEdit(parent.get());
    other->setGeometry(0, 0, 10, 10);
    other->show();
    parent->activateWindow();
    for (bool tabStop : {false, true}) {
        other->setFocus();
        // The focus may change asynchronously, so the test waits until it has really moved before
        // clicking.
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
        chat->SetTabStop(tabStop);
        // A click in the viewport takes the focus only when TabStop is set. With TabStop cleared,
        // the line edit keeps the focus.
        QTest::mouseClick(chat->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_EQ(chat->hasFocus(), tabStop) << "TabStop " << tabStop;
    }
}

} // namespace

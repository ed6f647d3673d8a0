// What a program hears from the control: its signals after appends, Generate-sized updates,
// clears, replacements and scrolling, the messages read back through the control, and the
// list's OnChange left to the program without silencing the control.
#include "ChatFixture.h"

#include <QSignalSpy>

#include <vector>

namespace {

// Extends the fixture with spies on the four signals a program listens to. They are created only
// after the base SetUp has shown and settled the control, so the first layout pass's signals are
// never recorded.
class ChatSignals : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        // chat is null until ChatFixture::SetUp has run, so each spy has to be built here rather
        // than as a member initialiser.
        appended = std::make_unique<QSignalSpy>(chat, &TChatControl::messagesAppended);
        reset = std::make_unique<QSignalSpy>(chat, &TChatControl::messagesReset);
        changed = std::make_unique<QSignalSpy>(chat, &TChatControl::messagesChanged);
        scrolled = std::make_unique<QSignalSpy>(chat, &TChatControl::scrollPositionChanged);
    }

    // Empties every recording, so that a test counts only the signals raised after its own
    // preparatory appends.
    void clearSpies()
    {
        appended->clear();
        reset->clear();
        changed->clear();
        scrolled->clear();
    }

    // Held by pointer because a QSignalSpy takes its sender when it is constructed, and the sender
    // exists only after SetUp.
    std::unique_ptr<QSignalSpy> appended, reset, changed, scrolled;
};

// The slot is connected on the control's own thread, so it runs inside AddMessage before the call
// returns. Count and MessageText read there show whether the message is already stored when the
// signal fires. The first append signals (0, 1) with Count 1. The second signals (1, 1) with Count
// 2, and first + count - 1 = 1 reads "second".
TEST_F(ChatSignals, EachAppendSignalsItsIndexAndCountAfterTheMessageIsThere)
{
    std::vector<int> countsSeen;
    QObject::connect(chat, &TChatControl::messagesAppended, chat, [&](int first, int count) {
        countsSeen.push_back(chat->Count());
        EXPECT_EQ(chat->MessageText(first + count - 1), first == 0 ? QStringLiteral("first") : QStringLiteral("second"));
    });
    chat->AddMessage(0, u"first");
    chat->AddMessage(1, u"second");
    ASSERT_EQ(appended->count(), 2);
    EXPECT_EQ(appended->at(0), (QList<QVariant>{0, 1}));
    EXPECT_EQ(appended->at(1), (QList<QVariant>{1, 1}));
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 2}));
    // Each plain append raises messagesChanged once alongside messagesAppended, and never a reset.
    EXPECT_EQ(changed->count(), 2);
    EXPECT_EQ(reset->count(), 0);
}

// Between BeginUpdate and EndUpdate the list reports nothing. At the end, one append signal covers
// the whole run. It starts at index 1 because "before" already holds index 0.
TEST_F(ChatSignals, AMillionMessagesAppendedInOneUpdateAreOneSignal)
{
    chat->AddMessage(0, u"before");
    clearSpies();
    chat->Strings()->BeginUpdate();
    // i & 1 alternates the participant between 0 and 1.
    for (int i = 0; i < 1000000; ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i & 1), u"generated");
    EXPECT_EQ(appended->count(), 0) << "nothing is signalled before the update ends";
    chat->Strings()->EndUpdate();
    ASSERT_EQ(appended->count(), 1);
    EXPECT_EQ(appended->at(0), (QList<QVariant>{1, 1000000}));
    EXPECT_EQ(changed->count(), 1);
    EXPECT_EQ(reset->count(), 0);
    EXPECT_EQ(chat->Count(), 1000001);
}

// Generate's way: the list cleared and refilled within one update.
TEST_F(ChatSignals, ARefillWithinOneUpdateIsOneReset)
{
    // Three messages are added first so that the Clear really changes the list. Once a clear
    // happens inside the block, the block ends as one reset even though messages were appended
    // after it.
    addMessages(3);
    clearSpies();
    chat->Strings()->BeginUpdate();
    chat->Strings()->Clear();
    for (int i = 0; i < 1000; ++i)
        chat->AddMessage(1, u"again");
    chat->Strings()->EndUpdate();
    EXPECT_EQ(appended->count(), 0);
    EXPECT_EQ(reset->count(), 1);
    EXPECT_EQ(changed->count(), 1);
}

// One change to a list of three messages, with the number of resets and messagesChanged signals it
// must raise.
struct ResetCase
{
    const char* name;
    std::function<void(TChatControl*)> act;
    int resets;  // 0 where the list does not change at all
};

class ChatResets : public ChatSignals, public ::testing::WithParamInterface<ResetCase>
{
};

// Every case starts from three "Hello" messages of participant 0. No case may report an append,
// not even the ones that replace the whole list.
TEST_P(ChatResets, ClearingReplacingOrAlteringTheListSignalsOneReset)
{
    addMessages(3);
    clearSpies();
    GetParam().act(chat);
    EXPECT_EQ(reset->count(), GetParam().resets);
    EXPECT_EQ(changed->count(), GetParam().resets);
    EXPECT_EQ(appended->count(), 0);
}

// ClearTwice expects one reset because the second Clear finds an empty list and changes nothing.
// "011" against three participant-0 messages alters two of them and yields one reset. "000"
// matches what is already there and yields none. The last lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChatResets,
    ::testing::Values(
        ResetCase{"Clear", [](TChatControl* c) { c->Strings()->Clear(); }, 1},
        ResetCase{"ClearTwice", [](TChatControl* c) { c->Strings()->Clear(); c->Strings()->Clear(); }, 1},
        ResetCase{"StringsProperty",
                  [](TChatControl* c) { c->setProperty("Strings", QStringList{QStringLiteral("x"), QStringLiteral("y")}); }, 1},
        ResetCase{"SetStrings",
                  [](TChatControl* c) {
                      // The list is local and dies when the lambda returns, so the control has to
                      // keep its own copy of the texts.
                      TStringList other;
                      other.Add(u"only");
                      c->SetStrings(&other);
                  },
                  1},
        ResetCase{"ParticipantOfOneMessage", [](TChatControl* c) { c->Strings()->SetObject(1, reinterpret_cast<TObject*>(std::uintptr_t(1))); }, 1},
        ResetCase{"ParticipantsProperty", [](TChatControl* c) { c->setProperty("Participants", QStringLiteral("011")); }, 1},
        ResetCase{"ParticipantsPropertyUnchanged", [](TChatControl* c) { c->setProperty("Participants", QStringLiteral("000")); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The list's OnChange slot is left to the program. The control hears of changes by another route,
// so its signals, layout and repaint still happen both with a handler set and after the handler is
// removed.
TEST_F(ChatSignals, TheListsOnChangeIsTheProgramsAndTheControlStillRepaints)
{
    int heard = 0;
    chat->Strings()->OnChange = [&](TStringList*) { ++heard; };
    chat->AddMessage(0, u"one");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(appended->count(), 1);
    // An append only marks work as owed. Layout and painting wait for the event loop, which settle
    // runs.
    EXPECT_TRUE(chat->LayoutPending());
    EXPECT_TRUE(chat->RepaintPending());
    settle();
    // Replacing it with nothing silences only the program.
    chat->Strings()->OnChange = nullptr;
    const QImage before = clientImage();
    chat->AddMessage(1, u"two");
    EXPECT_TRUE(chat->RepaintPending());
    settle();
    EXPECT_NE(clientImage(), before) << "the new message was not drawn";
    // "two" belongs to participant 1, drawn in the default Color2, money green. The only earlier
    // bubble is participant 0's sky blue, so any green proves that the new bubble was painted.
    EXPECT_TRUE(boundsOf(clientImage(), kMoneyGreen).found());
    EXPECT_EQ(appended->count(), 2);
}

// Sixty messages overflow the 223-pixel view. Each scrollPositionChanged carries the position as a
// qint64 and whether the newest message is in view.
TEST_F(ChatSignals, ScrollingSignalsThePositionAndWhetherTheNewestIsInView)
{
    addMessages(60);
    settle();
    ASSERT_GT(chat->ContentHeight(), chat->ClientHeight());
    ASSERT_TRUE(chat->AtNewest());
    // The layout pass ended at the bottom: the last signal says so.
    ASSERT_GE(scrolled->count(), 1);
    // The expected position is built as a qint64 to match the type of the signal's argument.
    EXPECT_EQ(scrolled->last(), (QList<QVariant>{QVariant::fromValue<qint64>(chat->ScrollPos()), true}));
    const qint64 bottom = chat->ScrollPos();
    clearSpies();

    // One line step moves the position by 1, so the first signal after leaving the bottom is
    // bottom - 1, and the newest is no longer in view.
    scroll(SB_LINEUP);
    ASSERT_EQ(scrolled->count(), 1);
    EXPECT_EQ(scrolled->at(0), (QList<QVariant>{QVariant::fromValue<qint64>(bottom - 1), false}));
    EXPECT_FALSE(chat->AtNewest());

    // A command that does not move the view says nothing.
    scroll(SB_TOP);
    // The first SB_TOP moved the view to 0. This second SB_TOP and the SB_LINEUP after it find the
    // view already at 0, so only one signal is added and the count is 2.
    scroll(SB_TOP);
    scroll(SB_LINEUP);
    ASSERT_EQ(scrolled->count(), 2);
    EXPECT_EQ(scrolled->at(1), (QList<QVariant>{QVariant::fromValue<qint64>(0), false}));

    // End returns to the bottom, the same position the layout pass chose, and reports the newest
    // as in view again.
    QTest::keyClick(chat, Qt::Key_End);
    ASSERT_EQ(scrolled->count(), 3);
    EXPECT_EQ(scrolled->at(2), (QList<QVariant>{QVariant::fromValue<qint64>(bottom), true}));

    // A wheel delta of 120, one notch upwards, moves the position up by 120: bottom - 120.
    QWheelEvent wheel(QPointF(50, 50), chat->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, the child widget of the scroll area that receives its mouse and wheel
    // events.
    QApplication::sendEvent(chat->viewport(), &wheel);
    ASSERT_EQ(scrolled->count(), 4);
    EXPECT_EQ(scrolled->at(3), (QList<QVariant>{QVariant::fromValue<qint64>(bottom - 120), false}));
}

// When the content is shorter than the view, ScrollPos is content height minus client height,
// which is negative. For example 10 + 2 * (h + 10) - 223 < 0 for any ordinary line height h.
// SB_TOP then neither moves the view nor signals, and the newest stays in view.
TEST_F(ChatSignals, AShortTranscriptIsAlwaysAtItsNewest)
{
    addMessages(2);
    settle();
    EXPECT_LT(chat->ScrollPos(), 0);
    EXPECT_TRUE(chat->AtNewest());
    clearSpies();
    scroll(SB_TOP);
    EXPECT_EQ(scrolled->count(), 0);
    EXPECT_TRUE(chat->AtNewest());
}

// Participant 7 reads back as 1 here, while ChatState shows that the stored object keeps the 7 as
// given. An index below 0, one past the end, or far past it yields an empty text and participant
// -1.
TEST_F(ChatSignals, MessagesReadBackByIndexWithNothingOutsideTheList)
{
    chat->AddMessage(0, u"Привет");
    chat->AddMessage(1, u"你好，世界");
    chat->AddMessage(7, u"مرحبا");
    EXPECT_EQ(chat->Count(), 3);
    EXPECT_EQ(chat->property("Count").toInt(), 3);
    EXPECT_EQ(chat->MessageText(1), QStringLiteral("你好，世界"));
    EXPECT_EQ(chat->MessageParticipant(0), 0);
    EXPECT_EQ(chat->MessageParticipant(1), 1);
    EXPECT_EQ(chat->MessageParticipant(2), 1);
    for (int outside : {-1, 3, 1 << 30}) {
        EXPECT_EQ(chat->MessageText(outside), QString());
        EXPECT_EQ(chat->MessageParticipant(outside), -1);
    }
}

// A bubble's rectangle counts inclusively at both corners. One pixel left of its top-left corner,
// or right of its bottom-right corner, lies in no message.
TEST_F(ChatSignals, MessageAtFindsTheBubbleUnderAPointAndNothingBesideOrBetween)
{
    chat->AddMessage(0, u"left one");
    chat->AddMessage(1, u"right one, a little longer");
    chat->AddMessage(0, u"left two");
    settle();
    for (int i = 0; i < 3; ++i) {
        const QRect bubble = chat->MessageBubbleRect(i);
        ASSERT_FALSE(bubble.isEmpty()) << i;
        EXPECT_EQ(chat->MessageAt(bubble.center()), i);
        EXPECT_EQ(chat->MessageAt(bubble.topLeft()), i);
        EXPECT_EQ(chat->MessageAt(bubble.bottomRight()), i);
        EXPECT_EQ(chat->MessageAt(bubble.topLeft() - QPoint(1, 0)), -1);
        EXPECT_EQ(chat->MessageAt(bubble.bottomRight() + QPoint(1, 0)), -1);
        // The rows between two bubbles belong to neither.
        EXPECT_EQ(chat->MessageAt(QPoint(bubble.center().x(), bubble.bottom() + 1)), -1);
        EXPECT_EQ(chat->MessageAt(QPoint(bubble.center().x(), bubble.top() - 1)), -1);
    }
    // The pixels agree: the colour under each answer is its bubble's.
    const QImage image = clientImage();
    // The second message is participant 1, so the pixel at the centre of its bubble has the
    // default Color2, money green, ignoring alpha.
    const QRect second = chat->MessageBubbleRect(1);
    EXPECT_EQ(image.pixel(second.center()) & 0xFFFFFF, kMoneyGreen & 0xFFFFFF);
    // Two messages do not fill the view, so the corner near the origin lies above every bubble. A
    // point far outside the view must also match none.
    EXPECT_EQ(chat->MessageAt(QPoint(5, 5)), -1);
    EXPECT_EQ(chat->MessageAt(QPoint(-100, -100000)), -1);
}

// MessageAt works in client coordinates at the current scroll position. Once the view moves to the
// top, the point that held message 59 at the bottom holds something else or nothing.
TEST_F(ChatSignals, MessageAtFollowsTheScrollPosition)
{
    addMessages(60, QStringLiteral("Hello"));
    settle();
    const QRect last = chat->MessageBubbleRect(59);
    ASSERT_EQ(chat->MessageAt(last.center()), 59);
    scroll(SB_TOP);
    settle();
    // Bubble rectangles are asked for again after the scroll because they are reported for the
    // current position.
    const QRect first = chat->MessageBubbleRect(0);
    EXPECT_EQ(chat->MessageAt(first.center()), 0);
    // Every row of the view, against a plain search over all bubbles.
    const int x = first.center().x();
    // For each row, the brute-force answer keeps the last bubble that contains the point, so
    // MessageAt must agree with it everywhere, including gaps and rows outside every bubble.
    for (int y = 0; y < chat->ClientHeight(); ++y) {
        int expected = -1;
        for (int i = 0; i < chat->Count(); ++i)
            if (chat->MessageBubbleRect(i).contains(QPoint(x, y)))
                expected = i;
        ASSERT_EQ(chat->MessageAt(QPoint(x, y)), expected) << "row " << y;
    }
    EXPECT_NE(chat->MessageAt(last.center()), 59);
}

} // namespace

// The transcript as assistive technology reads it through Qt's accessibility framework: a list
// of the messages, whose items sit on the painted bubbles, and the events that tell a reader
// what changed.
#include "ChatFixture.h"

#include "toolkit/TStringList.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace {

class Accessibility : public ChatFixture
{
protected:
    QAccessibleInterface* list() const { return QAccessible::queryAccessibleInterface(chat); }

    // Puts the focus on another control of the window, then back on the transcript.
    void focusTranscript()
    {
        auto* other = new QLineEdit(parent.get());
        other->move(0, chat->height() + 5);
        other->show();
        parent->activateWindow();
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
        onFocusElsewhere();
        chat->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chat->hasFocus(); }));
    }
    virtual void onFocusElsewhere() { focusedElsewhereChild = list()->focusChild(); }
    QAccessibleInterface* focusedElsewhereChild = reinterpret_cast<QAccessibleInterface*>(1);

    // The item's rectangle in the control's view coordinates.
    QRect viewRect(QAccessibleInterface* item) const
    {
        const QRect r = item->rect();
        return r.isEmpty() ? r : r.translated(-chat->viewport()->mapToGlobal(QPoint(0, 0)));
    }
};

TEST_F(Accessibility, TranscriptIsAListNamedTranscriptWithOneChildPerMessage)
{
    QAccessibleInterface* iface = list();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Transcript"));
    EXPECT_EQ(iface->childCount(), 0);
    addMessages(3);
    EXPECT_EQ(iface->childCount(), 3);
    chat->Strings()->Clear();
    EXPECT_EQ(iface->childCount(), 0);
    chat->setAccessibleName(QStringLiteral("Conversation with Ann"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Conversation with Ann"));
}

TEST_F(Accessibility, ItemsAreNamedByTheirTextAndDescribedByTheirParticipantAndPlace)
{
    struct Case
    {
        std::uint8_t participant;
        QString text;
        const char* description;
    };
    const std::vector<Case> cases = {
        {0, QStringLiteral("Hello"), "first participant, 1 of 5"},
        {1, QStringLiteral("salt & pepper"), "second participant, 2 of 5"},
        {0, QString(), "first participant, 3 of 5"},
        {7, QStringLiteral("a participant outside 0 and 1 draws as the second"), "second participant, 4 of 5"},
        {1, QString::fromUtf8("Grüße, \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n\tsecond line"),
         "second participant, 5 of 5"},
    };
    for (const Case& c : cases)
        chat->AddMessage(c.participant, c.text);
    QAccessibleInterface* iface = list();
    ASSERT_EQ(iface->childCount(), static_cast<int>(cases.size()));
    for (int i = 0; i < iface->childCount(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = iface->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), cases[i].text);
        EXPECT_EQ(item->text(QAccessible::Description), QString::fromLatin1(cases[i].description));
        EXPECT_EQ(item->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(item), i);
        EXPECT_EQ(iface->child(i), item) << "asking again gives the same item";
    }
    EXPECT_EQ(iface->child(-1), nullptr);
    EXPECT_EQ(iface->child(iface->childCount()), nullptr);
}

TEST_F(Accessibility, ItemNamesFollowTheListAsItStandsNow)
{
    addMessages(2, QStringLiteral("old"));
    QAccessibleInterface* second = list()->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("old"));
    chat->Strings()->SetObject(1, reinterpret_cast<TObject*>(std::uintptr_t(1)));
    EXPECT_EQ(second->text(QAccessible::Description), QStringLiteral("second participant, 2 of 2"));
    chat->AddMessage(0, u"third");
    EXPECT_EQ(second->text(QAccessible::Description), QStringLiteral("second participant, 2 of 3"));
    chat->Strings()->Clear();
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(list()->indexOfChild(second), -1);
}

TEST_F(Accessibility, ItemRectanglesAreThePaintedBubbles)
{
    const int half = chat->ClientWidth() / 2;
    QString wrapping = QStringLiteral("words that wrap");
    while (textWidth(wrapping) <= half - 10)
        wrapping += QStringLiteral(" and more words");
    chat->AddMessage(0, u"Hi");
    chat->AddMessage(1, wrapping);
    chat->AddMessage(1, u"Right");
    chat->AddMessage(0, QString(60, u'M')); // wider than half the view: widens its bubble
    chat->AddMessage(0, u"");
    const QImage image = clientImage();
    const QRgb fills[] = {kSkyBlue, kMoneyGreen, kMoneyGreen, kSkyBlue, kSkyBlue};
    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QRect r = viewRect(list()->child(i));
        ASSERT_FALSE(r.isEmpty());
        const int cx = r.center().x(), cy = r.center().y();
        // The rectangle's edges are the outline: black on them, the face just outside, the
        // bubble's colour just inside.
        EXPECT_EQ(rgb(r.left(), cy), kOutline & 0xFFFFFF);
        EXPECT_EQ(rgb(r.right(), cy), kOutline & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() - 1, cy), kFace & 0xFFFFFF);
        EXPECT_EQ(rgb(r.right() + 1, cy), kFace & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 1, cy), fills[i] & 0xFFFFFF);
        EXPECT_EQ(rgb(r.right() - 1, cy), fills[i] & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 3, r.top()), kOutline & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 3, r.bottom()), kOutline & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 3, r.top() - 1), kFace & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 3, r.bottom() + 1), kFace & 0xFFFFFF);
        EXPECT_EQ(rgb(r.left() + 3, r.top() + 1), fills[i] & 0xFFFFFF);
        (void)cx;
    }
    // A single bubble: its fill is exactly the rectangle less the outline.
    chat->Strings()->Clear();
    chat->AddMessage(1, wrapping);
    const ColourBounds fill = boundsOf(clientImage(), kMoneyGreen);
    const QRect r = viewRect(list()->child(0));
    EXPECT_EQ(QRect(QPoint(fill.left, fill.top), QPoint(fill.right, fill.bottom)), r.adjusted(1, 1, -1, -1));
}

TEST_F(Accessibility, ItemsOutsideTheViewAreOffscreenAndInvisible)
{
    addMessages(40);
    settle();
    QAccessibleInterface* iface = list();
    const QRect view = chat->viewport()->rect();
    auto inView = [&](int i) {
        QAccessibleInterface* item = iface->child(i);
        const QAccessible::State s = item->state();
        EXPECT_EQ(s.offscreen, s.invisible);
        EXPECT_EQ(item->rect().isEmpty(), s.offscreen) << "an item has an extent exactly while in view";
        if (!s.offscreen) {
            EXPECT_TRUE(viewRect(item).intersects(view));
        }
        return !s.offscreen;
    };
    // At the bottom: the newest are in view, the oldest not.
    EXPECT_TRUE(inView(39));
    EXPECT_FALSE(inView(0));
    int shown = 0;
    for (int i = 0; i < 40; ++i)
        shown += inView(i);
    const int perBubble = lineHeight() + TChatControl::Margin;
    EXPECT_GE(shown, chat->ClientHeight() / perBubble);
    EXPECT_LE(shown, chat->ClientHeight() / perBubble + 2);
    // At the top, the other way round; a bubble cut by the view's edge is in view.
    scroll(SB_TOP);
    settle();
    EXPECT_TRUE(inView(0));
    EXPECT_FALSE(inView(39));
    scrollTo(TChatControl::Margin);
    EXPECT_TRUE(inView(0));
    EXPECT_LT(viewRect(iface->child(0)).top(), 0);
}

TEST_F(Accessibility, ChildAtFindsTheBubbleUnderAPoint)
{
    addMessages(3);
    chat->AddMessage(1, u"Right");
    settle();
    QAccessibleInterface* iface = list();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect r = iface->child(i)->rect();
        EXPECT_EQ(iface->childAt(r.left(), r.top()), iface->child(i));
        EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), iface->child(i));
        EXPECT_EQ(iface->childAt(r.right(), r.bottom()), iface->child(i));
    }
    // Between two bubbles, and beside one, there is no item.
    const QRect first = iface->child(0)->rect();
    EXPECT_EQ(iface->childAt(first.center().x(), first.bottom() + 1), nullptr);
    EXPECT_EQ(iface->childAt(first.right() + 5, first.center().y()), nullptr);
}

TEST_F(Accessibility, FocusedTranscriptHasTheNewestMessageAsItsCurrentItem)
{
    addMessages(3);
    QAccessibleInterface* iface = list();
    EXPECT_TRUE(iface->state().focusable);
    focusTranscript();
    EXPECT_TRUE(iface->state().focused);
    EXPECT_EQ(iface->focusChild(), iface->child(2));
    EXPECT_TRUE(iface->child(2)->state().focused);
    EXPECT_FALSE(iface->child(1)->state().focused);
    EXPECT_EQ(focusedElsewhereChild, nullptr);
    chat->AddMessage(1, u"newest");
    EXPECT_EQ(iface->focusChild(), iface->child(3));
    EXPECT_FALSE(iface->child(2)->state().focused);
}

TEST_F(Accessibility, ReadingTheLastOfAMillionMessagesReadsJustThatOne)
{
    TStringList messages;
    messages.SetCapacity(1000000);
    for (int i = 0; i < 1000000; ++i)
        messages.AddObject(QString::number(i), reinterpret_cast<TObject*>(std::uintptr_t(i % 2)));
    chat->SetStrings(&messages);
    settle();
    QAccessibleInterface* iface = list();
    // The messages only: the scroll bar is the list's neighbour, not its child.
    ASSERT_TRUE(chat->verticalScrollBar()->isVisible());
    ASSERT_EQ(iface->childCount(), 1000000);
    EXPECT_EQ(iface->child(1000000), nullptr);
    EXPECT_EQ(iface->child(999999)->text(QAccessible::Name), QStringLiteral("999999"));
    EXPECT_EQ(iface->child(999999)->text(QAccessible::Description), QStringLiteral("second participant, 1000000 of 1000000"));
    EXPECT_FALSE(iface->child(999999)->state().offscreen);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("0"));
    EXPECT_TRUE(iface->child(0)->state().offscreen);
}

// The events the control raises, caught by an update handler while the framework is active, as
// it is when a screen reader runs.
struct SeenEvent
{
    QAccessible::Event type;
    int child;
    int modelChange; // the change type of a table-model change, else -1
    QString childName;
};

std::vector<SeenEvent>* gSeen = nullptr;
QObject* gWatched = nullptr;

void recordEvent(QAccessibleEvent* event)
{
    if (gSeen == nullptr || event->object() != gWatched)
        return;
    SeenEvent seen{event->type(), event->child(), -1, {}};
    if (event->type() == QAccessible::TableModelChanged)
        seen.modelChange = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
    if (event->child() >= 0)
        if (QAccessibleInterface* item = event->accessibleInterface())
            seen.childName = item->text(QAccessible::Name);
    gSeen->push_back(seen);
}

class AccessibilityEvents : public Accessibility
{
protected:
    void SetUp() override
    {
        Accessibility::SetUp();
        platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(true);
        gWatched = chat;
        gSeen = &seen;
        previous = QAccessible::installUpdateHandler(recordEvent);
        drain();
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(previous);
        gSeen = nullptr;
        gWatched = nullptr;
        if (platform)
            platform->setActive(false);
        Accessibility::TearDown();
    }

    // Lets the event loop run until nothing is pending, then forgets what was seen so far.
    void drain()
    {
        settle();
        QCoreApplication::processEvents();
        seen.clear();
    }

    // What was raised up to now, once the event loop has caught up.
    std::vector<SeenEvent> raised()
    {
        settle();
        QCoreApplication::processEvents();
        std::vector<SeenEvent> result;
        result.swap(seen);
        return result;
    }

    static int countOf(const std::vector<SeenEvent>& events, QAccessible::Event type)
    {
        int n = 0;
        for (const SeenEvent& e : events)
            n += e.type == type;
        return n;
    }

    static int resets(const std::vector<SeenEvent>& events)
    {
        int n = 0;
        for (const SeenEvent& e : events)
            n += e.type == QAccessible::TableModelChanged && e.modelChange == QAccessibleTableModelChangeEvent::ModelReset;
        return n;
    }

    void onFocusElsewhere() override { drain(); }

    QPlatformAccessibility* platform = nullptr;
    QAccessible::UpdateHandler previous = nullptr;
    std::vector<SeenEvent> seen;
};

TEST_F(AccessibilityEvents, AppendingRaisesChildrenAddedForTheNewMessage)
{
    addMessages(2);
    drain();
    chat->AddMessage(1, u"See you at eight");
    const std::vector<SeenEvent> events = raised();
    ASSERT_EQ(countOf(events, QAccessible::ObjectCreated), 1);
    EXPECT_EQ(resets(events), 0);
    for (const SeenEvent& e : events) {
        if (e.type == QAccessible::ObjectCreated) {
            EXPECT_EQ(e.child, 2);
            EXPECT_EQ(e.childName, QStringLiteral("See you at eight"));
        }
    }
    // Into an empty transcript as well.
    chat->Strings()->Clear();
    drain();
    chat->AddMessage(0, u"first");
    const std::vector<SeenEvent> first = raised();
    ASSERT_EQ(countOf(first, QAccessible::ObjectCreated), 1);
    EXPECT_EQ(resets(first), 0);
}

TEST_F(AccessibilityEvents, ClearingAndReplacingRaiseAModelReset)
{
    addMessages(3);
    drain();
    QAccessibleInterface* old = list()->child(1);
    const QAccessible::Id oldId = QAccessible::uniqueId(old);

    chat->Strings()->Clear();
    std::vector<SeenEvent> events = raised();
    EXPECT_EQ(resets(events), 1);
    EXPECT_EQ(countOf(events, QAccessible::ObjectCreated), 0);
    EXPECT_EQ(QAccessible::accessibleInterface(oldId), nullptr) << "items of the old list are gone";

    // Clearing an empty transcript changes nothing and says nothing.
    chat->Strings()->Clear();
    events = raised();
    EXPECT_EQ(resets(events), 0);
    EXPECT_TRUE(events.empty());

    // Assigning a list, through the control and through its Strings property.
    TStringList other;
    other.Add(u"one");
    other.Add(u"two");
    chat->SetStrings(&other);
    events = raised();
    EXPECT_EQ(resets(events), 1);
    EXPECT_EQ(countOf(events, QAccessible::ObjectCreated), 0);
    chat->setProperty("Strings", QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    events = raised();
    EXPECT_EQ(resets(events), 1);
    EXPECT_EQ(list()->childCount(), 3);
    EXPECT_EQ(list()->child(2)->text(QAccessible::Name), QStringLiteral("z"));
}

TEST_F(AccessibilityEvents, ScrollingRaisesAVisibleDataChange)
{
    addMessages(40);
    drain();
    scroll(SB_TOP);
    std::vector<SeenEvent> events = raised();
    EXPECT_EQ(countOf(events, QAccessible::VisibleDataChanged), 1);
    EXPECT_EQ(events.size(), 1u);
    // A command that does not move the view says nothing.
    scroll(SB_TOP);
    scroll(SB_LINEUP);
    EXPECT_TRUE(raised().empty());
    // Many steps within one turn of the event loop say it once.
    for (int i = 0; i < 25; ++i)
        scroll(SB_LINEDOWN);
    events = raised();
    EXPECT_EQ(countOf(events, QAccessible::VisibleDataChanged), 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AccessibilityEvents, AGenerateRaisesOneEventNotOnePerMessage)
{
    addMessages(5);
    drain();
    // What the Generate button does: clear, then append one message at a time.
    chat->Strings()->Clear();
    for (int i = 0; i < 100000; ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i % 2), u"RANDOMTEXT");
    std::vector<SeenEvent> events = raised();
    EXPECT_EQ(resets(events), 1);
    EXPECT_EQ(countOf(events, QAccessible::ObjectCreated), 0);
    // Besides the reset, only the move to the bottom of the new list.
    EXPECT_LE(events.size(), 2u);
    EXPECT_EQ(countOf(events, QAccessible::VisibleDataChanged), static_cast<int>(events.size()) - 1);

    // Into an empty transcript, where clearing says nothing: still one event for them all.
    chat->Strings()->Clear();
    drain();
    for (int i = 0; i < 1000; ++i)
        chat->AddMessage(0, u"RANDOMTEXT");
    events = raised();
    EXPECT_EQ(resets(events), 1);
    EXPECT_EQ(countOf(events, QAccessible::ObjectCreated), 0);
    EXPECT_EQ(list()->childCount(), 1000) << "the messages, and nothing else";
}

TEST_F(AccessibilityEvents, NothingIsRaisedWhileNoReaderIsActive)
{
    addMessages(3);
    drain();
    platform->setActive(false);
    chat->AddMessage(0, u"unheard");
    scroll(SB_TOP);
    QCoreApplication::processEvents();
    platform->setActive(true);
    EXPECT_TRUE(raised().empty());
    // What was missed is not announced later as if new: the next message is one new child.
    chat->AddMessage(1, u"heard");
    const std::vector<SeenEvent> events = raised();
    ASSERT_EQ(countOf(events, QAccessible::ObjectCreated), 1);
    EXPECT_EQ(resets(events), 0);
}

TEST_F(AccessibilityEvents, FocusTellsTheReaderTheTranscriptIsFocused)
{
    addMessages(3);
    drain();
    focusTranscript();
    const std::vector<SeenEvent> events = raised();
    // The transcript itself takes the focus, then its current message, the newest, as a list
    // view's current item does.
    std::vector<int> focused;
    for (const SeenEvent& e : events) {
        if (e.type == QAccessible::Focus)
            focused.push_back(e.child);
    }
    EXPECT_EQ(focused, (std::vector<int>{-1, 2}));
}

} // namespace

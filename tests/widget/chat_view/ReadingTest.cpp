// Reading the transcript with a screen reader: the current message and the keys that move it,
// the events that make a reader speak (the focus of the current message, the notice of a new
// message or a replaced list), the items' states and text, the items a walk leaves behind, and
// the scroll key table, which keeps its exact effect with every modifier but Alt.
#include "ChatFixture.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatAccessibleMessage.h"
#include "toolkit/TForm.h"
#include "toolkit/TPanel.h"
#include "toolkit/TStringList.h"

#include <QAccessible>
#include <QKeySequence>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <malloc.h>

#include <vector>

namespace {

// What a screen reader is told, caught by an update handler while the framework is active.
struct Heard
{
    QAccessible::Event type;
    int child;         // the event's child, -1 for the object itself
    QString name;      // the name of what the event is about
    QAccessible::Role role;
};

std::vector<Heard>* gHeard = nullptr;
QObject* gControl = nullptr;

void hear(QAccessibleEvent* event)
{
    if (gHeard == nullptr)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    // The control's own events, and those of what hangs below it without an object (the notice).
    const bool ours = event->object() == gControl
                      || (event->object() == nullptr && iface != nullptr && iface->parent() != nullptr
                          && iface->parent()->object() == gControl);
    if (!ours)
        return;
    gHeard->push_back({event->type(), event->child(), iface ? iface->text(QAccessible::Name) : QString(),
                       iface ? iface->role() : QAccessible::NoRole});
}

class Reading : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        other = new QLineEdit(parent.get());
        other->move(0, chat->height() + 5);
        other->show();
        parent->activateWindow();
        platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(true);
        gControl = chat;
        gHeard = &heard;
        previous = QAccessible::installUpdateHandler(hear);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(previous);
        gHeard = nullptr;
        gControl = nullptr;
        platform->setActive(false);
        ChatFixture::TearDown();
    }

    QAccessibleInterface* list() const { return QAccessible::queryAccessibleInterface(chat); }

    void focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    }

    // What was raised since the last call, once the event loop has caught up.
    std::vector<Heard> raised()
    {
        settle();
        QCoreApplication::processEvents();
        std::vector<Heard> result;
        result.swap(heard);
        return result;
    }

    static std::vector<Heard> ofType(const std::vector<Heard>& events, QAccessible::Event type)
    {
        std::vector<Heard> result;
        for (const Heard& e : events) {
            if (e.type == type)
                result.push_back(e);
        }
        return result;
    }

    // The notices shown: what a reader speaks wherever the focus is.
    static std::vector<QString> notices(const std::vector<Heard>& events)
    {
        std::vector<QString> result;
        for (const Heard& e : ofType(events, QAccessible::ObjectShow)) {
            EXPECT_EQ(e.role, QAccessible::Notification);
            result.push_back(e.name);
        }
        return result;
    }

    // The children that took the focus, in order.
    static std::vector<int> focusedChildren(const std::vector<Heard>& events)
    {
        std::vector<int> result;
        for (const Heard& e : ofType(events, QAccessible::Focus)) {
            if (e.child >= 0)
                result.push_back(e.child);
        }
        return result;
    }

    void altKey(Qt::Key key) { QTest::keyClick(chat, key, Qt::AltModifier); }

    QLineEdit* other = nullptr;
    QPlatformAccessibility* platform = nullptr;
    QAccessible::UpdateHandler previous = nullptr;
    std::vector<Heard> heard;
};

TEST_F(Reading, AltKeysMoveTheCurrentMessageAndTheReaderHearsEachOne)
{
    addMessages(40);
    focus(chat);
    raised();
    ASSERT_EQ(chat->CurrentMessageIndex(), 39);
    struct Step
    {
        Qt::Key key;
        int current;
    };
    const Step steps[] = {
        {Qt::Key_Up, 38}, {Qt::Key_Up, 37}, {Qt::Key_Down, 38}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0},
        {Qt::Key_Down, 1}, {Qt::Key_End, 39}, {Qt::Key_Down, 39},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        altKey(step.key);
        EXPECT_EQ(chat->CurrentMessageIndex(), step.current);
        const std::vector<Heard> events = raised();
        // Each key says the message it lands on, once, even at either end.
        EXPECT_EQ(focusedChildren(events), std::vector<int>{step.current});
        EXPECT_TRUE(notices(events).empty());
        // It is in view, whole, and it is the list's focused and selected item.
        const QRect bubble = chat->MessageBubbleRect(step.current);
        EXPECT_TRUE(chat->viewport()->rect().contains(bubble)) << "bubble " << bubble.top() << ".." << bubble.bottom();
        QAccessibleInterface* item = list()->child(step.current);
        EXPECT_EQ(list()->focusChild(), item);
        EXPECT_TRUE(item->state().focused);
        EXPECT_TRUE(item->state().selected);
        EXPECT_EQ(item->text(QAccessible::Description),
                  QStringLiteral("first participant, %1 of 40").arg(step.current + 1));
    }
    // Another item is selectable and focusable but neither selected nor focused.
    const QAccessible::State other = list()->child(5)->state();
    EXPECT_TRUE(other.focusable);
    EXPECT_TRUE(other.selectable);
    EXPECT_FALSE(other.selected);
    EXPECT_FALSE(other.focused);
}

TEST_F(Reading, MovingToAMessageScrollsAsLittleAsItTakes)
{
    addMessages(40);
    settle();
    focus(chat);
    const std::int64_t bottom = chat->ScrollPos();
    altKey(Qt::Key_Up);
    EXPECT_EQ(chat->ScrollPos(), bottom) << "the previous message was in view already";
    altKey(Qt::Key_Home);
    EXPECT_EQ(chat->ScrollPos(), 0) << "the first message, as Home shows it";
    const int step = lineHeight() + TChatControl::Margin;
    // Down until the next message would leave the view at the bottom: it is then scrolled up.
    int index = 0;
    while (chat->MessageBubbleRect(index + 1).bottom() < chat->ClientHeight()) {
        altKey(Qt::Key_Down);
        ++index;
        ASSERT_EQ(chat->ScrollPos(), 0);
    }
    altKey(Qt::Key_Down);
    settle();
    // Just so far that the gap below its outline is the view's last rows.
    EXPECT_EQ(chat->MessageBubbleRect(index + 1).bottom(),
              chat->ClientHeight() - 1 - (TChatControl::Margin - TChatControl::BubbleInset));
    EXPECT_GT(chat->ScrollPos(), 0);
    EXPECT_LE(chat->ScrollPos(), step);
    // The newest, as End shows it.
    altKey(Qt::Key_End);
    EXPECT_EQ(chat->ScrollPos(), bottom);
}

TEST_F(Reading, ScrollKeysMakeTheMessageAtTheViewsEdgeCurrent)
{
    addMessages(40);
    focus(chat);
    raised();
    QTest::keyClick(chat, Qt::Key_Home);
    EXPECT_EQ(chat->CurrentMessageIndex(), 0);
    EXPECT_EQ(focusedChildren(raised()), std::vector<int>{0});
    QTest::keyClick(chat, Qt::Key_PageDown);
    settle();
    const int bottomEdge = chat->CurrentMessageIndex();
    EXPECT_GT(bottomEdge, 0);
    EXPECT_LT(chat->MessageBubbleRect(bottomEdge).top(), chat->ClientHeight());
    EXPECT_GE(chat->MessageBubbleRect(bottomEdge + 1).top(), chat->ClientHeight() - TChatControl::BubbleInset);
    QTest::keyClick(chat, Qt::Key_PageUp);
    EXPECT_EQ(chat->CurrentMessageIndex(), 0);
    QTest::keyClick(chat, Qt::Key_End);
    EXPECT_EQ(chat->CurrentMessageIndex(), 39);
    // Up and Down, one pixel each, leave it.
    QTest::keyClick(chat, Qt::Key_Up);
    EXPECT_EQ(chat->CurrentMessageIndex(), 39);
}

TEST_F(Reading, APostedMessageIsSpokenOnceWhereverTheFocusIs)
{
    addMessages(3);
    focus(other);
    raised();
    // From another control: the notice, with who wrote it; the focus stays where it was.
    chat->AddMessage(1, u"See you at eight");
    std::vector<Heard> events = raised();
    EXPECT_EQ(notices(events), std::vector<QString>{QStringLiteral("See you at eight, second participant")});
    EXPECT_TRUE(focusedChildren(events).empty());
    EXPECT_TRUE(other->hasFocus());
    // Text of another script, and a NUL, reach the reader whole.
    const QString arabic = QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd9\x83");
    chat->AddMessage(0, arabic + QChar(u'\0') + QStringLiteral("tail"));
    events = raised();
    EXPECT_EQ(notices(events), std::vector<QString>{arabic + QChar(u'\u2400') + QStringLiteral("tail, first participant")});

    // While the transcript has the focus and is at its newest message, the new message becomes
    // the current one and takes the focus, which is how it is spoken: no notice besides.
    focus(chat);
    raised();
    chat->AddMessage(0, u"Hello");
    events = raised();
    EXPECT_TRUE(notices(events).empty());
    EXPECT_EQ(focusedChildren(events), std::vector<int>{5});
    EXPECT_EQ(chat->CurrentMessageIndex(), 5);
    // A reader who went back to an older message stays there; the new one is a notice.
    altKey(Qt::Key_Home);
    raised();
    chat->AddMessage(1, u"Later");
    events = raised();
    EXPECT_EQ(notices(events), std::vector<QString>{QStringLiteral("Later, second participant")});
    EXPECT_TRUE(focusedChildren(events).empty());
    EXPECT_EQ(chat->CurrentMessageIndex(), 0);
}

TEST_F(Reading, AReplacedListIsOneSentenceWithItsCount)
{
    struct Case
    {
        int count;
        const char* sentence;
    };
    const Case cases[] = {{100000, "The transcript has 100000 messages."},
                          {1, "The transcript has 1 message."},
                          {0, "The transcript has 0 messages."}};
    addMessages(5);
    focus(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        raised();
        // What Generate does: clear, then append one message at a time.
        chat->Strings()->Clear();
        for (int i = 0; i < c.count; ++i)
            chat->AddMessage(static_cast<std::uint8_t>(i % 2), u"RANDOMTEXT");
        const std::vector<Heard> events = raised();
        EXPECT_EQ(notices(events), std::vector<QString>{QString::fromLatin1(c.sentence)});
        EXPECT_TRUE(focusedChildren(events).empty());
        EXPECT_EQ(chat->CurrentMessageIndex(), c.count - 1) << "a new list is read from its newest message";
    }
}

TEST_F(Reading, TakingTheFocusFocusesTheCurrentMessageAfterTheList)
{
    addMessages(10);
    focus(chat);
    altKey(Qt::Key_Home);
    focus(other);
    raised();
    focus(chat);
    std::vector<Heard> focusEvents = ofType(raised(), QAccessible::Focus);
    ASSERT_EQ(focusEvents.size(), 2u);
    EXPECT_EQ(focusEvents[0].child, -1) << "the list first, as the framework raises it";
    EXPECT_EQ(focusEvents[1].child, 0) << "then the current message, the first one";
    EXPECT_EQ(focusEvents[1].name, QStringLiteral("Hello"));
}

TEST_F(Reading, NothingIsRaisedAndTheKeysStillWorkWhileNoReaderListens)
{
    addMessages(40);
    settle();
    focus(chat);
    raised();
    platform->setActive(false);
    altKey(Qt::Key_Home);
    EXPECT_EQ(chat->ScrollPos(), 0);
    chat->AddMessage(1, u"unheard");
    QCoreApplication::processEvents();
    EXPECT_EQ(chat->CurrentMessageIndex(), 0);
    platform->setActive(true);
    EXPECT_TRUE(raised().empty());
}

// The scroll bar is the list's neighbour in the window or panel that holds the control, never
// among its children: a reader counts the list's children as its items ("999 of 1000").
TEST_F(Reading, TheScrollBarFollowsTheListInItsWindowOrPanelWithItsValue)
{
    for (const bool inPanel : {false, true}) {
        SCOPED_TRACE(inPanel ? "in a panel" : "in a window");
        TForm form;
        form.setFont(chat->font());
        form.resize(400, 260);
        QWidget* holder = &form;
        if (inPanel) {
            holder = new TPanel(&form);
            holder->setGeometry(0, 0, 400, 260);
        }
        auto* control = new TChatControl(holder);
        control->setGeometry(0, 0, 400, 200);
        auto* edit = new QLineEdit(holder);
        edit->setGeometry(0, 210, 400, 24);
        form.show();
        const auto settleControl = [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !control->RepaintPending() && !control->LayoutPending(); }));
        };
        QAccessibleInterface* container = QAccessible::queryAccessibleInterface(holder);
        QAccessibleInterface* transcript = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(container, nullptr);
        ASSERT_NE(transcript, nullptr);
        const auto roles = [&] {
            std::vector<QAccessible::Role> seen;
            for (int i = 0; i < container->childCount(); ++i)
                seen.push_back(container->child(i)->role());
            return seen;
        };

        for (int i = 0; i < 3; ++i)
            control->AddMessage(std::uint8_t(i % 2), u"Hello");
        settleControl();
        ASSERT_FALSE(control->verticalScrollBar()->isVisible());
        EXPECT_EQ(transcript->childCount(), 3);
        EXPECT_EQ(roles(), (std::vector<QAccessible::Role>{QAccessible::List, QAccessible::EditableText}))
            << "no bar while everything fits";

        for (int i = 0; i < 40; ++i)
            control->AddMessage(std::uint8_t(i % 2), QStringLiteral("Message %1").arg(i));
        settleControl();
        ASSERT_TRUE(control->verticalScrollBar()->isVisible());
        EXPECT_EQ(transcript->childCount(), 43) << "the messages only";
        for (int i = 0; i < transcript->childCount(); ++i)
            ASSERT_EQ(transcript->child(i)->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(transcript->child(43), nullptr);
        EXPECT_EQ(roles(), (std::vector<QAccessible::Role>{QAccessible::List, QAccessible::ScrollBar,
                                                           QAccessible::EditableText}));
        const int at = container->indexOfChild(transcript);
        ASSERT_GE(at, 0);
        QAccessibleInterface* bar = container->child(at + 1);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->object(), control->verticalScrollBar());
        EXPECT_EQ(bar->parent(), container) << "the way up agrees with the way down";
        EXPECT_EQ(container->indexOfChild(bar), at + 1);
        EXPECT_EQ(container->child(at + 2)->object(), edit);
        ASSERT_NE(bar->valueInterface(), nullptr);
        EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), control->verticalScrollBar()->value());
        EXPECT_GT(bar->valueInterface()->maximumValue().toInt(), 0);
        EXPECT_EQ(bar->valueInterface()->minimumValue().toInt(), 0);
        control->Perform(WM_VSCROLL, SB_TOP, 0);
        settleControl();
        EXPECT_EQ(control->ScrollPos(), 0);
        EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 0);
        // A point on the bar is the bar's, though the bar lies within the control.
        const QRect r = bar->rect();
        EXPECT_EQ(container->childAt(r.center().x(), r.center().y()), bar);
        const QPoint onList = control->viewport()->mapToGlobal(QPoint(20, 20));
        EXPECT_EQ(container->childAt(onList.x(), onList.y()), transcript);
    }
}

// Reading on from a message ("say all") goes from each message to the next one, to the newest,
// and back the other way; the items it goes through are the list's own.
TEST_F(Reading, EachMessageReadsOnToTheNextAndBackToThePrevious)
{
    const std::vector<QString> texts = {QStringLiteral("Alpha"), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
                                        QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"), QString(),
                                        QStringLiteral("See you at eight")};
    for (std::size_t i = 0; i < texts.size(); ++i)
        chat->AddMessage(std::uint8_t(i % 2), texts[i]);
    QAccessibleInterface* iface = list();
    const int count = static_cast<int>(texts.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        auto* part = dynamic_cast<ReadingFlowPart*>(iface->child(i));
        ASSERT_NE(part, nullptr);
        const auto [before, after] = part->FlowNeighbours();
        EXPECT_EQ(before, i > 0 ? iface->child(i - 1) : nullptr);
        EXPECT_EQ(after, i + 1 < count ? iface->child(i + 1) : nullptr);
    }
    // From the second message on, as a reader reads: every later message once, in order.
    std::vector<QString> read;
    for (QAccessibleInterface* at = iface->child(1); at != nullptr;
         at = dynamic_cast<ReadingFlowPart*>(at)->FlowNeighbours().second) {
        ASSERT_LT(read.size(), texts.size());
        read.push_back(at->textInterface()->text(0, at->textInterface()->characterCount()));
    }
    EXPECT_EQ(read, std::vector<QString>(texts.begin() + 1, texts.end()));
    // A message added later is read on to from the one that was the newest.
    chat->AddMessage(0, u"later");
    EXPECT_EQ(dynamic_cast<ReadingFlowPart*>(iface->child(count - 1))->FlowNeighbours().second, iface->child(count));
}

TEST_F(Reading, AWalkOverEveryItemKeepsAFewThousandAndAResetGivesThemBack)
{
    constexpr int kCount = 200000;
    TStringList messages;
    messages.SetCapacity(kCount);
    for (int i = 0; i < kCount; ++i)
        messages.AddObject(QString::number(i), reinterpret_cast<TObject*>(std::uintptr_t(i % 2)));
    chat->SetStrings(&messages);
    settle();
    focus(chat);
    raised();
    auto* iface = dynamic_cast<ChatAccessible*>(list());
    ASSERT_NE(iface, nullptr);
    const auto walk = [&] {
        std::size_t length = 0;
        for (int i = 0; i < kCount; ++i)
            length += iface->child(i)->text(QAccessible::Name).size();
        return length;
    };
    EXPECT_GT(walk(), std::size_t(kCount));
    EXPECT_LE(iface->ItemsKept(), ChatAccessible::KeptItems + 1);
    // The current message's item is kept: a reader's focus is on it.
    QAccessibleInterface* current = iface->child(kCount - 1);
    const QAccessible::Id currentId = QAccessible::uniqueId(current);
    walk();
    EXPECT_EQ(QAccessible::accessibleInterface(currentId), current);
    // An item released by the walk is made again when asked for, for the same message.
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("0"));
    // Memory: a second walk and a reset leave no more in use than a first walk and a reset.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator does not report to mallinfo2";
#else
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return std::int64_t(info.uordblks) + std::int64_t(info.hblkhd);
    };
    const auto cycle = [&] {
        walk();
        chat->Strings()->Clear();
        addMessages(10);
        raised();
        EXPECT_EQ(iface->ItemsKept(), 0u) << "clearing the list releases every item";
        chat->SetStrings(&messages);
        settle();
        return inUse();
    };
    const std::int64_t first = cycle();
    std::int64_t last = first;
    for (int i = 0; i < 3; ++i)
        last = cycle();
    EXPECT_LE(last - first, std::int64_t(64) * 1024) << "bytes left in use after three more cycles";
#endif
}

TEST_F(Reading, AnItemsNameIsTheWholeTextWhateverItHolds)
{
    struct Case
    {
        QString text;
        QString name;
    };
    const QChar nul(u'\0'), symbol(u'\u2400');
    const std::vector<Case> cases = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QString(nul) + QStringLiteral("lead"), QString(symbol) + QStringLiteral("lead")},
        {QStringLiteral("a") + nul + nul + QStringLiteral("b"), QStringLiteral("a") + symbol + symbol + QStringLiteral("b")},
        {QStringLiteral("trail") + nul, QStringLiteral("trail") + symbol},
        {QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\t\xe2\x80\x8d\xf0\x9f\x91\x8d"),
         QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\t\xe2\x80\x8d\xf0\x9f\x91\x8d")},
        {QString(100000, u'x') + nul + QStringLiteral("end"), QString(100000, u'x') + symbol + QStringLiteral("end")},
    };
    for (const Case& c : cases)
        chat->AddMessage(0, c.text);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        SCOPED_TRACE(i);
        const QString name = list()->child(i)->text(QAccessible::Name);
        EXPECT_EQ(name, cases[i].name);
        EXPECT_EQ(name.size(), cases[i].text.size()) << "every unit is there";
        EXPECT_FALSE(name.contains(nul));
    }
}

// The scroll key table: each key, with every combination of modifiers but Alt (and with Alt for
// the page keys, which reading does not use), moves the view exactly as the key alone does.
struct KeyTableCase
{
    Qt::Key key;
    int expected; // from position 500; -1 and -2 stand for a page up and down, -3 for the bottom
};

class ScrollKeyTable : public ChatFixture, public ::testing::WithParamInterface<KeyTableCase>
{};

TEST_P(ScrollKeyTable, EveryModifierKeepsTheKeysEffect)
{
    addMessages(80);
    settle();
    const KeyTableCase c = GetParam();
    const std::int64_t bottom = chat->ScrollPos();
    ASSERT_GT(bottom, 500 + chat->ClientHeight());
    const int expected = c.expected == -1   ? 500 - chat->ClientHeight()
                         : c.expected == -2 ? 500 + chat->ClientHeight()
                         : c.expected == -3 ? static_cast<int>(bottom)
                                            : c.expected;
    std::vector<Qt::KeyboardModifiers> modifiers = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier,
        Qt::MetaModifier, Qt::KeypadModifier};
    if (c.key == Qt::Key_PageUp || c.key == Qt::Key_PageDown) {
        modifiers.push_back(Qt::AltModifier);
        modifiers.push_back(Qt::AltModifier | Qt::ShiftModifier);
    }
    for (const Qt::KeyboardModifiers m : modifiers) {
        SCOPED_TRACE(int(m));
        scrollTo(500);
        QTest::keyClick(chat, c.key, m);
        EXPECT_EQ(chat->ScrollPos(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollKeyTable,
                         ::testing::Values(KeyTableCase{Qt::Key_Up, 499}, KeyTableCase{Qt::Key_Down, 501},
                                           KeyTableCase{Qt::Key_PageUp, -1}, KeyTableCase{Qt::Key_PageDown, -2},
                                           KeyTableCase{Qt::Key_Home, 0}, KeyTableCase{Qt::Key_End, -3}));

} // namespace

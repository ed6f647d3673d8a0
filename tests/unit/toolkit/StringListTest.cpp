// The string list's change notifications, and what is left when growing the list fails.
#include "toolkit/TStringList.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A test can make realloc fail on this thread after a given number of calls succeed; the string
// list grows its arrays with realloc, so this provokes a failure at each growing step without
// filling memory. The function below stands in for realloc in the whole test program (and
// forwards to the real one, the sanitizers' under a sanitized build); below zero nothing fails.
thread_local int reallocsBeforeFailing = -1;

} // namespace

extern "C" void* realloc(void* block, std::size_t size)
{
    using Realloc = void* (*)(void*, std::size_t);
    static const Realloc next = reinterpret_cast<Realloc>(dlsym(RTLD_NEXT, "realloc"));
    if (reallocsBeforeFailing == 0)
        return nullptr;
    if (reallocsBeforeFailing > 0)
        --reallocsBeforeFailing;
    return next(block, size);
}

namespace {

TObject* object(std::uintptr_t value) { return reinterpret_cast<TObject*>(value); }

// What a list holds, objects included.
struct Items
{
    QStringList texts;
    std::vector<std::uintptr_t> objects;
    bool operator==(const Items&) const = default;
};

Items itemsOf(const TStringList& list)
{
    Items items;
    for (int i = 0; i < list.Count(); ++i) {
        items.texts.append(list.Strings(i));
        items.objects.push_back(reinterpret_cast<std::uintptr_t>(list.Objects(i)));
    }
    return items;
}

void PrintTo(const Items& items, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < items.texts.size(); ++i)
        *os << (i ? ", " : "") << '"' << items.texts[i].toStdString() << "\"/" << items.objects[size_t(i)];
    *os << ']';
}

// Counts the notifications a list gives, and the count it had at each OnChange.
struct Recorder
{
    int changing = 0;
    std::vector<int> countAtChange;

    void watch(TStringList& list)
    {
        list.OnChanging = [this](TStringList*) { ++changing; };
        list.OnChange = [this](TStringList* sender) { countAtChange.push_back(sender->Count()); };
    }
};

struct NotificationCase
{
    const char* name;
    std::function<void(TStringList&)> fill;  // before watching
    std::function<void(TStringList&)> act;   // while watching
    std::vector<int> countAtChange;          // one OnChange each, with the count it sees
    Items after;
};

void fillThree(TStringList& list)
{
    list.AddObject(u"one", object(1));
    list.AddObject(u"two", object(0));
    list.AddObject(u"three", object(300));
}

std::vector<NotificationCase> notificationCases()
{
    const Items three{{u"one"_s, u"two"_s, u"three"_s}, {1, 0, 300}};
    const Items abc{{u"a"_s, u"b"_s, u"c"_s}, {0, 0, 0}};
    const auto nothing = [](TStringList&) {};
    return {
        {"assign another list to an empty one", nothing,
         [](TStringList& list) {
             TStringList source;
             fillThree(source);
             list.Assign(source);
         },
         {3}, three},
        {"assign another list over items", [](TStringList& list) { list.Add(u"old"); list.Add(u"older"); },
         [](TStringList& list) {
             TStringList source;
             fillThree(source);
             list.Assign(source);
         },
         {3}, three},
        {"assign texts to an empty list", nothing,
         [](TStringList& list) { list.Assign(QStringList{u"a"_s, u"b"_s, u"c"_s}); }, {3}, abc},
        {"assign texts over items", fillThree,
         [](TStringList& list) { list.Assign(QStringList{u"a"_s, u"b"_s, u"c"_s}); }, {3}, abc},
        {"assign an empty list over items", fillThree,
         [](TStringList& list) {
             TStringList empty;
             list.Assign(empty);
         },
         {0}, {}},
        {"assign a list to itself", fillThree, [](TStringList& list) { list.Assign(list); }, {}, three},
        {"clear an empty list", nothing, [](TStringList& list) { list.Clear(); }, {}, {}},
        {"clear an empty list twice in an update", nothing,
         [](TStringList& list) {
             list.BeginUpdate();
             list.Clear();
             list.Clear();
             list.EndUpdate();
         },
         {0}, {}},
        {"clear items", fillThree, [](TStringList& list) { list.Clear(); }, {0}, {}},
        {"append three", nothing, fillThree, {1, 2, 3}, three},
        {"append after items", fillThree, [](TStringList& list) { list.Add(u"four"); }, {4},
         {{u"one"_s, u"two"_s, u"three"_s, u"four"_s}, {1, 0, 300, 0}}},
        {"set an object", fillThree, [](TStringList& list) { list.SetObject(1, object(70000)); }, {3},
         {three.texts, {1, 70000, 300}}},
        {"append in an update", nothing,
         [](TStringList& list) {
             list.BeginUpdate();
             fillThree(list);
             list.EndUpdate();
         },
         {3}, three},
        {"nested updates", nothing,
         [](TStringList& list) {
             list.BeginUpdate();
             list.AddObject(u"one", object(1));
             list.BeginUpdate();
             list.BeginUpdate();
             list.AddObject(u"two", object(0));
             list.EndUpdate();
             list.EndUpdate();
             list.AddObject(u"three", object(300));
             list.EndUpdate();
         },
         {3}, three},
        {"an unmatched EndUpdate", nothing,
         [](TStringList& list) {
             list.EndUpdate();
             list.Add(u"a");
         },
         {1}, {{u"a"_s}, {0}}},
    };
}

TEST(StringListNotifications, EachChangeNotifiesOnceAfterItIsComplete)
{
    for (const NotificationCase& c : notificationCases()) {
        SCOPED_TRACE(c.name);
        TStringList list;
        c.fill(list);
        Recorder recorder;
        recorder.watch(list);
        c.act(list);
        EXPECT_EQ(itemsOf(list), c.after);
        // Every notification sees the list as its change left it.
        EXPECT_EQ(recorder.countAtChange, c.countAtChange);
        EXPECT_EQ(recorder.changing, int(c.countAtChange.size()));
    }
}

// The owner's notification comes at every change OnChange hears of, just before it, and stays
// whatever is assigned to OnChange.
TEST(StringListNotifications, TheOwnersNotificationPrecedesOnChangeAndCannotBeReplaced)
{
    for (const NotificationCase& c : notificationCases()) {
        SCOPED_TRACE(c.name);
        std::vector<int> ownerCounts;
        std::string order;
        TStringList list([&](TStringList* sender) {
            ownerCounts.push_back(sender->Count());
            order += 'o';
        });
        c.fill(list);
        ownerCounts.clear();
        order.clear();
        list.OnChange = [&](TStringList*) { order += 'u'; };
        c.act(list);
        EXPECT_EQ(ownerCounts, c.countAtChange);
        std::string pairs;
        for (std::size_t i = 0; i < c.countAtChange.size(); ++i)
            pairs += "ou";
        EXPECT_EQ(order, pairs);
    }
    int owner = 0;
    TStringList list([&](TStringList*) { ++owner; });
    list.OnChange = nullptr;
    list.Add(u"a");
    list.OnChange = [](TStringList*) {};
    list.Add(u"b");
    EXPECT_EQ(owner, 2);
}

TEST(StringListNotifications, NestedUpdatesNotifyOnlyAtTheOutermostEnd)
{
    TStringList list;
    Recorder recorder;
    recorder.watch(list);
    list.BeginUpdate();
    EXPECT_EQ(recorder.changing, 1);
    list.BeginUpdate();
    list.Add(u"a");
    list.EndUpdate();
    list.Add(u"b");
    EXPECT_TRUE(recorder.countAtChange.empty());
    EXPECT_EQ(recorder.changing, 1);
    list.EndUpdate();
    EXPECT_EQ(recorder.countAtChange, std::vector<int>{2});
    list.Add(u"c");
    EXPECT_EQ(recorder.countAtChange, (std::vector<int>{2, 3}));
    EXPECT_EQ(recorder.changing, 2);
}

TEST(StringListNotifications, AnAssignmentThatFailsEndsItsUpdate)
{
    TStringList list;
    Recorder recorder;
    recorder.watch(list);
    TStringList source;
    fillThree(source);
    reallocsBeforeFailing = 0;
    EXPECT_THROW(list.Assign(source), std::bad_alloc);
    reallocsBeforeFailing = -1;
    // The update the assignment began is over: the next change notifies.
    list.Add(u"a");
    EXPECT_FALSE(recorder.countAtChange.empty());
    EXPECT_EQ(recorder.countAtChange.back(), 1);
}

// Sixteen one-character items fill every array to its capacity, so the next append grows the
// texts, the ends and the objects, each with a realloc of its own; an object that does not fit
// in a byte makes a wide object array as well.
void fillToCapacity(TStringList& list, std::uintptr_t firstObject)
{
    for (int i = 0; i < 16; ++i)
        list.AddObject(QString(QChar(u'a' + i)), object(firstObject + std::uintptr_t(i)));
    ASSERT_EQ(list.Capacity(), 16);
}

TEST(StringListGrowth, AFailedAppendLeavesTheListAsItWas)
{
    struct Case
    {
        const char* name;
        std::uintptr_t firstObject; // of the items already there
        std::uintptr_t object;      // of the item appended
    };
    const Case cases[] = {
        {"objects in bytes", 0, 7},
        {"the first wide object", 0, 300},
        {"wide objects", 1000, 7},
    };
    for (const Case& c : cases) {
        // How many reallocs the append makes when all goes well (the compiler may turn a
        // realloc of nothing into a malloc, which the hook does not see).
        int steps = 0;
        {
            TStringList list;
            fillToCapacity(list, c.firstObject);
            reallocsBeforeFailing = 1000;
            list.AddObject(u"new", object(c.object));
            steps = 1000 - reallocsBeforeFailing;
            reallocsBeforeFailing = -1;
        }
        SCOPED_TRACE(c.name);
        // The texts and the ends grow at least, and the wide objects where they exist.
        EXPECT_GE(steps, c.firstObject > 0xFF ? 3 : 2);
        for (int succeeding = 0; succeeding < steps; ++succeeding) {
            SCOPED_TRACE(testing::Message() << "failing after " << succeeding << " of " << steps);
            TStringList list;
            fillToCapacity(list, c.firstObject);
            const Items before = itemsOf(list);
            const std::uint64_t rewrites = list.RewriteCount();
            Recorder recorder;
            recorder.watch(list);

            reallocsBeforeFailing = succeeding;
            EXPECT_THROW(list.AddObject(u"new", object(c.object)), std::bad_alloc);
            reallocsBeforeFailing = -1;

            EXPECT_EQ(itemsOf(list), before);
            EXPECT_EQ(list.RewriteCount(), rewrites);
            EXPECT_TRUE(recorder.countAtChange.empty());

            // What grew before the failure does not show in later items.
            list.AddObject(u"after", object(c.object));
            Items expected = before;
            expected.texts.append(u"after"_s);
            expected.objects.push_back(c.object);
            EXPECT_EQ(itemsOf(list), expected);
        }
    }
}

TEST(StringListGrowth, TextBeyondWhatTheListCanIndexIsRefusedUntouched)
{
    // The view is never read: the length alone is refused.
    static const char16_t one[] = u"x";
    const QStringView huge(one, qsizetype(1) << 32);
    TStringList list;
    list.Add(u"kept");
    Recorder recorder;
    recorder.watch(list);
    EXPECT_THROW(list.Add(huge), std::bad_alloc);
    EXPECT_EQ(list.ToStringList(), QStringList{u"kept"_s});
    EXPECT_EQ(recorder.changing, 0);
    EXPECT_TRUE(recorder.countAtChange.empty());
}

} // namespace

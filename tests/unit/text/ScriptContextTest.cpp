// The script-context rule, walked item by item as the measure and the renderer walk a line,
// against a reference that reads the rule off the whole line at once: the nearest script before
// an item, or for the items before the line's first script, that script; the first item with a
// script is set after none.

#include "text/ScriptContext.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

using text::CharClass;
using text::PieceContext;
using text::ScriptContext;
using text::SlotContext;

namespace {

template <typename Script>
struct Item
{
    Script first;
    Script last;
};

template <typename Script>
bool hasOwn(Script s)
{
    if constexpr (std::is_same_v<Script, QChar::Script>)
        return s != QChar::Script_Unknown && s != QChar::Script_Inherited && s != QChar::Script_Common;
    else
        return s != CharClass::NotSimple && s != CharClass::Common;
}

template <typename Script>
Script none()
{
    if constexpr (std::is_same_v<Script, QChar::Script>)
        return QChar::Script_Common;
    else
        return CharClass::Common;
}

// The context of each item of a line, read off the whole line.
template <typename Script>
std::vector<Script> expectedContexts(const std::vector<Item<Script>>& line)
{
    std::optional<Script> leading;
    for (const Item<Script>& item : line) {
        if (hasOwn(item.first)) {
            leading = item.first;
            break;
        }
    }
    std::vector<Script> contexts;
    for (std::size_t i = 0; i < line.size(); ++i) {
        std::optional<Script> before;
        for (std::size_t k = i; k-- > 0;) {
            if (hasOwn(line[k].last)) {
                before = line[k].last;
                break;
            }
        }
        if (before)
            contexts.push_back(*before);
        else if (hasOwn(line[i].first))
            contexts.push_back(none<Script>());
        else
            contexts.push_back(leading.value_or(none<Script>()));
    }
    return contexts;
}

// The same as the renderer walks it: the leading script found by looking ahead first.
template <typename Script>
std::vector<Script> walkedContexts(const std::vector<Item<Script>>& line)
{
    ScriptContext<Script> ahead;
    for (std::size_t i = 0; i < line.size() && !ahead.settled(); ++i)
        ahead.pass(line[i].first, line[i].last);
    ScriptContext<Script> walk(ahead.leading());
    std::vector<Script> contexts;
    for (const Item<Script>& item : line) {
        contexts.push_back(walk.contextFor(item.first));
        walk.pass(item.first, item.last);
    }
    return contexts;
}

// As a measure that grows a line walks it: no look ahead; pass() says when the items before
// must take the first script, and they are given the leading one then.
template <typename Script>
std::vector<Script> grownContexts(const std::vector<Item<Script>>& line)
{
    ScriptContext<Script> walk;
    std::vector<Script> contexts;
    for (const Item<Script>& item : line) {
        contexts.push_back(walk.contextFor(item.first));
        if (walk.pass(item.first, item.last)) {
            for (Script& before : contexts) {
                if (&before != &contexts.back())
                    before = walk.leading();
            }
        }
    }
    return contexts;
}

template <typename Script>
void expectRuleHolds(const std::vector<Item<Script>>& line, const char* what)
{
    const std::vector<Script> expected = expectedContexts(line);
    EXPECT_EQ(walkedContexts(line), expected) << what;
    EXPECT_EQ(grownContexts(line), expected) << what;
}

} // namespace

TEST(ScriptContextTest, NamedLinesOfCharacters)
{
    using S = CharClass::Slot;
    constexpr S C = CharClass::Common, L = CharClass::Latin, R = CharClass::Cyrillic, H = CharClass::Hebrew;
    struct Case
    {
        const char* what;
        std::vector<S> items;
        std::vector<S> contexts;
    };
    const Case cases[] = {
        {"digits then Cyrillic: the digits take Cyrillic", {C, C, C, R, R}, {R, R, R, C, R}},
        {"Latin, digits, Cyrillic: the digits take Latin", {L, C, C, R}, {C, L, L, L}},
        {"no script at all", {C, C, C}, {C, C, C}},
        {"Cyrillic, space, Hebrew, space", {R, C, H, C}, {C, R, R, H}},
        {"one character of a script", {L}, {C}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Item<S>> line;
        for (S s : c.items)
            line.push_back({s, s});
        EXPECT_EQ(walkedContexts(line), c.contexts) << c.what;
        EXPECT_EQ(grownContexts(line), c.contexts) << c.what;
        EXPECT_EQ(expectedContexts(line), c.contexts) << c.what;
    }
}

TEST(ScriptContextTest, NotSimpleIsNoScript)
{
    // A unit the tables know nothing of gives no context.
    SlotContext context;
    EXPECT_FALSE(context.pass(CharClass::NotSimple));
    EXPECT_FALSE(context.settled());
    EXPECT_TRUE(context.pass(CharClass::Greek));
    EXPECT_EQ(context.leading(), CharClass::Greek);
    EXPECT_EQ(context.context(), CharClass::Greek);
    EXPECT_FALSE(context.pass(CharClass::Latin)) << "only the first script met is the line's first";
    EXPECT_EQ(context.context(), CharClass::Latin);
    EXPECT_EQ(context.leading(), CharClass::Greek);
}

TEST(ScriptContextTest, PiecesTakeTheLastScriptOfThePieceBefore)
{
    using S = QChar::Script;
    const S C = QChar::Script_Common, I = QChar::Script_Inherited, A = QChar::Script_Arabic,
            L = QChar::Script_Latin, D = QChar::Script_Devanagari;
    // "12 " then "aب" (first Latin, last Arabic), then "34": the digits after it take Arabic.
    expectRuleHolds<S>({{C, C}, {C, C}, {L, A}, {C, C}, {C, C}}, "digits, a mixed piece, digits");
    // An inherited script (a mark alone) is none of its own.
    expectRuleHolds<S>({{I, I}, {D, D}, {I, I}}, "marks around Devanagari");
    const std::vector<S> contexts = walkedContexts<S>({{C, C}, {L, A}, {C, C}});
    EXPECT_EQ(contexts, (std::vector<S>{L, C, A}));
}

// Random lines of both kinds of items against the reference.
TEST(ScriptContextTest, RandomLines)
{
    std::mt19937 random(18);
    const QChar::Script scripts[] = {QChar::Script_Unknown, QChar::Script_Inherited, QChar::Script_Common,
                                     QChar::Script_Common,  QChar::Script_Latin,     QChar::Script_Arabic,
                                     QChar::Script_Han,     QChar::Script_Thai};
    const CharClass::Slot slotChoices[] = {CharClass::NotSimple, CharClass::Common, CharClass::Common,
                                     CharClass::Latin,     CharClass::Greek,  CharClass::Han};
    for (int n = 0; n < 2000; ++n) {
        const std::size_t length = random() % 9;
        std::vector<Item<QChar::Script>> pieces;
        std::vector<Item<CharClass::Slot>> characters;
        for (std::size_t i = 0; i < length; ++i) {
            QChar::Script first = scripts[random() % std::size(scripts)];
            QChar::Script last = scripts[random() % std::size(scripts)];
            // A piece has a last script exactly when it has a first one.
            if (hasOwn(first) != hasOwn(last))
                last = first;
            pieces.push_back({first, last});
            const CharClass::Slot slot = slotChoices[random() % std::size(slotChoices)];
            characters.push_back({slot, slot});
        }
        expectRuleHolds(pieces, "random pieces");
        expectRuleHolds(characters, "random characters");
        if (HasFailure())
            return;
    }
}

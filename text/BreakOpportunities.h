#pragma once

#include "text/CharClass.h"
#include "text/UnicodeLineBreaks.h"

#include <QStringView>

#include <cstdint>

namespace text {

// Where a line of one hard line may end:
//  - at any space, except, in shaped text, one that a combining mark follows (the space
//    carries it);
//  - where a script written without spaces is in the hard line, also where Unicode's
//    line-breaking rules allow a break next to such a character, but never right after a
//    joiner nor before what is attached to the character before it, nor inside an emoji
//    sequence; an emoji presentation sequence of a pictograph breaks as an ideograph does.
// A line that ends at a space resumes after it; one that ends between two characters resumes
// there.
class BreakOpportunities
{
public:
    // Appends the places a line of text[begin, end) may end, in order, to breaks (anything with
    // push_back of a std::uint32_t). spaceless: a script written without spaces is in it;
    // shaped: it is not made of simple characters alone.
    template <typename Breaks>
    static void find(QStringView text, qsizetype begin, qsizetype end, bool spaceless, bool shaped, Breaks& breaks)
    {
        auto spaceBreaks = [&](qsizetype at) {
            return !shaped || at + 1 >= end || !CharClass::isAttached(text[at + 1].unicode());
        };
        if (!spaceless) {
            for (qsizetype at = CharClass::nextSpace(text, begin + 1, end); at >= 0;
                 at = at + 1 < end ? CharClass::nextSpace(text, at + 1, end) : -1) {
                if (spaceBreaks(at))
                    breaks.push_back(std::uint32_t(at));
            }
            return;
        }
        UnicodeLineBreaks rules;
        if (!shaped) {
            // Most places to break the two characters beside them decide (between two
            // ideographs, before closing punctuation); for the others Unicode's rules are asked
            // over a stretch around them alone.
            UnicodeLineBreaks::Window window;
            for (qsizetype at = begin + 1; at < end; ++at) {
                if (simpleBreakAt(text, begin, end, at, rules, window))
                    breaks.push_back(std::uint32_t(at));
            }
            return;
        }
        const unsigned char* inEmoji = findTailored(text, begin, end, rules);
        for (qsizetype at = begin + 1; at < end; ++at) {
            if (text[at] == u' ' ? spaceBreaks(at)
                                 : rules.allowsBreakBefore(at - begin) && !(inEmoji && inEmoji[at - begin])
                                       && isAllowedNextToSpaceless(text, begin, end, at))
                breaks.push_back(std::uint32_t(at));
        }
    }

    // Whether a line of text[begin, end) that Unicode's rules allow to break at `at`,
    // begin < at < end, may break there: next to a character written without spaces, and
    // neither at a space nor after one, nor after a joiner, nor before an attached character.
    static bool isAllowedNextToSpaceless(QStringView text, qsizetype begin, qsizetype end, qsizetype at);

private:
    // Finds Unicode's breaks of text[begin, end) into rules, tailored for emoji: an emoji
    // presentation sequence of a pictograph breaks as an ideograph does (Unicode gives some of
    // them the class of letters, U+26A1 and U+2705 among them, which would keep a row of them
    // whole), and no sequence is split. Gives, for each place relative to begin, whether it lies
    // inside such a sequence (nonzero), or nullptr where there is none.
    static const unsigned char* findTailored(QStringView text, qsizetype begin, qsizetype end, UnicodeLineBreaks& rules);

    // Whether a line of simple characters text[begin, end) may end at `at`.
    static bool simpleBreakAt(QStringView text, qsizetype begin, qsizetype end, qsizetype at, UnicodeLineBreaks& rules,
                              UnicodeLineBreaks::Window& window)
    {
        const char16_t c = text[at].unicode();
        if (c == u' ')
            return true;
        const char16_t before = text[at - 1].unicode();
        if (before == u' ')
            return false;
        if (const int decided = UnicodeLineBreaks::breakBetween(before, c); decided >= 0)
            return decided && (CharClass::isSpaceless(before) || CharClass::isSpaceless(c));
        return rules.allowsBreakBefore(text, begin, end, at, window) && isAllowedNextToSpaceless(text, begin, end, at);
    }
};

} // namespace text

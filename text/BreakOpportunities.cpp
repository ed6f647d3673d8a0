/*
 * Holds the out-of-line parts of BreakOpportunities. findTailored copies the line and swaps the
 * first character of each spaceless emoji sequence for an ideograph of the same UTF-16 length. It
 * marks the sequence's other units and runs Unicode's rules over that copy, and find then drops
 * the breaks at marked places. The marks live in a thread-local buffer, so the returned pointer
 * stays good only until the next call on the same thread.
 */
#include "text/BreakOpportunities.h"

#include "text/EmojiSequence.h"

#include <QString>

#include <vector>

namespace text {

bool BreakOpportunities::isAllowedNextToSpaceless(QStringView text, qsizetype begin, qsizetype end, qsizetype at)
{
    // Surrogate pairs are joined on both sides so characters beyond the Basic Multilingual Plane
    // are classed by code point, not by their halves.
    char32_t before = text[at - 1].unicode();
    if (QChar::isLowSurrogate(before) && at - 2 >= begin && text[at - 2].isHighSurrogate())
        before = QChar::surrogateToUcs4(text[at - 2].unicode(), char16_t(before));
    char32_t after = text[at].unicode();
    if (QChar::isHighSurrogate(after) && at + 1 < end && text[at + 1].isLowSurrogate())
        after = QChar::surrogateToUcs4(char16_t(after), text[at + 1].unicode());
    if (before == u' ' || after == u' ' || CharClass::isAttached(text[at].unicode()) || before == 0x200D)
        return false; // spaces are breaks of their own; nothing breaks from what it carries
    return CharClass::isSpaceless(before) || CharClass::isSpaceless(after);
}

const unsigned char* BreakOpportunities::findTailored(QStringView text, qsizetype begin, qsizetype end,
                                                     UnicodeLineBreaks& rules)
{
    const QStringView line = text.sliced(begin, end - begin);
    // The pictographs shown as emoji are from U+231A to U+2BFF in the Basic Multilingual Plane,
    // or beyond it.
    const auto mayStartEmoji = [](char16_t c) { return (c >= 0x231A && c <= 0x2BFF) || QChar::isHighSurrogate(c); };
    qsizetype first = 0;
    while (first < line.size() && !mayStartEmoji(line[first].unicode()))
        ++first;
    thread_local QString asIdeographs;
    thread_local std::vector<unsigned char> inside;
    bool found = false;
    for (qsizetype at = first; at < line.size();) {
        if (!mayStartEmoji(line[at].unicode())) {
            ++at;
            continue;
        }
        const qsizetype length = EmojiSequence::lengthAt(line, at);
        qsizetype next = at;
        const char32_t c = CharClass::next(line, next);
        // A length of zero means no sequence starts here. Sequences that are not spaceless, such
        // as regional indicators, keep Unicode's own classes.
        if (length == 0 || !CharClass::isSpaceless(c)) {
            at = next;
            continue;
        }
        if (!found) {
            found = true;
            asIdeographs = line.toString();
            // One entry more than the line so an index equal to its length is valid. It is zeroed
            // afresh on each call that finds a sequence.
            inside.assign(std::size_t(line.size()) + 1, 0);
        }
        // An ideograph of as many units stands for the sequence's first character.
        if (next - at == 2) {
            asIdeographs[at] = QChar(0xD840); // U+20000
            asIdeographs[at + 1] = QChar(0xDC00);
        } else {
            asIdeographs[at] = QChar(0x4E00);
        }
        for (qsizetype k = at + 1; k < at + length; ++k)
            inside[std::size_t(k)] = 1;
        at += length;
    }
    // With no sequence, nullptr tells find that nothing needs skipping.
    if (!found) {
        rules.find(line);
        return nullptr;
    }
    rules.find(asIdeographs);
    return inside.data();
}

} // namespace text

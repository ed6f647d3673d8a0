#include "text/EmojiSequence.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace text {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

#include "text/EmojiData.inc"

template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c)
{
    const Range* range =
        std::upper_bound(std::begin(ranges), std::end(ranges), c, [](char32_t v, const Range& r) { return v < r.first; });
    return range != std::begin(ranges) && c <= (range - 1)->last;
}

constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kCancelTag = 0xE007F;

bool isTag(char32_t c) { return c >= 0xE0020 && c <= 0xE007E; }
bool isKeycapBase(char32_t c) { return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*'; }

// The code point at text[i] and the units it takes; a lone surrogate stands for itself.
struct CodePoint
{
    char32_t value = 0;
    qsizetype units = 0;
};

CodePoint at(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return {};
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1].unicode()), 2};
    return {c, 1};
}

// One picture of a sequence starting at text[i]: its end, and whether it asks for emoji
// presentation on its own (pictographs of text presentation by default do not, but take it in a
// chain joined by U+200D). `end` is i where nothing starts a picture.
struct Element
{
    qsizetype end = 0;
    bool presentation = false;
};

Element elementAt(QStringView text, qsizetype i)
{
    const CodePoint first = at(text, i);
    Element element{i, false};
    if (first.units == 0)
        return element;
    qsizetype j = i + first.units;
    const char32_t c = first.value;
    if (EmojiSequence::isRegionalIndicator(c)) {
        const CodePoint second = at(text, j);
        element.end = EmojiSequence::isRegionalIndicator(second.value) ? j + second.units : j;
        element.presentation = true;
        return element;
    }
    if (!EmojiSequence::isEmoji(c) && !EmojiSequence::isPictographic(c))
        return element;
    CodePoint next = at(text, j);
    if (next.value == kTextSelector)
        return element; // text presentation asked for
    element.presentation = EmojiSequence::isEmoji(c) && EmojiSequence::isEmojiPresentation(c);
    if (next.value == kEmojiSelector) {
        j += next.units;
        next = at(text, j);
        element.presentation = EmojiSequence::isEmoji(c);
    }
    if (next.value == kKeycap && isKeycapBase(c)) {
        j += next.units;
        next = at(text, j);
        element.presentation = true;
    } else if (isKeycapBase(c) && !element.presentation) {
        return element; // a digit or sign, plainly
    }
    if (EmojiSequence::isModifier(next.value) && EmojiSequence::isModifierBase(c)) {
        j += next.units;
        next = at(text, j);
        element.presentation = true;
    }
    if (isTag(next.value)) {
        qsizetype k = j;
        while (isTag(at(text, k).value))
            k += at(text, k).units;
        if (at(text, k).value == kCancelTag) {
            j = k + 2;
            element.presentation = true;
        }
    }
    element.end = j;
    return element;
}

} // namespace

bool EmojiSequence::isEmoji(char32_t c) { return inRanges(kEmoji, c); }
bool EmojiSequence::isEmojiPresentation(char32_t c) { return inRanges(kEmojiPresentation, c); }
bool EmojiSequence::isModifierBase(char32_t c) { return inRanges(kEmojiModifierBase, c); }
bool EmojiSequence::isPictographic(char32_t c) { return inRanges(kExtendedPictographic, c); }

qsizetype EmojiSequence::lengthAt(QStringView text, qsizetype at)
{
    // No sequence starts with a unit below U+00A9 but a digit, '#' or '*': most texts are passed
    // over without a look at the tables.
    const char16_t first = at < text.size() ? text[at].unicode() : 0;
    if (first < 0xA9 && !isKeycapBase(first))
        return 0;
    Element element = elementAt(text, at);
    if (element.end == at)
        return 0;
    bool presentation = element.presentation;
    // A chain: pictures joined by U+200D, each joined one a picture too.
    while (text.size() > element.end && text[element.end].unicode() == kJoiner) {
        const Element joined = elementAt(text, element.end + 1);
        if (joined.end == element.end + 1)
            break;
        element.end = joined.end;
        presentation = true;
    }
    return presentation ? element.end - at : 0;
}

} // namespace text

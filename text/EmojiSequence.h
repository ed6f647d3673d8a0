#pragma once

#include <QStringView>

namespace text {

// Where text asks for emoji presentation: a character that is shown as emoji by default, or any
// emoji followed by U+FE0F, a keycap, a flag, an emoji with a skin tone, a tag sequence, and
// chains of these (and of other pictographs) joined by U+200D. Such a sequence is one picture,
// drawn from the colour emoji font whatever other font also has its first character; U+FE0E
// after an emoji asks for text presentation and ends nothing here. The properties are those of
// Unicode's emoji data (EmojiData.inc).
class EmojiSequence
{
public:
    // The length in UTF-16 units of the emoji presentation sequence that starts at text[at], or 0
    // where none does.
    static qsizetype lengthAt(QStringView text, qsizetype at);

    // Unicode's emoji properties of a code point.
    static bool isEmoji(char32_t c);
    static bool isEmojiPresentation(char32_t c);
    static bool isModifierBase(char32_t c);
    static bool isModifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
    static bool isPictographic(char32_t c);
    static bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
};

} // namespace text

#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <cstdint>

namespace text {

// What the text engine needs to know of a character, whatever the font.
//
// A "simple" character is one whose width in a line is simply its advance in the font Qt picks
// for the line's script at that place: no shaping changes it, it joins with nothing and carries
// no marks. Lines made only of simple characters are measured from tables of advances. Each
// simple character belongs to one script slot; characters of no particular script (digits,
// spaces, punctuation) are in the slot Common and take the script of the text around them, as
// Qt's itemization does.
class CharClass
{
public:
    enum Slot : std::uint8_t {
        NotSimple = 0,
        Common,
        Latin,
        Greek,
        Cyrillic,
        Hebrew,
        Han,
        Hiragana,
        Katakana,
        Hangul,
        Bopomofo,
        SlotCount
    };

    enum Flag : std::uint8_t {
        SlotMask = 0x0F,
        // Written without spaces between words: lines may break between such characters where
        // Unicode's line-breaking rules allow it.
        Spaceless = 0x10,
        // Takes no room and shows nothing (tabs, other control characters, the object
        // replacement character, the soft hyphen): measured as zero and left out when drawn.
        Invisible = 0x20,
        // Must stay with the character before it (combining marks, joiners, variation
        // selectors, the second half of a surrogate pair): no line may start with it.
        Attached = 0x40,
        // A simple character written right to left (the Hebrew letters).
        RightToLeft = 0x80,
    };

    // The class of a UTF-16 unit, as Slot | Flags.
    static std::uint8_t of(char16_t c) { return kTable[c]; }
    static Slot slot(char16_t c) { return Slot(of(c) & SlotMask); }
    static bool isInvisible(char16_t c) { return of(c) & Invisible; }
    static bool isAttached(char16_t c) { return of(c) & Attached; }

    // Whether the code point is written without spaces between words (for any plane).
    static bool isSpaceless(char32_t c) { return c < 0x10000 ? (of(char16_t(c)) & Spaceless) != 0 : bySpacelessScript(c); }

    // Whether a script is one of its own: not Common, Inherited or Unknown. Characters of no
    // script of their own take the script of the text before them in the line.
    static bool hasScript(QChar::Script script) { return script > QChar::Script_Common; }

    // A character of the slot's script, to measure common characters in that script's font.
    static char16_t representative(Slot slot);
    // The same for any script Qt knows, or 0 where there is none to hand.
    static char32_t representative(QChar::Script script);

    // The code point at text[i], moving i past it. A lone surrogate is a code point of its own.
    static char32_t next(QStringView text, qsizetype& i)
    {
        const char16_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i++].unicode());
        return c;
    }

    // The first space in text[from, end), or -1. Words are short: their units are looked at one
    // by one first, and only a long one is searched with Qt's search.
    static qsizetype nextSpace(QStringView text, qsizetype from, qsizetype end)
    {
        const qsizetype near = std::min(end, from + 16);
        for (qsizetype i = from; i < near; ++i) {
            if (text[i] == u' ')
                return i;
        }
        return near >= end ? -1 : text.first(end).indexOf(u' ', near);
    }

    // Whether text[at] stands within a word of a script whose syllables are shaped together
    // across the places a line may break between them (Myanmar: a syllable's advance depends on
    // the one before it), so that a piece of such a word measures only as itself, not as a sum
    // of the pieces between its breaks: the unit before it is no space nor line break, and it
    // is of such a script.
    static bool withinJoinedWord(QStringView text, qsizetype at)
    {
        if (at <= 0 || at >= text.size() || text[at - 1] == u' ' || text[at - 1] == u'\n' || text[at - 1] == u'\r')
            return false;
        const char16_t c = text[at].unicode();
        return (c >= 0x1000 && c <= 0x109F) || (c >= 0xA9E0 && c <= 0xA9FF) || (c >= 0xAA60 && c <= 0xAA7F);
    }

    // What isSpaceless answers from scripts and blocks, for any code point: the table is built
    // from it.
    static bool bySpacelessScript(char32_t c);

private:
    static const std::uint8_t* const kTable;
};

} // namespace text

#include "text/CharClass.h"

#include "text/EmojiSequence.h"

#include <array>
#include <memory>

namespace text {

namespace {

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// The characters whose widths add up, by block. Marks, joiners, bidirectional controls, the
// soft hyphen and symbols that may be shown as emoji are not among them.
bool isSimpleCharacter(char16_t c)
{
    if (in(c, 0x20, 0x7E) || (in(c, 0xA0, 0x24F) && c != 0xAD) || in(c, 0x250, 0x2FF))
        return true;
    if (in(c, 0x370, 0x377) || in(c, 0x37A, 0x37F) || in(c, 0x384, 0x3FF)) // Greek
        return true;
    if (in(c, 0x400, 0x482) || in(c, 0x48A, 0x52F)) // Cyrillic without its combining marks
        return true;
    if (in(c, 0x5D0, 0x5EA) || in(c, 0x5EF, 0x5F4) || c == 0x5BE || c == 0x5C0 || c == 0x5C3 || c == 0x5C6)
        return true; // Hebrew letters and punctuation, without points and cantillation
    if (in(c, 0x1E00, 0x1EFF) || in(c, 0x1F00, 0x1FFE)) // Latin and Greek extended
        return true;
    if (in(c, 0x2010, 0x2027) || in(c, 0x2030, 0x203B) || in(c, 0x203D, 0x2048) || in(c, 0x204A, 0x205E)
        || in(c, 0x20A0, 0x20C0))
        return true; // punctuation and currency signs (not the two emoji among them)
    if ((in(c, 0x2190, 0x21FF) && !in(c, 0x2194, 0x2199) && c != 0x21A9 && c != 0x21AA) || in(c, 0x2200, 0x22FF))
        return true; // arrows (not the emoji among them) and mathematical operators
    if (in(c, 0x2500, 0x259F)
        || (in(c, 0x25A0, 0x25FF) && c != 0x25AA && c != 0x25AB && c != 0x25B6 && c != 0x25C0 && !in(c, 0x25FB, 0x25FE)))
        return true; // box drawing, blocks and geometric shapes (not the emoji among them)
    if (in(c, 0x3000, 0x3029) || in(c, 0x3031, 0x303C) || c == 0x303E || c == 0x303F)
        return true; // CJK symbols and punctuation, without marks and the two emoji
    if (in(c, 0x3041, 0x3096) || in(c, 0x309B, 0x30FF) || in(c, 0x3105, 0x312F) || in(c, 0x3131, 0x318E))
        return true; // kana, bopomofo, Hangul compatibility letters
    if (in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF)) // ideographs
        return true;
    if (in(c, 0xAC00, 0xD7A3)) // Hangul syllables
        return true;
    if (in(c, 0xFF01, 0xFF9D) || in(c, 0xFFA0, 0xFFBE) || in(c, 0xFFE0, 0xFFE6)) // full and half width
        return true;
    return false;
}

CharClass::Slot slotOfScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Inherited:
    case QChar::Script_Common: return CharClass::Common;
    case QChar::Script_Latin: return CharClass::Latin;
    case QChar::Script_Greek: return CharClass::Greek;
    case QChar::Script_Cyrillic: return CharClass::Cyrillic;
    case QChar::Script_Hebrew: return CharClass::Hebrew;
    case QChar::Script_Han: return CharClass::Han;
    case QChar::Script_Hiragana: return CharClass::Hiragana;
    case QChar::Script_Katakana: return CharClass::Katakana;
    case QChar::Script_Hangul: return CharClass::Hangul;
    case QChar::Script_Bopomofo: return CharClass::Bopomofo;
    default: return CharClass::NotSimple;
    }
}

bool isInvisibleCharacter(char16_t c)
{
    // C0 controls other than the line breaks, DEL, C1 controls (which would also stop Qt's
    // width measurement), U+FFFC, for which Qt reports a negative advance, and the soft hyphen:
    // no line breaks at it, and it shows only where one does.
    return (c < 0x20 && c != u'\r' && c != u'\n') || in(c, 0x7F, 0x9F) || c == 0xFFFC || c == 0xAD;
}

bool isAttachedCharacter(char16_t c)
{
    if (QChar::isLowSurrogate(c) || c == 0x200D || in(c, 0xFE00, 0xFE0F) || c == 0x20E3)
        return true;
    switch (QChar::category(char32_t(c))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

std::unique_ptr<std::array<std::uint8_t, 0x10000>> buildTable()
{
    auto table = std::make_unique<std::array<std::uint8_t, 0x10000>>();
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto u = static_cast<char16_t>(c);
        std::uint8_t value = 0;
        if (u == 0xAD)
            value = CharClass::Invisible; // set in the shaped font, as Latin text with it always was
        else if (isInvisibleCharacter(u))
            value = std::uint8_t(CharClass::Common) | CharClass::Invisible;
        else if (u == u'\r' || u == u'\n')
            value = CharClass::Common;
        else if (isSimpleCharacter(u))
            value = slotOfScript(QChar::script(c));
        if (isAttachedCharacter(u))
            value = CharClass::Attached;
        if (!QChar::isSurrogate(c) && CharClass::bySpacelessScript(c))
            value |= CharClass::Spaceless;
        if ((value & CharClass::SlotMask) == CharClass::Hebrew)
            value |= CharClass::RightToLeft;
        (*table)[c] = value;
    }
    return table;
}

} // namespace

// Built when the program starts, before anything can measure text.
const std::uint8_t* const CharClass::kTable = buildTable().release()->data();

bool CharClass::bySpacelessScript(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return true;
    default:
        break;
    }
    // The punctuation of those scripts, full-width forms, and pictographs, which are set like
    // ideographs: one after another, breakable between any two (the symbols and dingbats of the
    // Basic Multilingual Plane among them, where Unicode's rules allow it: a hot beverage, yes; a
    // check mark between letters, no).
    // Every other character shown as emoji by default is set so too (a watch, a star, a
    // mah-jong tile), but the regional indicators, which pair into flags: a run of flags stays
    // whole.
    if (in(c, 0x3000, 0x303F) || in(c, 0xFF00, 0xFFEF) || in(c, 0x2600, 0x27BF) || in(c, 0x1F300, 0x1F5FF)
        || in(c, 0x1F600, 0x1F64F) || in(c, 0x1F680, 0x1F6FF) || in(c, 0x1F900, 0x1FAFF))
        return true;
    return c >= 0x231A && EmojiSequence::isEmojiPresentation(c) && !EmojiSequence::isRegionalIndicator(c);
}

char16_t CharClass::representative(Slot slot)
{
    static constexpr char16_t kRepresentatives[SlotCount] = {
        0, 0, u'a', 0x03B1, 0x0430, 0x05D0, 0x4E00, 0x3042, 0x30A2, 0xAC00, 0x3105,
    };
    return slot < SlotCount ? kRepresentatives[slot] : 0;
}

char32_t CharClass::representative(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin: return u'a';
    case QChar::Script_Greek: return 0x03B1;
    case QChar::Script_Cyrillic: return 0x0430;
    case QChar::Script_Armenian: return 0x0561;
    case QChar::Script_Hebrew: return 0x05D0;
    case QChar::Script_Arabic: return 0x0627; // alef joins nothing after it
    case QChar::Script_Syriac: return 0x0710;
    case QChar::Script_Thaana: return 0x0780;
    case QChar::Script_Devanagari: return 0x0915;
    case QChar::Script_Bengali: return 0x0995;
    case QChar::Script_Gurmukhi: return 0x0A15;
    case QChar::Script_Gujarati: return 0x0A95;
    case QChar::Script_Oriya: return 0x0B15;
    case QChar::Script_Tamil: return 0x0B95;
    case QChar::Script_Telugu: return 0x0C15;
    case QChar::Script_Kannada: return 0x0C95;
    case QChar::Script_Malayalam: return 0x0D15;
    case QChar::Script_Sinhala: return 0x0D9A;
    case QChar::Script_Thai: return 0x0E01;
    case QChar::Script_Lao: return 0x0E81;
    case QChar::Script_Tibetan: return 0x0F40;
    case QChar::Script_Myanmar: return 0x1000;
    case QChar::Script_Georgian: return 0x10D0;
    case QChar::Script_Hangul: return 0xAC00;
    case QChar::Script_Ethiopic: return 0x1200;
    case QChar::Script_Khmer: return 0x1780;
    case QChar::Script_Hiragana: return 0x3042;
    case QChar::Script_Katakana: return 0x30A2;
    case QChar::Script_Bopomofo: return 0x3105;
    case QChar::Script_Han: return 0x4E00;
    default: return 0;
    }
}

} // namespace text

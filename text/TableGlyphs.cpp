/*
 * Finds which font Qt draws a simple character from, and its glyph index there, by laying out the
 * character with QTextLayout in the same setting its advance is measured in. The header's glyph()
 * keeps results in pages of 256 entries per script slot and calls find only for an entry still
 * marked kNotFound. find adds each raw font it meets to FFonts and returns that font's position.
 */
#include "text/TableGlyphs.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace text {

TableGlyphs::TableGlyphs(const QFont& font) : FFont(font) {}

TableGlyphs::~TableGlyphs() = default;

TableGlyphs::Page TableGlyphs::newPage()
{
    // Every entry starts as kNotFound, which is distinct from kNone, so an entry not looked up yet
    // is never mistaken for a character that draws nothing.
    Page page = std::make_unique<Glyph[]>(256);
    for (int i = 0; i < 256; ++i)
        page[i].font = kNotFound;
    return page;
}

TableGlyphs::Glyph TableGlyphs::find(CharClass::Slot slot, char16_t c)
{
    const std::uint8_t cls = CharClass::of(c);
    const auto own = CharClass::Slot(cls & CharClass::SlotMask);
    // Invisible characters, characters that are not simple, CR and LF get Glyph{}, whose font is
    // kNone.
    if ((cls & CharClass::Invisible) || own == CharClass::NotSimple || c == u'\r' || c == u'\n')
        return Glyph{};
    // As the advance is measured: a character of no script after one of the slot's script,
    // any other on its own.
    const char16_t before = own == CharClass::Common ? CharClass::representative(slot) : 0;
    QString laidOut;
    if (before != 0)
        laidOut.append(QChar(before));
    laidOut.append(QChar(c));
    QTextLayout layout(laidOut, FFont);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // No line reaches this width, so the one or two characters are never wrapped.
    line.setLineWidth(1e9);
    layout.endLayout();
    const int at = before != 0 ? 1 : 0;
    // glyphRuns(at, 1) covers only c itself and skips the representative laid out before it, and
    // the first run holding glyphs decides.
    for (const QGlyphRun& run : layout.glyphRuns(at, 1)) {
        if (run.glyphIndexes().isEmpty())
            continue;
        const QRawFont font = run.rawFont();
        std::size_t i = 0;
        while (i < FFonts.size() && !(FFonts[i] == font))
            ++i;
        if (i == FFonts.size()) {
            // kNotFound and kNone are reserved values, so only 0xFFFE fonts fit, and a character
            // from any further font is treated as drawing nothing.
            if (FFonts.size() >= kNotFound)
                return Glyph{};
            FFonts.push_back(font);
        }
        return Glyph{std::uint16_t(i), run.glyphIndexes().front()};
    }
    return Glyph{};
}

} // namespace text

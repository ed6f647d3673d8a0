#include "text/LineHeights.h"

#include "text/CharClass.h"
#include "text/EmojiFont.h"
#include "text/GlyphTable.h"
#include "text/LineRenderer.h"
#include "text/ParagraphBidi.h"
#include "text/Shaper.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace text {

namespace {

// A reach this little past a box (1/64 pixel, Qt's unit) is no reach at all.
constexpr qreal kSlack = 1.0 / 64;

int roundedUp(qreal value)
{
    return static_cast<int>(std::ceil(value - kSlack));
}

// Whether a character never stands alone: it joins the one before it (a mark, a joiner, a
// variation selector, the keycap), so that what it draws depends on that one.
bool joinsBefore(char16_t c)
{
    return QChar::isMark(c) || c == 0x200D || c == 0x20E3 || (c >= 0xFE00 && c <= 0xFE0F);
}

} // namespace

class LineHeights::Contexts
{
public:
    Contexts(Shaper& shaper, QStringView text, qsizetype begin, qsizetype end)
        : FShaper(shaper), FText(text), FBegin(begin), FEnd(end)
    {}

    // The context of the piece that starts at `at` (or of the last one before it).
    QChar::Script of(qsizetype at)
    {
        if (FStarts.empty()) {
            // A line drawn as a line of its paragraph's layout starts after the script of the
            // text before it there.
            const TextLine line{FBegin, FEnd - FBegin};
            const bool rightToLeft = FText.isRightToLeft();
            const QChar::Script before =
                LineRenderer::routeOf(FText, line, false, rightToLeft) == LineRenderer::Route::WholeLine
                    ? ParagraphBidi::scriptBefore(FText, line, rightToLeft)
                    : QChar::Script_Common;
            FShaper.walkLine(
                FText, FBegin, FEnd, Shaper::Setting{},
                [&](qsizetype start, qsizetype, QChar::Script context, const Shaper::Piece&) {
                    FStarts.push_back(start);
                    FContexts.push_back(context);
                },
                before);
        }
        const auto after = std::upper_bound(FStarts.begin(), FStarts.end(), at);
        return after == FStarts.begin() ? QChar::Script_Common : FContexts[std::size_t(after - FStarts.begin()) - 1];
    }

private:
    Shaper& FShaper;
    QStringView FText;
    qsizetype FBegin;
    qsizetype FEnd;
    std::vector<qsizetype> FStarts;
    std::vector<QChar::Script> FContexts;
};

LineHeights::LineHeights(const QFont& shapedFont, int ascent, int lineHeight, Shaper& shaper)
    : FFont(shapedFont), FShaper(&shaper), FAscent(ascent), FLineHeight(lineHeight)
{
    const QFontMetricsF metrics(FFont);
    FAscentF = metrics.ascent();
    FDescentF = metrics.descent();
    // Latin-1 and Latin Extended-A, where the font itself has every one of them, are drawn from
    // it: a line of them is as it always was without looking at each (nor at the text at all
    // where the measure found them alone in it: a hard line of GlyphTable's Latin table).
    const QRawFont raw = QRawFont::fromFont(FFont);
    bool all = raw.isValid();
    for (char16_t c = 0x20; all && c < GlyphTable::kLatinEnd; ++c) {
        if (!(c >= 0x7F && c < 0xA0))
            all = raw.supportsCharacter(QChar(c));
    }
    FPlainBelow = all ? GlyphTable::kLatinEnd : 0x20;
}

LineHeights::~LineHeights() = default;

void LineHeights::clear() const
{
    for (auto& page : FKinds)
        page.reset();
    FReaches.clear();
    FWords.clear();
}

std::uint8_t LineHeights::kindOf(char16_t c) const
{
    auto& page = FKinds[c >> 8];
    if (!page) {
        page = std::make_unique<std::uint8_t[]>(256);
        std::fill_n(page.get(), 256, kUnknown);
    }
    std::uint8_t& kind = page[c & 0xFF];
    if (kind == kUnknown)
        kind = findKind(c);
    return kind;
}

std::uint8_t LineHeights::findKind(char16_t c) const
{
    // What joins the character before it, and emoji (set in the colour font, whatever a font
    // laid out alone would take them from), say nothing alone.
    if (joinsBefore(c) || QChar::isSurrogate(c) || EmojiFont::inText(QStringView(&c, 1)))
        return kWhole;
    if (CharClass::isInvisible(c) || c < 0x20)
        return kPlain;
    const Reach reach = reachOf(QStringView(&c, 1), QString());
    // Ink beyond the boxes of the fonts it comes from: the word is looked at whole.
    if (reach.inkTop < -std::max(reach.ascent, FAscentF) - kSlack ||
        reach.inkBottom > std::max(reach.descent, FDescentF) + kSlack)
        return kWhole;
    if (reach.ascent <= FAscentF + kSlack && reach.descent <= FDescentF + kSlack)
        return kPlain;
    for (std::size_t k = 0; k < FReaches.size(); ++k) {
        if (FReaches[k].ascent == reach.ascent && FReaches[k].descent == reach.descent)
            return std::uint8_t(kFirstFont + k);
    }
    if (FReaches.size() + kFirstFont > 255)
        return kWhole;
    FReaches.push_back(reach);
    return std::uint8_t(kFirstFont + FReaches.size() - 1);
}

LineHeights::Reach LineHeights::reachOf(QStringView text, const QString& prefix) const
{
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (!CharClass::isInvisible(c.unicode()))
            shown.append(c);
    }
    Reach reach{FAscentF, FDescentF, 0, 0};
    if (shown.isEmpty())
        return reach;
    QTextLayout layout(prefix + shown, FFont);
    QList<QTextLayout::FormatRange> emoji = EmojiFont::formats(shown, FFont);
    for (QTextLayout::FormatRange& stretch : emoji)
        stretch.start += int(prefix.size());
    layout.setFormats(emoji);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    reach.ascent = std::max(reach.ascent, line.ascent());
    reach.descent = std::max(reach.descent, line.descent());
    const qreal baseline = line.ascent();
    for (const QGlyphRun& run : layout.glyphRuns(int(prefix.size()), int(shown.size()))) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k) {
            const QRectF box = font.boundingRect(glyphs[k]);
            if (box.isEmpty())
                continue;
            const qreal y = positions[k].y() - baseline;
            reach.inkTop = std::min(reach.inkTop, y + box.top());
            reach.inkBottom = std::max(reach.inkBottom, y + box.bottom());
        }
    }
    return reach;
}

const LineHeights::Reach& LineHeights::wordReach(QStringView word, QChar::Script context) const
{
    // Kept by the word as laid out, after the character that gives it its context.
    const QString prefix = Shaper::prefixFor(context);
    std::u16string laidOut;
    if (!prefix.isEmpty()) {
        laidOut.assign(reinterpret_cast<const char16_t*>(prefix.utf16()), std::size_t(prefix.size()));
        laidOut.append(word.utf16(), std::size_t(word.size()));
    }
    const std::u16string_view key =
        prefix.isEmpty() ? std::u16string_view(word.utf16(), std::size_t(word.size())) : std::u16string_view(laidOut);
    if (const auto found = FWords.find(key); found != FWords.end())
        return found->second;
    // A long word is laid out in stretches, each ending before a character that starts a
    // cluster, so that Qt never lays out a million units at once.
    constexpr qsizetype kStretch = 2048;
    Reach reach{FAscentF, FDescentF, 0, 0};
    for (qsizetype at = 0; at < word.size();) {
        qsizetype end = std::min(word.size(), at + kStretch);
        while (end < word.size() && end < at + 2 * kStretch &&
               (joinsBefore(word[end].unicode()) || word[end].isLowSurrogate()))
            ++end;
        const Reach part = reachOf(word.sliced(at, end - at), at == 0 ? prefix : QString());
        reach.ascent = std::max(reach.ascent, part.ascent);
        reach.descent = std::max(reach.descent, part.descent);
        reach.inkTop = std::min(reach.inkTop, part.inkTop);
        reach.inkBottom = std::max(reach.inkBottom, part.inkBottom);
        at = end;
    }
    if (FWords.size() >= (std::size_t(1) << 15))
        FWords.clear();
    return FWords.emplace(std::u16string(key), reach).first->second;
}

bool LineHeights::needsLook(QStringView units) const
{
    unsigned high = 0;
    for (QChar c : units)
        high |= unsigned(c.unicode() >= FPlainBelow);
    return high != 0;
}

LineHeights::Reach LineHeights::pieceReach(QStringView text, qsizetype at, qsizetype end, Contexts& contexts,
                                           QChar::Script& context) const
{
    // A piece of characters that say all about it alone takes their fonts' boxes; any other
    // piece (marks, emoji, ink beyond its font's box) is laid out whole.
    const QStringView piece = text.sliced(at, end - at);
    context = QChar::Script_Common;
    Reach fonts{0, 0, 0, 0};
    for (QChar c : piece) {
        const std::uint8_t kind = kindOf(c.unicode());
        if (kind == kWhole) {
            if (Shaper::takesContext(piece))
                context = contexts.of(at);
            return wordReach(piece, context);
        }
        if (kind >= kFirstFont) {
            fonts.ascent = std::max(fonts.ascent, FReaches[kind - kFirstFont].ascent);
            fonts.descent = std::max(fonts.descent, FReaches[kind - kFirstFont].descent);
        }
    }
    if (fonts.ascent > 0 || fonts.descent > 0) {
        // Characters laid out alone inked nothing beyond their fonts' boxes: the taller ones'
        // stand for their ink.
        fonts.inkTop = -fonts.ascent;
        fonts.inkBottom = fonts.descent;
    }
    return fonts;
}

void LineHeights::widen(Reach& reach, const Reach& by)
{
    reach.ascent = std::max(reach.ascent, by.ascent);
    reach.descent = std::max(reach.descent, by.descent);
    reach.inkTop = std::min(reach.inkTop, by.inkTop);
    reach.inkBottom = std::max(reach.inkBottom, by.inkBottom);
}

void LineHeights::fill(QStringView text, TextLine& line, char32_t unitsBelow) const
{
    if (plainBelow(unitsBelow))
        return;
    const QStringView shown = text.sliced(line.start, line.length);
    if (!needsLook(shown))
        return;
    const qsizetype stop = line.start + line.length;
    Contexts contexts(*FShaper, text, line.start, stop);
    Reach reach{FAscentF, FDescentF, 0, 0};
    QChar::Script context;
    for (qsizetype at = line.start; at < stop;) {
        const qsizetype end = Shaper::pieceEnd(text, at, stop);
        widen(reach, pieceReach(text, at, end, contexts, context));
        at = end;
    }
    setFrom(reach, line);
}

struct LineHeights::Kept::Piece
{
    std::uint32_t end = 0;
    bool endsBefore = false; // it ended before the line it was met in
    bool needsLook = false;
    bool known = false;
    Reach reach;
    // The script context its reach was found in: Script_Common where it takes none.
    QChar::Script context = QChar::Script_Common;
};

LineHeights::Kept::Kept() = default;
LineHeights::Kept::~Kept() = default;
LineHeights::Kept::Kept(Kept&&) noexcept = default;
LineHeights::Kept& LineHeights::Kept::operator=(Kept&&) noexcept = default;

void LineHeights::fill(QStringView text, TextLine& line, Kept& kept, char32_t unitsBelow) const
{
    if (plainBelow(unitsBelow))
        return;
    if (kept.FAt.size() != std::size_t(text.size()) + 1) {
        kept.FAt.assign(std::size_t(text.size()) + 1, 0);
        kept.FPieces.clear();
    }
    const qsizetype stop = line.start + line.length;
    // Each piece of the line as it was met before, or found now: a piece that ended before the
    // line it was met in ends there in any line that reaches that far, one cut off by its line
    // ends there only in a line that ends there too.
    auto pieceAt = [&](qsizetype at) -> Kept::Piece& {
        std::uint32_t& index = kept.FAt[std::size_t(at)];
        if (index) {
            Kept::Piece& piece = kept.FPieces[index - 1];
            if (piece.endsBefore ? piece.end <= stop : piece.end == stop)
                return piece;
        } else {
            kept.FPieces.emplace_back();
            index = std::uint32_t(kept.FPieces.size());
        }
        Kept::Piece& piece = kept.FPieces[index - 1];
        const qsizetype end = Shaper::pieceEnd(text, at, stop);
        piece.end = std::uint32_t(end);
        piece.endsBefore = end < stop;
        piece.needsLook = needsLook(text.sliced(at, end - at));
        piece.known = false;
        return piece;
    };
    // A space is a piece of its own, looked at as it is met: it is too short to keep.
    const QStringView space(u" ");
    bool look = false;
    for (qsizetype at = line.start; at < stop;) {
        if (text[at] == u' ') {
            look = look || needsLook(space);
            ++at;
            continue;
        }
        const Kept::Piece& piece = pieceAt(at);
        look = look || piece.needsLook;
        at = piece.end;
    }
    if (!look)
        return;
    Contexts contexts(*FShaper, text, line.start, stop);
    Reach reach{FAscentF, FDescentF, 0, 0};
    QChar::Script context;
    for (qsizetype at = line.start; at < stop;) {
        if (text[at] == u' ') {
            widen(reach, pieceReach(space, 0, 1, contexts, context));
            ++at;
            continue;
        }
        Kept::Piece& piece = pieceAt(at);
        // A piece that took its context from its line is found again in a line that gives it
        // another.
        if (!piece.known || (piece.context != QChar::Script_Common && contexts.of(at) != piece.context)) {
            piece.reach = pieceReach(text, at, qsizetype(piece.end), contexts, piece.context);
            piece.known = true;
        }
        widen(reach, piece.reach);
        at = piece.end;
    }
    setFrom(reach, line);
}

void LineHeights::setFrom(const Reach& reach, TextLine& line) const
{
    int height = FLineHeight;
    int ascent = FAscent;
    if (reach.ascent > FAscentF + kSlack || reach.descent > FDescentF + kSlack) {
        // Qt's height of the line: its highest ascent and deepest descent, rounded up.
        height = std::max(FLineHeight, roundedUp(reach.ascent + reach.descent));
        ascent = std::min(std::max(FAscent, roundedUp(reach.ascent)), height - (FLineHeight - FAscent));
    }
    const int above = roundedUp(-(ascent + reach.inkTop)) - kFreeInk;
    const int below = roundedUp(ascent + reach.inkBottom - height) - kFreeInk;
    line.grow = std::int16_t(std::min(height - FLineHeight, int(INT16_MAX)));
    line.growAbove = std::int16_t(std::min(ascent - FAscent, int(INT16_MAX)));
    line.inkAbove = std::int16_t(std::clamp(above, 0, inkBound()));
    line.inkBelow = std::int16_t(std::clamp(below, 0, inkBound()));
}

TextExtent LineHeights::Sum::extent() const
{
    TextExtent extent = FExtent;
    // What the text's own height holds takes no room beyond it.
    extent.inkAbove = std::min(FReachAbove, FHeights.inkBound());
    extent.inkBelow = std::clamp(FReachBelow - extent.height, 0, FHeights.inkBound());
    extent.height += extent.inkAbove + extent.inkBelow;
    return extent;
}

} // namespace text

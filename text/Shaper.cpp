#include "text/Shaper.h"

#include "text/CharClass.h"
#include "text/EmojiFont.h"
#include "text/EmojiSequence.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace text {

namespace {

// What is kept at the most, in UTF-16 units of piece text; past it the cache starts again.
constexpr std::size_t kMostStoredUnits = std::size_t(1) << 22;

// The advance of text as one line in font: its emoji in the colour emoji font, as it is drawn.
qreal advanceWithEmoji(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.setFormats(EmojiFont::formats(text, font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    return line.horizontalAdvance();
}

std::int32_t fixedAdvance(const QFontMetricsF& metrics, const QFont& font, const QString& text)
{
    const qreal advance = EmojiFont::inText(text) ? advanceWithEmoji(font, text) : metrics.horizontalAdvance(text);
    return advance > 0 ? static_cast<std::int32_t>(std::min<qreal>(std::lround(advance * 64), 1 << 30)) : 0;
}

// The piece as it is shaped and drawn: without the characters that show nothing, nor the marks
// stacked on one character past what is shaped of them.
QString shownText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    LongRuns::StackBound bound;
    for (QChar c : text) {
        if (!CharClass::isInvisible(c.unicode()) && !bound.leavesOut(c.unicode()))
            shown.append(c);
    }
    return shown;
}


} // namespace

Shaper::Glyphs::Glyphs() = default;
Shaper::Glyphs::~Glyphs() = default;

qreal Shaper::Glyphs::cursorToX(int position) const
{
    return parts ? parts->cursorToX(position) : layout->lineAt(0).cursorToX(position);
}

int Shaper::Glyphs::xToCursor(qreal x, QTextLine::CursorPosition how) const
{
    return parts ? parts->xToCursor(x, how) : layout->lineAt(0).xToCursor(x, how);
}

std::size_t Shaper::Hash::operator()(const KeyView& key) const noexcept
{
    std::size_t h = std::hash<std::u16string_view>()(key.text);
    h = h * 31 + key.context;
    h = h * 31 + std::size_t(key.rightToLeft);
    h = h * 31 + key.font;
    return h * 31 + std::hash<qreal>()(key.ratio);
}

Shaper::Shaper(const QFont& font) : FFonts{font}, FMetrics{QFontMetricsF(font)} {}

Shaper::~Shaper() = default;

bool Shaper::takesContext(QStringView text)
{
    // Only a piece that starts without a script of its own depends on what comes before it, and
    // not through its emoji, which the colour font sets whatever comes before them: a piece of
    // emoji alone, or emoji and then a character of a script, takes no context.
    const bool colour = !EmojiFont::family().isEmpty();
    for (qsizetype at = 0; at < text.size();) {
        if (const qsizetype emoji = colour ? EmojiSequence::lengthAt(text, at) : 0; emoji > 0) {
            at += emoji;
            continue;
        }
        return !CharClass::hasScript(QChar::script(CharClass::next(text, at)));
    }
    return false;
}

QString Shaper::prefixFor(QChar::Script context)
{
    const char32_t before = CharClass::hasScript(context) ? CharClass::representative(context) : 0;
    return before != 0 ? QString::fromUcs4(&before, 1) : QString();
}

QChar::Script Shaper::contextFor(QStringView text, QChar::Script context)
{
    if (text.size() <= LongRuns::kLongestWhole)
        return contextOf(text, context);
    // A long run is asked for again at every paint that shows it, and finding where its emoji
    // end takes a walk over all of them: the answer for the last one is kept.
    if (context != FLongContextIn || QStringView(FLongContextText) != text) {
        FLongContextText = text.toString();
        FLongContextIn = context;
        FLongContextOut = contextOf(text, context);
    }
    return FLongContextOut;
}

std::uint16_t Shaper::fontIndex(const QFont* font)
{
    if (!font)
        return 0;
    for (std::size_t i = 0; i < FFonts.size(); ++i) {
        if (FFonts[i] == *font && FFonts[i].key() == font->key())
            return std::uint16_t(i);
    }
    if (FFonts.size() == 0xFFFF)
        return 0xFFFF; // never reached by a real program; such a piece shares the last font's slot
    FFonts.push_back(*font);
    FMetrics.emplace_back(*font);
    return std::uint16_t(FFonts.size() - 1);
}

Shaper::Entry& Shaper::entry(QStringView text, QChar::Script context, const Setting& setting)
{
    context = contextFor(text, context);
    const std::uint16_t font = fontIndex(setting.font);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    const KeyView key{view, static_cast<std::uint8_t>(context), setting.rightToLeft, font, setting.devicePixelRatio};
    auto found = FPieces.find(key);
    if (found != FPieces.end())
        return found->second;
    if (FStoredUnits > kMostStoredUnits)
        clear();
    FStoredUnits += view.size();
    const std::size_t index = std::min<std::size_t>(font, FMetrics.size() - 1);
    Entry made{measure(text, context, FFonts[index], FMetrics[index]), nullptr};
    return FPieces
        .emplace(Key{std::u16string(view), key.context, key.rightToLeft, key.font, key.ratio}, std::move(made))
        .first->second;
}

Shaper::Shaped Shaper::shaped(QStringView text, QChar::Script context, const Setting& setting)
{
    Entry& found = entry(text, context, setting);
    if (found.glyphs)
        return Shaped{found.piece, found.glyphs};
    const QFont& font = FFonts[std::min<std::size_t>(fontIndex(setting.font), FFonts.size() - 1)];
    std::shared_ptr<const Glyphs> glyphs = layOut(text, contextFor(text, context), font, setting.rightToLeft);
    const std::size_t units = std::size_t(text.size());
    if (units > kMostUnitsWithGlyphs)
        return Shaped{found.piece, std::move(glyphs)};
    // The pieces that got their glyphs first give them up first, once there are too many or
    // they are too long together.
    while (!FWithGlyphs.empty()
           && (FWithGlyphs.size() >= kMostWithGlyphs || FUnitsWithGlyphs + units > kMostUnitsWithGlyphs)) {
        FWithGlyphs.front().first->glyphs.reset();
        FUnitsWithGlyphs -= FWithGlyphs.front().second;
        FWithGlyphs.pop_front();
    }
    found.glyphs = glyphs;
    FWithGlyphs.emplace_back(&found, units);
    FUnitsWithGlyphs += units;
    return Shaped{found.piece, std::move(glyphs)};
}

Shaper::Piece Shaper::measure(QStringView text, QChar::Script context, const QFont& font, const QFontMetricsF& metrics)
{
    Piece result;
    const bool inContext = CharClass::hasScript(context);
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = CharClass::next(text, i);
        const QChar::Script script = QChar::script(c);
        // As in Qt's itemization, a mark stays in the script of the text before it, but where
        // nothing before it in the line has a script (a mark on a space at the line's start),
        // it gives its own to what comes before it.
        const bool counts = !QChar::isMark(c) || (!inContext && !CharClass::hasScript(result.firstScript));
        if (CharClass::hasScript(script) && counts) {
            if (!CharClass::hasScript(result.firstScript))
                result.firstScript = script;
            result.lastScript = script;
        }
    }
    const QString shown = shownText(text);
    if (shown.isEmpty())
        return result;
    ++FShapings;
    const QString prefix = prefixFor(context);
    if (prefix.isEmpty()) {
        if (std::shared_ptr<const LongRuns::Parts> parts = LongRuns::layOut(shown, font)) {
            result.advance = static_cast<std::int32_t>(std::min<qreal>(std::lround(parts->advance * 64), 1 << 30));
            FPartsShown = shown;
            FPartsFont = font;
            FParts = std::move(parts);
            return result;
        }
    }
    if (!prefix.isEmpty()) {
        // Shaped after a character of the context's script, less that character's own advance.
        result.advance = std::max(0, fixedAdvance(metrics, font, prefix + shown) - fixedAdvance(metrics, font, prefix));
    } else {
        result.advance = fixedAdvance(metrics, font, shown);
    }
    return result;
}

std::shared_ptr<const Shaper::Glyphs> Shaper::layOut(QStringView text, QChar::Script context, const QFont& font,
                                                     bool rightToLeft)
{
    ++FShapings;
    auto glyphs = std::make_shared<Glyphs>();
    const QString prefix = prefixFor(context);
    glyphs->from = int(prefix.size());
    glyphs->positionOf.reserve(std::size_t(text.size()) + 1);
    int at = glyphs->from;
    LongRuns::StackBound bound;
    for (QChar c : text) {
        glyphs->positionOf.push_back(at);
        at += !CharClass::isInvisible(c.unicode()) && !bound.leavesOut(c.unicode());
    }
    glyphs->positionOf.push_back(at);
    const QString shown = shownText(text);
    glyphs->length = int(shown.size());
    if (prefix.isEmpty() && !rightToLeft) {
        // A long run is drawn from the parts it was measured in.
        std::shared_ptr<const LongRuns::Parts> parts;
        if (FParts && FPartsFont == font && FPartsShown == shown)
            parts = FParts;
        else if (shown.size() > LongRuns::kLongestWhole)
            parts = LongRuns::layOut(shown, font);
        if (parts) {
            glyphs->runs = parts->runs;
            glyphs->parts = std::move(parts);
            return glyphs;
        }
    }
    glyphs->layout = std::make_unique<QTextLayout>(prefix + shown, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The line starts at x == 0 whatever its direction.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    glyphs->layout->setTextOption(option);
    QList<QTextLayout::FormatRange> emoji = EmojiFont::formats(shown, font);
    for (QTextLayout::FormatRange& stretch : emoji)
        stretch.start += glyphs->from;
    glyphs->layout->setFormats(emoji);
    glyphs->layout->setCacheEnabled(true);
    glyphs->layout->beginLayout();
    QTextLine line = glyphs->layout->createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent())); // the baseline at y == 0
    glyphs->layout->endLayout();
    if (glyphs->length > 0) {
        glyphs->runs = glyphs->layout->glyphRuns(glyphs->from, glyphs->length);
        // Drawn left to right, as a line is drawn, so that where glyphs of two fonts touch
        // (a letter beside a colour emoji) the one on the right covers the other as it does there:
        // the layout gives its runs font by font.
        const auto leftOf = [](const QGlyphRun& run) {
            return run.positions().isEmpty() ? 0.0 : run.positions().front().x();
        };
        std::stable_sort(glyphs->runs.begin(), glyphs->runs.end(),
                         [&](const QGlyphRun& a, const QGlyphRun& b) { return leftOf(a) < leftOf(b); });
    }
    // Left to right the piece starts where the character before it ends; right to left that
    // character, of a script written so, stands at the line's right end and the piece from 0.
    glyphs->left = rightToLeft || prefix.isEmpty() ? 0 : line.cursorToX(glyphs->from);
    return glyphs;
}

void Shaper::clear()
{
    FPieces.clear();
    FWithGlyphs.clear();
    FUnitsWithGlyphs = 0;
    FStoredUnits = 0;
    FParts.reset();
    FPartsShown.clear();
    FLongContextText.clear();
}

} // namespace text

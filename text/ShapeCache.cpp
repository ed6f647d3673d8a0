#include "text/ShapeCache.h"

#include "text/CharClass.h"
#include "text/EmojiFont.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace text {

namespace {

// What is kept at the most, in UTF-16 units of piece text; past it the cache starts again.
constexpr std::size_t kMostStoredUnits = std::size_t(1) << 22;

} // namespace

std::size_t ShapeCache::Hash::operator()(const KeyView& key) const noexcept
{
    return std::hash<std::u16string_view>()(key.text) * 31 + key.context;
}

ShapeCache::ShapeCache(const QFont& font) : FFont(font), FMetrics(font) {}

qreal ShapeCache::emojiAdvanceOf(const QString& text) const
{
    // Its emoji in the colour font, as the line is drawn (see EmojiFont).
    QTextLayout layout(text, FFont);
    layout.setFormats(EmojiFont::formats(text, FFont));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    return line.horizontalAdvance();
}

const ShapeCache::Piece& ShapeCache::piece(QStringView text, QChar::Script context)
{
    // Only a piece that starts without a script of its own depends on what comes before it.
    qsizetype start = 0;
    const QChar::Script first = text.isEmpty() ? QChar::Script_Common : QChar::script(CharClass::next(text, start));
    if (CharClass::hasScript(first))
        context = QChar::Script_Common;
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    const auto key = KeyView{view, static_cast<std::uint8_t>(context)};
    auto found = FPieces.find(key);
    if (found != FPieces.end())
        return found->second;
    if (FStoredUnits > kMostStoredUnits) {
        FPieces.clear();
        FStoredUnits = 0;
    }
    FStoredUnits += view.size();
    return FPieces.emplace(Key{std::u16string(view), key.context}, shape(text, context)).first->second;
}

ShapeCache::Piece ShapeCache::shape(QStringView text, QChar::Script context) const
{
    Piece result;
    QString drawn;
    drawn.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = CharClass::next(text, i);
        const QChar::Script script = QChar::script(c);
        // As in Qt's itemization, a mark stays in the script of the character it belongs to.
        const bool mark = QChar::isMark(c);
        if (CharClass::hasScript(script) && !mark) {
            if (!CharClass::hasScript(result.firstScript))
                result.firstScript = script;
            result.lastScript = script;
        }
        if (c < 0x10000 && CharClass::isInvisible(char16_t(c)))
            continue;
        if (QChar::requiresSurrogates(c)) {
            drawn.append(QChar(QChar::highSurrogate(c)));
            drawn.append(QChar(QChar::lowSurrogate(c)));
        } else {
            drawn.append(QChar(char16_t(c)));
        }
    }
    if (drawn.isEmpty())
        return result;
    const char32_t before = CharClass::hasScript(context) ? CharClass::representative(context) : 0;
    if (before != 0) {
        // Shaped after a character of the context's script, less that character's own advance.
        const QString prefix = QString::fromUcs4(&before, 1);
        result.advance = std::max(0, advanceOf(prefix + drawn) - advanceOf(prefix));
    } else {
        result.advance = advanceOf(drawn);
    }
    return result;
}

std::int32_t ShapeCache::advanceOf(const QString& text) const
{
    const qreal advance = EmojiFont::inText(text) ? emojiAdvanceOf(text) : FMetrics.horizontalAdvance(text);
    return advance > 0 ? static_cast<std::int32_t>(std::min<qreal>(std::lround(advance * 64), 1 << 30)) : 0;
}

} // namespace text

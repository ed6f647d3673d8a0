/*
 * Draws lines that contain colour emoji word by word, from layouts kept across calls and placed at
 * advances measured by the shared ShapeCache. drawsInPieces decides which lines qualify. draw
 * splits a line with ShapeCache::pieceEnd and finds each piece's script context from the measured
 * scripts. It draws each non-space piece from pieceFor's list, then moves x on by the measured
 * advance. pieceFor keeps the layouts most recently drawn first, with one hash table per script
 * context, and layOut builds each one after a hidden character of that script.
 */
#include "text/ShapedPieceCache.h"

#include "text/CharClass.h"
#include "text/EmojiFont.h"

#include <QPainter>
#include <QTextLayout>

namespace text {

namespace {

// Right-to-left letters, Arabic digits and the explicit embedding, override and isolate controls
// all count here; any one of them stops a line from being drawn in pieces.
bool isReordered(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirPDF:
    case QChar::DirRLI:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

} // namespace

ShapedPieceCache::ShapedPieceCache(const QFont& font, ShapeCache& shapes) : FFont(font), FShapes(shapes) {}

ShapedPieceCache::~ShapedPieceCache() = default;

// The loop moves i on only through CharClass::next. The result is true only if no early exit fires
// and some code point is past U+FFFF or is U+FE0F: "a 😀" qualifies, while "abc" and an empty line
// do not.
bool ShapedPieceCache::drawsInPieces(QStringView line)
{
    bool colour = false;
    for (qsizetype i = 0; i < line.size();) {
        const char16_t unit = line[i].unicode();
        if (unit == u' ' && i + 1 < line.size() && CharClass::isAttached(line[i + 1].unicode()))
            return false; // a space that carries a mark is shaped with it
        if (unit == QChar::LineSeparator || unit == QChar::ParagraphSeparator)
            return false;
        const char32_t c = CharClass::next(line, i);
        if (isReordered(c))
            return false;
        colour |= c >= 0x10000 || c == 0xFE0F;
    }
    return colour;
}

// When context has a script, its representative character is prepended and painted transparent.
// Emoji ranges are shifted past it: with a one-unit prefix, an emoji range starting at 0 starts at
// 1.
ShapedPieceCache::Piece ShapedPieceCache::layOut(QStringView text, QChar::Script context) const
{
    Piece piece;
    piece.text = text.toString();
    piece.context = context;
    QString laidOut = piece.text;
    const char32_t before = CharClass::hasScript(context) ? CharClass::representative(context) : 0;
    QList<QTextLayout::FormatRange> formats;
    qsizetype prefix = 0;
    if (before != 0) {
        // The character that gives the word its script is laid out with it, and not drawn.
        const QString character = QString::fromUcs4(&before, 1);
        laidOut.prepend(character);
        prefix = character.size();
        QTextLayout::FormatRange hidden;
        hidden.start = 0;
        hidden.length = int(prefix);
        hidden.format.setForeground(Qt::transparent);
        formats.push_back(hidden);
    }
    for (QTextLayout::FormatRange emoji : EmojiFont::formats(piece.text, FFont)) {
        emoji.start += int(prefix);
        formats.push_back(emoji);
    }
    piece.layout = std::make_unique<QTextLayout>(laidOut, FFont);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    piece.layout->setTextOption(option);
    piece.layout->setFormats(formats);
    piece.layout->setCacheEnabled(true);
    piece.layout->beginLayout();
    QTextLine line = piece.layout->createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent())); // the layout's origin on the baseline
    piece.layout->endLayout();
    // The x where the word itself begins, which draw subtracts so that the hidden character falls
    // left of the word's origin.
    piece.start = prefix > 0 ? line.cursorToX(int(prefix)) : 0;
    return piece;
}

// A word whose first code point has a script is keyed under Script_Common, so one layout serves it
// after any context.
QChar::Script ShapedPieceCache::normalized(QStringView text, QChar::Script context)
{
    // Only a word that starts without a script of its own depends on the script before it.
    qsizetype i = 0;
    return CharClass::hasScript(QChar::script(CharClass::next(text, i))) ? QChar::Script_Common : context;
}

// A hit is spliced to the front, and list iterators stay valid, so the hash entries still point at
// their nodes.
const ShapedPieceCache::Piece& ShapedPieceCache::pieceFor(QStringView text, QChar::Script context)
{
    context = normalized(text, context);
    QHash<QString, Pieces::iterator>& byText = FByText[context];
    const QString key = text.toString();
    auto found = byText.constFind(key);
    if (found != byText.constEnd()) {
        FPieces.splice(FPieces.begin(), FPieces, found.value());
        return FPieces.front();
    }
    // The evicted node's text and context are read to drop its hash entry before the node itself
    // is freed.
    if (FPieces.size() == kPieces) {
        FByText[FPieces.back().context].remove(FPieces.back().text);
        FPieces.pop_back();
    }
    FPieces.push_front(layOut(text, context));
    byText.insert(key, FPieces.begin());
    return FPieces.front();
}

void ShapedPieceCache::draw(QPainter& painter, QPointF origin, QStringView line)
{
    // The pieces are those the engine measures, and take the scripts it measures them in: those before the first piece
    // with a script take that piece's first script, and every other piece the last script of
    // the pieces before it.
    QChar::Script leading = QChar::Script_Common;
    // Pieces are measured without context until one has a first script. For "12 😀 abc", leading
    // becomes Latin from "abc".
    for (qsizetype at = 0; at < line.size() && !CharClass::hasScript(leading);) {
        const qsizetype end = ShapeCache::pieceEnd(line, at, line.size());
        leading = FShapes.piece(line.sliced(at, end - at), QChar::Script_Common).firstScript;
        at = end;
    }
    QChar::Script script = QChar::Script_Common;
    std::int64_t x = 0; // in 1/64 pixel
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype end = ShapeCache::pieceEnd(line, at, line.size());
        const QStringView text = line.sliced(at, end - at);
        at = end;
        QChar::Script context = script;
        const ShapeCache::Piece* measured = &FShapes.piece(text, context);
        // While no piece before has had a script, a piece without one of its own is measured again
        // in the leading script.
        if (!CharClass::hasScript(script) && !CharClass::hasScript(measured->firstScript)) {
            context = leading;
            measured = &FShapes.piece(text, context);
        }
        // Spaces are not drawn; they only add their advance.
        if (text[0] != u' ') {
            const auto drawAt = [&](const Piece& piece) {
                piece.layout->draw(&painter, QPointF(origin.x() + qreal(x) / 64 - piece.start, origin.y()));
            };
            // Words this long get a fresh layout each time, dropped after drawing.
            if (text.size() > kLongest)
                drawAt(layOut(text, normalized(text, context)));
            else
                drawAt(pieceFor(text, context));
        }
        // x adds up whole 1/64 pixels, so positions follow the measured advances rather than each
        // layout's own width.
        x += measured->advance;
        if (CharClass::hasScript(measured->lastScript))
            script = measured->lastScript;
    }
}

void ShapedPieceCache::clear()
{
    for (auto& byText : FByText)
        byText.clear();
    FPieces.clear();
}

} // namespace text

#pragma once

#include "text/CharClass.h"
#include "text/LongRuns.h"
#include "text/ScriptContext.h"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTextLayout;

namespace text {

// Shaped pieces of text (words, spaces, runs between break opportunities), each shaped once and
// kept by what decides its shape: the font, the piece, the script of the text before it in its
// line, the direction it is set in and the device pixel ratio it is drawn at. One entry serves
// both the measure (its advance) and the drawing (the glyph runs of the same shaping). A piece
// that starts with characters of no particular script (digits, punctuation, emoji) is shaped as
// Qt shapes it after text of the script before it, since that script decides the font those
// characters come from: it is laid out after a character of that script, and only its own part
// of the layout is kept.
class Shaper
{
public:
    struct Piece
    {
        // The advance in 1/64 pixel, never negative.
        std::int32_t advance = 0;
        // The scripts of the piece's first and last characters that have one, or Script_Common
        // if none has.
        QChar::Script firstScript = QChar::Script_Common;
        QChar::Script lastScript = QChar::Script_Common;
    };

    // The glyphs of a shaped piece as drawn: Qt's layout of it after the character that gives
    // it its script, and the glyph runs of the piece's own characters in that layout, which
    // stand from x == left to x == left + the piece's advance, on the baseline y == 0.
    struct Glyphs
    {
        Glyphs();
        ~Glyphs();
        std::unique_ptr<QTextLayout> layout;
        QList<QGlyphRun> runs;
        qreal left = 0;
        // Where the piece's characters start in the layout's text, and how many there are:
        // characters that show nothing are not in it.
        int from = 0;
        int length = 0;
        // For each unit of the piece (characters that show nothing included), and one past its
        // end: its position in the layout's text.
        std::vector<int> positionOf;
        // A long run laid out in parts (see LongRuns), instead of the layout.
        std::shared_ptr<const LongRuns::Parts> parts;

        // The x of a position of the layout's text, and the position at an x, as QTextLine gives them.
        qreal cursorToX(int position) const;
        int xToCursor(qreal x, QTextLine::CursorPosition how) const;
    };

    // How a piece is set: the font (none: the shaper's own), the direction and the device
    // pixel ratio of what it is drawn on.
    struct Setting
    {
        bool rightToLeft = false;
        qreal devicePixelRatio = 1;
        const QFont* font = nullptr;
    };

    // How many pieces keep their glyphs at the most, and how many UTF-16 units they hold
    // together, those that got them first giving them up first. A long run with no break (a
    // chain of emoji joined by U+200D, a letter with a million marks) is one piece that Qt takes
    // seconds to shape: kept, it is shaped once, not at every paint. A piece longer than all of
    // that is not kept.
    static constexpr std::size_t kMostWithGlyphs = 4096;
    static constexpr std::size_t kMostUnitsWithGlyphs = std::size_t(1) << 21;

    explicit Shaper(const QFont& font);
    ~Shaper();

    // Where the piece of text that starts at `from` ends, before `limit`: a space is a piece of
    // its own, and the text up to the next space (or to limit) another. A space that carries a
    // mark (an attached character follows it) is no piece of its own: Qt shapes the two as one
    // cluster, the space its base, so it belongs to the piece that follows it.
    static qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype limit)
    {
        const auto carriesMark = [&](qsizetype space) {
            return space + 1 < limit && CharClass::isAttached(text[space + 1].unicode());
        };
        if (text[from] == u' ' && !carriesMark(from))
            return from + 1;
        qsizetype space = CharClass::nextSpace(text, from + 1, limit);
        while (space >= 0 && carriesMark(space))
            space = CharClass::nextSpace(text, space + 1, limit);
        return space < 0 ? limit : space;
    }

    // The piece text as measured after text of script context (Script_Common: at the start),
    // left to right in the shaper's font.
    const Piece& piece(QStringView text, QChar::Script context) { return entry(text, context, Setting{}).piece; }
    const Piece& piece(QStringView text, QChar::Script context, const Setting& setting)
    {
        return entry(text, context, setting).piece;
    }
    // The same piece set so, with the glyphs it is drawn with, shaped when first asked for.
    struct Shaped
    {
        const Piece& piece;
        std::shared_ptr<const Glyphs> glyphs;
    };
    Shaped shaped(QStringView text, QChar::Script context, const Setting& setting);

    // The script a piece is shaped after: none for a piece that starts with one of its own.
    static QChar::Script contextOf(QStringView text, QChar::Script context)
    {
        return takesContext(text) ? context : QChar::Script_Common;
    }
    // Whether a piece is shaped after the script of the text before it: it starts without a
    // script of its own.
    static bool takesContext(QStringView text);
    // The character a piece is laid out after to take the fonts of script context, as an empty
    // string for none.
    static QString prefixFor(QChar::Script context);

    // Walks the pieces of text[begin, end) as one line, each in the script context it is
    // measured and drawn in (see ScriptContext; the line's leading script is found by looking
    // ahead), or as a line set after text of script `before`: step(at, pieceEnd, context, piece)
    // for each, in order.
    template <typename Step>
    void walkLine(QStringView text, qsizetype begin, qsizetype end, const Setting& setting, Step&& step,
                  QChar::Script before = QChar::Script_Common)
    {
        PieceContext ahead;
        ahead.pass(before);
        for (qsizetype at = begin; at < end && !ahead.settled();) {
            const qsizetype stop = pieceEnd(text, at, end);
            const Piece& found = piece(text.sliced(at, stop - at), ahead.context(), setting);
            ahead.pass(found.firstScript, found.lastScript);
            at = stop;
        }
        PieceContext walk(ahead.leading());
        walk.pass(before);
        for (qsizetype at = begin; at < end;) {
            const qsizetype stop = pieceEnd(text, at, end);
            const QStringView own = text.sliced(at, stop - at);
            // A piece's own scripts do not depend on its context: it is looked up as the look
            // ahead measured it, and again where its own first script gives it another context.
            QChar::Script context = walk.settled() ? walk.context() : PieceContext::kNone;
            const Piece* measured = &piece(own, context, setting);
            if (const QChar::Script given = walk.contextFor(measured->firstScript); given != context) {
                context = given;
                measured = &piece(own, context, setting);
            }
            step(at, stop, context, *measured);
            walk.pass(measured->firstScript, measured->lastScript);
            at = stop;
        }
    }

    std::size_t size() const { return FPieces.size(); }
    // How many times a piece was shaped, for its advance or for its glyphs.
    std::size_t shapings() const { return FShapings; }
    void clear();

private:
    struct Key
    {
        std::u16string text;
        std::uint8_t context = 0;
        bool rightToLeft = false;
        std::uint16_t font = 0;
        qreal ratio = 1;
    };
    struct KeyView
    {
        std::u16string_view text;
        std::uint8_t context = 0;
        bool rightToLeft = false;
        std::uint16_t font = 0;
        qreal ratio = 1;
    };
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const noexcept;
        std::size_t operator()(const Key& key) const noexcept
        {
            return (*this)(KeyView{key.text, key.context, key.rightToLeft, key.font, key.ratio});
        }
    };
    struct Equal
    {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const noexcept
        {
            return a.context == b.context && a.rightToLeft == b.rightToLeft && a.font == b.font &&
                   a.ratio == b.ratio && std::u16string_view(a.text) == std::u16string_view(b.text);
        }
    };
    struct Entry
    {
        Piece piece;
        std::shared_ptr<const Glyphs> glyphs;
    };

    Entry& entry(QStringView text, QChar::Script context, const Setting& setting);
    // contextOf, kept for the last long piece asked for.
    QChar::Script contextFor(QStringView text, QChar::Script context);
    std::uint16_t fontIndex(const QFont* font);
    Piece measure(QStringView text, QChar::Script context, const QFont& font, const QFontMetricsF& metrics);
    std::shared_ptr<const Glyphs> layOut(QStringView text, QChar::Script context, const QFont& font,
                                         bool rightToLeft);

    // The fonts pieces were set in, the shaper's own first, and their metrics.
    std::vector<QFont> FFonts;
    std::vector<QFontMetricsF> FMetrics;
    std::unordered_map<Key, Entry, Hash, Equal> FPieces;
    std::size_t FStoredUnits = 0;
    std::size_t FShapings = 0;
    // The entries that keep glyphs, in the order they got them, with the units of each.
    std::deque<std::pair<Entry*, std::size_t>> FWithGlyphs;
    std::size_t FUnitsWithGlyphs = 0;
    // The long run measured last in parts, for its glyphs to come from the same layouts.
    QString FPartsShown;
    QFont FPartsFont;
    std::shared_ptr<const LongRuns::Parts> FParts;
    QString FLongContextText;
    QChar::Script FLongContextIn = QChar::Script_Unknown;
    QChar::Script FLongContextOut = QChar::Script_Common;
};

} // namespace text

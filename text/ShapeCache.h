#pragma once

#include "text/CharClass.h"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace text {

// The advances of shaped pieces of text (words, spaces, runs between break opportunities) in one
// font, each shaped once. A piece that starts with characters of no particular script (digits,
// punctuation, emoji) is shaped as Qt shapes it after text of the script before it, since that
// script decides the font those characters come from.
class ShapeCache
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

    explicit ShapeCache(const QFont& font);

    // Where the piece of text that starts at `from` ends, before `limit`: a space is a piece of
    // its own, and the text up to the next space (or to limit) another.
    static qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype limit)
    {
        if (text[from] == u' ')
            return from + 1;
        const qsizetype space = CharClass::nextSpace(text, from + 1, limit);
        return space < 0 ? limit : space;
    }

    // The piece text as shaped after text of script context (Script_Common: at the start).
    const Piece& piece(QStringView text, QChar::Script context);

    std::size_t size() const { return FPieces.size(); }
    void clear()
    {
        FPieces.clear();
        FStoredUnits = 0;
    }

private:
    struct Key
    {
        std::u16string text;
        std::uint8_t context;
    };
    struct KeyView
    {
        std::u16string_view text;
        std::uint8_t context;
    };
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const noexcept;
        std::size_t operator()(const Key& key) const noexcept { return (*this)(KeyView{key.text, key.context}); }
    };
    struct Equal
    {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const noexcept
        {
            return a.context == b.context && std::u16string_view(a.text) == std::u16string_view(b.text);
        }
    };

    Piece shape(QStringView text, QChar::Script context) const;
    std::int32_t advanceOf(const QString& text) const;
    qreal emojiAdvanceOf(const QString& text) const;

    QFont FFont;
    QFontMetricsF FMetrics;
    std::unordered_map<Key, Piece, Hash, Equal> FPieces;
    std::size_t FStoredUnits = 0;
};

} // namespace text

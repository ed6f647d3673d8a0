#pragma once

#include "text/ShapeCache.h"

#include <QChar>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <list>
#include <memory>

class QPainter;
class QTextLayout;

namespace text {

// The words of lines of shaped text (the pieces between their spaces), each as Qt lays it out
// after the script of the text before it in its line, so that a line drawn for the first time is
// drawn without shaping it when its words were drawn before: a resize wraps the same words into
// new lines. Meant for lines with colour emoji, for which shaping is nearly all that drawing
// costs (Qt reads each emoji's bitmap to find its advance every time it shapes one).
//
// A line is drawn word after word, each word's origin where the advances of what comes before
// it in the line put it, which is where Qt puts it when it lays out the whole line. A word that
// starts with characters of no script of their own (digits, punctuation, emoji) takes its fonts
// from the script before it, as within the whole line: it is laid out after a character of that
// script, which is not drawn. Only lines that Qt sets in the order of their characters are
// drawn so (see drawsInPieces).
class ShapedPieceCache
{
public:
    // How many words are kept at the most, the least recently drawn given up first.
    static constexpr std::size_t kPieces = 4096;
    // Words longer than this are drawn without being kept: they are rare, and costly to keep.
    static constexpr qsizetype kLongest = 4096;

    ShapedPieceCache(const QFont& font, ShapeCache& shapes);
    ~ShapedPieceCache();

    // Whether line is drawn in pieces: it has a character outside the Basic Multilingual Plane
    // or an emoji presentation selector, and nothing that the bidirectional algorithm would
    // reorder (a character written right to left, an Arabic digit, a control of direction),
    // and no space that carries a mark or a joiner.
    static bool drawsInPieces(QStringView line);

    // Draws line, left to right, with the painter's pen, the left end of its baseline at origin.
    void draw(QPainter& painter, QPointF origin, QStringView line);

    std::size_t size() const { return FPieces.size(); }
    void clear();

private:
    struct Piece
    {
        QString text;
        QChar::Script context = QChar::Script_Common;
        std::unique_ptr<QTextLayout> layout;
        // Where the word starts within its layout, past the character that gives it its script.
        qreal start = 0;
    };
    using Pieces = std::list<Piece>;

    // The script a word is laid out after: none for a word that starts with one of its own.
    static QChar::Script normalized(QStringView text, QChar::Script context);
    const Piece& pieceFor(QStringView text, QChar::Script context);
    Piece layOut(QStringView text, QChar::Script context) const;

    QFont FFont;
    ShapeCache& FShapes;
    // The most recently drawn first, found by text and the script before it.
    Pieces FPieces;
    QHash<QString, Pieces::iterator> FByText[QChar::ScriptCount];
};

} // namespace text

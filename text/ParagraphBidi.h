#pragma once

#include "text/TextLine.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <list>
#include <memory>

class QTextLayout;

namespace text {

// The order of a line in which directions mix, as the bidirectional algorithm gives it over the
// whole paragraph (the hard line that holds the line), not over the line alone: the paragraph's
// levels are resolved once, with the direction of its first strong character, and the line is
// reordered from them by the algorithm's rules for a line. A digit, a "%" or a ":" takes its
// direction from the letters around it wherever the line breaks.
//
// It is Qt's layout of the paragraph's shown text (characters that show nothing left out) with
// the line one of its lines: the space at each end of the line where the engine broke it is
// replaced by U+2028, a line separator, which is white space to the algorithm like that space,
// and ends a line of the layout there; where the engine broke with no space (next to a script
// written without spaces) one is put in. Every line but the engine's one is there only for its
// levels. A paragraph longer than kContext units each side of the line is taken that far.
class ParagraphBidi
{
public:
    // How far around a line its paragraph is laid out, in units either side.
    static constexpr qsizetype kContext = 256;
    // How many lines are kept laid out at the most, the least recently drawn given up first.
    static constexpr std::size_t kLines = 512;
    // Paragraphs laid out longer than this are not kept: they are rare, and costly to keep.
    static constexpr qsizetype kLongestKept = 4096;

    // A line of a paragraph: Qt's layout of the paragraph, which of its lines is the line, and
    // where the line's first shown unit stands in the layout's text.
    struct Laid
    {
        std::shared_ptr<const QTextLayout> layout;
        int line = 0;
        int start = 0;
    };

    // The line of text laid out in its paragraph, in font, or alone where the paragraph orders
    // it alike (see isOrderedByParagraph); fallbackRightToLeft is the direction of a paragraph
    // with no strong character. Each line of the layout starts at the origin, whatever its
    // direction, the origin on its baseline.
    Laid lineOf(const QFont& font, QStringView text, const TextLine& line, bool fallbackRightToLeft);

    // Whether a character of this direction is an explicit control of direction: an embedding,
    // an override, an isolate, or the end of one.
    static bool isDirectionControl(QChar::Direction direction)
    {
        switch (direction) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI: return true;
        default: return false;
        }
    }

    // Whether the paragraph (hard line) that holds text[at] is set right to left: its first
    // strong character is, or it has none and fallbackRightToLeft says so.
    static bool isRightToLeft(QStringView text, qsizetype at, bool fallbackRightToLeft);

    // Whether the algorithm may order the line otherwise in its paragraph than alone: it is not
    // its whole paragraph, and holds a character written against the paragraph's direction, an
    // Arabic number or a control of direction, or a European digit whose nearest strong
    // character before it, on a line before, is not of the kind a line of the paragraph's
    // direction starts from (L left to right, R right to left): after an Arabic letter it is an
    // Arabic number, after a letter of the other direction it takes that direction. Likewise
    // after a control of direction on a line before. A line of characters of its paragraph's
    // direction and neutral ones is ordered alike either way, and is laid out alone.
    static bool isOrderedByParagraph(QStringView text, const TextLine& line, bool paragraphRightToLeft);

    // The direction of the strong character nearest before the line in its paragraph (at most
    // kContext units before it): QChar::DirL, QChar::DirR or QChar::DirAL; QChar::DirPDF where a
    // control of direction comes first; QChar::DirON where there is neither.
    static QChar::Direction strongBefore(QStringView text, const TextLine& line);
    // Whether that character is written right to left (or is a control of direction): digits of
    // a line of a paragraph set left to right then take that direction, and spaces between them
    // too, so the line is not in the order of its characters.
    static bool followsRightToLeft(QStringView text, const TextLine& line)
    {
        const QChar::Direction before = strongBefore(text, line);
        return before == QChar::DirR || before == QChar::DirAL || before == QChar::DirPDF;
    }

    // The script the text before the line carries into it in the layout lineOf draws it from:
    // that of the nearest character before it in its paragraph (at most kContext units before
    // it) that has one, where the line is laid out in its paragraph; Script_Common where it is
    // laid out alone, or nothing before it has a script. Qt's layout sets the characters of no
    // script of their own at the line's start in it.
    static QChar::Script scriptBefore(QStringView text, const TextLine& line, bool fallbackRightToLeft);

    std::size_t keptLines() const { return FLines.size(); }
    void clear();

private:
    struct Kept
    {
        QString key;
        Laid laid;
    };

    // Where the hard line holding text[at] starts and ends.
    static qsizetype hardLineStart(QStringView text, qsizetype at);
    static qsizetype hardLineEnd(QStringView text, qsizetype at);
    // The same start, from what the last call found: the lines of one paragraph are drawn one
    // after another, and a long paragraph is not searched back to its start for each of them.
    qsizetype rememberedStart(QStringView text, qsizetype at);

    // Whether text is still the text the last start was found in: the same buffer and size is
    // not enough (a list replaced may put another text of the same size where the last one was),
    // so what was searched is kept and compared, whole up to kSeenWhole units, by its first
    // and last kSeenEnds units beyond.
    bool stillSeen(QStringView text) const;
    void keepSeen(QStringView text);
    static constexpr qsizetype kSeenWhole = 4096;
    static constexpr qsizetype kSeenEnds = 256;

    // The text the last start was found in, that start, how far past it no hard line break
    // comes, and the paragraph's direction.
    const QChar* FText = nullptr;
    qsizetype FTextSize = -1;
    qsizetype FStart = 0;
    qsizetype FClearTo = 0;
    // What was searched, from the unit before the start (the break that starts it) to FClearTo
    // and at least kSeenEnds units past the start (where the direction is mostly found): where
    // it begins, and its units (its two ends only, when longer than kSeenWhole).
    qsizetype FSeenFrom = 0;
    qsizetype FSeenTo = 0;
    QString FSeenHead;
    QString FSeenTail;
    bool FFallback = false;
    bool FRightToLeft = false;

    std::list<Kept> FLines;
    QHash<QString, std::list<Kept>::iterator> FByKey;
};

} // namespace text

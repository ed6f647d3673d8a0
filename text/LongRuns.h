#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextLayout>

#include <cstdint>
#include <memory>
#include <vector>

namespace text {

// Long runs with no break in them, shaped in time proportional to their length.
//
// Qt shapes a piece of text in one go, and for two kinds of long run that costs far more than
// the run's length: a chain of emoji joined by U+200D is one cluster whose every picture is
// decoded from the colour font's bitmaps at each shaping, and the marks stacked on one letter
// are each attached by searching back over all the marks before them, which grows with the
// square of their number. So:
//  - a long piece is laid out in parts, cut after a U+200D between two emoji where no picture of
//    the colour font spans the cut: a window around the cut, shaped whole, is exactly as wide as its two halves
//    shaped apart (a picture for a joined sequence takes the place of several, and no such
//    sequence is longer than the window). Parts of the same text are laid out once;
//  - of the marks stacked on one character, those past kMostStacked are left out of the
//    shaping: Qt sets each mark above the one before it, so those stand thousands of pixels
//    above their line, beyond any view, and they take no room in it.
class LongRuns
{
public:
    // Pieces up to this many UTF-16 units are laid out whole.
    static constexpr qsizetype kLongestWhole = 1024;
    // A long piece is cut at the first cut it may take after this many units of its last part.
    static constexpr qsizetype kPart = 512;
    // How far a window reaches to each side of a cut: more than the longest sequence the colour
    // font draws as one picture (ten code points).
    static constexpr qsizetype kWindow = 40;
    // How many non-spacing marks on one character are shaped at the most. Enclosing and
    // spacing marks are not bounded: fonts give them room of their own.
    static constexpr qsizetype kMostStacked = 1024;

    // Which units of a piece are shaped: fed the piece unit by unit, in order, it tells of each
    // shown one whether it is left out, as a mark stacked past the kMostStacked-th on its
    // character.
    class StackBound
    {
    public:
        bool leavesOut(char16_t unit)
        {
            const QChar::Category category = QChar::category(char32_t(unit));
            if (category == QChar::Mark_NonSpacing)
                return ++FStacked > kMostStacked;
            FStacked = 0;
            return false;
        }

    private:
        qsizetype FStacked = 0;
    };

    // One part of a piece laid out in parts: [from, from + length) of the piece's shown text,
    // laid out alone from x == 0, placed at x.
    struct Part
    {
        int from = 0;
        int length = 0;
        qreal x = 0;
        std::shared_ptr<const QTextLayout> layout;
    };

    // A piece laid out in parts, left to right: its glyph runs, the parts' runs placed at their
    // x and joined where they follow each other in one font, on the baseline y == 0; and its
    // advance, the sum of its parts'.
    struct Parts
    {
        std::vector<Part> parts;
        QList<QGlyphRun> runs;
        qreal advance = 0;

        // The x of a boundary of the shown text, and the boundary at an x, as in QTextLine.
        qreal cursorToX(int position) const;
        int xToCursor(qreal x, QTextLine::CursorPosition how) const;
    };

    // The shown text of a piece (what Shaper shapes of it: no character that shows nothing, no
    // mark past the bound) laid out left to right in font in parts, its emoji in the colour
    // font; nullptr where it is no longer than longestWhole or has no cut, and is laid out whole.
    // Parts are about `part` units long.
    static std::unique_ptr<Parts> layOut(const QString& shown, const QFont& font, qsizetype longestWhole = kLongestWhole,
                                         qsizetype part = kPart);

    // The cuts layOut would make in shown, [0, cuts..., size], or nothing where it makes none.
    static std::vector<int> cutsOf(const QString& shown, const QFont& font, qsizetype longestWhole = kLongestWhole,
                                   qsizetype part = kPart);
};

} // namespace text

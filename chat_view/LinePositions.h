#pragma once

#include "text/LinePositions.h"
#include "text/TextEngine.h"
#include "text/TextLine.h"

#include <QPointF>
#include <QRect>
#include <QStringView>

#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

// Where the characters of one message's text stand as its bubble draws them: the lines the
// text engine breaks it into, where each line is placed, and within a line the x of every
// character boundary, the boundary nearest an x, and the stretches of x that a range of
// characters covers.
//
// A line's positions are those the text engine gives for it (text::LinePositions), from what
// the line is drawn with, with its left end where the bubble draws it: they hold for
// right-to-left lines and for lines that mix directions, where one range of characters can
// cover several stretches.
//
// Offsets are UTF-16 offsets into the message's whole text. Everything the selection needs to
// know of laid-out text goes through this class. The lines of a long text are those the engine
// remembers, not a copy: an object is meant to live while the engine breaks no other text (a
// paint of one bubble's selection, one hit test).
class LinePositions
{
public:
    // text as DrawMeasuredTextW draws it into rect (view coordinates), broken at wrapWidth,
    // against the rectangle's right edge when alignRight. Nothing right of view x reach matters:
    // a line that starts at the left and is drawn unshaped is laid out only as far as it
    // reaches past there, as the text engine draws it, so that a long unbroken word costs what
    // the view shows of it.
    LinePositions(const text::TextEngine& engine, QStringView text, int wrapWidth, const QRect& rect,
                  bool alignRight, int reach = std::numeric_limits<int>::max());
    ~LinePositions();
    LinePositions(const LinePositions&) = delete;
    LinePositions& operator=(const LinePositions&) = delete;

    int lineCount() const { return static_cast<int>(FLines->size()); }
    // The line whose box holds view y (each line as tall as its fonts need, the first below the
    // room the text's ink takes above it), the first or the last one beyond them.
    int lineAt(int y) const;
    // A line's box as drawn: its left end, its row of the text rectangle, its width and height.
    QRect lineBox(int line) const;
    // The line's characters [start, end) of the text, the space or break that ended it not included.
    qsizetype lineStart(int line) const { return (*FLines)[std::size_t(line)].start; }
    qsizetype lineEnd(int line) const { return lineStart(line) + (*FLines)[std::size_t(line)].length; }
    // The line that the boundary at offset belongs to: the last one starting at or before it.
    int lineOf(qsizetype offset) const;

    // The boundary nearest view x on the line, as an offset into the text.
    qsizetype offsetAt(int line, int x) const;
    // The same for a point: the line at its y, the boundary nearest its x.
    qsizetype offsetAt(QPoint point) const { return offsetAt(lineAt(point.y()), point.x()); }
    // The view x of the boundary at offset, on the line that holds it.
    qreal boundaryX(int line, qsizetype offset) const;

    // The stretches [left, right) of view x that the characters [from, to) of the text cover on
    // the line, left to right, touching stretches joined.
    std::vector<std::pair<qreal, qreal>> stretches(int line, qsizetype from, qsizetype to) const;

    // Draws the line's text with the painter's pen, where the bubble draws it.
    void draw(QPainter& painter, int line) const;

private:
    // The engine's positions of a line, made when first asked for.
    const text::LinePositions& positions(int line) const;
    int lineLeft(int line) const;

    const text::TextEngine& FEngine;
    QStringView FText;
    QRect FRect;
    bool FAlignRight = false;
    bool FRightToLeft = false;
    int FReach;
    std::vector<text::TextLine> FOwnLines; // a short text's lines, broken for this object
    const std::vector<text::TextLine>* FLines;
    // Each line's top in view y, and the last one's bottom; empty where every line is the
    // engine's line height and the first starts at the rectangle's top.
    std::vector<int> FTops;
    mutable std::map<int, text::LinePositions> FPositions;
};

#include "platform/DrawText.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

QStringView textView(const QChar* text, int count)
{
    if (!text)
        return {};
    if (count < 0) {
        qsizetype n = 0;
        while (text[n] != QChar(u'\0'))
            ++n;
        return QStringView(text, n);
    }
    return QStringView(text, count);
}

int drawLines(HDC dc, QStringView view, const RECT& rect, UINT format, int maxWidth)
{
    if (!dc->reaches(rect.left, rect.top, rect.right, rect.bottom))
        return rect.bottom - rect.top;
    const text::TextEngine& engine = dc->textEngine();
    const int lineHeight = engine.lineHeight();
    static std::vector<text::TextLine> scratch;
    const std::vector<text::TextLine>& lines = engine.linesOf(view, maxWidth, scratch);
    const text::LineHeights& heights = engine.heights();
    const text::TextExtent extent = heights.extentOf(lines.data(), lines.size());
    const int height = extent.height;
    const int widest = extent.width;

    const bool rightToLeft = view.isRightToLeft();
    const bool alignRight = (format & DT_RIGHT) || (rightToLeft && !(format & DT_CENTER));
    auto lineLeft = [&](const text::TextLine& line) {
        return alignRight ? rect.right - line.width
               : (format & DT_CENTER) ? rect.left + (rect.right - rect.left - line.width) / 2
                                      : rect.left;
    };

    // The lines that reach the drawing area, and one more each side for marks that hang above
    // or below their line; each line's top, the first one below the room its text's ink takes
    // above it.
    const QRect& clip = dc->clip();
    const int count = static_cast<int>(lines.size());
    int firstVisible = 0;
    int firstTop = rect.top + extent.inkAbove;
    while (firstVisible < count - 1 &&
           firstTop + heights.heightOf(lines[std::size_t(firstVisible)]) +
                   heights.heightOf(lines[std::size_t(firstVisible) + 1]) <= clip.top()) {
        firstTop += heights.heightOf(lines[std::size_t(firstVisible)]);
        ++firstVisible;
    }
    int lastVisible = firstVisible;
    for (int top = firstTop; lastVisible < count - 1 && top <= clip.bottom();)
        top += heights.heightOf(lines[std::size_t(lastVisible++)]);

    QPainter* painter = dc->painter();
    painter->save();
    const QRect target(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    if (!(format & DT_NOCLIP)) {
        // Text larger than the rectangle is cut at its edges. Text that fits keeps what its
        // glyphs draw past their boxes (marks above the first line or below the last, a glyph
        // reaching past its advance) within the overhang room, and no further: a stack of
        // combining marks of any height stays there.
        const int room = text::TextEngine::overhangRoom(lineHeight);
        const bool fits = widest <= target.width() && height <= target.height();
        painter->setClipRect(fits ? target.adjusted(-room, -room, room, room) : target, Qt::IntersectClip);
    }
    // Every background first, then every line of text, so that no line's background covers
    // what the line above it draws below its own box.
    if (dc->opaqueBackground) {
        for (int i = firstVisible, y = firstTop; i <= lastVisible; ++i) {
            const text::TextLine& line = lines[static_cast<std::size_t>(i)];
            painter->fillRect(QRect(lineLeft(line), y, line.width, heights.heightOf(line)), dc->backgroundColor);
            y += heights.heightOf(line);
        }
    }
    painter->setPen(dc->textColor);
    painter->setBackgroundMode(Qt::TransparentMode);
    // Each line is drawn from what it was measured with, only as far as it reaches past the
    // drawing area (a line height further, for glyphs that overhang their advance): a long
    // unbroken word costs what the view shows of it.
    const bool fromTables = engine.drawsFromTables(view);
    const int visibleLeft = clip.left() - lineHeight;
    const int visibleRight = clip.right() + 1 + lineHeight;
    for (int i = firstVisible, y = firstTop; i <= lastVisible; ++i) {
        const text::TextLine& line = lines[static_cast<std::size_t>(i)];
        const QPoint origin(lineLeft(line), y + heights.ascentOf(line));
        engine.drawLine(*painter, origin, view, line, fromTables, rightToLeft, visibleLeft, visibleRight);
        y += heights.heightOf(line);
    }
    painter->restore();
    return height;
}

} // namespace

int DrawTextW(HDC dc, const QChar* text, int count, RECT* rect, UINT format)
{
    if (!dc || !rect)
        return 0;
    const QStringView view = textView(text, count);
    const int maxWidth = (format & DT_WORDBREAK) ? rect->right - rect->left : INT_MAX;
    if (format & DT_CALCRECT) {
        const text::TextEngine& engine = dc->textEngine();
        const text::TextExtent extent = engine.measure(view, maxWidth);
        rect->right = rect->left + extent.width;
        rect->bottom = rect->top + extent.height;
        return extent.height;
    }
    return drawLines(dc, view, *rect, format, maxWidth);
}

int DrawMeasuredTextW(HDC dc, const QChar* text, int count, const RECT* rect, UINT format, int wrapWidth)
{
    if (!dc || !rect)
        return 0;
    return drawLines(dc, textView(text, count), *rect, format & ~DT_CALCRECT, wrapWidth);
}

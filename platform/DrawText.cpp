#include "platform/DrawText.h"

#include <QPainter>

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

} // namespace

int DrawTextW(HDC dc, const QChar* text, int count, RECT* rect, UINT format)
{
    if (!dc || !rect)
        return 0;
    const QStringView view = textView(text, count);
    const platform::TextEngine& engine = dc->textEngine();
    const int maxWidth = (format & DT_WORDBREAK) ? rect->right - rect->left : INT_MAX;
    const int lineHeight = engine.lineHeight();

    if (format & DT_CALCRECT) {
        const platform::TextExtent extent = engine.measure(view, maxWidth);
        rect->right = rect->left + extent.width;
        rect->bottom = rect->top + extent.lines * lineHeight;
        return extent.lines * lineHeight;
    }

    if (!dc->reaches(rect->left, rect->top, rect->right, rect->bottom))
        return rect->bottom - rect->top;
    QPainter* painter = dc->painter();
    const QRect target(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));

    std::vector<platform::TextLine> lines;
    engine.breakLines(view, maxWidth, lines);
    const int height = static_cast<int>(lines.size()) * lineHeight;
    int widest = 0;
    for (const platform::TextLine& line : lines)
        widest = std::max(widest, line.width);

    painter->save();
    painter->setFont(engine.font());
    painter->setPen(dc->textColor);
    painter->setBackgroundMode(Qt::TransparentMode);
    const bool clipped = !(format & DT_NOCLIP) && (widest > target.width() || height > target.height());
    if (clipped)
        painter->setClipRect(target, Qt::IntersectClip);
    int y = rect->top;
    for (const platform::TextLine& line : lines) {
        if (y >= dc->clip().bottom() + 1)
            break;
        if (y + lineHeight > dc->clip().top()) {
            const int x = (format & DT_RIGHT) ? rect->right - line.width
                          : (format & DT_CENTER) ? rect->left + (rect->right - rect->left - line.width) / 2
                                                 : rect->left;
            if (dc->opaqueBackground)
                painter->fillRect(QRect(x, y, line.width, lineHeight), dc->backgroundColor);
            painter->drawText(QPoint(x, y + engine.ascent()), platform::TextEngine::lineText(view, line));
        }
        y += lineHeight;
    }
    painter->restore();
    return height;
}

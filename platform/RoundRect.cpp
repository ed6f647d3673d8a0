#include "platform/RoundRect.h"

#include <QPainter>

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    if (!dc)
        return 0;
    if (right <= left || bottom <= top)
        return 1;
    const QRect covered(QPoint(left, top), QPoint(right - 1, bottom - 1));
    QPainter* painter = dc->painter();
    if (!painter || !covered.intersects(dc->clip()))
        return 1;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(dc->brushColor);
    if (dc->penWidth > 0)
        painter->setPen(QPen(dc->penColor, dc->penWidth));
    else
        painter->setPen(Qt::NoPen);
    // An aliased one-pixel outline of a w x h rectangle covers w + 1 by h + 1 pixels.
    const QRectF outline(left, top, right - left - 1, bottom - top - 1);
    painter->drawRoundedRect(outline, width / 2.0, height / 2.0, Qt::AbsoluteSize);
    painter->restore();
    return 1;
}

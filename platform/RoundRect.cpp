#include "platform/RoundRect.h"

#include <QPainter>

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    if (!dc)
        return 0;
    if (right <= left || bottom <= top)
        return 1;
    if (!dc->reaches(left, top, right, bottom))
        return 1;
    QPainter* painter = dc->painter();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(dc->brushColor);
    if (dc->penWidth > 0)
        painter->setPen(QPen(dc->penColor, dc->penWidth));
    else
        painter->setPen(Qt::NoPen);
    // An aliased one-pixel outline of a w x h rectangle covers w + 1 by h + 1 pixels. The quarter
    // pixel keeps fully rounded ends on their last row and column, which the rasteriser would
    // otherwise drop; straight edges land on the same pixels either way.
    const QRectF outline(left + 0.25, top + 0.25, right - left - 1, bottom - top - 1);
    painter->drawRoundedRect(outline, width / 2.0, height / 2.0, Qt::AbsoluteSize);
    painter->restore();
    return 1;
}

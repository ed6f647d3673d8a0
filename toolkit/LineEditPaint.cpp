#include "toolkit/LineEditPaint.h"

#include <QLineEdit>

#if CHAT_EDIT_PAINTS_LONG_LINES
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <algorithm>

namespace {

// The room the line edit leaves between its contents rectangle and its line (Qt 6.4).
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// The left indent of the line in view, from the start of the laid-out line, as the line edit
// keeps it: changed only as much as keeps the caret in view, and never past either end of the
// text when the text is wider than the view. A text narrower than the view is aligned in it.
int scrolledIndent(int previous, int caretX, int textWidth, int viewWidth, Qt::Alignment horizontal)
{
    if (textWidth <= viewWidth) {
        if (horizontal & Qt::AlignRight)
            return textWidth - viewWidth + 1;
        if (horizontal & Qt::AlignHCenter)
            return (textWidth - viewWidth) / 2;
        return 0;
    }
    if (caretX - previous >= viewWidth)
        return caretX - viewWidth + 1;
    if (caretX - previous < 0 && previous < textWidth)
        return caretX;
    if (textWidth - previous < viewWidth)
        return textWidth - viewWidth + 1;
    return std::max(0, previous);
}

} // namespace

bool LongLineEditPaintAvailable()
{
    return true;
}

bool PaintLongLineEdit(QLineEdit& Edit, const QStyleOptionFrame& Panel)
{
    QLineEditPrivate* const d = QLineEditPrivate::get(&Edit);
    QWidgetLineControl* const control = d->control;
    if (!control || Edit.text().size() <= kShortText || !Edit.actions().isEmpty() || !Edit.inputMask().isEmpty()
        || Edit.style()->inherits("QStyleSheetStyle"))
        return false;

    QPainter painter(&Edit);
    const QPalette palette = Edit.palette();
    QStyle* const style = Edit.style();
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &Panel, &painter, &Edit);
    const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &Panel, &Edit).marginsRemoved(Edit.textMargins());
    painter.setClipRect(contents);

    // Centred by the height of the line as it was laid out (its tallest font), not by the
    // bounding rectangle of every glyph of the text, which would measure the whole text again.
    const QFontMetrics metrics = Edit.fontMetrics();
    const int lineHeight = std::max(metrics.height(), control->height() - 1);
    const Qt::Alignment alignment = QStyle::visualAlignment(control->layoutDirection(), QFlag(d->alignment));
    if (alignment & Qt::AlignBottom)
        d->vscroll = contents.y() + contents.height() - lineHeight - kVerticalMargin;
    else if (alignment & Qt::AlignTop)
        d->vscroll = contents.y() + kVerticalMargin;
    else
        d->vscroll = contents.y() + (contents.height() - lineHeight + 1) / 2;
    const QRect line(contents.x() + kHorizontalMargin, d->vscroll, contents.width() - 2 * kHorizontalMargin, lineHeight);

    d->hscroll = scrolledIndent(d->hscroll, qRound(control->cursorToX()), qRound(control->naturalTextWidth()) + 1,
                                line.width(), alignment & Qt::AlignHorizontal_Mask);
    // The baseline stays where the line edit keeps it whatever scripts the text holds.
    const QPoint origin = line.topLeft() - QPoint(d->hscroll, control->ascent() - metrics.ascent());

    painter.setPen(palette.text().color());
    int flags = QWidgetLineControl::DrawText;
    if (control->hasSelectedText()) {
        flags |= QWidgetLineControl::DrawSelections;
        if (control->palette() != palette || control->palette().currentColorGroup() != palette.currentColorGroup())
            control->setPalette(palette);
    }
    if (d->cursorVisible && !control->isReadOnly())
        flags |= QWidgetLineControl::DrawCursor;
    control->setCursorWidth(style->pixelMetric(QStyle::PM_TextCursorWidth, &Panel, &Edit));
    control->draw(&painter, origin, contents, flags);
    return true;
}

#else

bool LongLineEditPaintAvailable()
{
    return false;
}

bool PaintLongLineEdit(QLineEdit&, const QStyleOptionFrame&)
{
    return false;
}

#endif

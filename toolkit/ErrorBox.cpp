#include "toolkit/ErrorBox.h"

#include "toolkit/SysUtils.h"
#include "toolkit/WrappingLabel.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// Room left for the window manager's frame around the box until its real frame is known.
constexpr int kFrameWidthAllowance = 16;
constexpr int kFrameHeightAllowance = 48;

QRect availableGeometry(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// The largest size of the box, its frame left out.
QSize largestBox(const QRect& available)
{
    return QSize(std::max(available.width() - kFrameWidthAllowance, 1),
                 std::max(available.height() - kFrameHeightAllowance, 1));
}

} // namespace

QString ErrorBox::ShownText(const QString& message)
{
    if (message.size() <= kLongestShown)
        return message;
    qsizetype head = kLongestShown / 2;
    qsizetype tail = kLongestShown / 2;
    // Neither part ends or starts inside a surrogate pair.
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(message.size() - tail).isLowSurrogate())
        --tail;
    return message.left(head) + QStringLiteral("\n\n[%1 characters left out]\n\n").arg(FormatCount(message.size() - head - tail))
           + message.right(tail);
}

ErrorBox::ErrorBox(const QString& title, const QString& message, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    FLabel = new WrappingLabel(ShownText(message));
    // Assistive technology reads the whole message, whatever is shown of it.
    FLabel->setAccessibleName(message);
    FArea = new QScrollArea(this);
    FArea->setFrameShape(QFrame::NoFrame);
    FArea->setAccessibleName(QStringLiteral("Message"));
    FArea->setWidgetResizable(true);
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArea->setWidget(FLabel);
    FArea->viewport()->setAutoFillBackground(false);
    FLabel->setAutoFillBackground(false);

    // The message takes the place of the box's own label in its layout. Should the box be laid
    // out in a way not foreseen here, the area goes below the box's own widgets.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    QLabel* own = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"), Qt::FindDirectChildrenOnly);
    const int index = grid && own ? grid->indexOf(own) : -1;
    if (index >= 0) {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(own);
        grid->addWidget(FArea, row, column, rowSpan, columnSpan);
        own->hide();
        // Out of the box, so that it is neither shown nor read out, and still holds the text.
        own->setParent(nullptr);
        FHiddenLabel.reset(own);
    } else if (grid) {
        grid->addWidget(FArea, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

ErrorBox::~ErrorBox()
{
    // The message box keeps a pointer to its own label until it is gone: the label goes with the
    // box's other children.
    if (FHiddenLabel)
        FHiddenLabel.release()->setParent(this);
}

void ErrorBox::showEvent(QShowEvent* event)
{
    fitToScreen();
    QMessageBox::showEvent(event);
    // The message box sizes itself as it is shown; it stays within the screen all the same.
    const QSize largest = largestBox(availableGeometry(this));
    if (width() > largest.width() || height() > largest.height())
        setFixedSize(size().boundedTo(largest));
}

void ErrorBox::fitToScreen()
{
    QLayout* boxLayout = layout();
    if (!boxLayout)
        return;
    const QRect available = availableGeometry(this);
    const int maxWidth = largestBox(available).width();
    const int maxHeight = largestBox(available).height();

    // What the box needs around the message area: margins, the icon, the button.
    FArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArea->setFixedSize(0, 0);
    boxLayout->activate();
    const QSize around = boxLayout->totalMinimumSize();

    // A short message keeps its own width; a long one wraps at half the screen's width, and
    // never beyond what the screen leaves. Only what the box can show when it opens is
    // measured: the lines that fit into its height, each until it is as wide as the box can
    // be, and the lines it wraps into until they fill that height. A message of any length so
    // costs a screenful here; it is laid out once, at the width it is shown.
    const int widest = std::max(maxWidth - around.width(), 1);
    const int tallest = std::max(maxHeight - around.height(), 1);
    const int shownLines = tallest / std::max(FLabel->fontMetrics().height(), 1) + 1;
    int textWidth = std::clamp(FLabel->naturalWidthUpTo(std::max(available.width() / 2, 250), shownLines), 1, widest);
    const bool scrolls = FLabel->tallerThan(textWidth, tallest);
    int areaHeight = scrolls ? tallest : FLabel->heightForWidth(textWidth);
    int scrollBarWidth = 0;
    if (scrolls) {
        // Taller than the screen: the message scrolls, beside a scroll bar that takes its width.
        scrollBarWidth = FArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FArea->verticalScrollBar());
        textWidth = std::max(textWidth - scrollBarWidth, 1);
        if (textWidth + scrollBarWidth > widest)
            textWidth = std::max(widest - scrollBarWidth, 1);
        areaHeight = tallest;
    }
    // The bar is there exactly when the message is taller than the area. Left to decide by
    // itself, the area would measure the message at the width its bar leaves and keep a bar
    // that a message of one line does not need.
    FArea->setVerticalScrollBarPolicy(scrollBarWidth > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The area is a tab stop only while it scrolls, for the keys that scroll it; a message that
    // fits leaves OK the only stop, and a screen reader never lands on a silent one.
    FArea->setFocusPolicy(scrollBarWidth > 0 ? Qt::StrongFocus : Qt::NoFocus);
    FArea->setFixedSize(textWidth + scrollBarWidth, areaHeight);
    boxLayout->activate();
}

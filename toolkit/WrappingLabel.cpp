#include "toolkit/WrappingLabel.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Inside a word, a place to break comes after this many characters at most.
constexpr int kLongestPiece = 8;

// The natural width of a line is measured this many characters at a time, so that measuring
// stops soon after the line is known to be wide enough.
constexpr qsizetype kMeasuredPiece = 256;

// The text as it is laid out. QTextLayout breaks lines at line separators, not at line feeds.
// Breaking a word that is longer than a line costs QTextLayout time in proportion to the rest of
// the word at each line, which for a word of many thousand characters takes seconds: long words
// are given invisible places to break (zero-width spaces) every few characters, so that the
// cost stays in proportion to the text. Lines then end at one of those places, a few characters
// short of the width at most, or anywhere when a piece itself is wider than a line.
QString layoutText(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / kLongestPiece + 1);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += QChar(QChar::LineSeparator);
            run = 0;
            continue;
        }
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestPiece && !c.isLowSurrogate() && !c.isMark()) {
            result += QChar(0x200B);
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    // Assistive technology reads the label's name; given explicitly, no character of it is taken
    // for a mnemonic marker.
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappingLabel::~WrappingLabel() = default;

int WrappingLabel::layOut(QTextLayout& layout, int width, int stopBelow) const
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setText(layoutText(text()));
    layout.setFont(font());
    layout.setTextOption(option);
    const QFontMetricsF metrics(font());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width > 0)
            line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += metrics.height();
        if (y > stopBelow)
            break;
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(y));
}

const QTextLayout& WrappingLabel::layoutAt(int width) const
{
    const QString current = text();
    if (!FLayout || FLayoutWidth != width || FLayoutFont != font() || FLayoutFont.key() != font().key()
        || FLayoutText.constData() != current.constData() || FLayoutText.size() != current.size()) {
        FLayout = std::make_unique<QTextLayout>();
        FLayoutHeight = layOut(*FLayout, width);
        FLayoutText = current;
        FLayoutFont = font();
        FLayoutWidth = width;
    }
    return *FLayout;
}

int WrappingLabel::naturalWidth() const
{
    const QString current = text();
    const QMargins m = contentsMargins();
    if (FNaturalWidth >= 0 && FNaturalFont == font() && FNaturalFont.key() == font().key()
        && FNaturalText.constData() == current.constData() && FNaturalText.size() == current.size())
        return FNaturalWidth + m.left() + m.right();
    QTextLayout layout;
    layOut(layout, 0);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    FNaturalText = current;
    FNaturalFont = font();
    FNaturalWidth = static_cast<int>(std::ceil(widest));
    return FNaturalWidth + m.left() + m.right();
}

int WrappingLabel::naturalWidthUpTo(int atMost, int lines) const
{
    const QMargins m = contentsMargins();
    const qreal limit = atMost - m.left() - m.right();
    const QFontMetricsF metrics(font());
    const QString current = text();
    qreal widest = 0;
    qsizetype start = 0;
    for (int line = 0; line < lines && start <= current.size() && widest < limit; ++line) {
        qsizetype end = start;
        while (end < current.size() && current.at(end) != u'\r' && current.at(end) != u'\n')
            ++end;
        // The line in pieces, until it is as wide as the limit. A piece ends after a space
        // where it has one, so that letters are measured with the letters they join; in a run
        // without spaces, never before a character that belongs to the one before it (a low
        // surrogate, a mark).
        qreal width = 0;
        for (qsizetype from = start; from < end && width < limit;) {
            qsizetype to = std::min(from + kMeasuredPiece, end);
            if (to < end) {
                qsizetype space = to;
                while (space > from && current.at(space - 1) != u' ')
                    --space;
                if (space > from)
                    to = space;
            }
            while (to < end && (current.at(to).isLowSurrogate() || current.at(to).isMark()))
                ++to;
            width += metrics.horizontalAdvance(current.mid(from, to - from));
            from = to;
        }
        widest = std::max(widest, width);
        if (end < current.size() && current.at(end) == u'\r' && end + 1 < current.size() && current.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    if (widest >= limit)
        return atMost;
    return std::min(static_cast<int>(std::ceil(widest)) + m.left() + m.right(), atMost);
}

bool WrappingLabel::tallerThan(int width, int height) const
{
    const QMargins m = contentsMargins();
    const int inner = height - m.top() - m.bottom();
    QTextLayout layout;
    return layOut(layout, std::max(width - m.left() - m.right(), 1), inner) > inner;
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    layoutAt(std::max(width - m.left() - m.right(), 1));
    return FLayoutHeight + m.top() + m.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    // The text's natural size, within the screen: what a view can show of it. A scroll area
    // asks for it as soon as it is given the label, and a long text would otherwise be laid out
    // whole, at a width nobody shows it at.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = shown ? shown->availableGeometry().size() : QSize(640, 480);
    const QString current = text();
    if (FHintSize.isValid() && FHintScreen == screenSize && FHintFont == font() && FHintFont.key() == font().key()
        && FHintText.constData() == current.constData() && FHintText.size() == current.size())
        return FHintSize;
    const int lines = screenSize.height() / std::max(fontMetrics().height(), 1) + 1;
    const int width = std::max(naturalWidthUpTo(screenSize.width(), lines), 1);
    const int height = tallerThan(width, screenSize.height()) ? screenSize.height() : heightForWidth(width);
    FHintSize = QSize(width, height);
    FHintScreen = screenSize;
    FHintFont = font();
    FHintText = current;
    return FHintSize;
}

QSize WrappingLabel::minimumSizeHint() const
{
    // Any width will do, and the height follows the width: a few characters by one line.
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * 4 + m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom());
}

void WrappingLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const QTextLayout& layout = layoutAt(std::max(area.width(), 1));
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft(), {}, event->rect());
}

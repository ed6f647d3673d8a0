#include "text/LineLayout.h"

#include "text/EmojiFont.h"

#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

#include <limits>

namespace text {

std::unique_ptr<QTextLayout> LineLayout::firstLine(const QFont& font, const QString& text, bool rightToLeft)
{
    return layOut(font, text, rightToLeft, 1);
}

std::unique_ptr<QTextLayout> LineLayout::lines(const QFont& font, const QString& text, bool rightToLeft)
{
    return layOut(font, text, rightToLeft, std::numeric_limits<int>::max());
}

std::unique_ptr<QTextLayout> LineLayout::layOut(const QFont& font, const QString& text, bool rightToLeft,
                                                int mostLines)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Each line starts at the origin whatever its direction, as drawText starts it.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(EmojiFont::formats(text, font));
    // Keep the shaped glyphs: drawing again uses them.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (int made = 0; made < mostLines; ++made) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, -line.ascent())); // each line's origin on its baseline
    }
    layout->endLayout();
    return layout;
}

} // namespace text

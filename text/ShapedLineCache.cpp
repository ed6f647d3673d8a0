#include "text/ShapedLineCache.h"

#include "text/EmojiFont.h"

#include <QPainter>
#include <QTextLayout>

namespace text {

ShapedLineCache::ShapedLineCache(const QFont& font) : FFont(font) {}

ShapedLineCache::~ShapedLineCache() = default;

std::unique_ptr<QTextLayout> ShapedLineCache::layOut(const QFont& font, const QString& text, bool rightToLeft)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The line starts at the origin whatever its direction, as drawText starts it.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(EmojiFont::formats(text, font));
    // Keep the shaped glyphs: drawing again uses them.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent())); // the layout's origin on the baseline
    layout->endLayout();
    return layout;
}

void ShapedLineCache::draw(QPainter& painter, QPointF origin, const QString& text, bool rightToLeft)
{
    // A layout ends its line at a line or paragraph separator, where drawText draws on; a line
    // with one is drawn as drawText draws it, and not kept.
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
        painter.save();
        painter.setFont(FFont);
        painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(origin, text);
        painter.restore();
        return;
    }
    if (text.size() > kLongest) {
        layOut(FFont, text, rightToLeft)->draw(&painter, origin);
        return;
    }
    QHash<QString, std::list<Line>::iterator>& byText = FByText[rightToLeft];
    auto found = byText.constFind(text);
    if (found != byText.constEnd()) {
        FLines.splice(FLines.begin(), FLines, found.value());
    } else {
        if (FLines.size() == kLines) {
            FByText[FLines.back().rightToLeft].remove(FLines.back().text);
            FLines.pop_back();
        }
        FLines.push_front(Line{text, rightToLeft, layOut(FFont, text, rightToLeft)});
        byText.insert(text, FLines.begin());
    }
    FLines.front().layout->draw(&painter, origin);
}

void ShapedLineCache::clear()
{
    FByText[0].clear();
    FByText[1].clear();
    FLines.clear();
}

} // namespace text

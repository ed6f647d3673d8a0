/*
 * Finds once an installed colour emoji family and builds the fonts and format ranges that set
 * emoji presentation sequences in it alone. family() keeps its answer in a function-local static,
 * so the font database is searched and test glyphs drawn only on the first call. beside(),
 * inText() and formats() all rest on that answer. formats() walks the text with
 * EmojiSequence::lengthAt, stepping one unit where no sequence starts.
 */
#include "text/EmojiFont.h"

#include "text/EmojiSequence.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

namespace text {

namespace {

// Whether family draws a smiling face in colour, on its own.
bool drawsInColour(const QString& family)
{
    QFont font(family);
    font.setPixelSize(32);
    // Without this, a family lacking the glyph could borrow it from another font and pass the
    // test.
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(4, 38), QString::fromUtf16(u"\U0001F600"));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Black antialiased text on white gives greys with equal channels; a spread over 64
            // means colour, as (200,40,40) spreads 160 where (128,128,128) spreads 0.
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 64)
                return true;
        }
    }
    return false;
}

QString findFamily()
{
    // Colour emoji fonts say so in their names; the first that draws in colour is taken.
    QStringList candidates;
    for (const QString& family : QFontDatabase::families()) {
        if (family.contains(u"emoji", Qt::CaseInsensitive))
            candidates.push_back(family);
    }
    // true > false puts names containing "color" first; the stable sort keeps the database's order
    // within each group.
    std::stable_sort(candidates.begin(), candidates.end(), [](const QString& a, const QString& b) {
        return a.contains(u"color", Qt::CaseInsensitive) > b.contains(u"color", Qt::CaseInsensitive);
    });
    for (const QString& family : candidates) {
        if (drawsInColour(family))
            return family;
    }
    return QString();
}

} // namespace

const QString& EmojiFont::family()
{
    static const QString found = findFamily();
    return found;
}

QFont EmojiFont::beside(const QFont& textFont)
{
    QFont font = textFont;
    font.setFamilies({family()});
    font.setStyleStrategy(QFont::StyleStrategy(textFont.styleStrategy() | QFont::NoFontMerging));
    return font;
}

bool EmojiFont::inText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The family is asked for only once a sequence is found, so text without emoji never
        // starts the search.
        if (EmojiSequence::lengthAt(text, i) > 0)
            return !family().isEmpty();
    }
    return false;
}

QList<QTextLayout::FormatRange> EmojiFont::formats(QStringView text, const QFont& font)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!inText(text))
        return ranges;
    const QFont emoji = beside(font);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = EmojiSequence::lengthAt(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = int(i);
        range.length = int(length);
        range.format.setFont(emoji);
        ranges.push_back(range);
        // Jumping past the whole sequence keeps a chain's later pictures from becoming ranges of
        // their own.
        i += length;
    }
    return ranges;
}

} // namespace text

#include "platform/TextEngine.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <climits>

namespace platform {

namespace {

constexpr std::int32_t pixelsFromFixed(std::int64_t fixed)
{
    // Round up to whole pixels, as the text service reports widths.
    return static_cast<std::int32_t>(std::min<std::int64_t>((fixed + 63) >> 6, INT_MAX));
}

bool isLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Calls onHardLine(segmentStart, segmentEnd) for each hard line of text.
template <typename Emit>
void forEachHardLine(QStringView text, Emit&& onHardLine)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (!isLineBreak(c)) {
            ++i;
            continue;
        }
        onHardLine(start, i);
        // CR-LF and LF-CR are one break; CR-CR and LF-LF are two.
        qsizetype next = i + 1;
        if (next < n && isLineBreak(text[next].unicode()) && text[next].unicode() != c)
            ++next;
        i = start = next;
        if (start == n)
            return; // a break at the very end adds no empty line
    }
    onHardLine(start, n);
}

// Greedy filling of one hard line [begin, end). widthOf(a, b) gives the width in pixels of
// text[a, b); calls for one line come with the same a and growing b. emitLine(start, end, width)
// receives each line.
template <typename WidthOf, typename EmitLine>
void fillLines(QStringView text, qsizetype begin, qsizetype end, int maxWidth, WidthOf&& widthOf,
               EmitLine&& emitLine)
{
    qsizetype lineStart = begin;
    for (;;) {
        qsizetype best = -1;
        int bestWidth = 0;
        qsizetype j = lineStart + 1;
        for (; j < end; ++j) {
            if (text[j].unicode() != u' ')
                continue;
            const int w = widthOf(lineStart, j);
            if (w > maxWidth && best >= 0)
                break;
            best = j;
            bestWidth = w;
            if (w > maxWidth)
                break; // the first word alone is too wide: it takes its own line
        }
        if (j >= end) {
            const int w = widthOf(lineStart, end);
            if (w <= maxWidth || best < 0) {
                emitLine(lineStart, end, w);
                return;
            }
        }
        emitLine(lineStart, best, bestWidth);
        lineStart = best + 1;
        if (lineStart >= end)
            return; // the space at the break was the last character
    }
}

} // namespace

std::shared_ptr<const TextEngine> TextEngine::ForFont(const QFont& font)
{
    static QHash<QString, std::shared_ptr<const TextEngine>> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    auto engine = std::make_shared<const TextEngine>(font);
    cache.insert(key, engine);
    return engine;
}

TextEngine::TextEngine(const QFont& font) : FFont(font)
{
    FFont.setKerning(false);
    FFont.setStyleStrategy(QFont::StyleStrategy(FFont.styleStrategy() | QFont::PreferNoShaping));
    // A line is as high as the font's rounded ascent and descent, without external leading.
    const QFontMetrics lineMetrics(FFont);
    FAscent = lineMetrics.ascent();
    FLineHeight = lineMetrics.ascent() + lineMetrics.descent();
    const QFontMetricsF metrics(FFont);

    FAdvance.fill(kNotInTable);
    auto addRange = [&](char16_t first, char16_t last) {
        for (char16_t c = first; c <= last; ++c)
            FAdvance[c] = static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(QChar(c)) * 64));
    };
    addRange(0x20, 0x7E);
    addRange(0xA0, kTableEnd - 1);
    FAdvance[0xAD] = kNotInTable; // the soft hyphen's width depends on where the line breaks
    FAdvance[u'\t'] = 0;
    FAdvance[u'\r'] = 0;
    FAdvance[u'\n'] = 0;
}

int TextEngine::tableWidth(QStringView text) const
{
    std::int64_t sum = 0;
    for (QChar c : text)
        sum += FAdvance[c.unicode()];
    return pixelsFromFixed(sum);
}

bool TextEngine::hasTableAdvances(QStringView text) const
{
    for (QChar c : text) {
        if (tableAdvance(c.unicode()) == kNotInTable)
            return false;
    }
    return true;
}

QString TextEngine::lineText(QStringView text, const TextLine& line)
{
    return withoutTabs(text.mid(line.start, line.length));
}

QString TextEngine::withoutTabs(QStringView run)
{
    if (!run.contains(u'\t'))
        return run.toString();
    QString result;
    result.reserve(run.size());
    for (QChar c : run) {
        if (c != u'\t')
            result.append(c);
    }
    return result;
}

int TextEngine::qtWidth(QStringView run) const
{
    const QString drawn = withoutTabs(run);
    if (drawn.isEmpty())
        return 0;
    const qreal advance = QFontMetricsF(FFont).horizontalAdvance(drawn);
    return static_cast<int>(std::min<qreal>(std::ceil(advance), INT_MAX));
}

// Widths from the table of advances. The words of a line are summed once each, except those
// after the last break that fits, which the next line sums again.
class TextEngine::TableWidth
{
public:
    TableWidth(const TextEngine& engine, QStringView text) : FEngine(engine), FText(text) {}

    int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
        }
        for (; FEnd < b; ++FEnd)
            FSum += FEngine.FAdvance[FText[FEnd].unicode()];
        return pixelsFromFixed(FSum);
    }

private:
    const TextEngine& FEngine;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
};

template <typename WidthOf, typename EmitLine>
void TextEngine::layout(QStringView text, int maxWidth, WidthOf&& widthOf, EmitLine&& emitLine)
{
    forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
        fillLines(text, begin, end, maxWidth, widthOf, emitLine);
    });
}

TextExtent TextEngine::measure(QStringView text, int maxWidth) const
{
    // Most texts are printable ASCII without a space: one line at any width, as wide as the sum
    // of their advances. The first loop finds that out without branching, so it runs wide.
    char16_t highest = 0;
    char16_t lowest = 0xFFFF;
    for (QChar c : text) {
        highest = std::max(highest, c.unicode());
        lowest = std::min(lowest, c.unicode());
    }
    if (highest < 0x7F && lowest > u' ')
        return TextExtent{tableWidth(text), 1};
    if (!hasTableAdvances(text))
        return measureWithQt(text, maxWidth);
    if (!text.contains(u' ') && !text.contains(u'\r') && !text.contains(u'\n'))
        return TextExtent{tableWidth(text), 1};

    TextExtent extent;
    layout(text, maxWidth, TableWidth(*this, text), [&](qsizetype, qsizetype, int width) {
        extent.width = std::max(extent.width, width);
        ++extent.lines;
    });
    return extent;
}

TextExtent TextEngine::measureWithQt(QStringView text, int maxWidth) const
{
    TextExtent extent;
    auto widthOf = [&](qsizetype a, qsizetype b) { return qtWidth(text.mid(a, b - a)); };
    layout(text, maxWidth, widthOf, [&](qsizetype, qsizetype, int width) {
        extent.width = std::max(extent.width, width);
        ++extent.lines;
    });
    return extent;
}

void TextEngine::breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const
{
    auto emitLine = [&](qsizetype start, qsizetype stop, int width) {
        lines.push_back(TextLine{start, stop - start, width});
    };
    if (hasTableAdvances(text)) {
        layout(text, maxWidth, TableWidth(*this, text), emitLine);
    } else {
        auto widthOf = [&](qsizetype a, qsizetype b) { return qtWidth(text.mid(a, b - a)); };
        layout(text, maxWidth, widthOf, emitLine);
    }
}

} // namespace platform

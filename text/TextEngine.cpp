/*
 * Finds the engine for a font, breaks text into lines and measures it. measure, breakLines and
 * linesOf all go through layout. A text of kRemembered units or more is held in a remembered
 * Paragraph: its hard lines, breaks and sums outlive one width, and its lines are replayed at the
 * same width. A shorter text is split into hard lines and broken anew into stack buffers. Each
 * hard line goes through layoutHardLine, which finds breaks only when the line might not fit. Each
 * emitted line gets its heights from FHeights before the caller sees it.
 */
#include "text/TextEngine.h"

#include "text/BreakOpportunities.h"
#include "text/LineBreaker.h"
#include "text/Paragraph.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

namespace text {


std::shared_ptr<const TextEngine> TextEngine::ForFont(const QFont& font)
{
    // Keyed by QFont::key, so fonts that are equal in every attribute share one engine, and
    // entries are never removed.
    static QHash<QString, std::shared_ptr<const TextEngine>> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    auto engine = std::make_shared<const TextEngine>(font);
    cache.insert(key, engine);
    return engine;
}

namespace {

QFont withoutKerning(QFont font)
{
    font.setKerning(false);
    return font;
}

QFont unshaped(QFont font)
{
    // PreferNoShaping is added to the font's existing strategy bits rather than replacing them.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

} // namespace

// Members are built in their order of declaration, which puts both fonts before the tables made
// from them, and FGlyphs and FShapes before FMeasure and FRenderer, which take them.
TextEngine::TextEngine(const QFont& font)
    : FFont(unshaped(withoutKerning(font))), FShapedFont(withoutKerning(font)), FGlyphs(FFont), FShapes(FShapedFont),
      FMeasure(FGlyphs, FShapes), FRenderer(*this, FShapes)
{
    // A line is as high as the font's rounded ascent and descent, without external leading.
    const QFontMetrics lineMetrics(FFont);
    FAscent = lineMetrics.ascent();
    FLineHeight = lineMetrics.ascent() + lineMetrics.descent();
    // Built last because it takes FAscent and FLineHeight, which are only set just above.
    FHeights = std::make_unique<const LineHeights>(FShapedFont, FAscent, FLineHeight, FShapes);
}

bool TextEngine::hasTableAdvances(QStringView text) const
{
    return GlyphTable::measures(text);
}

bool TextEngine::drawsFromTables(QStringView text) const
{
    return GlyphTable::draws(text);
}

void TextEngine::forget() const
{
    // These caches are mutable, which is how a const engine can empty them.
    FShapes.clear();
    FParagraphs.clear();
    FRenderer.clear();
    FHeights->clear();
}

namespace {

// Whether a text has a space or a unit at or above U+0E00, where the first script written
// without spaces begins. The look goes in blocks of a fixed length, which the compiler turns
// into vector instructions; the last block ends at the text's end and may overlap the one before.
bool hasSpaceOrHighUnit(QStringView text)
{
    constexpr int kBlock = 16;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    const auto block = [](const char16_t* b) {
        unsigned found = 0;
        for (int k = 0; k < kBlock; ++k)
            found |= unsigned(b[k] == u' ') | unsigned(b[k] >= 0x0E00);
        return found != 0;
    };
    // With fewer units than one block, a block would read past the end, so they are checked one by
    // one.
    if (n < kBlock) {
        unsigned found = 0;
        for (qsizetype i = 0; i < n; ++i)
            found |= unsigned(p[i] == u' ') | unsigned(p[i] >= 0x0E00);
        return found != 0;
    }
    qsizetype i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        if (block(p + i))
            return true;
    }
    // For example, with n = 40 the blocks at 0 and 16 cover units 0 to 31, and the last block
    // reads 24 to 39, looking at 24 to 31 a second time.
    return i < n && block(p + n - kBlock);
}

} // namespace

bool TextEngine::mayBreak(QStringView text)
{
    // A quick reject for the common case. The exact check below looks for a space, a surrogate, or
    // a unit that CharClass marks Spaceless.
    if (!hasSpaceOrHighUnit(text))
        return false;
    for (QChar c : text) {
        if (c == u' ' || c.isSurrogate() || (CharClass::of(c.unicode()) & CharClass::Spaceless))
            return true;
    }
    return false;
}

// Counting first lets a line with no invisible units, the common case, be copied in one step.
// Otherwise the result is reserved at its exact size; for example, "a", tab, "b" gives hidden = 1
// and "ab".
QString TextEngine::lineText(QStringView text, const TextLine& line)
{
    const QStringView run = text.sliced(line.start, line.length);
    qsizetype hidden = 0;
    for (QChar c : run)
        hidden += CharClass::isInvisible(c.unicode());
    if (hidden == 0)
        return run.toString();
    QString result;
    result.reserve(run.size() - hidden);
    for (QChar c : run) {
        if (!CharClass::isInvisible(c.unicode()))
            result.append(c);
    }
    return result;
}


template <typename WidthOf, typename Alone, typename Breaks, typename Sums, typename EmitLine>
void TextEngine::layoutHardLine(QStringView text, HardLine& line, int maxWidth, WidthOf& widthOf, Alone& alone,
                                Breaks& breaks, Sums& upTo, EmitLine& emitLine) const
{
    const qsizetype begin = line.begin;
    const qsizetype end = line.end;
    // An empty hard line still yields one line of width 0.
    if (begin == end) {
        emitLine(begin, end, 0);
        return;
    }
    // A line written without spaces that fits needs no breaks, and is measured as one run: the
    // places where it may break split it into pieces only where it is broken.
    if (line.spaceless) {
        // A negative wholeWidth means not measured yet. It is kept in line, so a remembered
        // paragraph measures it once across all widths.
        if (line.wholeWidth < 0)
            line.wholeWidth = widthOf(begin, end);
        if (line.wholeWidth <= maxWidth) {
            emitLine(begin, end, line.wholeWidth);
            return;
        }
    }
    // The breaks of all hard lines share one vector. Each line records its slice through
    // firstBreak and breakCount, so its breaks are found only once.
    if (!line.breaksFound) {
        line.firstBreak = std::uint32_t(breaks.size());
        BreakOpportunities::find(text, begin, end, line.spaceless, !PieceMeasure::ofSimpleCharacters(line), breaks);
        line.breakCount = std::uint32_t(std::size_t(breaks.size()) - line.firstBreak);
        if (line.breakCount > 0) {
            // upTo is sized once to the whole text plus one and indexed by position, so each hard
            // line writes only its own range.
            if (upTo.empty())
                upTo.resize(text.size() + 1);
            widthOf.widthsUpTo(begin, end, breaks.data() + line.firstBreak, line.breakCount, upTo.data());
        }
        line.breaksFound = true;
    }
    if (line.breakCount == 0) {
        // One line at any width.
        if (line.wholeWidth < 0)
            line.wholeWidth = widthOf(begin, end);
        emitLine(begin, end, line.wholeWidth);
        return;
    }
    // LineBreaker fills lines greedily from the sums up to each break and calls emitLine for each
    // line.
    LineBreaker::fill(BreakSums{text, begin, end, breaks.data() + line.firstBreak, line.breakCount, upTo.data()},
                      maxWidth, alone, emitLine);
}

Paragraph& TextEngine::paragraphOf(QStringView text) const
{
    for (std::size_t k = 0; k < FParagraphs.size(); ++k) {
        const QStringView known = FParagraphs[k]->text();
        if (known.size() == text.size() && known == text) {
            // Rotating [0, k+1) brings entry k to the front and keeps the others in their order,
            // so the list stays most recently used first.
            std::rotate(FParagraphs.begin(), FParagraphs.begin() + std::ptrdiff_t(k),
                        FParagraphs.begin() + std::ptrdiff_t(k) + 1);
            return *FParagraphs.front();
        }
    }
    auto paragraph = std::make_unique<Paragraph>(text);
    // Hard lines are found in the paragraph's own text, as every later step of layout uses it,
    // rather than in the caller's text.
    FMeasure.forEachHardLine(paragraph->text(), [&](const HardLine& line) { paragraph->hardLines.push_back(line); });
    // When kParagraphs are held, the last one, used longest ago, is dropped.
    if (FParagraphs.size() == kParagraphs)
        FParagraphs.pop_back();
    FParagraphs.insert(FParagraphs.begin(), std::move(paragraph));
    return *FParagraphs.front();
}

template <typename EmitLine>
void TextEngine::layout(QStringView text, int maxWidth, EmitLine&& emitLine) const
{
    // Positions and break counts are held in 32 bits, so longer texts take the unremembered path.
    if (text.size() >= kRemembered && text.size() < qsizetype(UINT32_MAX)) {
        Paragraph& paragraph = paragraphOf(text);
        if (paragraph.brokenWidth != maxWidth) {
            const QStringView own = paragraph.text();
            // brokenWidth is set to maxWidth only once every hard line is filled; until then -1
            // marks broken as incomplete.
            paragraph.brokenWidth = -1;
            paragraph.broken.clear();
            char32_t unitsBelow = LineHeights::kAnyUnits;
            auto keep = [&](qsizetype start, qsizetype stop, int width) {
                paragraph.broken.push_back(TextLine{start, stop - start, width});
                FHeights->fill(own, paragraph.broken.back(), paragraph.heights, unitsBelow);
            };
            for (HardLine& line : paragraph.hardLines) {
                // keep reads unitsBelow through its capture, so it must be set before each hard
                // line is laid out.
                unitsBelow = PieceMeasure::unitsBelow(line);
                FMeasure.measureWith(own, line, &paragraph, [&](auto& widthOf, auto& alone) {
                    layoutHardLine(own, line, maxWidth, widthOf, alone, paragraph.breaks, paragraph.upTo, keep);
                });
            }
            paragraph.brokenWidth = maxWidth;
        }
        // At the same width, the kept lines are replayed without measuring anything.
        for (const TextLine& line : paragraph.broken)
            emitLine(line);
        return;
    }
    // A short text's breaks and sums are found anew each time, in room on the stack: a text
    // has at most one break per character.
    QVarLengthArray<std::uint32_t, kRemembered> breaks;
    // upTo holds one sum per position plus one past the end, hence kRemembered + 1.
    QVarLengthArray<std::int64_t, kRemembered + 1> upTo;
    char32_t unitsBelow = LineHeights::kAnyUnits;
    auto emitMeasured = [&](qsizetype start, qsizetype stop, int width) {
        TextLine line{start, stop - start, width};
        FHeights->fill(text, line, unitsBelow);
        emitLine(line);
    };
    // The hard line is a copy here, because layoutHardLine writes wholeWidth and break counts into
    // it and nothing keeps it afterwards.
    FMeasure.forEachHardLine(text, [&](HardLine line) {
        unitsBelow = PieceMeasure::unitsBelow(line);
        FMeasure.measureWith(text, line, nullptr, [&](auto& widthOf, auto& alone) {
            layoutHardLine(text, line, maxWidth, widthOf, alone, breaks, upTo, emitMeasured);
        });
    });
}

TextExtent TextEngine::measure(QStringView text, int maxWidth) const
{
    // Most texts are printable ASCII without a space: one line at any width.
    if (const int alone = FMeasure.aloneWidth(text); alone >= 0)
        return TextExtent{alone, 1, FLineHeight};

    // Gathers the widest line, the line count, the heights and the ink room from each line as
    // layout emits it.
    LineHeights::Sum sum(*FHeights);
    layout(text, maxWidth, [&](const TextLine& line) { sum.add(line); });
    return sum.extent();
}

void TextEngine::breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const
{
    layout(text, maxWidth, [&](const TextLine& line) { lines.push_back(line); });
}

const std::vector<TextLine>& TextEngine::linesOf(QStringView text, int maxWidth, std::vector<TextLine>& scratch) const
{
    // Unlike breakLines, which appends, linesOf clears first, so scratch holds only this text's
    // lines.
    scratch.clear();
    breakLines(text, maxWidth, scratch);
    return scratch;
}

} // namespace text

#include "text/TextEngine.h"

#include "text/BreakOpportunities.h"
#include "text/LineBreaker.h"
#include "text/OverlongRun.h"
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


// Each kind of hard line has its measure, which gives the sums of a hard line (widthsUpTo) and
// measures a line laid out alone (operator(), for growing ends, each call summing only what it
// adds), as LineBreaker asks for them. The script-context rule is written in these two places
// only: in a line laid out alone, a character of no script of its own takes the script of the
// nearest one before it in the line that has one, or, at the line's start, of the first one
// after it; in the sums of a hard line, of the one before it in the hard line.

// Widths of lines of Latin text, summed from one table. No character takes a context.
class TextEngine::LatinWidth
{
public:
    LatinWidth(const TextEngine& engine, QStringView text) : FLatin(engine.FGlyphs.latin()), FText(text) {}

    int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
        }
        for (; FEnd < b; ++FEnd)
            FSum += FLatin[FText[FEnd].unicode()];
        return pixelsFromFixed(FSum);
    }

    // Latin text has no context: every line measures alone.
    static bool startsAlone(qsizetype) { return true; }
    static bool settled() { return true; }
    std::int64_t fixedSum() const { return FSum; }

    // upTo[i]: the width in 1/64 pixel of [begin, i), for every i in [begin, end].
    void widthsUpTo(qsizetype begin, qsizetype end, const std::uint32_t*, std::size_t, std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        upTo[begin] = 0;
        for (qsizetype i = begin; i < end; ++i)
            upTo[i + 1] = sum += FLatin[FText[i].unicode()];
    }

private:
    const std::array<std::int32_t, GlyphTable::kLatinEnd>& FLatin;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
};

// Widths of lines of simple characters from the tables of advances, by script.
class TextEngine::TableWidth
{
public:
    TableWidth(const TextEngine& engine, QStringView text) : FEngine(engine), FText(text) {}

    [[gnu::always_inline]] int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
            FScript = CharClass::Common;
        }
        for (; FEnd < b; ++FEnd) {
            const char16_t c = FText[FEnd].unicode();
            const CharClass::Slot own = CharClass::slot(c);
            if (own != CharClass::Common && own != FScript) {
                if (FScript == CharClass::Common) {
                    // The first character with a script: what came before it takes that script.
                    FSum = 0;
                    for (qsizetype k = FStart; k < FEnd; ++k)
                        FSum += FEngine.advance(own, FText[k].unicode());
                }
                FScript = own;
            }
            FSum += FEngine.advance(FScript, c);
        }
        return pixelsFromFixed(FSum);
    }

    // A line that starts with a character of a script of its own measures as it does within
    // the hard line: its characters of no script take the same script either way.
    bool startsAlone(qsizetype a) const { return CharClass::slot(FText[a].unicode()) != CharClass::Common; }
    // Whether the line measured last has met a character of a script: from there on, its
    // characters take the scripts they take within the hard line. fixedSum() is its width in
    // 1/64 pixel.
    bool settled() const { return FScript != CharClass::Common; }
    std::int64_t fixedSum() const { return FSum; }

    // upTo[i]: the width in 1/64 pixel of [begin, i) within the hard line, for every i in
    // [begin, end]. Only differences from a place where a line is settled are widths of lines:
    // characters of no script at the very start are measured in no script here.
    void widthsUpTo(qsizetype begin, qsizetype end, const std::uint32_t*, std::size_t, std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        CharClass::Slot script = CharClass::Common;
        upTo[begin] = 0;
        for (qsizetype i = begin; i < end; ++i) {
            const char16_t c = FText[i].unicode();
            const CharClass::Slot own = CharClass::slot(c);
            if (own != CharClass::Common)
                script = own;
            upTo[i + 1] = sum += FEngine.advance(script, c);
        }
    }

private:
    const TextEngine& FEngine;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
    CharClass::Slot FScript = CharClass::Common;
};

// Widths of lines of shaped text: the sum of the advances of its words and spaces, each shaped
// once, after the script that comes before it in the line (the rule above, by piece).
class TextEngine::ShapedWidth
{
public:
    ShapedWidth(const TextEngine& engine, QStringView text) : FEngine(engine), FShapes(engine.FShapes), FText(text) {}

    int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
            FScript = QChar::Script_Common;
        }
        while (FEnd < b) {
            const qsizetype pieceEnd = nextPieceEnd(FEnd, b);
            const Shaper::Piece piece = pieceOf(FText.sliced(FEnd, pieceEnd - FEnd), FScript);
            if (!CharClass::hasScript(FScript) && CharClass::hasScript(piece.firstScript)) {
                // The first piece with a script: the pieces before it take that script.
                FSum = 0;
                for (qsizetype k = FStart; k < FEnd;) {
                    const qsizetype end = nextPieceEnd(k, FEnd);
                    FSum += pieceOf(FText.sliced(k, end - k), piece.firstScript).advance;
                    k = end;
                }
            }
            FSum += piece.advance;
            if (CharClass::hasScript(piece.lastScript))
                FScript = piece.lastScript;
            FEnd = pieceEnd;
        }
        return pixelsFromFixed(FSum);
    }

    // A line whose first piece starts with a character of a script measures as it does within
    // the hard line: that piece is shaped without context, and it gives the pieces after it the
    // same script either way.
    bool startsAlone(qsizetype a) const
    {
        qsizetype i = a;
        const char32_t c = CharClass::next(FText, i);
        return CharClass::hasScript(QChar::script(c)) && !QChar::isMark(c);
    }
    // Whether the line measured last has met a piece with a script: the pieces after it are
    // shaped after the same script as within the hard line. fixedSum() is its width in 1/64
    // pixel.
    bool settled() const { return CharClass::hasScript(FScript); }
    std::int64_t fixedSum() const { return FSum; }

    // upTo[i]: the width in 1/64 pixel of [begin, i) within the hard line, for each place i
    // where a line may start or end (the hard line's ends, and where each break ends a line and
    // resumes). Pieces are split there and at every space, as a line measured alone splits
    // them. Only differences from a place where a line is settled are widths of lines.
    void widthsUpTo(qsizetype begin, qsizetype end, const std::uint32_t* breaks, std::size_t count,
                    std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        upTo[begin] = 0;
        QChar::Script script = QChar::Script_Common;
        qsizetype at = begin;
        auto extendTo = [&](qsizetype limit) {
            while (at < limit) {
                const qsizetype pieceEnd = nextPieceEnd(at, limit);
                const Shaper::Piece piece = pieceOf(FText.sliced(at, pieceEnd - at), script);
                sum += piece.advance;
                if (CharClass::hasScript(piece.lastScript))
                    script = piece.lastScript;
                at = pieceEnd;
            }
            upTo[limit] = sum;
        };
        for (std::size_t k = 0; k < count; ++k) {
            const qsizetype at = breaks[k];
            extendTo(at);
            extendTo(FText[at] == u' ' ? at + 1 : at);
        }
        extendTo(end);
    }

private:
    // The piece text after text of script context. A piece of simple characters without Latin
    // letters that starts with one of a script of its own measures from the tables of advances
    // as shaping measures it (see hasTableAdvances), whatever comes before it, at a fraction of
    // the cost of looking it up: it is summed. Any other piece is shaped, once.
    Shaper::Piece pieceOf(QStringView piece, QChar::Script context) const
    {
        const CharClass::Slot first = CharClass::slot(piece[0].unicode());
        if (first > CharClass::Latin) {
            std::int64_t sum = 0;
            CharClass::Slot script = first;
            char16_t last = piece[0].unicode();
            qsizetype i = 0;
            for (; i < piece.size(); ++i) {
                const char16_t c = piece[i].unicode();
                const CharClass::Slot own = CharClass::slot(c);
                if (own == CharClass::NotSimple || own == CharClass::Latin)
                    break;
                if (own != CharClass::Common) {
                    script = own;
                    last = c;
                }
                sum += FEngine.advance(script, c);
            }
            if (i == piece.size()) {
                Shaper::Piece result;
                result.advance = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::int64_t(1) << 30));
                result.firstScript = QChar::script(char32_t(piece[0].unicode()));
                result.lastScript = QChar::script(char32_t(last));
                return result;
            }
        }
        return FShapes.piece(piece, context);
    }

    qsizetype nextPieceEnd(qsizetype from, qsizetype limit) const { return Shaper::pieceEnd(FText, from, limit); }

    const TextEngine& FEngine;
    Shaper& FShapes;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
    QChar::Script FScript = QChar::Script_Common;
};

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

namespace {

QFont withoutKerning(QFont font)
{
    font.setKerning(false);
    return font;
}

QFont unshaped(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

} // namespace

TextEngine::TextEngine(const QFont& font)
    : FFont(unshaped(withoutKerning(font))), FShapedFont(withoutKerning(font)), FGlyphs(FFont), FShapes(FShapedFont),
      FRenderer(*this, FShapes)
{
    // A line is as high as the font's rounded ascent and descent, without external leading.
    const QFontMetrics lineMetrics(FFont);
    FAscent = lineMetrics.ascent();
    FLineHeight = lineMetrics.ascent() + lineMetrics.descent();
}

namespace {

// What a scan of a text finds out about its characters.
struct TextClasses
{
    std::uint8_t flags = 0; // the union of their classes' flags
    bool simple = true;     // every character is simple
    bool latin = false;     // some character is a Latin letter
    bool supplementary = false;
    char16_t highest = 0;

    explicit TextClasses(QStringView text)
    {
        for (QChar c : text) {
            const std::uint8_t cls = CharClass::of(c.unicode());
            const auto slot = CharClass::Slot(cls & CharClass::SlotMask);
            flags |= cls;
            simple &= slot != CharClass::NotSimple;
            latin |= slot == CharClass::Latin;
            supplementary |= c.isHighSurrogate();
            highest = std::max(highest, c.unicode());
        }
    }

    bool tables() const { return simple && !((flags & CharClass::RightToLeft) && latin); }
};

} // namespace

bool TextEngine::hasTableAdvances(QStringView text) const
{
    return TextClasses(text).tables();
}

bool TextEngine::drawsFromTables(QStringView text) const
{
    const TextClasses classes(text);
    return classes.tables() && !(classes.flags & CharClass::RightToLeft);
}

void TextEngine::forget() const
{
    FShapes.clear();
    FParagraphs.clear();
    FRenderer.clear();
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
    return i < n && block(p + n - kBlock);
}

} // namespace

bool TextEngine::mayBreak(QStringView text)
{
    if (!hasSpaceOrHighUnit(text))
        return false;
    for (QChar c : text) {
        if (c == u' ' || c.isSurrogate() || (CharClass::of(c.unicode()) & CharClass::Spaceless))
            return true;
    }
    return false;
}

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


template <typename Visit>
void TextEngine::forEachMeasuredHardLine(QStringView text, Visit&& visit) const
{
    auto hardLine = [](qsizetype begin, qsizetype end, HardLine::Kind kind, bool spaceless) {
        HardLine line;
        line.begin = std::uint32_t(begin);
        line.end = std::uint32_t(end);
        line.kind = kind;
        line.spaceless = spaceless;
        return line;
    };
    const TextClasses classes(text);
    if (classes.tables() && FGlyphs.latinFast() && classes.highest < GlyphTable::kLatinEnd) {
        Paragraph::forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
            visit(hardLine(begin, end, HardLine::Latin, false));
        });
        return;
    }
    auto spacelessIn = [&](qsizetype begin, qsizetype end) {
        if (!(classes.flags & CharClass::Spaceless) && !classes.supplementary)
            return false;
        for (qsizetype i = begin; i < end;) {
            if (CharClass::isSpaceless(CharClass::next(text.first(end), i)))
                return true;
        }
        return false;
    };
    // A text drawn with the shaped font is shaped, but for its hard lines of simple characters
    // without Latin letters (which that font may join into ligatures): they still measure as
    // the tables say.
    Paragraph::forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
        const bool spaceless = spacelessIn(begin, end);
        bool tables = classes.tables();
        if (!tables) {
            const TextClasses line(text.sliced(begin, end - begin));
            tables = line.simple && !line.latin;
        }
        visit(hardLine(begin, end, tables ? HardLine::Table : HardLine::Shaped, spaceless));
    });
}

// The measures of the lines of one text, one for each kind of hard line.
struct TextEngine::Widths
{
    Widths(const TextEngine& engine, QStringView text) : latin(engine, text), table(engine, text), shaped(engine, text) {}
    LatinWidth latin;
    TableWidth table;
    ShapedWidth shaped;
};

namespace {

// A line laid out alone as widthOf measures it, from the widths a paragraph keeps of lines that
// start where their script is not settled: each is measured once, whatever the width.
template <typename WidthOf>
class KeptLeads
{
public:
    KeptLeads(WidthOf& widthOf, Paragraph& paragraph) : FWidthOf(widthOf), FParagraph(paragraph) {}

    bool startsAlone(qsizetype a)
    {
        if (FWidthOf.startsAlone(a))
            return true;
        FStart = a;
        FStep = 0;
        const auto found = FParagraph.leads.find(std::uint32_t(a));
        FLead = found != FParagraph.leads.end() ? &found->second : nullptr;
        return false;
    }

    int operator()(qsizetype a, qsizetype b)
    {
        if (a == FStart && FLead && FStep < FLead->count) {
            const Paragraph::LeadStep& step = FParagraph.leadSteps[FLead->first + FStep];
            if (step.at == std::uint32_t(b)) {
                ++FStep;
                FSettled = step.settled;
                FSum = step.width;
                return pixelsFromFixed(FSum);
            }
        }
        const int width = FWidthOf(a, b);
        FSettled = FWidthOf.settled();
        FSum = FWidthOf.fixedSum();
        if (a == FStart)
            keep(b);
        return width;
    }

    bool settled() const { return FSettled; }
    std::int64_t fixedSum() const { return FSum; }

private:
    // Keeps the width just measured as the next step of the lead from FStart.
    void keep(qsizetype b)
    {
        Paragraph::Lead& lead = FParagraph.leads[std::uint32_t(FStart)];
        FLead = &lead;
        if (FStep != lead.count || lead.count >= Paragraph::kLeadSteps)
            return;
        auto& steps = FParagraph.leadSteps;
        if (lead.first + lead.count != steps.size()) {
            // Its steps are not the last ones kept: they move to the end, where it can grow.
            const std::size_t first = steps.size();
            for (std::uint32_t i = 0; i < lead.count; ++i)
                steps.push_back(steps[lead.first + i]);
            lead.first = std::uint32_t(first);
        }
        steps.push_back(Paragraph::LeadStep{std::uint32_t(b), FSettled, FSum});
        ++lead.count;
        ++FStep;
    }

    WidthOf& FWidthOf;
    Paragraph& FParagraph;
    const Paragraph::Lead* FLead = nullptr;
    qsizetype FStart = -1;
    std::uint32_t FStep = 0;
    bool FSettled = false;
    std::int64_t FSum = 0;
};

} // namespace

template <typename Breaks, typename Sums, typename EmitLine>
void TextEngine::layoutHardLineOfKind(QStringView text, HardLine& line, int maxWidth, int limit, Widths& widths,
                                      Breaks& breaks, Sums& upTo, EmitLine& emitLine) const
{
    switch (line.kind) {
    case HardLine::Latin:
        return layoutHardLine(text, line, maxWidth, limit, widths.latin, widths.latin, breaks, upTo, emitLine);
    case HardLine::Table:
        return layoutHardLine(text, line, maxWidth, limit, widths.table, widths.table, breaks, upTo, emitLine);
    case HardLine::Shaped:
        return layoutHardLine(text, line, maxWidth, limit, widths.shaped, widths.shaped, breaks, upTo, emitLine);
    }
}

template <typename WidthOf, typename Alone, typename Breaks, typename Sums, typename EmitLine>
void TextEngine::layoutHardLine(QStringView text, HardLine& line, int maxWidth, int limit, WidthOf& widthOf,
                                Alone& alone, Breaks& breaks, Sums& upTo, EmitLine& emitLine) const
{
    // Only a run with no break is ever wider than the limit: it is broken within (see
    // OverlongRun), each of its lines measured on its own, as it is drawn.
    auto fitting = [&](qsizetype start, qsizetype stop, int width) {
        if (width <= limit) {
            emitLine(start, stop, width);
            return;
        }
        OverlongRun::fill(
            text, start, stop, limit,
            [&](qsizetype a, qsizetype b) {
                WidthOf own(*this, text);
                return own(a, b);
            },
            emitLine);
    };
    const qsizetype begin = line.begin;
    const qsizetype end = line.end;
    if (begin == end) {
        fitting(begin, end, 0);
        return;
    }
    // A line written without spaces that fits needs no breaks, and is measured as one run: the
    // places where it may break split it into pieces only where it is broken.
    if (line.spaceless) {
        if (line.wholeWidth < 0)
            line.wholeWidth = widthOf(begin, end);
        if (line.wholeWidth <= maxWidth) {
            fitting(begin, end, line.wholeWidth);
            return;
        }
    }
    if (!line.breaksFound) {
        line.firstBreak = std::uint32_t(breaks.size());
        BreakOpportunities::find(text, begin, end, line.spaceless, line.kind == HardLine::Shaped, breaks);
        line.breakCount = std::uint32_t(std::size_t(breaks.size()) - line.firstBreak);
        if (line.breakCount > 0) {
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
        fitting(begin, end, line.wholeWidth);
        return;
    }
    LineBreaker::fill(BreakSums{text, begin, end, breaks.data() + line.firstBreak, line.breakCount, upTo.data()},
                      maxWidth, alone, fitting);
}

Paragraph& TextEngine::paragraphOf(QStringView text) const
{
    for (std::size_t k = 0; k < FParagraphs.size(); ++k) {
        const QStringView known = FParagraphs[k]->text();
        if (known.size() == text.size() && known == text) {
            std::rotate(FParagraphs.begin(), FParagraphs.begin() + std::ptrdiff_t(k),
                        FParagraphs.begin() + std::ptrdiff_t(k) + 1);
            return *FParagraphs.front();
        }
    }
    auto paragraph = std::make_unique<Paragraph>(text);
    forEachMeasuredHardLine(paragraph->text(), [&](const HardLine& line) { paragraph->hardLines.push_back(line); });
    if (FParagraphs.size() == kParagraphs)
        FParagraphs.pop_back();
    FParagraphs.insert(FParagraphs.begin(), std::move(paragraph));
    return *FParagraphs.front();
}

template <typename EmitLine>
void TextEngine::layout(QStringView text, int maxWidth, int limit, EmitLine&& emitLine) const
{
    if (text.size() >= kRemembered && text.size() < qsizetype(UINT32_MAX)) {
        Paragraph& paragraph = paragraphOf(text);
        if (paragraph.brokenWidth != maxWidth || paragraph.brokenLimit != limit) {
            const QStringView own = paragraph.text();
            Widths widths(*this, own);
            paragraph.brokenWidth = -1;
            paragraph.broken.clear();
            auto keep = [&](qsizetype start, qsizetype stop, int width) {
                paragraph.broken.push_back(TextLine{start, stop - start, width});
            };
            KeptLeads<ShapedWidth> shaped(widths.shaped, paragraph);
            for (HardLine& line : paragraph.hardLines) {
                if (line.kind == HardLine::Shaped)
                    layoutHardLine(own, line, maxWidth, limit, widths.shaped, shaped, paragraph.breaks, paragraph.upTo,
                                   keep);
                else
                    layoutHardLineOfKind(own, line, maxWidth, limit, widths, paragraph.breaks, paragraph.upTo, keep);
            }
            paragraph.brokenWidth = maxWidth;
            paragraph.brokenLimit = limit;
        }
        for (const TextLine& line : paragraph.broken)
            emitLine(line.start, line.start + line.length, line.width);
        return;
    }
    // A short text's breaks and sums are found anew each time, in room on the stack: a text
    // has at most one break per character.
    QVarLengthArray<std::uint32_t, kRemembered> breaks;
    QVarLengthArray<std::int64_t, kRemembered + 1> upTo;
    Widths widths(*this, text);
    forEachMeasuredHardLine(text, [&](HardLine line) {
        layoutHardLineOfKind(text, line, maxWidth, limit, widths, breaks, upTo, emitLine);
    });
}

TextExtent TextEngine::measure(QStringView text, int maxWidth, int limit) const
{
    // Most texts are printable ASCII without a space: one line at any width within the limit.
    if (const int alone = FGlyphs.aloneAsciiWidth(text); alone >= 0 && alone <= limit)
        return TextExtent{alone, 1};

    TextExtent extent;
    layout(text, maxWidth, limit, [&](qsizetype, qsizetype, int width) {
        extent.width = std::max(extent.width, width);
        ++extent.lines;
    });
    return extent;
}

void TextEngine::breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines, int limit) const
{
    layout(text, maxWidth, limit, [&](qsizetype start, qsizetype stop, int width) {
        lines.push_back(TextLine{start, stop - start, width});
    });
}

const std::vector<TextLine>& TextEngine::linesOf(QStringView text, int maxWidth, std::vector<TextLine>& scratch,
                                                 int limit) const
{
    scratch.clear();
    breakLines(text, maxWidth, scratch, limit);
    return scratch;
}

} // namespace text

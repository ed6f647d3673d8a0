#pragma once

#include "text/CharClass.h"
#include "text/GlyphTable.h"
#include "text/LineBreaker.h"
#include "text/Paragraph.h"
#include "text/ScriptContext.h"
#include "text/Shaper.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>

namespace text {

// The measure of text, for one font: the advance of the text between two places a line may
// start or end, in the script context the line gives it (see ScriptContext), from the tables of
// advances (GlyphTable) for simple characters and from the shaper (Shaper) for anything else.
//
// It is the one place that knows how a hard line is measured (HardLine::Kind): a text of simple
// characters from the tables alone, each character's advance in the script before it; a text of
// Latin-1 and Latin Extended-A, where the font lets them measure the same in any script, from
// the Latin table alone, with no script walk at all; any other text piece by piece (the pieces
// Shaper::pieceEnd cuts), a piece of simple characters without Latin letters that starts with
// one of a script summed from the tables (as shaping measures it, at a fraction of the cost),
// every other piece shaped, once. Those who break lines ask it for a hard line's measure and
// use it, whatever its kind.
//
// A hard line's measure gives (see LineBreaker):
//  - widthsUpTo(begin, end, breaks, count, upTo): upTo[p] for the places p a line may start or
//    end, the width in 1/64 pixel of [begin, p) within the hard line, the items at its very start
//    in no script (only differences from a place where a line is settled are widths of lines);
//  - operator()(a, b): the width in pixels of the line [a, b) laid out alone, asked for growing
//    b, each call summing only what it adds; with startsAlone(a), settled() and fixedSum().
class PieceMeasure
{
public:
    PieceMeasure(const GlyphTable& glyphs, Shaper& shaper) : FGlyphs(glyphs), FShaper(shaper) {}

    // The width in pixels of a text that takes one line at any width and is measured at once
    // (printable ASCII without a space), or -1 for any other text.
    int aloneWidth(QStringView text) const { return FGlyphs.aloneAsciiWidth(text); }

    // Calls visit(hardLine) for each hard line of text, in order: where it lies, how it is
    // measured, whether a script written without spaces is in it.
    template <typename Visit>
    void forEachHardLine(QStringView text, Visit&& visit) const;

    // Whether the hard line is made of simple characters alone (its breaks need no shaping).
    static bool ofSimpleCharacters(const HardLine& line) { return line.kind != HardLine::Shaped; }
    // What the look that chose the hard line's kind found of its units: each is below this (see
    // LineHeights::fill).
    static char32_t unitsBelow(const HardLine& line)
    {
        return line.kind == HardLine::Latin ? GlyphTable::kLatinEnd : LineHeights::kAnyUnits;
    }

    // Calls use(widthOf, alone) with the measure of hard line `line` of text: widthOf gives its
    // sums and its width as one line, alone measures its lines laid out alone. kept: the
    // paragraph of a text that is remembered, which keeps the widths of lines that start before
    // their script is known where measuring them again costs more than looking them up (see
    // Paragraph::leads), or none.
    template <typename Use>
    void measureWith(QStringView text, const HardLine& line, Paragraph* kept, Use&& use) const;

    // The advance of the piece text set after text of script context, and the scripts of its
    // first and last characters that have one.
    Shaper::Piece piece(QStringView piece, QChar::Script context) const;

private:
    class LatinWidth;
    class TableWidth;
    class ShapedWidth;
    template <typename WidthOf>
    class KeptLeads;

    const GlyphTable& FGlyphs;
    Shaper& FShaper;
};

// Widths of lines of Latin text, summed from one table. No character takes a context.
class PieceMeasure::LatinWidth
{
public:
    LatinWidth(const GlyphTable& glyphs, QStringView text) : FLatin(glyphs.latin()), FText(text) {}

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

// Widths of lines of simple characters from the tables of advances, character by character.
class PieceMeasure::TableWidth
{
public:
    TableWidth(const GlyphTable& glyphs, QStringView text) : FGlyphs(glyphs), FText(text) {}

    [[gnu::always_inline]] int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
            FContext = SlotContext();
        }
        for (; FEnd < b; ++FEnd) {
            const char16_t c = FText[FEnd].unicode();
            if (FContext.pass(CharClass::slot(c))) {
                // The first character with a script: what came before it takes that script.
                FSum = 0;
                for (qsizetype k = FStart; k < FEnd; ++k)
                    FSum += FGlyphs.advance(FContext.leading(), FText[k].unicode());
            }
            FSum += FGlyphs.advance(FContext.context(), c);
        }
        return pixelsFromFixed(FSum);
    }

    // A line that starts with a character of a script of its own measures as it does within
    // the hard line: its characters of no script take the same script either way.
    bool startsAlone(qsizetype a) const { return SlotContext::has(CharClass::slot(FText[a].unicode())); }
    // Whether the line measured last has met a character of a script: from there on, its
    // characters take the scripts they take within the hard line. fixedSum() is its width in
    // 1/64 pixel.
    bool settled() const { return FContext.settled(); }
    std::int64_t fixedSum() const { return FSum; }

    void widthsUpTo(qsizetype begin, qsizetype end, const std::uint32_t*, std::size_t, std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        SlotContext context;
        upTo[begin] = 0;
        for (qsizetype i = begin; i < end; ++i) {
            const char16_t c = FText[i].unicode();
            context.pass(CharClass::slot(c));
            upTo[i + 1] = sum += FGlyphs.advance(context.context(), c);
        }
    }

private:
    const GlyphTable& FGlyphs;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
    SlotContext FContext;
};

// Widths of lines of shaped text: the sum of the advances of its pieces, each measured once, in
// the context the line gives it. A word whose syllables are shaped together
// (CharClass::withinJoinedWord) is no sum of its parts between breaks: the sums up to a break
// within it shape it from its start, and a line that starts or ends within it shapes that part
// of it as one piece.
class PieceMeasure::ShapedWidth
{
public:
    ShapedWidth(const PieceMeasure& measure, QStringView text) : FMeasure(measure), FText(text) {}

    int operator()(qsizetype a, qsizetype b)
    {
        if (a != FStart || b < FEnd) {
            FStart = FEnd = a;
            FSum = 0;
            FContext = PieceContext();
            FInWord = CharClass::withinJoinedWord(FText, a);
        } else if (FCut.end == FEnd && FEnd < b) {
            // The last piece was cut within such a word: it is measured again, whole.
            FEnd = FCut.start;
            FSum = FCut.sum;
            FContext = FCut.context;
        }
        FCut.end = -1;
        while (FEnd < b) {
            const qsizetype pieceEnd = nextPieceEnd(FEnd, b);
            if (pieceEnd == b && CharClass::withinJoinedWord(FText, b))
                FCut = Cut{FEnd, pieceEnd, FSum, FContext};
            const Shaper::Piece piece = FMeasure.piece(FText.sliced(FEnd, pieceEnd - FEnd), FContext.context());
            if (FContext.pass(piece.firstScript, piece.lastScript)) {
                // The first piece with a script: the pieces before it take that script.
                FSum = 0;
                for (qsizetype k = FStart; k < FEnd;) {
                    const qsizetype end = nextPieceEnd(k, FEnd);
                    FSum += FMeasure.piece(FText.sliced(k, end - k), FContext.leading()).advance;
                    k = end;
                }
            }
            FSum += piece.advance;
            FInWord &= FText[FEnd] != u' ';
            FEnd = pieceEnd;
        }
        return pixelsFromFixed(FSum);
    }

    // A line whose first piece starts with a character of a script measures as it does within
    // the hard line: that piece is shaped without context, and it gives the pieces after it the
    // same scripts either way.
    bool startsAlone(qsizetype a) const
    {
        qsizetype i = a;
        const char32_t c = CharClass::next(FText, i);
        return CharClass::hasScript(QChar::script(c)) && !QChar::isMark(c) && !CharClass::withinJoinedWord(FText, a);
    }
    // Whether the line measured last has met a piece with a script: the pieces after it are
    // shaped after the same script as within the hard line. fixedSum() is its width in 1/64
    // pixel.
    bool settled() const { return FContext.settled() && !FInWord; }
    std::int64_t fixedSum() const { return FSum; }

    // Pieces are split at each place a line may start or end, and at every space, as a line
    // measured alone splits them.
    void widthsUpTo(qsizetype begin, qsizetype end, const std::uint32_t* breaks, std::size_t count,
                    std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        upTo[begin] = 0;
        PieceContext context;
        qsizetype at = begin;
        auto extendTo = [&](qsizetype limit) {
            while (at < limit) {
                const qsizetype pieceEnd = nextPieceEnd(at, limit);
                if (pieceEnd == limit && limit < end && CharClass::withinJoinedWord(FText, limit)) {
                    // Up to a break within such a word: its start shaped with it, as a line
                    // that ends there draws it.
                    upTo[limit] = sum + FMeasure.piece(FText.sliced(at, limit - at), context.context()).advance;
                    return;
                }
                const Shaper::Piece piece = FMeasure.piece(FText.sliced(at, pieceEnd - at), context.context());
                sum += piece.advance;
                context.pass(piece.firstScript, piece.lastScript);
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
    qsizetype nextPieceEnd(qsizetype from, qsizetype limit) const { return Shaper::pieceEnd(FText, from, limit); }

    const PieceMeasure& FMeasure;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
    PieceContext FContext;
    bool FInWord = false; // the line measured last started within such a word, and is still in it
    // Where the line measured last ends within such a word: its last piece and what came before.
    struct Cut
    {
        qsizetype start = 0;
        qsizetype end = -1;
        std::int64_t sum = 0;
        PieceContext context;
    };
    Cut FCut;
};

// A line laid out alone as widthOf measures it, from the widths a paragraph keeps of lines that
// start where their script is not settled: each is measured once, whatever the width.
template <typename WidthOf>
class PieceMeasure::KeptLeads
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

inline Shaper::Piece PieceMeasure::piece(QStringView piece, QChar::Script context) const
{
    // A piece of simple characters without Latin letters that starts with one of a script of its
    // own measures from the tables as shaping measures it (see GlyphTable::Scan), whatever comes
    // before it: it is summed.
    const CharClass::Slot first = CharClass::slot(piece[0].unicode());
    if (first > CharClass::Latin) {
        std::int64_t sum = 0;
        SlotContext scripts;
        char16_t last = piece[0].unicode();
        qsizetype i = 0;
        for (; i < piece.size(); ++i) {
            const char16_t c = piece[i].unicode();
            const CharClass::Slot own = CharClass::slot(c);
            if (own == CharClass::NotSimple || own == CharClass::Latin)
                break;
            scripts.pass(own);
            if (SlotContext::has(own))
                last = c;
            sum += FGlyphs.advance(scripts.context(), c);
        }
        if (i == piece.size()) {
            Shaper::Piece result;
            result.advance = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::int64_t(1) << 30));
            result.firstScript = QChar::script(char32_t(piece[0].unicode()));
            result.lastScript = QChar::script(char32_t(last));
            return result;
        }
    }
    return FShaper.piece(piece, context);
}

template <typename Visit>
void PieceMeasure::forEachHardLine(QStringView text, Visit&& visit) const
{
    auto hardLine = [](qsizetype begin, qsizetype end, HardLine::Kind kind, bool spaceless) {
        HardLine line;
        line.begin = std::uint32_t(begin);
        line.end = std::uint32_t(end);
        line.kind = kind;
        line.spaceless = spaceless;
        return line;
    };
    const GlyphTable::Scan scan(text);
    if (scan.latinOnly() && FGlyphs.latinFast()) {
        Paragraph::forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
            visit(hardLine(begin, end, HardLine::Latin, false));
        });
        return;
    }
    auto spacelessIn = [&](qsizetype begin, qsizetype end) {
        if (!(scan.flags & CharClass::Spaceless) && !scan.supplementary)
            return false;
        for (qsizetype i = begin; i < end;) {
            if (CharClass::isSpaceless(CharClass::next(text.first(end), i)))
                return true;
        }
        return false;
    };
    // A text drawn with the shaped font is shaped, but for its hard lines that measure from the
    // tables on their own: they still measure as the tables say.
    Paragraph::forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
        const bool spaceless = spacelessIn(begin, end);
        const bool tables = scan.measured() || GlyphTable::Scan(text.sliced(begin, end - begin)).measuredAlone();
        visit(hardLine(begin, end, tables ? HardLine::Table : HardLine::Shaped, spaceless));
    });
}

template <typename Use>
void PieceMeasure::measureWith(QStringView text, const HardLine& line, Paragraph* kept, Use&& use) const
{
    switch (line.kind) {
    case HardLine::Latin: {
        LatinWidth widths(FGlyphs, text);
        use(widths, widths);
        return;
    }
    case HardLine::Table: {
        TableWidth widths(FGlyphs, text);
        use(widths, widths);
        return;
    }
    case HardLine::Shaped: {
        ShapedWidth widths(*this, text);
        if (kept) {
            KeptLeads<ShapedWidth> alone(widths, *kept);
            use(widths, alone);
        } else {
            use(widths, widths);
        }
        return;
    }
    }
}

} // namespace text

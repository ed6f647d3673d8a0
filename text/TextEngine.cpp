#include "text/TextEngine.h"

#include "text/LineBreaker.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

namespace text {

namespace {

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

// A place where a line may end: the line ends at `at` and the next one starts at `resume`
// (one past a space, or at `at` itself between two characters).
struct Break
{
    qsizetype at;
    qsizetype resume;
};

// The breaks of one hard line [begin, end), in order: its spaces, and the opportunities given.
class BreakFinder
{
public:
    BreakFinder(QStringView text, qsizetype end, const std::vector<qsizetype>& opportunities, bool checkAttached)
        : FText(text), FEnd(end), FOpportunities(opportunities), FCheckAttached(checkAttached)
    {
    }

    // The first break after position `after`, or one at `end` where there is none.
    Break next(qsizetype after)
    {
        // The space found last is still the next one while it lies after `after` and nothing
        // before it was passed over; only then is the text searched again.
        if (!(FSpace > after && FSpaceFrom <= after + 1)) {
            FSpaceFrom = after + 1;
            FSpace = after;
            for (;;) {
                FSpace = CharClass::nextSpace(FText, FSpace + 1, FEnd);
                if (FSpace < 0) {
                    FSpace = FEnd;
                    break;
                }
                // A space that a combining mark follows carries it: no break there.
                if (!FCheckAttached || FSpace + 1 >= FEnd || !CharClass::isAttached(FText[FSpace + 1].unicode()))
                    break;
            }
        }
        const qsizetype space = FSpace;
        while (FNext < FOpportunities.size() && FOpportunities[FNext] <= after)
            ++FNext;
        // Going back to an earlier line start looks at earlier opportunities again.
        while (FNext > 0 && FOpportunities[FNext - 1] > after)
            --FNext;
        if (FNext < FOpportunities.size() && FOpportunities[FNext] < space)
            return Break{FOpportunities[FNext], FOpportunities[FNext]};
        return Break{space, space + 1};
    }

private:
    QStringView FText;
    qsizetype FEnd;
    const std::vector<qsizetype>& FOpportunities;
    bool FCheckAttached;
    std::size_t FNext = 0;
    // The next space after FSpaceFrom - 1 (FEnd where there is none).
    qsizetype FSpaceFrom = 0;
    qsizetype FSpace = -1;
};

// The best break of a line being filled greedily, break after break.
template <typename Where>
struct BestBreak
{
    Where where{};
    int width = 0;
    bool found = false;

    // Offers the next break, at which the line is w pixels wide: it becomes the best one unless
    // an earlier one fits and it does not. Whether the line is full: no later break can be taken.
    bool fullAfter(Where candidate, int w, int maxWidth)
    {
        if (w > maxWidth && found)
            return true;
        where = candidate;
        width = w;
        found = true;
        return w > maxWidth; // the first piece alone is too wide: it takes its own line
    }
};

// Greedy filling of one hard line [begin, end). widthOf(a, b) gives the width in pixels of
// text[a, b) as a line; calls for one line come with the same a and growing b. emitLine(start,
// end, width) receives each line.
template <typename WidthOf, typename EmitLine>
void fillLines(qsizetype begin, qsizetype end, int maxWidth, BreakFinder& breaks, WidthOf& widthOf,
               EmitLine& emitLine)
{
    qsizetype lineStart = begin;
    for (;;) {
        BestBreak<Break> best;
        bool overflow = false;
        for (Break candidate = breaks.next(lineStart); candidate.at < end; candidate = breaks.next(candidate.at)) {
            if (best.fullAfter(candidate, widthOf(lineStart, candidate.at), maxWidth)) {
                overflow = true;
                break;
            }
        }
        if (!overflow) {
            const int w = widthOf(lineStart, end);
            if (w <= maxWidth || !best.found) {
                emitLine(lineStart, end, w);
                return;
            }
        }
        emitLine(lineStart, best.where.at, best.width);
        lineStart = best.where.resume;
        if (lineStart >= end)
            return; // the space at the break was the last character
    }
}

// Greedy filling of one hard line [begin, end) from what is remembered of it: the places where
// a line may end, breaks[0, n) (positions in text; a line that ends at a space resumes after
// it), and upTo[i], the width in 1/64 pixel from begin up to each place i where a line may
// start or end. A line that starts alone (exact.startsAlone) is as wide as the difference of two
// of those widths, which grow along the line: its last break that fits is found by halving.
// Another line is measured by exact, break after break, until the script its characters take
// is settled (exact.settled); from there on it grows as the hard line does, and is halved over
// the same way. Where starts knows the widths of a line up to where it settles, they are not
// measured again. The lines are those fillLines gives.
template <typename WidthOf, typename Starts, typename EmitLine>
void fillRememberedLines(QStringView text, qsizetype end, int maxWidth, qsizetype begin, const std::uint32_t* breaks,
                         std::size_t n, const std::int64_t* upTo, WidthOf& exact, Starts* starts, EmitLine& emitLine)
{
    qsizetype lineStart = begin;
    std::size_t next = 0; // the first break after lineStart
    for (;;) {
        while (next < n && breaks[next] <= lineStart)
            ++next;
        BestBreak<std::size_t> best;
        bool overflow = false;
        // Once settled, the line's width up to i is upTo[i] - base.
        bool settled = exact.startsAlone(lineStart);
        std::int64_t base = upTo[lineStart];
        std::size_t k = next;
        if (!settled && starts) {
            if (const auto* known = starts->find(lineStart)) {
                // Its widths up to where it settles are remembered.
                const std::int64_t* widths = starts->widths + known->first;
                for (std::uint32_t j = 0; j < known->count; ++j, ++k) {
                    if ((overflow = best.fullAfter(k, pixelsFromFixed(widths[j]), maxWidth)))
                        break;
                }
                if (!overflow) {
                    settled = true;
                    base = upTo[breaks[k - 1]] - widths[known->count - 1];
                }
            }
        }
        for (; !settled && !overflow && k < n; ++k) {
            if ((overflow = best.fullAfter(k, exact(lineStart, breaks[k]), maxWidth)))
                break;
            if (exact.settled()) {
                settled = true;
                base = upTo[breaks[k]] - exact.fixedSum();
                ++k;
                break;
            }
        }
        int endWidth = -1;
        if (settled && !overflow) {
            // The first break from k on that does not fit.
            const std::size_t low = LineBreaker::firstTooWide(BreakSums{text, begin, end, breaks, n, upTo}, k, base, maxWidth);
            // The last break that fits, or the first one alone where none does.
            if (low > k)
                best.fullAfter(low - 1, pixelsFromFixed(upTo[breaks[low - 1]] - base), maxWidth);
            else if (!best.found && low < n)
                best.fullAfter(low, pixelsFromFixed(upTo[breaks[low]] - base), maxWidth);
            overflow = low < n;
            if (!overflow)
                endWidth = pixelsFromFixed(upTo[end] - base);
        } else if (!overflow) {
            endWidth = exact(lineStart, end);
        }
        if (!overflow && (endWidth <= maxWidth || !best.found)) {
            emitLine(lineStart, end, endWidth);
            return;
        }
        const qsizetype at = breaks[best.where];
        emitLine(lineStart, at, best.width);
        lineStart = text[at] == u' ' ? at + 1 : at;
        if (lineStart >= end)
            return; // the space at the break was the last character
    }
}

// Greedy filling of one hard line [begin, end) whose breaks are looked for only where the end
// of a line is decided, for widths summed character by character (TableWidth). resumeAt(q), for
// begin < q < end, gives where the next line starts if a line may end at q, or -1. A line is
// measured character by character until its script is settled (widthOf.settled()), each break
// offered in turn as fillLines offers it, since until then its width may shrink as it grows.
// From there on its width only grows: the line ends at the last break before the first place
// where it is too wide, found by looking back from there, or at the first break after it where
// none fits. widths is scratch room. The lines are those fillLines gives.
template <typename WidthOf, typename ResumeAt, typename EmitLine>
void fillLinesLooking(qsizetype begin, qsizetype end, int maxWidth, WidthOf& widthOf, ResumeAt& resumeAt,
                      std::vector<int>& widths, EmitLine& emitLine)
{
    qsizetype lineStart = begin;
    for (;;) {
        BestBreak<Break> best;
        qsizetype q = lineStart + 1;
        int w = widthOf(lineStart, q);
        bool overflow = false;
        for (; !widthOf.settled() && q < end; w = widthOf(lineStart, ++q)) {
            const qsizetype resume = resumeAt(q);
            if (resume >= 0 && (overflow = best.fullAfter(Break{q, resume}, w, maxWidth)))
                break;
        }
        if (!overflow) {
            // Settled at q: the widths from q on, up to the first that is too wide.
            const qsizetype settledAt = q;
            widths.clear();
            for (; w <= maxWidth && q < end; w = widthOf(lineStart, ++q))
                widths.push_back(w);
            if (w <= maxWidth) {
                emitLine(lineStart, end, w); // q == end: the rest fits
                return;
            }
            // Every break before q fits: the last of them, or, where none does, the first after.
            qsizetype at = q - 1;
            while (at >= settledAt && resumeAt(at) < 0)
                --at;
            if (at >= settledAt) {
                best.fullAfter(Break{at, resumeAt(at)}, widths[std::size_t(at - settledAt)], maxWidth);
            } else if (!best.found) {
                qsizetype resume = -1;
                for (; q < end && (resume = resumeAt(q)) < 0; w = widthOf(lineStart, ++q)) {
                }
                if (resume < 0) {
                    emitLine(lineStart, end, w); // nowhere to break: one line, too wide
                    return;
                }
                best.fullAfter(Break{q, resume}, w, maxWidth);
            }
        }
        emitLine(lineStart, best.where.at, best.width);
        lineStart = best.where.resume;
        if (lineStart >= end)
            return; // the space at the break was the last character
    }
}

} // namespace

// Widths of lines of Latin text, summed from one table. The characters of a line are summed once
// each, except those after the last break that fits, which the next line sums again.
class TextEngine::LatinWidth
{
public:
    LatinWidth(const TextEngine& engine, QStringView text) : FLatin(engine.FLatin), FText(text) {}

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
    void widthsUpTo(qsizetype begin, qsizetype end, BreakFinder&, std::int64_t* upTo) const
    {
        std::int64_t sum = 0;
        upTo[begin] = 0;
        for (qsizetype i = begin; i < end; ++i)
            upTo[i + 1] = sum += FLatin[FText[i].unicode()];
    }

private:
    const std::array<std::int32_t, kLatinEnd>& FLatin;
    QStringView FText;
    qsizetype FStart = -1;
    qsizetype FEnd = 0;
    std::int64_t FSum = 0;
};

// Widths of lines of simple characters from the tables of advances. A character of no
// particular script takes the script of the nearest one before it in the line that has one, or,
// at the start of the line, of the first one after it. The characters of a line are summed once
// each, except those after the last break that fits, which the next line sums again.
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
    void widthsUpTo(qsizetype begin, qsizetype end, BreakFinder&, std::int64_t* upTo) const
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
// once, after the script that comes before it in the line (see TableWidth for the rule).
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
    void widthsUpTo(qsizetype begin, qsizetype end, BreakFinder& breaks, std::int64_t* upTo) const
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
        for (Break b = breaks.next(begin); b.at < end; b = breaks.next(b.at)) {
            extendTo(b.at);
            extendTo(b.resume);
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
    : FFont(unshaped(withoutKerning(font))), FShapedFont(withoutKerning(font)), FShapes(FShapedFont),
      FRenderer(*this, FShapes)
{
    // A line is as high as the font's rounded ascent and descent, without external leading.
    const QFontMetrics lineMetrics(FFont);
    FAscent = lineMetrics.ascent();
    FLineHeight = lineMetrics.ascent() + lineMetrics.descent();

    FLatinFast = true;
    for (char16_t c = 0; c < kLatinEnd; ++c) {
        FLatin[c] = advance(CharClass::Latin, c);
        if (CharClass::slot(c) != CharClass::NotSimple && FLatin[c] != advance(CharClass::Common, c))
            FLatinFast = false;
    }
    for (char16_t c = 0; c < FAscii.size(); ++c)
        FAscii[c] = (c <= u' ' || c == 0x7F) ? kNotAlone : FLatin[c];
}

std::int32_t TextEngine::plainAdvance(const QString& text) const
{
    const qreal advance = QFontMetricsF(FFont).horizontalAdvance(text);
    return static_cast<std::int32_t>(std::lround(advance * 64));
}

std::int32_t* TextEngine::newPage(CharClass::Slot slot, int page) const
{
    auto values = std::make_unique<std::int32_t[]>(256);
    std::fill(values.get(), values.get() + 256, kNotMeasured);
    FPages[slot][page] = std::move(values);
    return FPages[slot][page].get();
}

std::int32_t TextEngine::measureAdvance(CharClass::Slot slot, char16_t c) const
{
    const std::uint8_t cls = CharClass::of(c);
    const auto own = CharClass::Slot(cls & CharClass::SlotMask);
    if ((cls & CharClass::Invisible) || isLineBreak(c) || own == CharClass::NotSimple)
        return 0; // shows nothing, or never looked up here
    std::int32_t value = 0;
    const char16_t before = CharClass::representative(slot);
    if (own != CharClass::Common || before == 0) {
        value = static_cast<std::int32_t>(std::lround(QFontMetricsF(FFont).horizontalAdvance(QChar(c)) * 64));
    } else {
        // A character of no script, as it measures after one of the slot's script.
        const QString prefix(QChar{before});
        value = plainAdvance(prefix + QChar(c)) - plainAdvance(prefix);
    }
    // A character reported with a negative advance counts as taking no room.
    return std::max(value, 0);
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
    FLines.clear();
    FMemos.clear();
    FMet = {};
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

void TextEngine::findOpportunities(QStringView text, qsizetype begin, qsizetype end, bool simple) const
{
    FOpportunities.clear();
    FLineBreaks.find(text.sliced(begin, end - begin), simple);
    for (qsizetype at = begin + 1; at < end; ++at) {
        if (FLineBreaks.allowsBreakBefore(at - begin) && isOpportunityWhereAllowed(text, begin, end, at))
            FOpportunities.push_back(at);
    }
}

bool TextEngine::isOpportunityWhereAllowed(QStringView text, qsizetype begin, qsizetype end, qsizetype at)
{
    char32_t before = text[at - 1].unicode();
    if (QChar::isLowSurrogate(before) && at - 2 >= begin && text[at - 2].isHighSurrogate())
        before = QChar::surrogateToUcs4(text[at - 2].unicode(), char16_t(before));
    char32_t after = text[at].unicode();
    if (QChar::isHighSurrogate(after) && at + 1 < end && text[at + 1].isLowSurrogate())
        after = QChar::surrogateToUcs4(char16_t(after), text[at + 1].unicode());
    if (before == u' ' || after == u' ' || CharClass::isAttached(text[at].unicode()) || before == 0x200D)
        return false; // spaces are breaks of their own; nothing breaks from what it carries
    return CharClass::isSpaceless(before) || CharClass::isSpaceless(after);
}

template <typename Visit>
void TextEngine::forEachMeasuredHardLine(QStringView text, Visit&& visit) const
{
    const TextClasses classes(text);
    if (classes.tables() && FLatinFast && classes.highest < kLatinEnd) {
        LatinWidth widthOf(*this, text);
        forEachHardLine(text, [&](qsizetype begin, qsizetype end) { visit(begin, end, false, false, widthOf); });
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
    TableWidth tableWidth(*this, text);
    ShapedWidth shapedWidth(*this, text);
    forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
        const bool spaceless = spacelessIn(begin, end);
        bool tables = classes.tables();
        if (!tables) {
            const TextClasses line(text.sliced(begin, end - begin));
            tables = line.simple && !line.latin;
        }
        if (tables)
            visit(begin, end, spaceless, false, tableWidth);
        else
            visit(begin, end, spaceless, true, shapedWidth);
    });
}

template <typename WidthOf, typename EmitLine>
void TextEngine::layoutHardLine(QStringView text, qsizetype begin, qsizetype end, bool spaceless, bool shaped,
                                int maxWidth, WidthOf& widthOf, EmitLine& emitLine) const
{
    FOpportunities.clear();
    if constexpr (std::is_same_v<WidthOf, TableWidth>) {
        if (spaceless) {
            // Places to break are looked for only where a line ends. Most of them the two
            // characters beside them decide (between two ideographs, before closing punctuation);
            // for the others Unicode's rules are asked over a stretch around them alone.
            UnicodeLineBreaks::Window window;
            auto resumeAt = [&](qsizetype q) -> qsizetype {
                const char16_t c = text[q].unicode();
                if (c == u' ')
                    return q + 1;
                const char16_t before = text[q - 1].unicode();
                if (before == u' ')
                    return -1;
                if (const int decided = UnicodeLineBreaks::breakBetween(before, c); decided >= 0)
                    return decided && (CharClass::isSpaceless(before) || CharClass::isSpaceless(c)) ? q : -1;
                return FLineBreaks.allowsBreakBefore(text, begin, end, q, window)
                               && isOpportunityWhereAllowed(text, begin, end, q)
                           ? q
                           : -1;
            };
            fillLinesLooking(begin, end, maxWidth, widthOf, resumeAt, FWidths, emitLine);
            return;
        }
    }
    if (spaceless) {
        // A line that fits needs no breaks; the others are broken where their scripts allow.
        const int w = widthOf(begin, end);
        if (w <= maxWidth) {
            emitLine(begin, end, w);
            return;
        }
        findOpportunities(text, begin, end, !shaped);
    }
    // A hard line is measured as it is broken; one with no break is one line.
    BreakFinder breaks(text, end, FOpportunities, shaped);
    fillLines(begin, end, maxWidth, breaks, widthOf, emitLine);
}

template <typename WidthOf>
void TextEngine::rememberHardLine(QStringView text, qsizetype begin, qsizetype end, bool spaceless, bool shaped,
                                  WidthOf& widthOf, LongTextMemo& memo) const
{
    LongTextMemo::HardLine line;
    line.begin = std::uint32_t(begin);
    line.firstBreak = std::uint32_t(memo.breaks.size());
    line.kind = std::uint8_t((spaceless ? LongTextMemo::Spaceless : 0) | (shaped ? LongTextMemo::Shaped : 0));
    line.wholeWidth = widthOf(begin, end);
    FOpportunities.clear();
    if (spaceless)
        findOpportunities(text, begin, end, !shaped);
    BreakFinder all(text, end, FOpportunities, shaped);
    for (Break b = all.next(begin); b.at < end; b = all.next(b.at))
        memo.breaks.push_back(std::uint32_t(b.at));
    if (memo.breaks.size() > line.firstBreak) {
        if (memo.upTo.empty())
            memo.upTo.resize(std::size_t(text.size()) + 1);
        BreakFinder again(text, end, FOpportunities, shaped);
        widthOf.widthsUpTo(begin, end, again, memo.upTo.data());
        if (shaped)
            rememberUnsettledStarts(text, begin, end, line.firstBreak, widthOf, memo);
    }
    memo.lines.push_back(line);
}

// A line of a shaped hard line that starts where its script is not settled is measured break
// after break from its start until it is (see fillRememberedLines), with pieces shaped in
// contexts the hard line may not give them. What such lines measure does not depend on the
// width: measured now, from each place a line may start, a later break at any width neither
// shapes nor measures them again.
template <typename WidthOf>
void TextEngine::rememberUnsettledStarts(QStringView text, qsizetype begin, qsizetype end, std::size_t firstBreak,
                                         WidthOf& widthOf, LongTextMemo& memo) const
{
    const std::uint32_t* breaks = memo.breaks.data() + firstBreak;
    const std::size_t n = memo.breaks.size() - firstBreak;
    std::size_t next = 0; // the first break after the start
    auto measureFrom = [&](qsizetype start) {
        while (next < n && breaks[next] <= start)
            ++next;
        if (start >= end || widthOf.startsAlone(start))
            return;
        const std::size_t first = memo.unsettledWidths.size();
        for (std::size_t k = next; k < n && k - next < LongTextMemo::kMostUnsettled; ++k) {
            widthOf(start, breaks[k]);
            memo.unsettledWidths.push_back(widthOf.fixedSum());
            if (widthOf.settled()) {
                memo.unsettled.push_back(LongTextMemo::UnsettledStart{
                    std::uint32_t(start), std::uint32_t(first), std::uint32_t(k - next + 1)});
                return;
            }
        }
        memo.unsettledWidths.resize(first);
    };
    measureFrom(begin);
    for (std::size_t k = 0; k < n; ++k) {
        const qsizetype at = breaks[k];
        measureFrom(text[at] == u' ' ? at + 1 : at);
    }
}

const TextEngine::LongTextMemo* TextEngine::memoFor(QStringView text, int maxWidth) const
{
    if (text.size() < LineCache::kShortest || text.size() >= qsizetype(UINT32_MAX))
        return nullptr;
    for (std::size_t k = 0; k < FMemos.size(); ++k) {
        if (FMemos[k]->text.size() == text.size() && QStringView(FMemos[k]->text) == text) {
            std::rotate(FMemos.begin(), FMemos.begin() + std::ptrdiff_t(k), FMemos.begin() + std::ptrdiff_t(k) + 1);
            return FMemos.front().get();
        }
    }
    // A text is remembered once it is laid out at a second width; one that cannot break is
    // laid out alike at every width.
    const Met met{text.size(), qHash(text), maxWidth};
    const auto same = std::find_if(FMet.begin(), FMet.end(),
                                   [&](const Met& m) { return m.length == met.length && m.hash == met.hash; });
    if (same == FMet.end()) {
        FMet[FNextMet] = met;
        FNextMet = (FNextMet + 1) % FMet.size();
        return nullptr;
    }
    if (same->maxWidth == maxWidth || !mayBreak(text))
        return nullptr;
    auto memo = std::make_unique<LongTextMemo>();
    memo->text = text.toString();
    const QStringView own(memo->text);
    forEachMeasuredHardLine(own, [&](qsizetype begin, qsizetype end, bool spaceless, bool shaped, auto& widthOf) {
        if constexpr (std::is_same_v<std::decay_t<decltype(widthOf)>, LatinWidth>)
            memo->latin = true;
        if (begin < end)
            rememberHardLine(own, begin, end, spaceless, shaped, widthOf, *memo);
    });
    if (FMemos.size() == kMemos)
        FMemos.pop_back();
    FMemos.insert(FMemos.begin(), std::move(memo));
    return FMemos.front().get();
}

template <typename EmitLine>
void TextEngine::layoutRemembered(const LongTextMemo& memo, int maxWidth, EmitLine& emitLine) const
{
    const QStringView text(memo.text);
    TableWidth tableWidth(*this, text);
    ShapedWidth shapedWidth(*this, text);
    // The remembered unsettled starts, looked for in the order of the text.
    struct Starts
    {
        const LongTextMemo::UnsettledStart* next;
        const LongTextMemo::UnsettledStart* last;
        const std::int64_t* widths;
        const LongTextMemo::UnsettledStart* find(qsizetype at)
        {
            while (next != last && qsizetype(next->at) < at)
                ++next;
            return next != last && qsizetype(next->at) == at ? next : nullptr;
        }
    } starts{memo.unsettled.data(), memo.unsettled.data() + memo.unsettled.size(), memo.unsettledWidths.data()};
    Starts* const noStarts = nullptr;
    std::size_t k = 0;
    forEachHardLine(text, [&](qsizetype begin, qsizetype end) {
        if (begin == end) {
            emitLine(begin, end, 0);
            return;
        }
        const LongTextMemo::HardLine& line = memo.lines[k];
        const std::size_t firstBreak = line.firstBreak;
        const std::size_t breakCount =
            (++k < memo.lines.size() ? std::size_t(memo.lines[k].firstBreak) : memo.breaks.size()) - firstBreak;
        if (breakCount == 0 || ((line.kind & LongTextMemo::Spaceless) && line.wholeWidth <= maxWidth)) {
            emitLine(begin, end, line.wholeWidth);
            return;
        }
        const std::uint32_t* breaks = memo.breaks.data() + firstBreak;
        const std::int64_t* upTo = memo.upTo.data();
        if (memo.latin)
            LineBreaker::fill(BreakSums{text, begin, end, breaks, breakCount, upTo}, maxWidth, emitLine);
        else if (line.kind & LongTextMemo::Shaped)
            fillRememberedLines(text, end, maxWidth, begin, breaks, breakCount, upTo, shapedWidth, &starts, emitLine);
        else
            fillRememberedLines(text, end, maxWidth, begin, breaks, breakCount, upTo, tableWidth, noStarts, emitLine);
    });
}

template <typename EmitLine>
void TextEngine::layout(QStringView text, int maxWidth, EmitLine&& emitLine) const
{
    if (const LongTextMemo* memo = memoFor(text, maxWidth)) {
        layoutRemembered(*memo, maxWidth, emitLine);
        return;
    }
    forEachMeasuredHardLine(text, [&](qsizetype begin, qsizetype end, bool spaceless, bool shaped, auto& widthOf) {
        layoutHardLine(text, begin, end, spaceless, shaped, maxWidth, widthOf, emitLine);
    });
}

TextExtent TextEngine::measure(QStringView text, int maxWidth) const
{
    // Most texts are printable ASCII without a space: one line at any width, as wide as the sum
    // of their advances. Qt's look for ASCII runs many units at a time; the sum itself tells
    // whether it met a space or a control character.
    if (FLatinFast && text.size() <= kMostAlone && QtPrivate::isAscii(text)) {
        std::int64_t sum = 0;
        for (QChar c : text)
            sum += FAscii[c.unicode()];
        if (sum < kNotAlone)
            return TextExtent{pixelsFromFixed(sum), 1};
    }

    TextExtent extent;
    auto extentOf = [&](const std::vector<TextLine>& lines) {
        for (const TextLine& line : lines)
            extent.width = std::max(extent.width, line.width);
        extent.lines = static_cast<int>(lines.size());
        return extent;
    };
    if (text.size() >= LineCache::kShortest) {
        if (const std::vector<TextLine>* remembered = FLines.find(text, maxWidth))
            return extentOf(*remembered);
        if (text.size() >= kKeptWhenMeasured) {
            std::vector<TextLine> scratch;
            return extentOf(linesOf(text, maxWidth, scratch));
        }
    }
    layout(text, maxWidth, [&](qsizetype, qsizetype, int width) {
        extent.width = std::max(extent.width, width);
        ++extent.lines;
    });
    return extent;
}

void TextEngine::breakLines(QStringView text, int maxWidth, std::vector<TextLine>& lines) const
{
    layout(text, maxWidth, [&](qsizetype start, qsizetype stop, int width) {
        lines.push_back(TextLine{start, stop - start, width});
    });
}

const std::vector<TextLine>& TextEngine::linesOf(QStringView text, int maxWidth, std::vector<TextLine>& scratch) const
{
    scratch.clear();
    if (text.size() < LineCache::kShortest) {
        breakLines(text, maxWidth, scratch);
        return scratch;
    }
    if (const std::vector<TextLine>* remembered = FLines.find(text, maxWidth))
        return *remembered;
    breakLines(text, maxWidth, scratch);
    // A text that makes one line is found to again in one pass over it, as a lookup would
    // compare it: keeping a copy of it would only hold memory.
    if (scratch.size() <= 1)
        return scratch;
    return FLines.insert(text, maxWidth, std::move(scratch));
}

} // namespace text

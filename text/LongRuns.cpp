#include "text/LongRuns.h"

#include "text/EmojiFont.h"
#include "text/EmojiSequence.h"

#include <QHash>
#include <QRawFont>

#include <algorithm>

namespace text {

namespace {

constexpr char16_t kJoiner = 0x200D;

// The layouts of stretches of one piece's shown text, each in its emoji stretches as they fall
// in the whole piece, laid out once for each text and stretches.
class PartLayouts
{
public:
    PartLayouts(const QString& shown, const QFont& font)
        : FShown(shown), FFont(font), FEmoji(EmojiFont::formats(shown, font))
    {
    }

    // [from, to) of the shown text laid out alone, left to right from x == 0, the baseline at
    // y == 0, as Shaper lays out a piece.
    std::shared_ptr<const QTextLayout> layout(int from, int to)
    {
        const QList<QTextLayout::FormatRange> emoji = stretches(from, to);
        QString key = FShown.mid(from, to - from);
        key += QChar(0xFFFF); // not a character: what follows are the stretches
        for (const QTextLayout::FormatRange& range : emoji) {
            key += QChar(char16_t(range.start));
            key += QChar(char16_t(range.length));
        }
        auto found = FMade.constFind(key);
        if (found != FMade.constEnd())
            return found.value();
        auto made = std::make_shared<QTextLayout>(FShown.mid(from, to - from), FFont);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        made->setTextOption(option);
        made->setFormats(emoji);
        made->setCacheEnabled(true);
        made->beginLayout();
        QTextLine line = made->createLine();
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, -line.ascent()));
        made->endLayout();
        FMade.insert(key, made);
        return made;
    }

    qreal advance(int from, int to) { return layout(from, to)->lineAt(0).horizontalAdvance(); }

    // Forgets the layouts that no part kept.
    void forgetUnused()
    {
        for (auto it = FMade.begin(); it != FMade.end();)
            it = it.value().use_count() == 1 ? FMade.erase(it) : std::next(it);
    }

private:
    // The emoji stretches of the whole text that fall in [from, to), cut to it, from `from`.
    QList<QTextLayout::FormatRange> stretches(int from, int to) const
    {
        QList<QTextLayout::FormatRange> within;
        auto it = std::upper_bound(FEmoji.begin(), FEmoji.end(), from, [](int at, const QTextLayout::FormatRange& r) {
            return at < r.start + r.length;
        });
        for (; it != FEmoji.end() && it->start < to; ++it) {
            QTextLayout::FormatRange cut = *it;
            cut.start = std::max(it->start, from);
            cut.length = std::min(it->start + it->length, to) - cut.start;
            cut.start -= from;
            within.push_back(cut);
        }
        return within;
    }

    const QString& FShown;
    const QFont& FFont;
    const QList<QTextLayout::FormatRange> FEmoji;
    QHash<QString, std::shared_ptr<const QTextLayout>> FMade;
};

// The code point that ends right before text[end], and where it starts.
char32_t codePointBefore(const QString& text, int end, int* start)
{
    *start = end - 1;
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) {
        *start = end - 2;
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    }
    return text[end - 1].unicode();
}

bool isPicture(char32_t c) { return EmojiSequence::isEmoji(c) || EmojiSequence::isPictographic(c); }

// Whether a piece may be cut at `at`: right after a U+200D that joins two emoji (the one before
// it perhaps with a skin tone or U+FE0F).
bool isCandidate(const QString& shown, int at)
{
    if (at < 2 || at >= shown.size() || shown[at - 1].unicode() != kJoiner)
        return false;
    const char16_t next = shown[at].unicode();
    const char32_t after = QChar::isHighSurrogate(next) && at + 1 < shown.size()
                               ? QChar::surrogateToUcs4(next, shown[at + 1].unicode())
                               : char32_t(next);
    if (!isPicture(after))
        return false;
    int start = at - 1;
    char32_t before = codePointBefore(shown, start, &start);
    for (int skipped = 0; skipped < 2 && start > 0 && (before == 0xFE0F || EmojiSequence::isModifier(before));
         ++skipped)
        before = codePointBefore(shown, start, &start);
    return isPicture(before);
}

// The cuts of shown laid out by layouts, [0, cuts..., size]; just [0, size] for none.
std::vector<int> cuts(const QString& shown, PartLayouts& layouts, int part)
{
    const int size = int(shown.size());
    std::vector<int> result{0};
    int last = 0;
    for (int at = last + part; at < size - 1; ++at) {
        if (!isCandidate(shown, at))
            continue;
        // The window reaches from right after a U+200D (or the last cut) to right after
        // another (or the end), each about kWindow units from the cut.
        int from = std::max(last, at - int(LongRuns::kWindow));
        while (from < at && from > last && !isCandidate(shown, from))
            ++from;
        int to = std::min(size, at + int(LongRuns::kWindow));
        while (to > at && to < size && !isCandidate(shown, to))
            --to;
        if (from == at || to == at)
            continue;
        const qreal whole = layouts.advance(from, to);
        if (whole != layouts.advance(from, at) + layouts.advance(at, to))
            continue;
        result.push_back(at);
        last = at;
        at = last + part - 1;
    }
    result.push_back(size);
    return result;
}

bool isLong(const QString& shown, qsizetype longestWhole)
{
    return shown.size() > longestWhole && shown.contains(kJoiner);
}

} // namespace

std::vector<int> LongRuns::cutsOf(const QString& shown, const QFont& font, qsizetype longestWhole, qsizetype part)
{
    if (!isLong(shown, longestWhole))
        return {};
    PartLayouts layouts(shown, font);
    std::vector<int> found = cuts(shown, layouts, int(std::max<qsizetype>(part, 1)));
    return found.size() > 2 ? found : std::vector<int>{};
}

std::unique_ptr<LongRuns::Parts> LongRuns::layOut(const QString& shown, const QFont& font, qsizetype longestWhole,
                                                  qsizetype part)
{
    if (!isLong(shown, longestWhole))
        return nullptr;
    PartLayouts layouts(shown, font);
    const std::vector<int> at = cuts(shown, layouts, int(std::max<qsizetype>(part, 1)));
    if (at.size() <= 2)
        return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->parts.reserve(at.size() - 1);
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        std::shared_ptr<const QTextLayout> layout = layouts.layout(at[i], at[i + 1]);
        parts->parts.push_back(Part{at[i], at[i + 1] - at[i], parts->advance, layout});
        parts->advance += layout->lineAt(0).horizontalAdvance();
    }
    layouts.forgetUnused();
    // The runs of each part left to right, as Shaper orders a piece's, placed at the part's x;
    // a run that follows one of the same font and kind joins it.
    QHash<const QTextLayout*, QList<QGlyphRun>> runsOf;
    QGlyphRun joined;
    QList<quint32> indexes;
    QList<QPointF> positions;
    QRectF bounds;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        joined.setGlyphIndexes(indexes);
        joined.setPositions(positions);
        joined.setBoundingRect(bounds);
        parts->runs.push_back(joined);
        indexes.clear();
        positions.clear();
        bounds = QRectF();
    };
    for (const Part& part : parts->parts) {
        auto found = runsOf.find(part.layout.get());
        if (found == runsOf.end()) {
            QList<QGlyphRun> runs = part.layout->glyphRuns();
            const auto leftOf = [](const QGlyphRun& run) {
                return run.positions().isEmpty() ? 0.0 : run.positions().front().x();
            };
            std::stable_sort(runs.begin(), runs.end(),
                             [&](const QGlyphRun& a, const QGlyphRun& b) { return leftOf(a) < leftOf(b); });
            found = runsOf.insert(part.layout.get(), runs);
        }
        for (const QGlyphRun& run : found.value()) {
            if (indexes.isEmpty() || joined.rawFont() != run.rawFont() || joined.flags() != run.flags()) {
                flush();
                joined = run;
            }
            indexes.append(run.glyphIndexes());
            for (const QPointF& p : run.positions())
                positions.push_back(QPointF(p.x() + part.x, p.y()));
            bounds |= run.boundingRect().translated(part.x, 0);
        }
    }
    flush();
    return parts;
}

qreal LongRuns::Parts::cursorToX(int position) const
{
    auto it = std::upper_bound(parts.begin(), parts.end(), position,
                               [](int at, const Part& part) { return at < part.from; });
    const Part& part = *std::prev(it);
    return part.x + part.layout->lineAt(0).cursorToX(std::min(position - part.from, part.length));
}

int LongRuns::Parts::xToCursor(qreal x, QTextLine::CursorPosition how) const
{
    auto it = std::upper_bound(parts.begin(), parts.end(), x, [](qreal at, const Part& part) { return at < part.x; });
    const Part& part = it == parts.begin() ? parts.front() : *std::prev(it);
    return part.from + part.layout->lineAt(0).xToCursor(x - part.x, how);
}

} // namespace text

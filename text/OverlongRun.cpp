#include "text/OverlongRun.h"

#include "text/EmojiSequence.h"

#include <QTextBoundaryFinder>

namespace text {

namespace {

// Whether the character at text[at] belongs to the cluster before it, where Qt's boundaries of
// clusters (legacy ones) put a boundary before it: a spacing mark (Unicode's extended clusters
// keep it with what it follows), an emoji modifier after a character that is not an emoji (an
// extending character, for Unicode, whatever it follows), and any other mark or joiner.
bool extendsCluster(QStringView text, qsizetype at)
{
    const char32_t c = text[at].isHighSurrogate() && at + 1 < text.size()
                           ? QChar::surrogateToUcs4(text[at], text[at + 1])
                           : char32_t(text[at].unicode());
    return QChar::isMark(c) || c == 0x200C || c == 0x200D || EmojiSequence::isModifier(c) || (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

void OverlongRun::findPlaces(QStringView text, qsizetype begin, qsizetype end, Places& places)
{
    places.clusters.clear();
    places.breaks.clear();
    const QStringView run = text.sliced(begin, end - begin);
    // The cluster boundaries, but those inside an emoji presentation sequence (a keycap, a
    // flag or a joined sequence that clusters alone would split).
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, run.data(), run.size());
    qsizetype emojiEnd = EmojiSequence::lengthAt(run, 0);
    for (qsizetype p = clusters.toNextBoundary(); p > 0 && p < run.size(); p = clusters.toNextBoundary()) {
        if (p < emojiEnd || extendsCluster(run, p))
            continue;
        places.clusters.push_back(std::uint32_t(begin + p));
        if (const qsizetype length = EmojiSequence::lengthAt(run, p); length > 0)
            emojiEnd = p + length;
    }
    places.clusters.push_back(std::uint32_t(end));
    // Unicode's line-break opportunities that are such boundaries: both lists grow together.
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, run.data(), run.size());
    std::size_t k = 0;
    for (qsizetype p = lines.toNextBoundary(); p > 0 && p < run.size(); p = lines.toNextBoundary()) {
        if (!(lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
            continue;
        while (k < places.clusters.size() && qsizetype(places.clusters[k]) < begin + p)
            ++k;
        if (k < places.clusters.size() && qsizetype(places.clusters[k]) == begin + p)
            places.breaks.push_back(std::uint32_t(begin + p));
    }
}

} // namespace text

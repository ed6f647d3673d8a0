/*
 * Lays out one line of a text inside its paragraph, so that the bidirectional order Qt gives the
 * paragraph holds for the line. lineOf finds the paragraph's start through rememberedStart, which
 * reuses the last start found while stillSeen shows the text unchanged. It takes the paragraph's
 * direction from isRightToLeft and lets isOrderedByParagraph decide whether the line may be laid
 * out alone. It then builds a key from the direction, the line's start and the shown context, and
 * looks that key up in a list kept in order of use, indexed by FByKey, before calling
 * LineLayout::lines. clear drops both the remembered start and the kept layouts.
 */
#include "text/ParagraphBidi.h"

#include "text/CharClass.h"
#include "text/LineLayout.h"

#include <QTextLayout>

#include <algorithm>

namespace text {

namespace {

bool isHardBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

qsizetype ParagraphBidi::hardLineStart(QStringView text, qsizetype at)
{
    // Scans back from at for a break just before a position. For "ab\ncd" with at 4, text[3] is
    // 'c' and text[2] is '\n', so it returns 3.
    for (qsizetype i = std::clamp<qsizetype>(at, 0, text.size()); i > 0; --i) {
        if (isHardBreak(text[i - 1]))
            return i;
    }
    return 0;
}

bool ParagraphBidi::stillSeen(QStringView text) const
{
    // The buffer, the size and the bounds of the seen range must all hold before slicing, or
    // sliced would reach past the text.
    if (text.data() != FText || text.size() != FTextSize || FSeenTo > text.size())
        return false;
    const QStringView seen = text.sliced(FSeenFrom, FSeenTo - FSeenFrom);
    if (seen.size() <= kSeenWhole)
        return seen == FSeenHead;
    return seen.first(kSeenEnds) == FSeenHead && seen.last(kSeenEnds) == FSeenTail;
}

void ParagraphBidi::keepSeen(QStringView text)
{
    // The range starts at the unit before the start, so a change to the break that opens the
    // paragraph is noticed. For FStart 10, FClearTo 12 and size 1000, it keeps [9, 266), which is
    // 257 units, kept whole.
    FSeenFrom = std::max<qsizetype>(FStart - 1, 0);
    FSeenTo = std::min(text.size(), std::max(FClearTo, FStart + kSeenEnds));
    const QStringView seen = text.sliced(FSeenFrom, FSeenTo - FSeenFrom);
    if (seen.size() <= kSeenWhole) {
        FSeenHead = seen.toString();
        FSeenTail.clear();
    } else {
        FSeenHead = seen.first(kSeenEnds).toString();
        FSeenTail = seen.last(kSeenEnds).toString();
    }
}

qsizetype ParagraphBidi::rememberedStart(QStringView text, qsizetype at)
{
    // Reuse needs at to be at or past the remembered start. Up to FClearTo there is already known
    // to be no hard break.
    if (at >= FStart && stillSeen(text)) {
        if (at <= FClearTo)
            return FStart;
        // Whether a hard line break comes between what was searched and at.
        qsizetype i = FClearTo;
        // Only the stretch not yet searched is scanned. If no break lies in it, FClearTo grows to
        // at and the seen text is kept again.
        while (i < at && !isHardBreak(text[i]))
            ++i;
        if (i == at) {
            FClearTo = at;
            keepSeen(text);
            return FStart;
        }
    }
    FText = text.data();
    FTextSize = text.size();
    FStart = hardLineStart(text, at);
    FClearTo = at;
    keepSeen(text);
    // The result is negative whenever the start was found anew. A start of 0 gives -1, so a fresh
    // find is never confused with a remembered start.
    return -1 - FStart; // found anew: its direction is not known yet
}

qsizetype ParagraphBidi::hardLineEnd(QStringView text, qsizetype at)
{
    for (qsizetype i = std::max<qsizetype>(at, 0); i < text.size(); ++i) {
        if (isHardBreak(text[i]))
            return i;
    }
    return text.size();
}

bool ParagraphBidi::isRightToLeft(QStringView text, qsizetype at, bool fallbackRightToLeft)
{
    // The first strong character of the paragraph, past what isolates hold.
    int isolated = 0;
    for (qsizetype i = hardLineStart(text, at); i < text.size() && !isHardBreak(text[i]);) {
        switch (QChar::direction(CharClass::next(text, i))) {
        case QChar::DirL:
            // A strong character inside an isolate does not decide the direction. An unmatched PDI
            // is clamped at 0 so the count never goes below zero.
            if (isolated == 0)
                return false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolated == 0)
                return true;
            break;
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI: ++isolated; break;
        case QChar::DirPDI: isolated = std::max(0, isolated - 1); break;
        default: break;
        }
    }
    return fallbackRightToLeft;
}

QChar::Script ParagraphBidi::scriptBefore(QStringView text, const TextLine& line, bool fallbackRightToLeft)
{
    // A line laid out alone has nothing before it in its layout, so no script is carried into it.
    if (!isOrderedByParagraph(text, line, isRightToLeft(text, line.start, fallbackRightToLeft)))
        return QChar::Script_Common;
    const qsizetype from = std::max<qsizetype>(0, line.start - kContext);
    for (qsizetype i = line.start - 1; i >= from; --i) {
        const QChar c = text[i];
        if (isHardBreak(c))
            break;
        char32_t code = c.unicode();
        // Reading backwards, a low half whose high half lies at or after from is joined into one
        // code point, and i steps over the high half.
        if (c.isLowSurrogate() && i > from && text[i - 1].isHighSurrogate())
            code = QChar::surrogateToUcs4(text[--i], c);
        if (const QChar::Script script = QChar::script(code); CharClass::hasScript(script))
            return script;
    }
    return QChar::Script_Common;
}

QChar::Direction ParagraphBidi::strongBefore(QStringView text, const TextLine& line)
{
    const qsizetype from = std::max<qsizetype>(0, line.start - kContext);
    for (qsizetype i = line.start - 1; i >= from; --i) {
        const QChar c = text[i];
        if (isHardBreak(c))
            return QChar::DirON;
        // The low half is skipped; the next step reads its high half together with it as one
        // character.
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue; // its high half names the character
        const char32_t code = c.isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(c, text[i + 1])
                                  : char32_t(c.unicode());
        const QChar::Direction direction = QChar::direction(code);
        // Any control of direction returns DirPDF, which followsRightToLeft counts as right to
        // left.
        if (isDirectionControl(direction))
            return QChar::DirPDF;
        switch (direction) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL: return direction;
        default: break;
        }
    }
    return QChar::DirON;
}

bool ParagraphBidi::isOrderedByParagraph(QStringView text, const TextLine& line, bool paragraphRightToLeft)
{
    const qsizetype end = line.start + line.length;
    // A line bounded on both sides by breaks or the text's ends is its whole paragraph, so both
    // orders are the same.
    if ((line.start == 0 || isHardBreak(text[line.start - 1])) && (end == text.size() || isHardBreak(text[end])))
        return false; // the line is its whole paragraph
    // Whether digits of the line before its first strong character are set otherwise than
    // after the start of a line alone.
    const QChar::Direction before = strongBefore(text, line);
    // Take a left-to-right paragraph whose line before ends in a Hebrew letter: before is DirR and
    // against is true. A digit on this line before any L letter then returns true.
    bool against = before != QChar::DirON && before != (paragraphRightToLeft ? QChar::DirR : QChar::DirL);
    for (qsizetype i = line.start; i < end;) {
        const QChar::Direction direction = QChar::direction(CharClass::next(text, i));
        if (isDirectionControl(direction))
            return true;
        switch (direction) {
        case QChar::DirL:
            if (paragraphRightToLeft)
                return true;
            // Once the line has a strong character of the paragraph's direction, the digits after
            // it follow that character.
            against = false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (!paragraphRightToLeft)
                return true;
            against = false;
            break;
        case QChar::DirEN:
            if (against)
                return true;
            break;
        case QChar::DirAN: return true;
        default: break;
        }
    }
    return false;
}

ParagraphBidi::Laid ParagraphBidi::lineOf(const QFont& font, QStringView text, const TextLine& line,
                                          bool fallbackRightToLeft)
{
    const qsizetype end = line.start + line.length;
    const qsizetype remembered = rememberedStart(text, line.start);
    // The direction is computed again only on a fresh start or a changed fallback; otherwise
    // FRightToLeft is reused.
    if (remembered < 0 || FFallback != fallbackRightToLeft) {
        FFallback = fallbackRightToLeft;
        FRightToLeft = isRightToLeft(text, FStart, fallbackRightToLeft);
    }
    const qsizetype paragraphStart = FStart;
    const bool rightToLeft = FRightToLeft;
    const bool alone = !isOrderedByParagraph(text, line, rightToLeft);
    // Alone, the line is set in the direction it is drawn in.
    const bool direction = alone ? fallbackRightToLeft : rightToLeft;
    // Context reaches at most kContext units before the line, and never before the paragraph's
    // start. After the line it reaches the hard line's end, capped at end + kContext.
    qsizetype from = alone ? line.start : std::max(paragraphStart, line.start - kContext);
    qsizetype to = alone ? end : hardLineEnd(text.first(std::min(text.size(), end + kContext)), end);
    // A paragraph taken only in part starts and ends at whole characters.
    if (from > 0 && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
        ++from;
    if (to < text.size() && text[to].isLowSurrogate() && text[to - 1].isHighSurrogate())
        --to;

    QString key;
    key.reserve(to - from + 4);
    const auto appendShown = [&key](QStringView part) {
        for (QChar c : part) {
            if (!CharClass::isInvisible(c.unicode()))
                key.append(c);
        }
    };
    // The key names the direction and where the line starts, then holds the layout's text.
    key.append(QChar(direction ? u'R' : u'L'));
    // The line's start is packed into two units: start 70000 gives 4464, then 1. The same shown
    // text with another start thus gets another key.
    key.append(QChar(u' ')); // replaced by the line's start below
    key.append(QChar(u' '));
    constexpr qsizetype kHead = 3;
    if (line.start > from) {
        // A space right before the line is replaced by the line separator. Where there was no
        // space, the separator is simply put in.
        const qsizetype before = text[line.start - 1] == u' ' ? line.start - 1 : line.start;
        appendShown(text.sliced(from, before - from));
        key.append(QChar::LineSeparator);
    }
    // start is where the line's first shown unit stands in shown, which is the key without its
    // three-unit head.
    const int start = int(key.size() - kHead);
    key[1] = QChar(char16_t(start & 0xFFFF));
    key[2] = QChar(char16_t(std::uint32_t(start) >> 16));
    appendShown(text.sliced(line.start, line.length));
    if (end < to) {
        key.append(QChar::LineSeparator);
        const qsizetype after = text[end] == u' ' ? end + 1 : end;
        appendShown(text.sliced(after, to - after));
    }

    auto found = FByKey.constFind(key);
    if (found != FByKey.constEnd()) {
        // A hit moves its entry to the front. splice keeps the list's iterators valid, so the
        // entries of FByKey still point at it.
        FLines.splice(FLines.begin(), FLines, found.value());
        return FLines.front().laid;
    }

    const QString shown = key.mid(kHead);
    std::shared_ptr<const QTextLayout> layout = LineLayout::lines(font, shown, direction);
    Laid laid;
    laid.start = start;
    // The line chosen is the last layout line starting at or before start.
    for (int index = 0; index < layout->lineCount(); ++index) {
        if (layout->lineAt(index).textStart() <= start)
            laid.line = index;
    }
    laid.layout = std::move(layout);
    // An over-long key's layout is returned but not kept.
    if (key.size() > kLongestKept)
        return laid;

    // At kLines entries, the least recently drawn one leaves both the list and the hash before the
    // new one goes in.
    if (FLines.size() == kLines) {
        FByKey.remove(FLines.back().key);
        FLines.pop_back();
    }
    FLines.push_front(Kept{key, laid});
    FByKey.insert(key, FLines.begin());
    return laid;
}

void ParagraphBidi::clear()
{
    FByKey.clear();
    FLines.clear();
    // A null buffer and a size of -1 make the next stillSeen fail, so the start is searched anew.
    FText = nullptr;
    FTextSize = -1;
}

} // namespace text

#pragma once

// An independent reference for the text engine: the same rules for where lines may break, and
// every candidate line measured by Qt's own layout of that line, as it is drawn. Slow (a Qt
// layout per candidate line), plain, and meant to be obviously right. It shares none of the
// engine's tables of characters (text/CharClass.h): each fact it needs of a character it takes
// from Unicode's own properties as Qt reports them, so that an error in those tables shows as
// a difference instead of being made twice.

#include "text/EmojiFont.h"
#include "text/TextLine.h"

#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <climits>
#include <cmath>
#include <vector>

namespace reference {

struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    int width = 0;
};

// Whether a character takes no room and shows nothing: the control characters (Unicode's
// category Cc: U+0000 to U+001F, U+007F to U+009F) but the line breaks, U+FFFC, and the soft
// hyphen, which would show only where a line breaks at it, and none does.
inline bool invisible(QChar c)
{
    if (c == u'\r' || c == u'\n')
        return false;
    return c.category() == QChar::Other_Control || c.unicode() == 0xFFFC || c.unicode() == 0xAD;
}

// Whether Unicode's emoji data (emoji-data.txt, from Debian's package unicode-data) gives a code
// point the property Emoji_Presentation.
inline bool emojiPresentation(char32_t c)
{
    static const QList<QPair<char32_t, char32_t>> ranges = [] {
        QList<QPair<char32_t, char32_t>> result;
        QFile file(QStringLiteral("/usr/share/unicode/emoji/emoji-data.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.left(raw.indexOf('#'));
            const QList<QByteArray> fields = line.split(';');
            if (fields.size() < 2 || fields[1].trimmed() != "Emoji_Presentation")
                continue;
            const QList<QByteArray> ends = fields[0].trimmed().split('.');
            const char32_t first = char32_t(ends.front().toUInt(nullptr, 16));
            result.push_back({first, char32_t(ends.back().toUInt(nullptr, 16))});
        }
        return result;
    }();
    return std::any_of(ranges.begin(), ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// Whether a code point is written without spaces between words, so that a line may break next
// to it where Unicode's line-breaking rules allow: the scripts so written, their punctuation
// (CJK symbols and punctuation, the full- and half-width forms), the pictographs, and the other
// characters shown as emoji by default but the regional indicators (a run of flags stays whole).
inline bool writtenWithoutSpaces(char32_t c)
{
    if (emojiPresentation(c) && !(c >= 0x1F1E6 && c <= 0x1F1FF))
        return true;
    static constexpr QChar::Script kScripts[] = {QChar::Script_Han,  QChar::Script_Hiragana, QChar::Script_Katakana,
                                                 QChar::Script_Bopomofo, QChar::Script_Thai, QChar::Script_Lao,
                                                 QChar::Script_Khmer, QChar::Script_Myanmar};
    if (std::find(std::begin(kScripts), std::end(kScripts), QChar::script(c)) != std::end(kScripts))
        return true;
    static constexpr char32_t kBlocks[][2] = {
        {0x3000, 0x303F},   // CJK symbols and punctuation
        {0xFF00, 0xFFEF},   // half-width and full-width forms
        {0x2600, 0x26FF},   // miscellaneous symbols
        {0x2700, 0x27BF},   // dingbats
        {0x1F300, 0x1F5FF}, // miscellaneous symbols and pictographs
        {0x1F600, 0x1F64F}, // emoticons
        {0x1F680, 0x1F6FF}, // transport and map symbols
        {0x1F900, 0x1F9FF}, // supplemental symbols and pictographs
        {0x1FA00, 0x1FAFF}, // chess symbols, symbols and pictographs extended-A
    };
    return std::any_of(std::begin(kBlocks), std::end(kBlocks), [c](const char32_t* b) { return c >= b[0] && c <= b[1]; });
}

// The text of a line as drawn: what shows nothing left out.
inline QString drawnText(QStringView line)
{
    QString result;
    for (QChar c : line) {
        if (!invisible(c))
            result.append(c);
    }
    return result;
}

// The emoji sequences Unicode lists (emoji-test.txt, from Debian's package unicode-data): those
// shown as emoji on their own (all but the single pictographs listed as unqualified, which are
// text by default), and all of them, which a joiner after another sequence joins to it.
struct ListedEmoji
{
    QSet<QString> shown;
    QSet<QString> all;
};

inline const ListedEmoji& listedEmoji()
{
    static const ListedEmoji listed = [] {
        ListedEmoji result;
        QFile file(QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw.left(raw.indexOf('#'))).trimmed();
            const qsizetype semicolon = line.indexOf(u';');
            if (semicolon < 0)
                continue;
            std::u32string codes;
            for (QStringView code : QStringView(line).left(semicolon).split(u' ', Qt::SkipEmptyParts))
                codes += char32_t(code.toUInt(nullptr, 16));
            const QString sequence = QString::fromUcs4(codes.data(), qsizetype(codes.size()));
            result.all.insert(sequence);
            if (!(codes.size() == 1 && line.mid(semicolon + 1).trimmed() == u"unqualified"))
                result.shown.insert(sequence);
        }
        return result;
    }();
    return listed;
}

// The length of the longest sequence of set that starts at text[i] and is not asked for as text
// (U+FE0E after it), or 0.
inline qsizetype longestListed(const QString& text, qsizetype i, const QSet<QString>& set)
{
    for (qsizetype length = std::min<qsizetype>(32, text.size() - i); length > 0; --length) {
        const bool endsWell = i + length == text.size() || !text[i + length].isLowSurrogate();
        const bool textAsked = i + length < text.size() && text[i + length].unicode() == 0xFE0E;
        if (endsWell && !textAsked && set.contains(text.mid(i, length)))
            return length;
    }
    return 0;
}

// The emoji sequences of text, each as [start, start + length): at each place, the longest listed
// sequence shown as emoji that starts there, with what joiners join to it.
template <typename OnSequence>
void forEachListedSequence(const QString& text, OnSequence&& onSequence)
{
    const ListedEmoji& listed = listedEmoji();
    for (qsizetype i = 0; i < text.size();) {
        // No listed sequence starts below U+00A9 but with a digit, '#' or '*', nor with kana, an
        // ideograph or a Hangul syllable: those places are passed over.
        const char16_t unit = text[i].unicode();
        if ((unit < 0xA9 && !(unit >= u'0' && unit <= u'9') && unit != u'#' && unit != u'*')
            || (unit >= 0x3040 && unit < 0x3200) || (unit >= 0x3300 && unit < 0xD800)) {
            ++i;
            continue;
        }
        qsizetype found = longestListed(text, i, listed.shown);
        if (found == 0) {
            ++i;
            continue;
        }
        while (i + found < text.size() && text[i + found].unicode() == 0x200D) {
            const qsizetype joined = longestListed(text, i + found + 1, listed.all);
            if (joined == 0)
                break;
            found += 1 + joined;
        }
        onSequence(i, found);
        i += found;
    }
}

// The stretches of text set in the colour emoji font: its listed sequences.
inline QList<QTextLayout::FormatRange> emojiStretches(const QString& text, const QFont& font)
{
    QList<QTextLayout::FormatRange> stretches;
    if (text::EmojiFont::family().isEmpty())
        return stretches;
    forEachListedSequence(text, [&](qsizetype start, qsizetype length) {
        QTextLayout::FormatRange stretch;
        stretch.start = int(start);
        stretch.length = int(length);
        stretch.format.setFont(text::EmojiFont::beside(font));
        stretches.push_back(stretch);
    });
    return stretches;
}

// Qt's layout of text as one line in font, set in the given direction, starting at the origin
// whatever its direction (as QPainter::drawText starts it), its emoji in the colour font: what a
// line of text drawn is compared with.
inline void layOutLine(QTextLayout& layout, const QFont& font, bool rightToLeft)
{
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setFormats(emojiStretches(layout.text(), font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, -line.ascent())); // the layout's origin on the baseline
    layout.endLayout();
}

// Draws text as Qt draws it as one line (see layOutLine), with the painter's pen, the left end of
// its baseline at origin.
inline void drawLine(QPainter& painter, QPointF origin, const QFont& font, const QString& text, bool rightToLeft)
{
    QTextLayout layout(text);
    layOutLine(layout, font, rightToLeft);
    layout.draw(&painter, origin);
}

// Where the hard line (paragraph) that holds text[at] starts and ends.
inline qsizetype paragraphStart(QStringView text, qsizetype at)
{
    while (at > 0 && text[at - 1] != u'\r' && text[at - 1] != u'\n')
        --at;
    return at;
}

inline qsizetype paragraphEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] != u'\r' && text[at] != u'\n')
        ++at;
    return at;
}

// One line of a paragraph as Qt lays out the paragraph: the layout's lineAt(index) is the line,
// its first shown unit at position first of the layout's text.
struct ParagraphLine
{
    int index = 0;
    int first = 0;
    bool cut = false; // Qt's lines could be cut where the line starts and ends
};

// Qt's layout of the paragraph (hard line) that holds line, its shown text in font, with Qt's
// own bidirectional algorithm over all of it, in the direction of the paragraph's first strong
// character (rightToLeft where it has none), and its lines cut where the line starts and ends:
// what comes before the line is one line of the layout, the line another, what follows a third.
// Each cut is a line separator (U+2028), white space to the algorithm as the space the line
// broke at is, put in that space's place, or between the two characters where the line broke
// with no space. Each line starts at the origin, the origin on its baseline.
inline ParagraphLine layOutParagraphLine(QTextLayout& layout, const QFont& font, QStringView text,
                                         const text::TextLine& line, bool rightToLeft)
{
    const qsizetype begin = paragraphStart(text, line.start);
    const qsizetype end = line.start + line.length;
    const qsizetype finish = paragraphEnd(text, end);
    QString paragraph;
    if (line.start > begin) {
        const bool space = text[line.start - 1] == u' ';
        paragraph += drawnText(text.sliced(begin, line.start - begin - (space ? 1 : 0)));
        paragraph += QChar(QChar::LineSeparator);
    }
    ParagraphLine result;
    result.first = int(paragraph.size());
    paragraph += drawnText(text.sliced(line.start, line.length));
    if (end < finish) {
        const bool space = text[end] == u' ';
        paragraph += QChar(QChar::LineSeparator);
        paragraph += drawnText(text.sliced(end + (space ? 1 : 0), finish - end - (space ? 1 : 0)));
    }
    bool strong = false;
    for (char32_t c : paragraph.toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        strong |= d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL;
    }
    QTextOption option;
    option.setTextDirection(strong ? (paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight)
                                   : (rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setText(paragraph);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setFormats(emojiStretches(paragraph, font));
    layout.beginLayout();
    for (int index = 0;; ++index) {
        QTextLine made = layout.createLine();
        if (!made.isValid())
            break;
        made.setLineWidth(1e9);
        made.setPosition(QPointF(0, -made.ascent()));
        if (made.textStart() == result.first) {
            result.index = index;
            result.cut = true;
        }
    }
    layout.endLayout();
    return result;
}

// Whether the paragraph that holds text[at] is set right to left: its first strong character
// is, or it has none and rightToLeft says so.
inline bool paragraphIsRightToLeft(QStringView text, qsizetype at, bool rightToLeft)
{
    const QString paragraph = drawnText(text.sliced(paragraphStart(text, at), paragraphEnd(text, at) - paragraphStart(text, at)));
    for (char32_t c : paragraph.toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL)
            return paragraph.isRightToLeft();
    }
    return rightToLeft;
}

// Whether the bidirectional algorithm may order line otherwise in its paragraph than alone. A
// line of characters of its paragraph's direction and neutral ones is ordered alike either way
// (a neutral one at either end is set as its paragraph's direction, alone or in the paragraph);
// one with a character of the other direction, an Arabic number or a control of direction may
// not be, nor one with a European digit after (on a line before) an Arabic letter, which makes
// it an Arabic number, a letter of the other direction, whose direction it takes (rules W2 and
// W7), or a control of direction.
inline bool orderedByParagraph(QStringView text, const text::TextLine& line, bool rightToLeft)
{
    const qsizetype begin = paragraphStart(text, line.start);
    if (begin == line.start && paragraphEnd(text, line.start) == line.start + line.length)
        return false; // the line is its whole paragraph
    const bool paragraphRightToLeft = paragraphIsRightToLeft(text, line.start, rightToLeft);
    const QList<uint> before = text.sliced(begin, line.start - begin).toUcs4();
    QChar::Direction lastStrong = QChar::DirON;
    bool controlled = false;
    for (uint c : before) {
        const QChar::Direction d = QChar::direction(c);
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL)
            lastStrong = d;
        controlled |= d == QChar::DirLRE || d == QChar::DirLRO || d == QChar::DirRLE || d == QChar::DirRLO
                      || d == QChar::DirPDF || d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI
                      || d == QChar::DirPDI;
    }
    // What digits before the line's first strong character would be set by alone.
    const QChar::Direction lineStart = paragraphRightToLeft ? QChar::DirR : QChar::DirL;
    bool digitsMove = controlled || (lastStrong != QChar::DirON && lastStrong != lineStart);
    for (uint c : text.sliced(line.start, line.length).toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        switch (d) {
        case QChar::DirL:
            if (paragraphRightToLeft)
                return true;
            digitsMove = false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (!paragraphRightToLeft)
                return true;
            digitsMove = false; // digits after it are set alike alone
            break;
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI: return true;
        case QChar::DirEN:
            if (digitsMove)
                return true;
            break;
        default: break;
        }
    }
    return false;
}

// Draws line of text as Qt draws it: alone (see drawLine), or where Qt orders it otherwise in
// its paragraph, as Qt lays the paragraph out with the line cut where it is.
inline void drawLineOf(QPainter& painter, QPointF origin, const QFont& font, QStringView text,
                       const text::TextLine& line, bool rightToLeft)
{
    if (!orderedByParagraph(text, line, rightToLeft)) {
        drawLine(painter, origin, font, drawnText(text.sliced(line.start, line.length)), rightToLeft);
        return;
    }
    QTextLayout layout;
    const ParagraphLine laid = layOutParagraphLine(layout, font, text, line, rightToLeft);
    layout.lineAt(laid.index).draw(&painter, origin);
}

// The width Qt's layout gives a line of text in font, rounded up to whole pixels.
inline int lineWidth(const QFont& font, QStringView line)
{
    const QString drawn = drawnText(line);
    if (drawn.isEmpty())
        return 0;
    QTextLayout layout(drawn, font);
    layout.setFormats(emojiStretches(drawn, font));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(1e9);
    layout.endLayout();
    return static_cast<int>(std::ceil(textLine.horizontalAdvance() - 1e-9));
}

struct Candidate
{
    qsizetype at;
    qsizetype resume;
};

inline bool carried(QChar c)
{
    return c.isMark() || c.isLowSurrogate() || c.unicode() == 0x200D || (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F)
           || c.unicode() == 0x20E3;
}

// Where the hard line [begin, end) may break: at spaces that no mark follows, and where Unicode's
// line breaking allows it next to a character of a script written without spaces, never inside a
// listed emoji sequence. A listed sequence that starts with a pictograph breaks as an ideograph
// does, whatever class Unicode gives the pictograph: Unicode's rules are asked of the hard line
// with each such pictograph replaced by an ideograph of as many units.
inline std::vector<Candidate> candidates(QStringView text, qsizetype begin, qsizetype end)
{
    std::vector<Candidate> result;
    const QString hardLine = text.sliced(begin, end - begin).toString();
    QString asked = hardLine;
    std::vector<bool> inSequence(std::size_t(hardLine.size()) + 1, false);
    forEachListedSequence(hardLine, [&](qsizetype start, qsizetype length) {
        for (qsizetype k = start + 1; k < start + length; ++k)
            inSequence[std::size_t(k)] = true;
        const QList<uint> first = hardLine.mid(start, 2).toUcs4();
        if (first.isEmpty() || !writtenWithoutSpaces(first[0]))
            return;
        if (first[0] > 0xFFFF)
            asked.replace(start, 2, QString::fromUcs4(U"\U00020000", 1));
        else
            asked[start] = QChar(0x4E00);
    });
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, asked);
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < hardLine.size(); p = finder.toNextBoundary()) {
        if (!(finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) || inSequence[std::size_t(p)])
            continue;
        const QString before = QString(hardLine.at(p - 1).isLowSurrogate() && p >= 2 ? hardLine.mid(p - 2, 2) : hardLine.mid(p - 1, 1));
        const char32_t b = before.toUcs4().value(0);
        const char32_t a = hardLine.mid(p, 2).toUcs4().value(0);
        if (b == u' ' || a == u' ' || carried(hardLine.at(p)) || b == 0x200D)
            continue;
        if (writtenWithoutSpaces(b) || writtenWithoutSpaces(a))
            result.push_back({begin + p, begin + p});
    }
    for (qsizetype i = begin; i < end; ++i) {
        if (text[i] == u' ' && (i + 1 >= end || !carried(text[i + 1])))
            result.push_back({i, i + 1});
    }
    std::sort(result.begin(), result.end(), [](const Candidate& x, const Candidate& y) { return x.at < y.at; });
    return result;
}

// The lines of text wrapped at maxWidth, each as wide as Qt lays it out in font.
inline std::vector<Line> breakText(const QFont& font, QStringView text, int maxWidth)
{
    std::vector<Line> lines;
    auto fill = [&](qsizetype begin, qsizetype end) {
        const std::vector<Candidate> breaks = candidates(text, begin, end);
        qsizetype start = begin;
        for (;;) {
            // Lines are filled greedily: the last candidate whose line fits; the first one when
            // even that is too wide; the whole rest when it fits or cannot break.
            const Candidate* best = nullptr;
            int bestWidth = 0;
            bool overflow = false;
            for (const Candidate& c : breaks) {
                if (c.at <= start)
                    continue;
                const int w = lineWidth(font, text.sliced(start, c.at - start));
                if (w > maxWidth && best) {
                    overflow = true;
                    break;
                }
                best = &c;
                bestWidth = w;
                if (w > maxWidth) {
                    overflow = true;
                    break;
                }
            }
            if (!overflow) {
                const int whole = lineWidth(font, text.sliced(start, end - start));
                if (whole <= maxWidth || !best) {
                    lines.push_back({start, end - start, whole});
                    return;
                }
            }
            lines.push_back({start, best->at - start, bestWidth});
            start = best->resume;
            if (start >= end)
                return;
        }
    };
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    bool ended = false;
    while (i < n) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        fill(start, i);
        qsizetype next = i + 1;
        if (next < n && (text[next] == u'\r' || text[next] == u'\n') && text[next] != c)
            ++next;
        i = start = next;
        if (start == n) {
            ended = true;
            break;
        }
    }
    if (!ended)
        fill(start, n);
    return lines;
}

// How tall Qt's layout of a line of text in font is, where its baseline is then, and how many
// pixel rows its glyphs' ink reaches beyond that box above and below: Qt's QTextLine::height of
// the line as drawn (its emoji in the colour font), never less than the font's own line height
// (its rounded ascent and descent); the baseline the font's rounded ascent below the top, lower
// by what a taller ascent of the line needs (rounded up), as far as the font's descent still
// fits under it. Ink up to two rows past the box takes no room; inkAbove and inkBelow count the
// rows beyond those.
struct LineHeight
{
    int height = 0;
    int ascent = 0;
    int inkAbove = 0;
    int inkBelow = 0;
};

inline LineHeight lineHeight(const QFont& font, QStringView line)
{
    const QFontMetrics metrics(font);
    LineHeight result{metrics.ascent() + metrics.descent(), metrics.ascent(), 0, 0};
    const QString drawn = drawnText(line);
    if (drawn.isEmpty())
        return result;
    QTextLayout layout(drawn, font);
    layout.setFormats(emojiStretches(drawn, font));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(1e9);
    layout.endLayout();
    const QFontMetricsF exact(font);
    const qreal slack = 1.0 / 64;
    if (textLine.ascent() > exact.ascent() + slack || textLine.descent() > exact.descent() + slack) {
        result.height = std::max(result.height, int(textLine.height()));
        result.ascent = std::min(std::max(result.ascent, int(std::ceil(textLine.ascent() - slack))),
                                 result.height - metrics.descent());
    }
    qreal top = 0, bottom = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const QRectF box = run.rawFont().boundingRect(glyphs[k]);
            if (box.isEmpty())
                continue;
            top = std::min(top, positions[k].y() - textLine.ascent() + box.top());
            bottom = std::max(bottom, positions[k].y() - textLine.ascent() + box.bottom());
        }
    }
    constexpr int kFree = 2;
    result.inkAbove = std::max(0, int(std::ceil(-(result.ascent + top) - slack)) - kFree);
    result.inkBelow = std::max(0, int(std::ceil(result.ascent + bottom - result.height - slack)) - kFree);
    return result;
}

// The extent of text wrapped at maxWidth in font: its widest line and its number of lines.
inline text::TextExtent measure(const QFont& font, QStringView text, int maxWidth)
{
    text::TextExtent extent;
    for (const Line& line : breakText(font, text, maxWidth)) {
        extent.width = std::max(extent.width, line.width);
        ++extent.lines;
    }
    return extent;
}

// The same with its height: each line as tall as lineHeight() says, with room for the ink above
// the first line and below the last (of any line; at most the font's line height each).
inline text::TextExtent measureWithHeight(const QFont& font, QStringView text, int maxWidth)
{
    const QFontMetrics metrics(font);
    const int bound = metrics.ascent() + metrics.descent();
    text::TextExtent extent;
    int reachAbove = 0, reachBelow = 0;
    for (const Line& line : breakText(font, text, maxWidth)) {
        extent.width = std::max(extent.width, line.width);
        ++extent.lines;
        const LineHeight height = lineHeight(font, text.sliced(line.start, line.length));
        reachAbove = std::max(reachAbove, std::min(height.inkAbove, bound) - extent.height);
        extent.height += height.height;
        reachBelow = std::max(reachBelow, extent.height + std::min(height.inkBelow, bound));
    }
    extent.inkAbove = std::min(reachAbove, bound);
    extent.inkBelow = std::clamp(reachBelow - extent.height, 0, bound);
    extent.height += extent.inkAbove + extent.inkBelow;
    return extent;
}

// Real text: the records of one file of the text corpora (records separated by lines holding
// a single "%"), or nothing when the corpora were not made.
inline std::vector<QString> corpus(const char* name)
{
    std::vector<QString> texts;
    const QString folder = qEnvironmentVariable("CHAT_TEXT_CORPORA");
    QFile file(folder + u'/' + QString::fromUtf8(name) + QStringLiteral(".txt"));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return texts;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString& record : all.split(u"\n%\n"_qs)) {
        const QString text = record.trimmed();
        if (!text.isEmpty())
            texts.push_back(text);
    }
    return texts;
}

} // namespace reference

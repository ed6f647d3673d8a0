// DrawTextW: a text built from the input (any UTF-16 code units: lone surrogates, controls,
// right-to-left text, marks, emoji, CJK) is measured with DT_CALCRECT | DT_WORDBREAK at a width
// and in a font taken from the input, then drawn with DrawMeasuredTextW into an image. Checked:
//  - the measured rectangle keeps its left and top, has no negative size, and the call returns
//    its height;
//  - the engine's lines for the text at that width (the lines drawing uses) are the measured
//    ones: as many, as wide as the rectangle at the widest, as tall together with the room of
//    their ink as the rectangle, in order within the text;
//  - drawing paints nothing outside the measured rectangle's rows (which hold the ink, unless a
//    stack of marks in some line reached the bound of its room) and the overhang room on either side;
//  - each line's background lies in that line's own box, placed as DrawText.h says, and a line
//    holding an ASCII letter or digit has ink in its box.
// The input: the text's bytes, then the format, the width (two bytes, low first) and the font
// (the last byte). A failed check prints what it saw and aborts, so that libFuzzer keeps the input.
#include "platform/DrawText.h"
#include "text/TextEngine.h"
#include "tests/fuzz/QtFuzzEnvironment.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;      // the image before drawing
constexpr QRgb kBackground = 0xFF3CF59B; // the lines' background: a colour no glyph edge makes
constexpr int kMargin = 40; // room around the rectangle, beyond the overhang room, to see ink leave it
constexpr int kMaxUnits = 400;
constexpr qsizetype kMaxPixels = 3'000'000;

// Pieces of text in many scripts and the characters that are hard to lay out, which the input
// picks from so that mutations reach them quickly.
const char16_t* const kPieces[] = {
    u" ", u"  ", u"\n", u"\r", u"\r\n", u"\n\r", u"\t", u"\u00A0", u"\u00AD", u"\u0085", u"\u2028", u"\u2029",
    u"\u200B", u"\u200C", u"\u200D", u"\u200E", u"\u200F", u"\u202A", u"\u202B", u"\u202C", u"\u202D", u"\u202E",
    u"\u2066", u"\u2067", u"\u2068", u"\u2069", u"\u061C", u"\uFEFF", u"\uFFFC", u"\uFFFD", u"\uFFFF", u"\uE000",
    u"\u0301", u"\u0308", u"\u0327", u"\u0323", u"\u20DD", u"\u0489", u"\u064B", u"\u0651", u"\u093C", u"\u094D",
    u"\U0010FFFF", u"\U000E0001",
    u"Hello", u"world", u"WWWWWWWWWW", u"fjord", u"Kilt", u"salt & pepper", u"a-b/c", u"i\u0307j",
    u"\u041F\u0440\u0438\u0432\u0435\u0442", u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1",
    u"\u05E9\u05DC\u05D5\u05DD", u"\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA",
    u"\u0645\u0631\u062D\u0628\u0627", u"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627", u"\u0644\u0627",
    u"\u0661\u0662\u0663",
    u"\u0939\u093F\u0928\u094D\u0926\u0940", u"\u0915\u094D\u0937", u"\u0921\u094D\u0930\u0943", u"\u0926\u094D\u092F\u0941",
    u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E01\u0E34\u0E4A", u"\u0E9E\u0EB2\u0EAA\u0EB2\u0EA5\u0EB2\u0EA7",
    u"\u1797\u17B6\u179F\u17B6\u1781\u17D2\u1798\u17C2\u179A", u"\u1019\u103C\u1014\u103A\u1019\u102C",
    u"\u4E2D\u6587\u5B57\u7B26", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", u"\u3002", u"\u300C",
    u"\uD55C\uAD6D\uC5B4", u"\u1100\u1161\u11A8", u"\uFF21\uFF22", u"\uFF08",
    u"\U0001F600", u"\U0001F44D\U0001F3FD", u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
    u"\U0001F1EB\U0001F1F7", u"\u2764\uFE0F", u"1\uFE0F\u20E3", u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
    u"\U00020000", u"\U0001D400", u"\u2588", u"\u222B", u"\uFDFD", u"\u0BF5", u"\u102A",
};
constexpr int kPieceCount = int(sizeof(kPieces) / sizeof(kPieces[0]));
// Halves of surrogate pairs, which can stand alone in the text.
const char16_t kSurrogates[] = {0xD83D, 0xDE00, 0xDBFF, 0xDFFF, 0xD800, 0xDC00};
const char kAscii[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?'\"()-/&_=+*#@";

// The text, from the input's bytes in order: each byte is an ASCII character, a piece from the
// table or a lone surrogate, or (from 0xE0 up) the next two bytes, high first, as any one UTF-16
// code unit.
QString buildText(const std::vector<std::uint8_t>& bytes)
{
    QString text;
    for (std::size_t i = 0; i < bytes.size() && text.size() < kMaxUnits; ++i) {
        const std::uint8_t token = bytes[i];
        if (token < 0x60)
            text += QChar(kAscii[token % (sizeof(kAscii) - 1)]);
        else if (token < 0xD8)
            text += QStringView(kPieces[(token - 0x60) % kPieceCount]).toString();
        else if (token < 0xE0)
            text += QChar(kSurrogates[(token - 0xD8) % 6]);
        else if (i + 2 < bytes.size()) {
            text += QChar(char16_t(bytes[i + 1] << 8 | bytes[i + 2]));
            i += 2;
        }
    }
    return text.left(kMaxUnits);
}

std::string describe(const QString& text)
{
    std::string units;
    for (QChar c : text) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", unsigned(c.unicode()));
        units += buffer;
    }
    return units;
}

[[noreturn]] void fail(const QString& text, const char* what, int a = 0, int b = 0, int c = 0)
{
    std::fprintf(stderr, "DrawTextW: %s (%d, %d, %d)\ntext (%d units): %s\n", what, a, b, c, int(text.size()),
                 describe(text).c_str());
    std::abort();
}

bool hasAsciiAlnum(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    useOffscreenPlatformAndBuildFonts();
    // The application lives as long as the process: destroyed among the other statics at exit,
    // it would outlive parts of Qt it uses.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    static const char* const kFamilies[] = {"DejaVu Sans", "Noto Sans CJK JP", "Lohit Devanagari"};
    static const int kSizes[] = {6, 9, 11, 13, 17, 24};
    const std::uint8_t fontByte = input.ConsumeIntegral<std::uint8_t>();
    QFont font(QString::fromLatin1(kFamilies[fontByte % 3]));
    font.setPixelSize(kSizes[(fontByte / 3) % 6]);
    font.setBold(fontByte & 0x80);
    const int width = input.ConsumeIntegralInRange<int>(-4, 700);
    const std::uint8_t formatByte = input.ConsumeIntegral<std::uint8_t>();
    const bool wordBreak = !(formatByte & 1);
    const UINT format = (formatByte & 2 ? DT_RIGHT : DT_LEFT) | (formatByte & 4 ? DT_NOPREFIX : 0u)
                        | (wordBreak ? DT_WORDBREAK : 0u);
    const QString text = buildText(input.ConsumeRemainingBytes<std::uint8_t>());
    const int count = int(text.size());

    // Measuring.
    DeviceContext measuring;
    measuring.selectFont(font);
    const text::TextEngine& engine = measuring.textEngine();
    // Each input starts from an engine that has shaped nothing, so that a finding replays alone
    // as it ran, and the shaped words of earlier inputs do not pile up over a long run.
    engine.forget();
    const int lineHeight = engine.lineHeight();
    if (lineHeight <= 0)
        fail(text, "the font has no line height", lineHeight);
    RECT measured{kMargin, kMargin, kMargin + width, kMargin};
    const int height = DrawTextW(&measuring, text.constData(), count, &measured, format | DT_CALCRECT);
    if (measured.left != kMargin || measured.top != kMargin)
        fail(text, "measuring moved the rectangle's left or top", measured.left, measured.top);
    if (measured.right < measured.left || measured.bottom < measured.top)
        fail(text, "a negative size", measured.right - measured.left, measured.bottom - measured.top);
    if (height != measured.bottom - measured.top || height < lineHeight)
        fail(text, "the height returned is not that of the rectangle, or less than a line", height,
             measured.bottom - measured.top, lineHeight);

    // The lines drawing uses are the lines measured.
    const int wrapWidth = wordBreak ? width : INT_MAX;
    std::vector<text::TextLine> scratch;
    const std::vector<text::TextLine> lines = engine.linesOf(text, wrapWidth, scratch);
    std::vector<text::TextLine> broken;
    engine.breakLines(text, wrapWidth, broken);
    if (broken.size() != lines.size())
        fail(text, "the remembered lines are not the lines broken", int(lines.size()), int(broken.size()));
    // The height is the lines' heights (each at least a line of the font) and the room their ink
    // takes above the first and below the last, at most a line height each.
    const text::LineHeights& heights = engine.heights();
    const text::TextExtent extent = heights.extentOf(lines.data(), lines.size());
    if (extent.height != height)
        fail(text, "the lines' heights and their ink's room are not the measured height", int(lines.size()), height,
             extent.height);
    if (extent.inkAbove < 0 || extent.inkAbove > heights.inkBound() || extent.inkBelow < 0
        || extent.inkBelow > heights.inkBound())
        fail(text, "the ink's room beyond the lines is outside its bound", extent.inkAbove, extent.inkBelow);
    int widest = 0;
    qsizetype next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const text::TextLine& line = lines[i];
        if (line.width < 0 || line.length < 0 || line.start < next || line.start + line.length > count)
            fail(text, "a line out of order or outside the text", int(i), int(line.start), int(line.length));
        if (line.start != broken[i].start || line.length != broken[i].length || line.width != broken[i].width
            || line.grow != broken[i].grow || line.growAbove != broken[i].growAbove
            || line.inkAbove != broken[i].inkAbove || line.inkBelow != broken[i].inkBelow)
            fail(text, "a remembered line differs from the line broken", int(i));
        if (line.grow < 0 || line.growAbove < 0 || line.growAbove > line.grow)
            fail(text, "a line shorter than the font's, or its baseline outside it", int(i), line.grow, line.growAbove);
        next = line.start + line.length;
        widest = std::max(widest, line.width);
    }
    if (widest != measured.right - measured.left)
        fail(text, "the widest line is not the measured width", widest, measured.right - measured.left);

    // Broken at other widths, as a resize breaks it, a long text is broken from what is remembered
    // of it: the lines must be those of breaking it afresh at each width.
    if (wordBreak && text.size() >= text::TextEngine::kRemembered) {
        for (const int other : {width / 2 + 1, width + 37}) {
            std::vector<text::TextLine> remembered;
            engine.breakLines(text, other, remembered);
            engine.forget();
            std::vector<text::TextLine> afresh;
            engine.breakLines(text, other, afresh);
            if (remembered.size() != afresh.size())
                fail(text, "at another width, the remembered lines are not the lines broken afresh",
                     int(remembered.size()), int(afresh.size()), other);
            for (std::size_t i = 0; i < afresh.size(); ++i) {
                if (remembered[i].start != afresh[i].start || remembered[i].length != afresh[i].length
                    || remembered[i].width != afresh[i].width || remembered[i].grow != afresh[i].grow
                    || remembered[i].inkAbove != afresh[i].inkAbove || remembered[i].inkBelow != afresh[i].inkBelow)
                    fail(text, "at another width, a remembered line differs from the line broken afresh", int(i), other);
            }
            // Breaking it afresh was its first time again: once more, so that the next width
            // is broken from what is remembered.
            engine.breakLines(text, other, afresh);
        }
    }

    // Drawing.
    const qsizetype imageWidth = qsizetype(measured.right) + kMargin;
    const qsizetype imageHeight = qsizetype(measured.bottom) + kMargin;
    if (imageWidth * imageHeight > kMaxPixels)
        return 0;
    QImage image(int(imageWidth), int(imageHeight), QImage::Format_RGB32);
    image.fill(kPaper);
    {
        QPainter painter(&image);
        DeviceContext dc(&painter, image.rect());
        dc.selectFont(font);
        dc.textColor = Qt::black;
        dc.backgroundColor = QColor::fromRgb(kBackground);
        const int drawn = DrawMeasuredTextW(&dc, text.constData(), count, &measured, format, wrapWidth);
        if (drawn != height)
            fail(text, "drawing returned another height than measuring", drawn, height);
    }

    // No ink outside the measured rectangle's rows, which hold the lines and their ink (but for
    // the two rows beyond them that ink may reach without taking room), but where a stack of
    // marks in some line reached the bound of that room (then within the overhang room DrawText.h
    // allows a text that fits: a stack cut under a middle line can hang past the shorter lines
    // below it); sideways, glyphs that reach past their advance may draw within the overhang room.
    const int room = text::TextEngine::overhangRoom(lineHeight);
    const auto cut = [&](std::int16_t text::TextLine::*ink) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const text::TextLine& line) { return line.*ink >= heights.inkBound(); });
    };
    const int roomAbove = cut(&text::TextLine::inkAbove) ? room : text::LineHeights::kFreeInk;
    const int roomBelow = cut(&text::TextLine::inkBelow) ? room : text::LineHeights::kFreeInk;
    const QRect box = QRect(QPoint(measured.left, measured.top), QPoint(measured.right - 1, measured.bottom - 1))
                          .adjusted(-room, -roomAbove, room, roomBelow);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != kPaper && !box.contains(x, y))
                fail(text, "ink outside the measured rectangle and its overhang room at x, y", x, y);
    }

    // Each line's background in its own box, against the edge DrawText.h gives it; and ink in
    // the box of a line that holds a letter or digit of ASCII.
    const bool alignRight = (format & DT_RIGHT) || QStringView(text).isRightToLeft();
    for (std::size_t i = 0, top = std::size_t(measured.top + extent.inkAbove); i < lines.size();
         top += std::size_t(heights.heightOf(lines[i])), ++i) {
        const text::TextLine& line = lines[i];
        const int left = alignRight ? measured.right - line.width : measured.left;
        bool ink = false;
        for (int y = int(top); y < int(top) + heights.heightOf(line); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = measured.left; x < measured.right; ++x) {
                const bool inLine = x >= left && x < left + line.width;
                if (row[x] == kBackground && !inLine)
                    fail(text, "a line's background outside its box: line, x, y", int(i), x, y);
                if (inLine && row[x] != kBackground && row[x] != kPaper)
                    ink = true;
            }
        }
        if (!ink && hasAsciiAlnum(text::TextEngine::lineText(text, line)))
            fail(text, "a line with letters drew no ink in its box", int(i));
    }
    return 0;
}

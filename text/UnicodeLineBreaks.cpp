#include "text/UnicodeLineBreaks.h"

#if CHAT_UNICODE_TOOLS
#include <QtCore/private/qunicodetables_p.h>
#include <QtCore/private/qunicodetools_p.h>
#else
#include <QTextBoundaryFinder>
#endif

#include <algorithm>

namespace text {

namespace {

#if CHAT_UNICODE_TOOLS
// Whether text has a character of a script that Qt breaks by its own rules after Unicode's:
// Devanagari to Sinhala, Thai, Lao, Tibetan, Myanmar and Khmer, with their extensions.
bool hasTailoredScript(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0900 && u < 0x10A0) || (u >= 0x1780 && u < 0x1800) || (u >= 0x19E0 && u < 0x1A00) ||
            (u >= 0xA9E0 && u < 0xAA80))
            return true;
    }
    return false;
}
#endif

} // namespace

// What each UTF-16 unit is to breakBetween, built when the program starts, before anything can
// break text. Where Qt's tables of line-breaking classes are out of reach, only the ideographs
// are known.
const unsigned char* const UnicodeLineBreaks::kPairClass = [] {
    auto* classes = new unsigned char[0x10000]();
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
#if CHAT_UNICODE_TOOLS
        switch (QUnicodeTables::lineBreakClass(c)) {
        case QUnicodeTables::LineBreak_ID: classes[c] = Ideograph; break;
        case QUnicodeTables::LineBreak_CL:
        case QUnicodeTables::LineBreak_EX:
        case QUnicodeTables::LineBreak_NS: classes[c] = Closing; break;
        case QUnicodeTables::LineBreak_OP: classes[c] = Opening; break;
        case QUnicodeTables::LineBreak_GL: classes[c] = Glue; break;
        case QUnicodeTables::LineBreak_HY:
        case QUnicodeTables::LineBreak_BA: classes[c] = Hyphen; break;
        case QUnicodeTables::LineBreak_AL: classes[c] = Letter; break;
        default: break;
        }
#else
        if (isIdeograph(char16_t(c)))
            classes[c] = Ideograph;
#endif
    }
    return classes;
}();

void UnicodeLineBreaks::find(QStringView text, bool simple)
{
    const std::size_t n = std::size_t(text.size());
#if CHAT_UNICODE_TOOLS
    if (FBreakBefore.size() < n + 1)
        FBreakBefore.resize(n + 1);
    FBreakBefore[0] = FBreakBefore[n] = 0;
    if (n == 0)
        return;
    thread_local std::vector<QCharAttributes> attributes;
    if (attributes.size() < n + 1)
        attributes.resize(n + 1);
    QUnicodeTools::ScriptItemArray scripts;
    if (!simple && hasTailoredScript(text))
        QUnicodeTools::initScripts(text, &scripts);
    QUnicodeTools::initCharAttributes(text, scripts.data(), scripts.size(), attributes.data(),
                                      QUnicodeTools::LineBreaks);
    for (std::size_t p = 1; p < n; ++p)
        FBreakBefore[p] = attributes[p].lineBreak;
#else
    (void)simple;
    FBreakBefore.assign(n + 1, 0);
    if (n == 0)
        return;
    if (FScratch.size() < n + 1)
        FScratch.resize(n + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size(), FScratch.data(),
                               qsizetype(FScratch.size()));
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < text.size(); p = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            FBreakBefore[std::size_t(p)] = 1;
    }
#endif
}

bool UnicodeLineBreaks::allowsBreakBefore(QStringView text, qsizetype begin, qsizetype end, qsizetype at,
                                          Window& window)
{
    if (!(window.begin < at && at < window.end)) {
        // Some characters each side besides, so that the places looked at next, near the end of
        // the same line, are found at once.
        constexpr qsizetype kReach = 16;
        auto betweenIdeographs = [&](qsizetype p) {
            return isIdeograph(text[p - 1].unicode()) && isIdeograph(text[p].unicode());
        };
        qsizetype from = std::max(begin, at - 1 - kReach);
        while (from > begin && !betweenIdeographs(from))
            --from;
        qsizetype to = std::min(end, at + 1 + kReach);
        while (to < end && !betweenIdeographs(to))
            ++to;
        find(text.sliced(from, to - from), true);
        window = Window{from, to};
    }
    return allowsBreakBefore(at - window.begin);
}

} // namespace text

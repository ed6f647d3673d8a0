/*
 * Records, for each UTF-16 position of a text, whether a line may break before it. With
 * CHAT_UNICODE_TOOLS it asks Qt's private tools for line-break attributes alone, sorting the text
 * into scripts only when needed. Otherwise it walks QTextBoundaryFinder's line boundaries. In both
 * paths the flags at 0 and at the text's end stay 0.
 */
#include "platform/UnicodeLineBreaks.h"

#if CHAT_UNICODE_TOOLS
#include <QtCore/private/qunicodetools_p.h>
#else
#include <QTextBoundaryFinder>
#endif

#include <algorithm>

namespace platform {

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

void UnicodeLineBreaks::find(QStringView text, bool simple)
{
    const std::size_t n = std::size_t(text.size());
#if CHAT_UNICODE_TOOLS
    // The vector only grows, so entries past n may still hold an earlier text's flags; only places
    // 0 to n are written here.
    if (FBreakBefore.size() < n + 1)
        FBreakBefore.resize(n + 1);
    FBreakBefore[0] = FBreakBefore[n] = 0;
    if (n == 0)
        return;
    thread_local std::vector<QCharAttributes> attributes;
    if (attributes.size() < n + 1)
        attributes.resize(n + 1);
    QUnicodeTools::ScriptItemArray scripts;
    // Simple text, or text with no tailored script, passes an empty script array to
    // initCharAttributes.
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
    // toNextBoundary gives -1 past the end, and the boundary at the text's very end is skipped;
    // for "a b" only the flag at 2, after the space, is set.
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < text.size(); p = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            FBreakBefore[std::size_t(p)] = 1;
    }
#endif
}

} // namespace platform

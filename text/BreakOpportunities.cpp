#include "text/BreakOpportunities.h"

namespace text {

bool BreakOpportunities::isAllowedNextToSpaceless(QStringView text, qsizetype begin, qsizetype end, qsizetype at)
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

} // namespace text

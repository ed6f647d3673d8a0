/*
 * Clips the selection's two positions to each message and builds the text that is copied. rangeIn
 * gives one message's selected characters, appendCopied leaves out the characters that show
 * nothing, and text joins the stretches of every message between the two ends, with one line break
 * between messages.
 */
#include "chat_view/ChatSelection.h"

#include "text/CharClass.h"
#include "toolkit/TStringList.h"

#include <algorithm>

namespace chat_view {

std::pair<qsizetype, qsizetype> ChatSelection::rangeIn(int message, qsizetype length) const
{
    const TextPosition first = start(), last = end();
    if (empty() || message < first.message || message > last.message)
        return {0, 0};
    // A message between the end messages is selected whole, and the end messages are cut at their
    // offsets, clamped to the text. For example, with start (2,5) and end (4,3), message 2 of
    // length 8 gives {5,8}, message 3 gives {0,length} and message 4 gives {0,3}.
    const qsizetype from = message == first.message ? std::clamp<qsizetype>(first.offset, 0, length) : 0;
    const qsizetype to = message == last.message ? std::clamp<qsizetype>(last.offset, 0, length) : length;
    return {from, std::max(from, to)};
}

void ChatSelection::appendCopied(QString& to, QStringView text)
{
    qsizetype runStart = 0;
    // Each invisible character closes a run: the run before it is appended and the character
    // itself is skipped.
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (!text::CharClass::isInvisible(text[k].unicode()))
            continue;
        to.append(text.sliced(runStart, k - runStart));
        runStart = k + 1;
    }
    to.append(text.sliced(runStart));
}

QString ChatSelection::text(const TStringList& strings) const
{
    QString result;
    if (empty() || strings.Count() == 0)
        return result;
    const int first = std::clamp(start().message, 0, strings.Count() - 1);
    const int last = std::clamp(end().message, 0, strings.Count() - 1);
    // One pass to size the text, one to fill it: a selection of every message of a long
    // transcript is copied without growing the string step by step.
    qsizetype size = last - first;
    for (int i = first; i <= last; ++i) {
        const auto [from, to] = rangeIn(i, strings.StringView(i).size());
        size += to - from;
    }
    result.reserve(size);
    for (int i = first; i <= last; ++i) {
        const QStringView text = strings.StringView(i);
        const auto [from, to] = rangeIn(i, text.size());
        if (i > first)
            result.append(u'\n');
        appendCopied(result, text.sliced(from, to - from));
    }
    return result;
}

} // namespace chat_view

/*
 * Compares the list's length and rewrite count with those seen at the previous Take.
 */
#include "chat_view/MessageListWatch.h"

#include "toolkit/TStringList.h"

namespace chat_view {

MessageListWatch::Change MessageListWatch::Take(const TStringList& list)
{
    const int count = list.Count();
    const std::uint64_t rewrites = list.RewriteCount();
    Change change;
    // A shorter list counts as rewritten even when its rewrite count is unchanged; equal length
    // and count give None.
    if (rewrites != FRewriteCount || count < FCount)
        change.kind = Kind::Rewritten;
    else if (count > FCount)
        change = {Kind::Appended, FCount, count - FCount};
    FCount = count;
    FRewriteCount = rewrites;
    return change;
}

} // namespace chat_view

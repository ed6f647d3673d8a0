#pragma once

#include <cstdint>

class TStringList;

namespace chat_view {

// Tells how a message list changed since it was last looked at: messages appended at its end
// (from which index, how many), or rewritten (cleared, replaced, an item altered), or not at all.
// It looks only at the list's length and its rewrite count, so one change of a million appended
// messages is one look.
class MessageListWatch
{
public:
    enum class Kind { None, Appended, Rewritten };
    struct Change
    {
        Kind kind = Kind::None;
        int first = 0;  // Appended: the index of the first new message
        int count = 0;  // Appended: how many came
    };

    // What changed since the last call (or since the list was empty and never rewritten), and
    // remembers the list as it is now.
    Change Take(const TStringList& list);

private:
    int FCount = 0;
    std::uint64_t FRewriteCount = 0;
};

} // namespace chat_view

#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <utility>

class TStringList;

namespace chat_view {

// A place between two characters of the transcript: a message and a UTF-16 offset into its text.
// The default position is nowhere (no message).
struct TextPosition
{
    int message = -1;
    qsizetype offset = 0;

    auto operator<=>(const TextPosition&) const = default;
};

// The selected stretch of a transcript: where it was started (the anchor) and where it was taken
// to (the focus), in either order. Two positions, whatever the number of messages it spans, and
// nothing for each message.
class ChatSelection
{
public:
    bool empty() const { return FAnchor == FFocus; }
    // Whether a place was set to extend from (a click sets it, with nothing selected).
    bool anchored() const { return FAnchor.message >= 0; }
    const TextPosition& anchor() const { return FAnchor; }
    const TextPosition& focus() const { return FFocus; }
    TextPosition start() const { return std::min(FAnchor, FFocus); }
    TextPosition end() const { return std::max(FAnchor, FFocus); }

    void set(TextPosition anchor, TextPosition focus)
    {
        FAnchor = anchor;
        FFocus = focus;
    }
    void clear() { FAnchor = FFocus = TextPosition{}; }

    // Whether any of message's text may be selected: it lies between the ends' messages.
    bool reaches(int message) const
    {
        return !empty() && std::min(FAnchor.message, FFocus.message) <= message
               && message <= std::max(FAnchor.message, FFocus.message);
    }
    // The selected characters [first, second) of message, whose text is length units long.
    std::pair<qsizetype, qsizetype> rangeIn(int message, qsizetype length) const;

    // The selected text as it is copied: the messages' characters as they stand, those that show
    // nothing when drawn left out (a wrapped line adds nothing, a message's own line breaks
    // stay), one line break between two messages.
    QString text(const TStringList& strings) const;
    // The same for the text of one message, or a part of it.
    static void appendCopied(QString& to, QStringView text);

private:
    TextPosition FAnchor;
    TextPosition FFocus;
};

} // namespace chat_view

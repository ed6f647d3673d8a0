#include "chat_view/ChatAccessibleMessage.h"

#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TStringList.h"

#include <algorithm>

ChatAccessibleMessage::ChatAccessibleMessage(ChatAccessible* list, int index) : FList(list), FIndex(index) {}

QString ChatAccessibleMessage::ReadableText(QStringView text)
{
    QString readable = text.toString();
    readable.replace(QChar(u'\0'), QChar(u'\u2400'));
    return readable;
}

QString ChatAccessibleMessage::ParticipantName(int participant)
{
    return participant == 0 ? QStringLiteral("first participant") : QStringLiteral("second participant");
}

bool ChatAccessibleMessage::isValid() const
{
    const TStringList* messages = FList->Messages();
    return messages != nullptr && FIndex < messages->Count();
}

QWindow* ChatAccessibleMessage::window() const
{
    return FList->window();
}

QAccessibleInterface* ChatAccessibleMessage::parent() const
{
    return FList;
}

QString ChatAccessibleMessage::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return ReadableText(FList->Messages()->StringView(FIndex));
    case QAccessible::Description:
        return QStringLiteral("%1, %2 of %3")
            .arg(ParticipantName(FList->Control()->MessageParticipant(FIndex)))
            .arg(FIndex + 1)
            .arg(FList->MessageCount());
    default:
        return {};
    }
}

QRect ChatAccessibleMessage::BubbleOnScreen() const
{
    if (!isValid())
        return {};
    TChatControl* control = FList->Control();
    const QRect bubble = control->MessageBubbleRect(FIndex);
    if (!control->isVisible() || !bubble.intersects(control->viewport()->rect()))
        return {};
    return bubble.translated(control->viewport()->mapToGlobal(QPoint(0, 0)));
}

QRect ChatAccessibleMessage::rect() const
{
    return BubbleOnScreen();
}

QAccessible::State ChatAccessibleMessage::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (BubbleOnScreen().isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    state.focusable = true;
    state.selectable = true;
    TChatControl* control = FList->Control();
    if (FIndex == control->CurrentMessageIndex()) {
        state.selected = true;
        state.focused = control->hasFocus();
    }
    return state;
}

void* ChatAccessibleMessage::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

QString ChatAccessibleMessage::ReadingText(std::vector<int>* Starts) const
{
    QString reading;
    if (!isValid())
        return reading;
    const TStringList* messages = FList->Messages();
    TChatControl* control = FList->Control();
    const int end = std::min(messages->Count(), FIndex + ReadAhead);
    for (int i = FIndex; i < end && (i == FIndex || reading.size() < ReadAheadUnits); ++i) {
        if (Starts != nullptr)
            Starts->push_back(static_cast<int>(reading.size()));
        reading += ParticipantName(control->MessageParticipant(i));
        reading += QStringLiteral(": ");
        reading += ReadableText(messages->StringView(i));
        reading += QChar(u'\n');
    }
    return reading;
}

QString ChatAccessibleMessage::text(int startOffset, int endOffset) const
{
    const QString reading = ReadingText();
    const int from = std::clamp(startOffset, 0, static_cast<int>(reading.size()));
    const int to = endOffset < 0 ? static_cast<int>(reading.size()) : std::clamp(endOffset, from, static_cast<int>(reading.size()));
    return reading.mid(from, to - from);
}

void ChatAccessibleMessage::scrollToSubstring(int startIndex, int)
{
    std::vector<int> starts;
    ReadingText(&starts);
    if (starts.empty())
        return;
    const auto line = std::upper_bound(starts.begin(), starts.end(), std::max(startIndex, 0)) - starts.begin() - 1;
    FList->Control()->ScrollMessageIntoView(FIndex + static_cast<int>(std::max<std::ptrdiff_t>(line, 0)));
}

QString ChatAccessibleMessage::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

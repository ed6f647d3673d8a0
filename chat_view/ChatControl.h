#pragma once

#include "chat_view/ChatAccessibleEvents.h"
#include "chat_view/CurrentMessage.h"
#include "chat_view/LayoutKey.h"
#include "chat_view/MeasureCache.h"
#include "chat_view/ScrollBarScale.h"
#include "toolkit/TColor.h"
#include "toolkit/TCustomControl.h"
#include "toolkit/TStringList.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// A conversation between two participants, shown as a vertical stack of speech bubbles:
// participant 0 on the left in Color1, participant 1 on the right in Color2, the newest message
// at the bottom.
//
// Each message is an item of Strings: its text, and its participant as a small number in the
// item's object slot.
//
// The scroll model
// ----------------
// Content coordinates measure from the top of the whole transcript, view coordinates from the
// top of the client area:
//
//     view y = content y - FScrollPos
//
//     content y                                 long transcript            short transcript
//       0  +------------------+                 +--------------+
//          |  Alpha           |                 |              |           . . . . . . . .  view top
//          |  Beta            |   FScrollPos -> +==============+ view top  .  (empty)     .  FScrollPos < 0
//          |  ...             |                 |   visible    |           +--------------+  content 0
//          |  newest          |                 |              |           |  Alpha       |
//  FContentHeight +-----------+                 +==============+ bottom    |  Gamma       |
//                                                                          +==============+  view bottom
//
// Every new scroll position goes through ApplyScrollPos, which clamps it to
//     0 <= FScrollPos <= FContentHeight - client height
// applying the lower bound first and the upper bound last. When the transcript is shorter than
// the client area the upper bound is negative and wins, so every position is the same negative
// one and the stack of bubbles sits with its last bottom margin on the bottom of the client area.
//
// Content coordinates (FScrollPos, FContentHeight, FMessageTops) are 64-bit, so a transcript
// may be as tall as memory allows; view coordinates, and so each bubble's rectangle, are 32-bit.
// The scroll bar's range is 32-bit too: ScrollBarScale gives it the content in pixels while the
// content height fits, and in larger units beyond, with its ends mapped exactly onto the top and
// the bottom of the content.
//
// Layout: any change of the messages or of the control's size owes a layout pass
// (FLayoutPending), and so does a paint whose LayoutKey (the list's content, the font, the
// wrapping width, the device pixel ratio) is not the last layout pass's. That pass measures
// every message (drawing those that reach the client area), records each text top in
// FMessageTops and the total height in FContentHeight, then scrolls to the bottom. Other paints
// use the recorded tops to draw only the bubbles that reach the client area.
class TChatControl : public TCustomControl
{
    Q_OBJECT
    Q_PROPERTY(TColor Color1 READ Color1 WRITE SetColor1)
    Q_PROPERTY(TColor Color2 READ Color2 WRITE SetColor2)
    Q_PROPERTY(QStringList Strings READ StringsAsList WRITE SetStringsFromList)

public:
    explicit TChatControl(QWidget* AOwner = nullptr);
    ~TChatControl() override;

    // Appends a message. Everything else follows from the list's change notification.
    void AddMessage(std::uint8_t Participant, QStringView Text);
    // Owes a layout pass at the next paint; requests no repaint by itself.
    void InvalidateLayout();
    // Makes a new FScrollPos take effect: clamps it and requests a repaint if it changed.
    void ApplyScrollPos();
    // Scrolls to the newest message, through the control's own scroll command handling.
    void ScrollToBottom();

    TColor Color1() const { return FColor1; }
    void SetColor1(TColor Value);
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor Value);
    TStringList* Strings() const { return FStrings.get(); }
    void SetStrings(const TStringList* Value);

    // The state the control keeps, for reading.
    std::int64_t ScrollPos() const { return FScrollPos; }
    std::int64_t AppliedScrollPos() const { return FAppliedScrollPos; }
    std::int64_t ContentHeight() const { return FContentHeight; }
    const std::vector<std::int64_t>& MessageTops() const { return FMessageTops; }
    // How the scroll bar was last given the content.
    const ScrollBarScale& BarScale() const { return FBarScale; }
    bool LayoutPending() const { return FLayoutPending; }

    // For assistive technology: the participant of message Index (0 or 1, as it is drawn), and its
    // bubble as last laid out, in view coordinates: the outline's pixels, from the recorded top
    // and the measured text size. Empty when no layout pass has placed the message yet.
    int MessageParticipant(int Index) const { return Participant(Index); }
    QRect MessageBubbleRect(int Index);

    // The message a reader is at (CurrentMessage.h states its keys), or -1 while there is none.
    int CurrentMessageIndex() const { return FCurrent.Index(); }
    // Scrolls as little as it takes to show message Index whole with the margin around it (its
    // top, if it is taller than the client area), through the clamp. Does nothing before a
    // layout pass has placed it.
    void ScrollMessageIntoView(int Index);
    // The first message that starts in the client area (or the one that reaches into it from
    // above), or with Bottom the last message that starts in it; -1 before any layout pass.
    int MessageAtViewEdge(bool Bottom) const;

    // Geometry of the bubbles, in pixels.
    static constexpr int Margin = 10;
    static constexpr int BubbleInset = 4;
    static constexpr int Corner = 5;

protected:
    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void Resize() override;
    void FontChanged() override;
    void Click() override;
    bool DoMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos) override;

private:
    void StringsChanged(TStringList* Sender);
    void ReserveLayoutRoom();
    void ScrollCommand(std::uint16_t Command);
    int Participant(int Index) const;
    // The key of a layout of the messages as they are now, wrapped at WrapWidth.
    LayoutKey CurrentLayoutKey(int WrapWidth);
    int FirstMessageReachingView() const;
    RECT PlaceText(int index, int p, QStringView text, int top, int clientWidth);
    QStringList StringsAsList() const { return FStrings->ToStringList(); }
    void SetStringsFromList(const QStringList& Value);

    TColor FColor1;
    TColor FColor2;
    std::unique_ptr<TStringList> FStrings;
    std::int64_t FScrollPos;
    std::int64_t FAppliedScrollPos; // the position ApplyScrollPos last accepted (a repaint was asked for it)
    std::int64_t FContentHeight = 0;
    std::vector<std::int64_t> FMessageTops;
    ScrollBarScale FBarScale;
    bool FLayoutPending;

    MeasureCache FMeasureCache;
    LayoutKey FLayoutKey;

    ChatAccessibleEvents FAccessibleEvents{this};
    CurrentMessage FCurrent{this, FAccessibleEvents};
};

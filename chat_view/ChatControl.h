#pragma once

#include "chat_view/ChatAccessibleEvents.h"
#include "chat_view/ChatSelection.h"
#include "chat_view/CurrentMessage.h"
#include "chat_view/LayoutKey.h"
#include "chat_view/MessageListWatch.h"
#include "chat_view/ScrollBarScale.h"
#include "chat_view/SelectionGesture.h"
#include "toolkit/Export.h"
#include "toolkit/TColor.h"
#include "toolkit/TCustomControl.h"
#include "toolkit/TFont.h"
#include "toolkit/TStringList.h"

#include <QColor>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The control's own helpers, below its interface.
namespace chat_view {
class MeasureCache;
}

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
//
// Signals: messagesAppended after messages were appended to the list, messagesReset after it was
// cleared, replaced or an item altered, messagesChanged after either, one of each per change of
// the list (a change made between Strings()->BeginUpdate() and EndUpdate() is one change);
// scrollPositionChanged whenever the accepted scroll position changes. Strings()->OnChange is
// the users' own: the control hears of changes through a notification of its own.
//
// Helpers: the classes the control keeps its state in (the selection, the scroll bar's scale,
// the layout's key, the measure cache, the accessibility events, ...) are its own, in namespace
// chat_view; this header needs them whole, but they are no part of its interface.
//
// Colours: the transcript's background is the control's palette (its background role, the
// parent's Window colour unless set otherwise, a style sheet's background-color included). The
// text over a bubble is the palette's text colour where it contrasts with the bubble at least
// 4.5:1, and otherwise black or white, whichever contrasts more.
class CHAT_EXPORT TChatControl : public TCustomControl
{
    Q_OBJECT
    Q_PROPERTY(QColor Color1 READ Color1AsQColor WRITE SetColor1 RESET ResetColor1 NOTIFY color1Changed)
    Q_PROPERTY(QColor Color2 READ Color2AsQColor WRITE SetColor2 RESET ResetColor2 NOTIFY color2Changed)
    Q_PROPERTY(QStringList Strings READ StringsAsList WRITE SetStringsFromList NOTIFY messagesChanged)
    Q_PROPERTY(QString Participants READ ParticipantsAsString WRITE SetParticipants NOTIFY messagesChanged)
    Q_PROPERTY(int Count READ Count NOTIFY messagesChanged DESIGNABLE false)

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

    // The bubbles' colours: as TColor (0x00BBGGRR, or a system colour), or as QColor, which is
    // drawn opaque (its alpha is not used). Reset gives the defaults, sky blue and money green.
    TColor Color1() const { return FColor1; }
    void SetColor1(TColor Value);
    void SetColor1(const QColor& Value);
    void SetColor1(Qt::GlobalColor Value) { SetColor1(QColor(Value)); }
    QColor Color1AsQColor() const;
    void ResetColor1();
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor Value);
    void SetColor2(const QColor& Value);
    void SetColor2(Qt::GlobalColor Value) { SetColor2(QColor(Value)); }
    QColor Color2AsQColor() const;
    void ResetColor2();

    TStringList* Strings() const { return FStrings.get(); }
    void SetStrings(const TStringList* Value);

    // The messages, for reading: how many, and the text and participant of message Index (an
    // empty text and -1 for an index outside 0 .. Count() - 1).
    int Count() const;
    QString MessageText(int Index) const;
    // The participant of message Index as it is drawn: 0, or 1 for any other value given.
    int MessageParticipant(int Index) const;
    // The message whose bubble is under Point (in the client area's coordinates, which are the
    // viewport's), as last laid out; -1 where there is none.
    int MessageAt(const QPoint& Point) const;

    // The participants of all messages as one character each, '0' or '1', the form a .ui file
    // and Designer keep them in beside Strings. Setting it gives message i the participant its
    // character says ('1' for participant 1, anything else 0); messages beyond its length become
    // participant 0. Setting Strings keeps the participants of the messages already there, by
    // position, and gives the new ones theirs from the last Participants set, so a form may set
    // the two in either order.
    QString ParticipantsAsString() const;
    void SetParticipants(const QString& Value);

    // Whether the view shows the newest message at its bottom (as after ScrollToBottom).
    bool AtNewest() const;

    // The state the control keeps, for reading.
    std::int64_t ScrollPos() const { return FScrollPos; }
    std::int64_t AppliedScrollPos() const { return FAppliedScrollPos; }
    std::int64_t ContentHeight() const { return FContentHeight; }
    const std::vector<std::int64_t>& MessageTops() const { return FMessageTops; }
    // How the scroll bar was last given the content.
    const chat_view::ScrollBarScale& BarScale() const { return FBarScale; }
    bool LayoutPending() const { return FLayoutPending; }

    // For assistive technology: the bubble of message Index as last laid out, in view
    // coordinates: the outline's pixels, from the recorded top and the measured text size. Empty
    // when no layout pass has placed the message yet.
    QRect MessageBubbleRect(int Index);

    // Selection, from the mouse (a drag, a double click for a word, a triple click for a
    // message, Shift+click), the keyboard (Ctrl+A, Ctrl+C, Ctrl+Insert, Escape) and the context
    // menu; see ChatSelection. It stays across new messages, resizes and scrolling, and is
    // cleared when the list is cleared or replaced.
    QString SelectedText() const { return FSelection.text(*FStrings); }
    bool HasSelection() const { return !FSelection.empty(); }
    void ClearSelection();
    void SelectAll();
    const chat_view::ChatSelection& Selection() const { return FSelection; }
    void SetSelection(chat_view::TextPosition Anchor, chat_view::TextPosition Focus);
    // The character boundary nearest Point (view coordinates) in the message nearest it; nowhere
    // while there are no messages laid out.
    chat_view::TextPosition PositionAt(QPoint Point);
    // Copying to the clipboard: the selection, or one message's text.
    void CopySelection();
    void CopyMessage(int Index);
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

Q_SIGNALS:
    // Messages first .. first + count - 1 were appended.
    void messagesAppended(int first, int count);
    // The list was cleared, replaced (Generate, Strings, Assign) or an item of it altered.
    void messagesReset();
    // After every messagesAppended and messagesReset.
    void messagesChanged();
    // The scroll position (ScrollPos()) changed; atNewest says whether the view now shows the
    // newest message at its bottom.
    void scrollPositionChanged(qint64 position, bool atNewest);
    void color1Changed(const QColor& color);
    void color2Changed(const QColor& color);
    // The selected text changed: something was selected, or the selection was cleared.
    void selectionChanged();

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
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, int Clicks) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void ContextPopup(QPoint Pos, bool FromKeyboard) override;

private:
    friend class chat_view::SelectionGesture;
    void StringsChanged(TStringList* Sender);
    // The keys of the selection; returns whether the key was one.
    bool SelectionKey(std::uintptr_t Key);
    // TextRect: the text's rectangle, as it was drawn.
    void PaintSelection(int Index, int p, QStringView Text, const QRect& TextRect, int WrapWidth);
    void PublishSelection();
    void ScrollBy(std::int64_t Delta);
    void ReserveLayoutRoom();
    void ScrollCommand(std::uint16_t Command);
    int Participant(int Index) const;
    // The key of a layout of the messages as they are now, wrapped at WrapWidth.
    chat_view::LayoutKey CurrentLayoutKey(int WrapWidth);
    int FirstMessageReachingView() const;
    QStringList StringsAsList() const { return FStrings->ToStringList(); }
    void SetStringsFromList(const QStringList& Value);
    void SetBubbleColor(TColor& Field, TColor Value, int Which);
    // Font with the text colour that reads over a bubble of colour Bubble.
    TFont ReadableFontOver(const TFont& Font, TColor Bubble) const;

    TColor FColor1;
    TColor FColor2;
    std::unique_ptr<TStringList> FStrings;
    std::int64_t FScrollPos;
    std::int64_t FAppliedScrollPos; // the position ApplyScrollPos last accepted (a repaint was asked for it)
    std::int64_t FContentHeight = 0;
    std::vector<std::int64_t> FMessageTops;
    chat_view::ScrollBarScale FBarScale;
    bool FLayoutPending;

    std::unique_ptr<chat_view::MeasureCache> FMeasureCache;
    chat_view::LayoutKey FLayoutKey;
    chat_view::MessageListWatch FListWatch;
    QString FParticipants; // the last Participants set

    chat_view::ChatAccessibleEvents FAccessibleEvents{this};

    chat_view::ChatSelection FSelection;
    chat_view::SelectionGesture FGesture{*this};
    std::uint64_t FSelectionRewrites = 0; // the list's rewrite count the selection belongs to
    chat_view::CurrentMessage FCurrent{this, FAccessibleEvents};
};

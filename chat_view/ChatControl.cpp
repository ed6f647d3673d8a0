#include "chat_view/ChatControl.h"

#include "chat_view/ChatContextMenu.h"
#include "chat_view/LinePositions.h"
#include "chat_view/MeasureCache.h"
#include "chat_view/SelectionHighlight.h"
#include "chat_view/SelectionMimeData.h"

#include "platform/DrawText.h"
#include "platform/Messages.h"
#include "platform/ScrollBar.h"
#include "toolkit/ColorContrast.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

// The control's helpers (MeasureCache, ChatSelection, ScrollBarScale, ...).
using namespace chat_view;

namespace {

// View coordinates are 32-bit, as the rectangles that text is measured and drawn in. A bubble
// more than a billion pixels from the client area has its rectangle's top held there, which
// leaves room to add any bubble's height without overflowing; such a bubble is measured, never
// drawn. Content coordinates are 64-bit and need no limit: their sums of 32-bit heights over
// at most 2^31 messages stay far below 2^63.
constexpr std::int64_t kViewLimit = std::int64_t(1) << 30;

int saturate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, -kViewLimit, kViewLimit));
}

constexpr UINT kAlign[2] = {DT_LEFT, DT_RIGHT};

// Keys of the selection and the context menu.
constexpr WPARAM kVkInsert = 0x2D;
constexpr WPARAM kVkApps = 0x5D;
constexpr WPARAM kVkF10 = 0x79;

} // namespace

TChatControl::TChatControl(QWidget* AOwner) : TCustomControl(AOwner), FMeasureCache(std::make_unique<MeasureCache>())
{
    DoubleBuffered = true;
    FScrollPos = 0;
    FMessageTops.clear();
    InvalidateLayout();
    // The list tells the control of its changes through the owner's notification, which its
    // users cannot replace; OnChange is theirs.
    FStrings = std::make_unique<TStringList>([this](TStringList* Sender) { StringsChanged(Sender); });
    FColor1 = clSkyBlue;
    FColor2 = clMoneyGreen;
    FAppliedScrollPos = std::numeric_limits<std::int64_t>::max();
}

TChatControl::~TChatControl()
{
    FStrings.reset();
}

void TChatControl::AddMessage(std::uint8_t Participant, QStringView Text)
{
    FStrings->AddObject(Text, reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(Participant)));
}

void TChatControl::InvalidateLayout()
{
    FLayoutPending = true;
}

void TChatControl::StringsChanged(TStringList*)
{
    // The selection belongs to its messages: appending keeps it, clearing or replacing ends it.
    if (FStrings->RewriteCount() != FSelectionRewrites) {
        FSelectionRewrites = FStrings->RewriteCount();
        ClearSelection();
    }
    InvalidateLayout();
    Invalidate();
    ReserveLayoutRoom();
    FCurrent.ListChanged();
    FAccessibleEvents.ListChanged();
    const MessageListWatch::Change change = FListWatch.Take(*FStrings);
    switch (change.kind) {
    case MessageListWatch::Kind::Appended: Q_EMIT messagesAppended(change.first, change.count); break;
    case MessageListWatch::Kind::Rewritten: Q_EMIT messagesReset(); break;
    case MessageListWatch::Kind::None: return;
    }
    Q_EMIT messagesChanged();
}

void TChatControl::ReserveLayoutRoom()
{
    // What the layout pass needs in proportion to the number of messages (the tops and the
    // remembered sizes) is made here, as the messages come, so that running out of memory for
    // it reaches whoever changed the list rather than failing every paint. The pass itself still
    // allocates a little per text it measures or draws for the first time (its lines, its shaped
    // words), none of it proportional to the list.
    const auto count = static_cast<std::size_t>(FStrings->Count());
    if (FMessageTops.capacity() < count)
        FMessageTops.reserve(std::max(count, FMessageTops.capacity() + FMessageTops.capacity() / 2));
    FMeasureCache->Reserve(count);
}

void TChatControl::SetBubbleColor(TColor& Field, TColor Value, int Which)
{
    if (Value == Field)
        return;
    Field = Value;
    Invalidate();
    const QColor colour = ColorToQColor(Value, palette());
    if (Which == 0)
        Q_EMIT color1Changed(colour);
    else
        Q_EMIT color2Changed(colour);
}

void TChatControl::SetColor1(TColor Value) { SetBubbleColor(FColor1, Value, 0); }
void TChatControl::SetColor2(TColor Value) { SetBubbleColor(FColor2, Value, 1); }
void TChatControl::SetColor1(const QColor& Value) { SetColor1(QColorToColor(Value)); }
void TChatControl::SetColor2(const QColor& Value) { SetColor2(QColorToColor(Value)); }
QColor TChatControl::Color1AsQColor() const { return ColorToQColor(FColor1, palette()); }
QColor TChatControl::Color2AsQColor() const { return ColorToQColor(FColor2, palette()); }
void TChatControl::ResetColor1() { SetColor1(clSkyBlue); }
void TChatControl::ResetColor2() { SetColor2(clMoneyGreen); }

void TChatControl::SetStrings(const TStringList* Value)
{
    FStrings->Assign(*Value); // its change notification also makes the layout room
    InvalidateLayout();
    Invalidate();
}

namespace {

TObject* participantObject(int participant)
{
    return reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(participant));
}

int participantOfCharacter(const QString& participants, int index)
{
    return index < participants.size() && participants[index] == u'1' ? 1 : 0;
}

} // namespace

void TChatControl::SetStringsFromList(const QStringList& Value)
{
    TStringList list;
    list.SetCapacity(static_cast<int>(Value.size()));
    const int kept = FStrings->Count();
    for (int i = 0; i < Value.size(); ++i)
        list.AddObject(Value[i], i < kept ? FStrings->Objects(i) : participantObject(participantOfCharacter(FParticipants, i)));
    SetStrings(&list);
}

QString TChatControl::ParticipantsAsString() const
{
    const int count = FStrings->Count();
    QString participants(count, u'0');
    for (int i = 0; i < count; ++i)
        if (Participant(i) == 1)
            participants[i] = u'1';
    return participants;
}

void TChatControl::SetParticipants(const QString& Value)
{
    FParticipants = Value;
    const int count = FStrings->Count();
    int first = 0;
    while (first < count && Participant(first) == participantOfCharacter(Value, first)
           && FStrings->Objects(first) == participantObject(Participant(first)))
        ++first;
    if (first == count)
        return; // nothing changes: no notification
    FStrings->BeginUpdate();
    try {
        for (int i = first; i < count; ++i)
            FStrings->SetObject(i, participantObject(participantOfCharacter(Value, i)));
    } catch (...) {
        FStrings->EndUpdate();
        throw;
    }
    FStrings->EndUpdate();
}

int TChatControl::Count() const { return FStrings->Count(); }

QString TChatControl::MessageText(int Index) const
{
    return Index >= 0 && Index < FStrings->Count() ? FStrings->Strings(Index) : QString();
}

int TChatControl::MessageParticipant(int Index) const
{
    return Index >= 0 && Index < FStrings->Count() ? Participant(Index) : -1;
}

void TChatControl::Resize()
{
    TCustomControl::Resize();
    InvalidateLayout();
    Invalidate();
}

void TChatControl::FontChanged()
{
    // Text in another font measures differently: the bubbles must be laid out again.
    TCustomControl::FontChanged();
    InvalidateLayout();
    Invalidate();
}

void TChatControl::ApplyScrollPos()
{
    const std::int64_t Limit = FContentHeight - ClientHeight();
    if (FScrollPos < 0)
        FScrollPos = 0;
    if (FScrollPos > Limit)
        FScrollPos = Limit;
    const bool changed = FScrollPos != FAppliedScrollPos;
    FAppliedScrollPos = FScrollPos;
    if (changed) {
        Invalidate();
        FAccessibleEvents.ViewScrolled();
        Q_EMIT scrollPositionChanged(FScrollPos, FScrollPos == Limit);
    }
}

bool TChatControl::AtNewest() const
{
    return FScrollPos == FContentHeight - ClientHeight();
}

void TChatControl::ScrollToBottom()
{
    Perform(WM_VSCROLL, SB_BOTTOM, 0);
}

void TChatControl::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
}

void TChatControl::WndProc(TMessage& Message)
{
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result |= DLGC_WANTARROWS;
        break;
    case WM_KEYDOWN: {
        std::int32_t command = -1;
        switch (Message.WParam) {
        case VK_PRIOR: command = SB_PAGEUP; break;
        case VK_NEXT: command = SB_PAGEDOWN; break;
        case VK_END: command = SB_BOTTOM; break;
        case VK_HOME: command = SB_TOP; break;
        case VK_UP: command = SB_LINEUP; break;
        case VK_DOWN: command = SB_LINEDOWN; break;
        default: break;
        }
        if (command >= 0) {
            Perform(WM_VSCROLL, static_cast<WPARAM>(command), 0);
            FCurrent.ScrolledByKey(static_cast<unsigned>(Message.WParam));
        } else {
            SelectionKey(Message.WParam);
        }
        break;
    }
    case WM_VSCROLL:
        ScrollCommand(LOWORD(Message.WParam));
        Message.Result = 0;
        break;
    default:
        break;
    }
}

void TChatControl::ScrollCommand(std::uint16_t Command)
{
    switch (Command) {
    // An accepted position lies between -(2^31 - 1) and the content height, so a step of 32 bits
    // from it cannot overflow.
    case SB_LINEUP: FScrollPos = FScrollPos - 1; break;
    case SB_LINEDOWN: FScrollPos = FScrollPos + 1; break;
    case SB_PAGEUP: FScrollPos = FScrollPos - ClientHeight(); break;
    case SB_PAGEDOWN: FScrollPos = FScrollPos + ClientHeight(); break;
    case SB_THUMBTRACK: {
        SCROLLINFO info{};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(Handle(), SB_VERT, &info))
            return;
        FScrollPos = FBarScale.FromBar(info.nTrackPos);
        break;
    }
    case SB_TOP: FScrollPos = 0; break;
    case SB_BOTTOM: FScrollPos = FContentHeight - ClientHeight(); break;
    default: return; // SB_THUMBPOSITION, SB_ENDSCROLL and unknown commands change nothing
    }
    ApplyScrollPos();
}

bool TChatControl::event(QEvent* Event)
{
    // The keys that move the current message are not in the scroll key table.
    if (Event->type() == QEvent::KeyPress && FCurrent.KeyPressed(*static_cast<QKeyEvent*>(Event)))
        return true;
    return TCustomControl::event(Event);
}

void TChatControl::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    FAccessibleEvents.FocusEntered();
}

void TChatControl::ScrollMessageIntoView(int Index)
{
    // Messages not laid out yet have no place: the layout pass is run now, as the paint it is
    // owed would run it.
    if (FLayoutPending && isVisible())
        viewport()->repaint();
    if (Index < 0 || Index >= FStrings->Count() || static_cast<std::size_t>(Index) >= FMessageTops.size())
        return;
    // In content coordinates, which hold any distance; the outline's height is 32-bit. The
    // margin around the text is shown with it, so that the first and the newest message are
    // shown as Home and End show them.
    const std::int64_t top = FMessageTops[Index] - Margin;
    const std::int64_t bottom = FMessageTops[Index] - BubbleInset + MessageBubbleRect(Index).height()
                                + (Margin - BubbleInset);
    if (top < FScrollPos)
        FScrollPos = top;
    else if (bottom > FScrollPos + ClientHeight())
        FScrollPos = std::min(bottom - ClientHeight(), top);
    ApplyScrollPos();
}

int TChatControl::MessageAtViewEdge(bool Bottom) const
{
    const auto count = static_cast<std::ptrdiff_t>(std::min<std::size_t>(FMessageTops.size(), FStrings->Count()));
    if (count == 0)
        return -1;
    const auto begin = FMessageTops.begin();
    if (Bottom) {
        // The last message whose outline starts above the bottom of the client area.
        const auto after = std::upper_bound(begin, begin + count, FScrollPos + ClientHeight() - 1 + BubbleInset);
        return static_cast<int>(std::max<std::ptrdiff_t>(after - begin - 1, 0));
    }
    // The first message whose outline starts at or below the top, unless none starts in view.
    const auto first = std::lower_bound(begin, begin + count, FScrollPos + BubbleInset);
    const auto index = first - begin;
    if (index < count && *first - BubbleInset < FScrollPos + ClientHeight())
        return static_cast<int>(index);
    return FirstMessageReachingView();
}

bool TChatControl::DoMouseWheel(Qt::KeyboardModifiers, int WheelDelta, QPoint)
{
    FScrollPos = FScrollPos - WheelDelta;
    ApplyScrollPos();
    FGesture.scrolled();
    return true;
}

void TChatControl::Click()
{
    TCustomControl::Click();
    if (CanFocus() && TabStop())
        SetFocus();
}

int TChatControl::Participant(int Index) const
{
    // The slot holds a small number, not a pointer; values other than 0 draw as participant 1.
    return reinterpret_cast<std::uintptr_t>(FStrings->Objects(Index)) == 0 ? 0 : 1;
}

LayoutKey TChatControl::CurrentLayoutKey(int WrapWidth)
{
    LayoutKey key;
    key.rewriteCount = FStrings->RewriteCount();
    key.count = FStrings->Count();
    key.engine = &Canvas()->Handle()->textEngine();
    key.wrapWidth = WrapWidth;
    key.format = DT_WORDBREAK | DT_CALCRECT;
    key.devicePixelRatio = devicePixelRatioF();
    return key;
}

int TChatControl::FirstMessageReachingView() const
{
    // Message i is passed over while its successor starts above the client area,
    // FMessageTops[i + 1] < FScrollPos; the tops grow, so those messages are a prefix.
    const auto count = static_cast<std::ptrdiff_t>(FMessageTops.size());
    if (count <= 1)
        return 0;
    const auto next = std::lower_bound(FMessageTops.begin() + 1, FMessageTops.end(), FScrollPos);
    return static_cast<int>((next - FMessageTops.begin()) - 1);
}

namespace {

// The text rectangle of message index (participant p) whose text starts at top: measured at
// half the client width, from the left margin for participant 0 and ending at the right margin
// for participant 1. The paint pass places every text with it; MessageBubbleRect too.
inline RECT placeText(MeasureCache& cache, TCanvas& canvas, int index, int p, QStringView text, int top, int clientWidth)
{
    constexpr int Margin = TChatControl::Margin;
    RECT R{Margin, top, clientWidth / 2, top};
    cache.Measure(index, canvas, text, R, kAlign[p] | DT_WORDBREAK | DT_CALCRECT);
    if (p == 1) {
        const int W = R.right - R.left;
        R.right = clientWidth - Margin;
        R.left = R.right - W;
    }
    return R;
}

} // namespace

QRect TChatControl::MessageBubbleRect(int Index)
{
    if (Index < 0 || Index >= FStrings->Count() || static_cast<std::size_t>(Index) >= FMessageTops.size())
        return {};
    Canvas()->SetFont(Font());
    const RECT R = placeText(*FMeasureCache, *Canvas(), Index, Participant(Index), FStrings->StringView(Index),
                             saturate(std::int64_t(FMessageTops[Index]) - FScrollPos), ClientWidth());
    // The outline runs BubbleInset pixels outside the text; its right and bottom edges are excluded.
    return QRect(QPoint(R.left - BubbleInset, R.top - BubbleInset),
                 QPoint(R.right + BubbleInset - 1, R.bottom + BubbleInset - 1));
}

TFont TChatControl::ReadableFontOver(const TFont& Font, TColor Bubble) const
{
    const QPalette& colours = palette();
    const QColor preferred = ColorToQColor(Font.Color, colours);
    const QColor readable = ReadableTextColor(ColorToQColor(Bubble, colours), preferred);
    return readable == preferred ? Font : TFont{Font.Font, QColorToColor(readable)};
}

void TChatControl::Paint()
{
    TCustomControl::Paint();
    const TColor Colors[2] = {FColor1, FColor2};
    const int count = FStrings->Count();
    std::int64_t y = Margin - FScrollPos;
    const int clientWidth = ClientWidth();
    const int Half = clientWidth / 2;
    const int clientHeight = ClientHeight();
    const TFont font = Font();
    // Each bubble's text in the palette's text colour where that reads over the bubble, and in
    // black or white where it does not (a dark palette's light text over a light bubble).
    const TFont BubbleFonts[2] = {ReadableFontOver(font, FColor1), ReadableFontOver(font, FColor2)};
    Canvas()->SetFont(font);
    // Tops are drawn from only while everything they were derived from is as it was (the list,
    // the font, the width, the device pixel ratio): otherwise this paint lays out again. A size
    // change while painting (the scroll bar appearing or going) owes the next paint another
    // layout pass, so the flag is taken now rather than cleared at the end.
    const LayoutKey key = CurrentLayoutKey(Half - Margin);
    const bool layoutPass = FLayoutPending || key != FLayoutKey;
    FLayoutPending = false;
    int first = 0;
    if (layoutPass) {
        FLayoutKey = key;
        FMessageTops.resize(static_cast<std::size_t>(count));
        FMeasureCache->BeginPass(key);
        if (count == 0)
            FContentHeight = Margin; // an empty transcript is its top margin
    } else {
        first = FirstMessageReachingView();
    }

    for (int i = first; i < count; ++i) {
        if (layoutPass) {
            FMessageTops[i] = y + FScrollPos;
        } else {
            if (i < count - 1 && FMessageTops[i + 1] - FScrollPos < 0)
                continue;
            // The bubble's outline starts above its text: stop at the first bubble that starts
            // at or below the bottom of the client area.
            if (FMessageTops[i] - BubbleInset - FScrollPos >= clientHeight)
                break;
            y = FMessageTops[i] - FScrollPos;
        }
        const int p = Participant(i);
        const QStringView text = FStrings->StringView(i);
        RECT R = placeText(*FMeasureCache, *Canvas(), i, p, text, saturate(y), clientWidth);
        // A bubble wholly above or below the client area draws nothing: skip its drawing calls.
        if (R.bottom + BubbleInset > 0 && R.top - BubbleInset < clientHeight) {
            Canvas()->Brush.Color = Colors[p];
            Canvas()->SetFont(BubbleFonts[p]);
            Canvas()->RoundRect(R.left - BubbleInset, R.top - BubbleInset, R.right + BubbleInset,
                                R.bottom + BubbleInset, Corner, Corner);
            // The lines drawn are the lines measured: broken at the measuring width, even where
            // a word wider than that widened the rectangle. The rectangle holds the text's ink
            // (up to a line height beyond its first and last lines); what a stack of marks draws
            // beyond that is cut at the outline, never drawn outside the bubble.
            QPainter* painter = Canvas()->Handle()->painter();
            painter->save();
            painter->setClipRect(QRect(QPoint(R.left - BubbleInset + 1, R.top - BubbleInset + 1),
                                       QPoint(R.right + BubbleInset - 2, R.bottom + BubbleInset - 2)),
                                 Qt::IntersectClip);
            DrawMeasuredTextW(Canvas()->Handle(), text.data(), static_cast<int>(text.size()), &R,
                              kAlign[p] | DT_WORDBREAK, key.wrapWidth);
            if (FSelection.reaches(i))
                PaintSelection(i, p, text, QRect(R.left, R.top, R.right - R.left, R.bottom - R.top), key.wrapWidth);
            painter->restore();
        }
        if (layoutPass) {
            // The rectangle's top is y unless y was beyond the view limit: add the height.
            y = y + (std::int64_t(R.bottom) - R.top) + Margin;
            FContentHeight = y + FScrollPos;
        }
    }

    FBarScale = ScrollBarScale(FContentHeight, clientHeight);
    SCROLLINFO info;
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = FBarScale.BarMax();
    info.nPage = FBarScale.BarPage();
    info.nPos = FBarScale.ToBar(FScrollPos);
    info.nTrackPos = info.nPos;
    SetScrollInfo(Handle(), SB_VERT, &info, 1);
    if (layoutPass)
        ScrollToBottom();
}

int TChatControl::MessageAt(const QPoint& Point) const
{
    const auto laidOut = std::min(static_cast<std::size_t>(FStrings->Count()), FMessageTops.size());
    if (laidOut == 0)
        return -1;
    // The last bubble whose outline starts at or above the point is the only one that can hold
    // it: bubbles do not overlap.
    const std::int64_t y = std::int64_t(Point.y()) + FScrollPos + BubbleInset;
    const auto after = std::upper_bound(FMessageTops.begin(), FMessageTops.begin() + std::ptrdiff_t(laidOut), y);
    if (after == FMessageTops.begin())
        return -1;
    const int index = static_cast<int>(after - FMessageTops.begin()) - 1;
    // Placing a bubble measures its text, which only fills the caches of measuring.
    return const_cast<TChatControl*>(this)->MessageBubbleRect(index).contains(Point) ? index : -1;
}

TextPosition TChatControl::PositionAt(QPoint Point)
{
    const auto laidOut = std::min(static_cast<std::size_t>(FStrings->Count()), FMessageTops.size());
    if (laidOut == 0)
        return {};
    // The message whose text, with half the gap above it, reaches the point's height (taken
    // within the view), or the first one.
    const int y = std::clamp(Point.y(), 0, std::max(ClientHeight() - 1, 0));
    const std::int64_t contentY = std::int64_t(y) + FScrollPos + Margin / 2;
    const auto after = std::upper_bound(FMessageTops.begin(), FMessageTops.begin() + std::ptrdiff_t(laidOut), contentY);
    const int index = std::max(0, static_cast<int>(after - FMessageTops.begin()) - 1);
    const int p = Participant(index);
    const QStringView text = FStrings->StringView(index);
    Canvas()->SetFont(Font());
    const int clientWidth = ClientWidth();
    const RECT R = placeText(*FMeasureCache, *Canvas(), index, p, text, saturate(FMessageTops[std::size_t(index)] - FScrollPos), clientWidth);
    const LinePositions positions(Canvas()->Handle()->textEngine(), text, clientWidth / 2 - Margin,
                                  QRect(R.left, R.top, R.right - R.left, R.bottom - R.top), p == 1, clientWidth);
    return {index, positions.offsetAt(QPoint(Point.x(), y))};
}

void TChatControl::SetSelection(TextPosition Anchor, TextPosition Focus)
{
    const bool wasEmpty = FSelection.empty();
    const TextPosition oldStart = FSelection.start(), oldEnd = FSelection.end();
    FSelection.set(Anchor, Focus);
    FSelectionRewrites = FStrings->RewriteCount();
    if (wasEmpty && FSelection.empty())
        return;
    if (!wasEmpty && !FSelection.empty() && oldStart == FSelection.start() && oldEnd == FSelection.end())
        return;
    Invalidate();
    emit selectionChanged();
}

void TChatControl::ClearSelection()
{
    const bool wasEmpty = FSelection.empty();
    FSelection.clear();
    if (wasEmpty)
        return;
    Invalidate();
    emit selectionChanged();
}

void TChatControl::SelectAll()
{
    const int count = FStrings->Count();
    if (count == 0)
        return;
    SetSelection({0, 0}, {count - 1, FStrings->StringView(count - 1).size()});
    PublishSelection();
}

void TChatControl::CopySelection()
{
    if (!FSelection.empty())
        QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Clipboard);
}

void TChatControl::CopyMessage(int Index)
{
    if (Index < 0 || Index >= FStrings->Count())
        return;
    QString text;
    ChatSelection::appendCopied(text, FStrings->StringView(Index));
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TChatControl::PublishSelection()
{
    // The X11 primary selection, for a middle click elsewhere: its text is made when asked for.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!FSelection.empty() && clipboard->supportsSelection())
        clipboard->setMimeData(new SelectionMimeData(this, FSelection, FStrings->RewriteCount()), QClipboard::Selection);
}

bool TChatControl::SelectionKey(std::uintptr_t Key)
{
    const bool ctrl = KeyShift() & Qt::ControlModifier;
    const bool shift = KeyShift() & Qt::ShiftModifier;
    if (ctrl && Key == 'A')
        SelectAll();
    else if (ctrl && (Key == 'C' || Key == kVkInsert))
        CopySelection();
    else if (Key == VK_ESCAPE && !ctrl && !shift)
        ClearSelection();
    else if (Key == kVkApps || (shift && Key == kVkF10))
        ContextPopup({}, true);
    else
        return false;
    return true;
}

void TChatControl::ScrollBy(std::int64_t Delta)
{
    FScrollPos = FScrollPos + Delta;
    ApplyScrollPos();
}

void TChatControl::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, int Clicks)
{
    if (Button == Qt::LeftButton)
        FGesture.press(Pos, Shift, Clicks);
}

void TChatControl::MouseMove(Qt::KeyboardModifiers, QPoint Pos)
{
    FGesture.move(Pos);
}

void TChatControl::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint Pos)
{
    if (Button != Qt::LeftButton || !FGesture.release(Pos))
        return;
    PublishSelection();
    // A drag that ends beyond the view is no click, yet what it selected is to be copied with
    // the keys: it takes the focus as a click does.
    if (CanFocus() && TabStop())
        SetFocus();
}

void TChatControl::ContextPopup(QPoint Pos, bool FromKeyboard)
{
    if (FromKeyboard)
        ChatContextMenu::popupFromKeyboard(*this);
    else
        ChatContextMenu::popup(*this, Pos, MessageAt(Pos));
}

void TChatControl::PaintSelection(int Index, int p, QStringView Text, const QRect& TextRect, int WrapWidth)
{
    const auto [from, to] = FSelection.rangeIn(Index, Text.size());
    if (from >= to)
        return;
    HDC dc = Canvas()->Handle();
    const LinePositions positions(dc->textEngine(), Text, WrapWidth, TextRect, p == 1, dc->clip().right());
    SelectionHighlight::paint(*dc->painter(), positions, from, to, palette(), dc->clip());
}

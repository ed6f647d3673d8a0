#include "chat_view/ChatControl.h"

#include "platform/DrawText.h"
#include "platform/Messages.h"
#include "platform/ScrollBar.h"

#include <QKeyEvent>

#include <algorithm>
#include <limits>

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

} // namespace

TChatControl::TChatControl(QWidget* AOwner) : TCustomControl(AOwner)
{
    DoubleBuffered = true;
    FScrollPos = 0;
    FMessageTops.clear();
    InvalidateLayout();
    FStrings = std::make_unique<TStringList>();
    FStrings->OnChange = [this](TStringList* Sender) { StringsChanged(Sender); };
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
    InvalidateLayout();
    Invalidate();
    ReserveLayoutRoom();
    FCurrent.ListChanged();
    FAccessibleEvents.ListChanged();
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
    FMeasureCache.Reserve(count);
}

void TChatControl::SetColor1(TColor Value)
{
    if (Value == FColor1)
        return;
    FColor1 = Value;
    Invalidate();
}

void TChatControl::SetColor2(TColor Value)
{
    if (Value == FColor2)
        return;
    FColor2 = Value;
    Invalidate();
}

void TChatControl::SetStrings(const TStringList* Value)
{
    FStrings->Assign(*Value); // its change notification also makes the layout room
    InvalidateLayout();
    Invalidate();
}

void TChatControl::SetStringsFromList(const QStringList& Value)
{
    TStringList list;
    list.Assign(Value);
    SetStrings(&list);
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
    if (FScrollPos != FAppliedScrollPos) {
        Invalidate();
        FAccessibleEvents.ViewScrolled();
    }
    FAppliedScrollPos = FScrollPos;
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

// The text rectangle of message index (participant p) whose text starts at top: measured at
// half the client width, from the left margin for participant 0 and ending at the right margin
// for participant 1. The paint pass places every text with it; MessageBubbleRect too.
inline RECT TChatControl::PlaceText(int index, int p, QStringView text, int top, int clientWidth)
{
    RECT R{Margin, top, clientWidth / 2, top};
    FMeasureCache.Measure(index, *Canvas(), text, R, kAlign[p] | DT_WORDBREAK | DT_CALCRECT);
    if (p == 1) {
        const int W = R.right - R.left;
        R.right = clientWidth - Margin;
        R.left = R.right - W;
    }
    return R;
}

QRect TChatControl::MessageBubbleRect(int Index)
{
    if (Index < 0 || Index >= FStrings->Count() || static_cast<std::size_t>(Index) >= FMessageTops.size())
        return {};
    Canvas()->SetFont(Font());
    const RECT R = PlaceText(Index, Participant(Index), FStrings->StringView(Index),
                             saturate(std::int64_t(FMessageTops[Index]) - FScrollPos), ClientWidth());
    // The outline runs BubbleInset pixels outside the text; its right and bottom edges are excluded.
    return QRect(QPoint(R.left - BubbleInset, R.top - BubbleInset),
                 QPoint(R.right + BubbleInset - 1, R.bottom + BubbleInset - 1));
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
    Canvas()->SetFont(Font());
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
        FMeasureCache.BeginPass(key);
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
        RECT R = PlaceText(i, p, text, saturate(y), clientWidth);
        // A bubble wholly above or below the client area draws nothing: skip its drawing calls.
        if (R.bottom + BubbleInset > 0 && R.top - BubbleInset < clientHeight) {
            Canvas()->Brush.Color = Colors[p];
            Canvas()->RoundRect(R.left - BubbleInset, R.top - BubbleInset, R.right + BubbleInset,
                                R.bottom + BubbleInset, Corner, Corner);
            // The lines drawn are the lines measured: broken at the measuring width, even where
            // a word wider than that widened the rectangle.
            DrawMeasuredTextW(Canvas()->Handle(), text.data(), static_cast<int>(text.size()), &R,
                              kAlign[p] | DT_WORDBREAK, key.wrapWidth);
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

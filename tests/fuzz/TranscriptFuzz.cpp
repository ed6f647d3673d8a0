// A whole transcript driven by a sequence of operations decoded from the input: appending,
// clearing and replacing messages, resizing, changing the font, scroll commands, keys, the
// wheel, dragging the thumb and painting. After each operation the scroll model is checked
// against what ChatControl.h says of it:
//  - while no layout is owed, the scroll position lies within [0, content height - client
//    height], the upper bound applied last (so a transcript shorter than the view sits at the
//    one negative position that pins it to the bottom), and is the position last applied;
//  - the tops of the messages are laid out one under the other, each text as tall as the text
//    engine measures it at the wrapping width, with a margin between and around them;
//  - a scroll command, key, wheel turn or thumb drag moves the position by what it stands for,
//    clamped;
//  - once painted, nothing is owed, the view is at the bottom after anything that changed the
//    messages or the size, and the scroll bar shows the content and the position as
//    ScrollBarScale maps them, hidden exactly when its page covers its range.
//  - the selection, made with the mouse (drags within and beyond the view, double and triple
//    clicks, Shift+click) and the keys (Ctrl+A, Ctrl+C, Escape), lies between two places of the
//    list as it stands, stays what it was when a message is appended, and ends when the list is
//    cleared or replaced.
// A failed check prints the operations so far and aborts, so that libFuzzer keeps the input.
#include "chat_view/ChatControl.h"
#include "platform/Messages.h"
#include "platform/ScrollBar.h"
#include "text/TextEngine.h"
#include "tests/fuzz/QtFuzzEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using chat_view::ScrollBarScale;
using chat_view::TextPosition;

namespace {

constexpr int kMaxOperations = 60;
constexpr int kMaxMessages = 200;

const char16_t* const kWords[] = {
    u"Hello", u"world", u"a", u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", u"salt & pepper", u"\u041F\u0440\u0438\u0432\u0435\u0442",
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645", u"\u05E9\u05DC\u05D5\u05DD", u"\u0939\u093F\u0928\u094D\u0926\u0940",
    u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u4E2D\u6587\u5B57\u7B26\u4E2D\u6587\u5B57\u7B26", u"\u65E5\u672C\u8A9E",
    u"\uD55C\uAD6D\uC5B4", u"\U0001F600\U0001F44D\U0001F3FD", u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
    u" ", u"   ", u"\n", u"\r\n", u"\t", u"\u200B", u"\u200F", u"\uFFFC", u"a\u0301\u0301\u0301",
};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

std::string g_log; // the operations of the current input, for the failure report

[[noreturn]] void fail(const char* what, long long a = 0, long long b = 0, long long c = 0)
{
    std::fprintf(stderr, "Transcript: %s (%lld, %lld, %lld)\noperations:%s\n", what, a, b, c, g_log.c_str());
    std::abort();
}

void note(const char* format, long long a = 0, long long b = 0)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    g_log += ' ';
    g_log += buffer;
}

QString makeText(FuzzedDataProvider& input)
{
    QString text;
    const int words = input.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < words; ++i) {
        const std::uint8_t pick = input.ConsumeIntegral<std::uint8_t>();
        if (pick < 0xF0) {
            text += QStringView(kWords[pick % kWordCount]).toString();
        } else if (pick < 0xF8) {
            text += QString(input.ConsumeIntegralInRange<int>(1, 400), u'\n'); // a tall message
        } else {
            text += QChar(input.ConsumeIntegral<std::uint16_t>());
        }
        if (pick & 1)
            text += u' ';
    }
    return text;
}

class Harness
{
public:
    Harness()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        parent.setFont(font);
        parent.resize(900, 700);
        chat = new TChatControl(&parent);
        chat->SetTabStop(true);
        chat->setGeometry(0, 0, 635, 223);
        parent.show();
    }

    std::int64_t limit() const { return chat->ContentHeight() - chat->ClientHeight(); }
    // A position clamped as ApplyScrollPos clamps it: the lower bound first, the upper one last.
    std::int64_t clamp(std::int64_t position) const { return std::min(std::max<std::int64_t>(position, 0), limit()); }

    void settle()
    {
        for (int i = 0; i < 50 && (chat->RepaintPending() || chat->LayoutPending()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Qt paints no widget without pixels: a client area of no width or height keeps what
        // it owes until it has some.
        if (chat->viewport()->size().isEmpty())
            return;
        if (chat->RepaintPending() || chat->LayoutPending())
            fail("still owes a paint or a layout after 50 turns of the event loop", chat->RepaintPending(), chat->LayoutPending());
        if (owesBottom && chat->ScrollPos() != limit())
            fail("not at the bottom after the messages or the size changed: position, content, client",
                 chat->ScrollPos(), chat->ContentHeight(), chat->ClientHeight());
        owesBottom = false;
        checkBar();
    }

    void checkModel() const
    {
        if (chat->LayoutPending())
            return; // the tops and the content height are those of the last layout, still to be redone
        const std::int64_t position = chat->ScrollPos();
        if (position != chat->AppliedScrollPos())
            fail("the position is not the one last applied", position, chat->AppliedScrollPos());
        if (limit() < 0 ? position != limit() : (position < 0 || position > limit()))
            fail("position outside [0, content - client]: position, content, client", position, chat->ContentHeight(),
                 chat->ClientHeight());

        const TStringList& list = *chat->Strings();
        const std::vector<std::int64_t>& tops = chat->MessageTops();
        if (tops.size() != std::size_t(list.Count()))
            fail("a top for each message", std::int64_t(tops.size()), list.Count());
        const auto engine = text::TextEngine::ForFont(chat->font());
        const int wrap = chat->ClientWidth() / 2 - TChatControl::Margin;
        std::int64_t y = TChatControl::Margin;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (tops[i] != y)
                fail("a message's top is not under the one before it: index, top, expected", std::int64_t(i), tops[i], y);
            y += std::int64_t(engine->measure(list.StringView(int(i)), wrap).height) + TChatControl::Margin;
        }
        if (chat->ContentHeight() != y)
            fail("the content height is not the last bottom and its margin", chat->ContentHeight(), y);
    }

    void checkBar() const
    {
        SCROLLINFO info;
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_ALL;
        if (!GetScrollInfo(chat, SB_VERT, &info))
            fail("the transcript has no scroll bar");
        const ScrollBarScale& scale = chat->BarScale();
        if (info.nMin != 0 || info.nMax != scale.BarMax())
            fail("the bar's range is not the content's", info.nMin, info.nMax, scale.BarMax());
        const UINT page = std::min<UINT>(scale.BarPage(), UINT(info.nMax) + 1);
        if (info.nPage != page)
            fail("the bar's page is not the client height", info.nPage, page);
        const int last = info.nMax - std::max<int>(int(info.nPage) - 1, 0);
        const int expected = std::clamp(scale.ToBar(chat->ScrollPos()), 0, std::max(last, 0));
        if (info.nPos != expected)
            fail("the thumb is not at the position", info.nPos, expected, chat->ScrollPos());
        const bool shown = chat->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        if (shown != (info.nPage < UINT(info.nMax) + 1))
            fail("the bar is shown or hidden against its page and range", shown, info.nPage, info.nMax);
    }

    // The selection's two ends lie within the list as it stands, and its text is theirs.
    void checkSelection() const
    {
        const TStringList& list = *chat->Strings();
        if (!chat->HasSelection()) {
            if (!chat->SelectedText().isEmpty())
                fail("text selected with nothing selected");
            return;
        }
        const TextPosition start = chat->Selection().start(), end = chat->Selection().end();
        if (start.message < 0 || end.message >= list.Count())
            fail("a selected message beyond the list: first, last, count", start.message, end.message, list.Count());
        if (start.offset < 0 || start.offset > list.StringView(start.message).size() || end.offset < 0
            || end.offset > list.StringView(end.message).size())
            fail("a selection's end beyond its message's text", start.offset, end.offset);
        const QString text = chat->SelectedText();
        if (text.count(u'\n') < end.message - start.message)
            fail("fewer line breaks than messages selected", text.count(u'\n'), end.message - start.message);
    }

    // A mouse event to the client area, at a time of its own.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, QPointF(pos), QPointF(chat->viewport()->mapToGlobal(pos)), button, buttons, modifiers);
        event.setTimestamp(time += 20);
        QApplication::sendEvent(chat->viewport(), &event);
    }

    QWidget parent;
    TChatControl* chat = nullptr;
    quint64 time = 0;
    bool owesBottom = false;
};

Qt::Key keyFrom(std::uint8_t b)
{
    static const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                   Qt::Key_End,  Qt::Key_Left, Qt::Key_Right,  Qt::Key_A,        Qt::Key_Return,
                                   Qt::Key_Space};
    return keys[b % (sizeof(keys) / sizeof(keys[0]))];
}

// What a key does to the position, as a scroll command (-1: nothing).
int commandOfKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Up: return SB_LINEUP;
    case Qt::Key_Down: return SB_LINEDOWN;
    case Qt::Key_PageUp: return SB_PAGEUP;
    case Qt::Key_PageDown: return SB_PAGEDOWN;
    case Qt::Key_Home: return SB_TOP;
    case Qt::Key_End: return SB_BOTTOM;
    default: return -1;
    }
}

// Where a scroll command takes the position from before, unclamped.
std::int64_t commandTarget(const Harness& h, std::uint16_t command, std::int64_t before)
{
    switch (command) {
    case SB_LINEUP: return before - 1;
    case SB_LINEDOWN: return before + 1;
    case SB_PAGEUP: return before - h.chat->ClientHeight();
    case SB_PAGEDOWN: return before + h.chat->ClientHeight();
    case SB_THUMBTRACK: {
        // Not dragged, the thumb's track position is where the last paint put it.
        SCROLLINFO info;
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(h.chat, SB_VERT, &info))
            return before;
        return h.chat->BarScale().FromBar(info.nTrackPos);
    }
    case SB_TOP: return 0;
    case SB_BOTTOM: return h.chat->ContentHeight() - h.chat->ClientHeight();
    default: return before;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    useOffscreenPlatformAndBuildFonts();
    // The application lives as long as the process: destroyed among the other statics at exit,
    // it would outlive parts of Qt it uses.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

// A selection made with the mouse or the keys.
void selectionOperation(Harness& h, FuzzedDataProvider& input)
{
    auto point = [&] {
        const int x = input.ConsumeIntegralInRange<int>(-50, 950);
        const int y = input.ConsumeIntegralInRange<int>(-300, 1000);
        return QPoint(x, y);
    };
    switch (input.ConsumeIntegral<std::uint8_t>() % 5) {
    case 0: {
        const QPoint from = point();
        const int moves = input.ConsumeIntegralInRange<int>(0, 4);
        note("drag(from %lld, %lld moves)", (std::int64_t(from.x()) << 16) + from.y(), moves);
        h.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QPoint to = from;
        for (int i = 0; i < moves; ++i) {
            to = point();
            h.mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        }
        h.mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        break;
    }
    case 1: {
        const QPoint at = point();
        const bool third = input.ConsumeBool();
        note("multi-click(%lld, third %lld)", (std::int64_t(at.x()) << 16) + at.y(), third);
        h.mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        h.mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        h.mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        h.mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        if (third) {
            h.mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            h.mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        h.time += 10000; // the next press is a click of its own
        break;
    }
    case 2: {
        const QPoint at = point();
        note("shift-click(%lld)", (std::int64_t(at.x()) << 16) + at.y());
        h.mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        h.mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        h.time += 10000;
        break;
    }
    default: {
        static const Qt::Key keys[] = {Qt::Key_A, Qt::Key_C, Qt::Key_Insert, Qt::Key_Escape};
        const Qt::Key key = keys[input.ConsumeIntegral<std::uint8_t>() % 4];
        note("ctrl-key(%llx)", key);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(h.chat, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(h.chat, &release);
        const TStringList& list = *h.chat->Strings();
        if (key == Qt::Key_A && (list.Count() > 1 || (list.Count() == 1 && !list.StringView(0).isEmpty()))
            && !h.chat->HasSelection())
            fail("Ctrl+A selected nothing", list.Count());
        break;
    }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    g_log.clear();
    auto h = std::make_unique<Harness>();
    TChatControl* chat = h->chat;
    // Each input starts from text engines that have shaped nothing, so that a finding replays
    // alone as it ran, and the shaped words of earlier inputs do not pile up over a long run.
    static const int fontSizes[] = {6, 9, 11, 16, 30, 80};
    for (int pixels : fontSizes) {
        QFont font = chat->font();
        font.setPixelSize(pixels);
        text::TextEngine::ForFont(font)->forget();
    }
    h->settle();
    h->checkModel();

    for (int n = 0; n < kMaxOperations && input.remaining_bytes() > 0; ++n) {
        const std::uint8_t opByte = input.ConsumeIntegral<std::uint8_t>();
        // With the high bit set the operation is not followed by a paint, so that several of
        // them meet the same pending layout.
        const bool paintAfter = !(opByte & 0x80);
        const bool laidOut = !chat->LayoutPending();
        const std::int64_t before = chat->ScrollPos();
        std::int64_t expected = before; // for the operations that move the position
        bool moves = false;
        switch ((opByte & 0x7F) % 11) {
        case 0:
        case 1: {
            const std::uint8_t participant = input.ConsumeIntegral<std::uint8_t>() % 3;
            const QString text = makeText(input);
            if (chat->Strings()->Count() >= kMaxMessages)
                break;
            note("append(%lld, %lld units)", participant, text.size());
            const TextPosition start = chat->Selection().start(), end = chat->Selection().end();
            const bool selected = chat->HasSelection();
            chat->AddMessage(participant, text);
            if (chat->HasSelection() != selected || chat->Selection().start() != start || chat->Selection().end() != end)
                fail("appending changed the selection");
            h->owesBottom = true;
            break;
        }
        case 2:
            note("clear");
            if (chat->Strings()->Count() > 0)
                h->owesBottom = true;
            chat->Strings()->Clear();
            if (chat->HasSelection())
                fail("clearing kept a selection");
            break;
        case 3: {
            QStringList texts;
            const int k = input.ConsumeIntegralInRange<int>(0, 6);
            for (int i = 0; i < k; ++i)
                texts << makeText(input);
            note("assign(%lld texts)", k);
            TStringList list;
            list.Assign(texts);
            chat->SetStrings(&list);
            if (chat->HasSelection())
                fail("replacing the list kept a selection");
            h->owesBottom = true;
            break;
        }
        case 4: {
            const int w = input.ConsumeIntegralInRange<int>(0, 900);
            const int hgt = input.ConsumeIntegralInRange<int>(0, 700);
            note("resize(%lld, %lld)", w, hgt);
            if (QSize(w, hgt) != chat->size())
                h->owesBottom = true;
            chat->setGeometry(0, 0, w, hgt);
            break;
        }
        case 5: {
            static const std::uint16_t commands[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION,
                                                     SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL, 9, 0xFFFF};
            const std::uint16_t command = commands[input.ConsumeIntegral<std::uint8_t>() % 11];
            note("command(%lld)", command);
            expected = commandTarget(*h, command, before);
            moves = true;
            if (chat->Perform(WM_VSCROLL, command, 0) != 0)
                fail("a scroll command did not answer 0", command);
            break;
        }
        case 6: {
            const Qt::Key key = keyFrom(input.ConsumeIntegral<std::uint8_t>());
            note("key(%llx)", key);
            const int command = commandOfKey(key);
            if (command >= 0) {
                expected = commandTarget(*h, std::uint16_t(command), before);
                moves = true;
            }
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(chat, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(chat, &release);
            break;
        }
        case 7: {
            const int angle = input.ConsumeIntegralInRange<int>(-1000, 1000);
            const int pixels = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(-300, 300) : 0;
            note("wheel(%lld, %lld px)", angle, pixels);
            const int delta = pixels != 0 ? pixels : angle;
            expected = before - delta;
            moves = true;
            const QPointF at(5, 5);
            QWheelEvent event(at, chat->viewport()->mapToGlobal(at), QPoint(0, pixels), QPoint(0, angle), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(chat->viewport(), &event);
            break;
        }
        case 8: {
            QScrollBar* bar = chat->verticalScrollBar();
            const int to = input.ConsumeIntegralInRange<int>(-50, 40000);
            const int from = bar->sliderPosition();
            note("drag(%lld from %lld)", to, from);
            if (!bar->isVisible())
                break;
            bar->setSliderDown(true);
            bar->setSliderPosition(to);
            // A thumb moved to where it already is reports nothing (it can stand at a position
            // the transcript has left, until the next paint).
            expected = bar->sliderPosition() == from ? before : chat->BarScale().FromBar(bar->sliderPosition());
            moves = true;
            if (laidOut && !chat->LayoutPending() && chat->ScrollPos() != h->clamp(expected))
                fail("dragging the thumb did not move to its position", chat->ScrollPos(), h->clamp(expected), to);
            bar->setSliderDown(false);
            break;
        }
        case 9: {
            const int pixels = fontSizes[input.ConsumeIntegral<std::uint8_t>() % 6];
            note("font(%lld px)", pixels);
            QFont font = chat->font();
            if (font.pixelSize() != pixels)
                h->owesBottom = true;
            font.setPixelSize(pixels);
            chat->setFont(font);
            break;
        }
        default:
            if (((opByte & 0x7F) / 11) % 2 == 0) {
                note("grab");
                chat->viewport()->grab();
                break;
            }
            selectionOperation(*h, input);
            break;
        }

        if (moves && laidOut && !chat->LayoutPending() && chat->ScrollPos() != h->clamp(expected))
            fail("the position is not where the operation takes it, clamped: position, expected, before",
                 chat->ScrollPos(), h->clamp(expected), before);
        h->checkModel();
        h->checkSelection();
        // A paint within the operation (a grab) may have done the layout pass already.
        if (h->owesBottom && !chat->LayoutPending()) {
            if (chat->ScrollPos() != h->limit())
                fail("not at the bottom after a layout pass: position, content, client", chat->ScrollPos(),
                     chat->ContentHeight(), chat->ClientHeight());
            h->owesBottom = false;
        }
        if (paintAfter) {
            note("paint");
            h->settle();
            h->checkModel();
        }
    }
    h->settle();
    h->checkModel();
    // To see what an input does (replaying a corpus file): CHAT_FUZZ_TRACE=1.
    static const bool trace = qEnvironmentVariableIsSet("CHAT_FUZZ_TRACE");
    if (trace)
        std::fprintf(stderr, "operations:%s\n", g_log.c_str());
    return 0;
}

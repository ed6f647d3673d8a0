// The standard vertical scroll bar: SetScrollInfo's clamping and visibility, GetScrollInfo, and
// the commands the bar sends for the user's clicks and drags without moving its own thumb.

#include "platform/Messages.h"
#include "platform/ScrollBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

namespace {

// Every SCROLLINFO gets cbSize equal to the full structure size, which GetScrollInfo requires
// exactly (the cases with cbSize 0, one less or four more return 0); the remaining arguments
// follow the structure's field order.
SCROLLINFO scrollInfo(UINT mask, int min, int max, UINT page, int pos, int trackPos = 0)
{
    return SCROLLINFO{sizeof(SCROLLINFO), mask, min, max, page, pos, trackPos};
}

// Range, page, position and track position, for comparing in one go.
std::tuple<int, int, UINT, int, int> fields(const SCROLLINFO& info)
{
    // cbSize and fMask are left out, so a structure filled by GetScrollInfo compares equal to one
    // built by scrollInfo whatever mask either carries.
    return {info.nMin, info.nMax, info.nPage, info.nPos, info.nTrackPos};
}

// Names the bar's protected style-option filler, to call it on any scroll bar.
struct StyleOptionAccess : QScrollBar
{
    // initStyleOption is protected, so only a class derived from QScrollBar can name it; the
    // pointer to member taken here is then applied to any QScrollBar from outside.
    static constexpr auto fill = &StyleOptionAccess::initStyleOption;
};

// Where the style puts a part of the bar, from the style options the bar paints with.
QRect partRect(QScrollBar& bar, QStyle::SubControl part)
{
    // The option is filled from the bar's current range, value and size, so the rectangles follow
    // whatever SetScrollInfo last set.
    QStyleOptionSlider option;
    (bar.*StyleOptionAccess::fill)(&option);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// A window that counts how often the scroll area scrolls its contents by itself, and records
// the widths its client area is resized to.
class Window : public QAbstractScrollArea
{
public:
    // The scroll area calls scrollContentsBy whenever its scroll bar's value changes, so a nonzero
    // count means the bar moved its own value.
    int selfScrolls = 0;
    std::vector<int> clientWidths;

protected:
    // The base class is not called, so the viewport is never scrolled here; only the count
    // changes.
    void scrollContentsBy(int, int) override { ++selfScrolls; }
    bool viewportEvent(QEvent* event) override
    {
        // Only viewport resizes are recorded; every event still goes to the base class.
        if (event->type() == QEvent::Resize)
            clientWidths.push_back(static_cast<QResizeEvent*>(event)->size().width());
        return QAbstractScrollArea::viewportEvent(event);
    }
};

class ScrollBarTest : public ::testing::Test
{
protected:
    // processEvents lets the show and the first layout finish, so each test starts from a settled
    // window.
    void SetUp() override
    {
        area.resize(200, 200);
        // Each command reaches the test as the WPARAM the bar would send, low word the SB_ code
        // and high word the position, and is appended in order.
        platform::CreateVerticalScrollBar(&area, [this](WPARAM command) { commands.push_back(command); });
        area.show();
        QCoreApplication::processEvents();
    }

    QScrollBar& bar() const { return *area.verticalScrollBar(); }
    // What the toolkit's slider shows: its range, page step and value.
    std::tuple<int, int, int, int> slider() const
    {
        return {bar().minimum(), bar().maximum(), bar().pageStep(), bar().value()};
    }

    int set(UINT mask, int min, int max, UINT page, int pos)
    {
        const SCROLLINFO info = scrollInfo(mask, min, max, page, pos);
        // Returns what SetScrollInfo returns, the position after clamping; the last argument asks
        // for a redraw.
        return SetScrollInfo(&area, SB_VERT, &info, 1);
    }

    SCROLLINFO get(UINT mask = SIF_ALL)
    {
        // The sentinels -7 and 7 stay wherever GetScrollInfo writes nothing, so a field it skipped
        // cannot pass for one it filled.
        SCROLLINFO info = scrollInfo(mask, -7, -7, 7, -7, -7);
        EXPECT_EQ(GetScrollInfo(&area, SB_VERT, &info), 1);
        return info;
    }

    // Members are destroyed in reverse order of declaration, so this vector must stay declared
    // above area.
    std::vector<WPARAM> commands; // outlives the window that sends them
    Window area;
};

TEST_F(ScrollBarTest, NewBarHasRangeZeroToHundredAndShows)
{
    // A fresh bar reads as range 0 to 100, page 0, position 0 and track position 0.
    EXPECT_EQ(fields(get()), fields(scrollInfo(SIF_ALL, 0, 100, 0, 0)));
    EXPECT_TRUE(bar().isVisible());
    // The toolkit's slider shows the same, whatever the window's previous bar showed.
    EXPECT_EQ(slider(), std::tuple(0, 100, 0, 0));
}

TEST_F(ScrollBarTest, SetScrollInfoClampsAsAStandardBar)
{
    struct Case
    {
        const char* name;
        SCROLLINFO before; // set in full first
        SCROLLINFO given;
        int min, max;
        UINT page;
        int pos; // what it becomes
    };
    // Matches a new bar's state, so the cases built on it start from the default.
    const SCROLLINFO fresh = scrollInfo(SIF_ALL, 0, 100, 0, 0);
    // A page of 10 and a position of 50 give the single-field cases something to keep or clamp.
    const SCROLLINFO paged = scrollInfo(SIF_ALL, 0, 100, 10, 50);
    const Case cases[] = {
        {"in range", fresh, scrollInfo(SIF_ALL, 0, 50, 10, 20), 0, 50, 10, 20},
        {"position past the last page", fresh, scrollInfo(SIF_ALL, 0, 50, 10, 100), 0, 50, 10, 41},
        {"position before the start", fresh, scrollInfo(SIF_ALL, 5, 50, 10, -3), 5, 50, 10, 5},
        {"maximum below minimum", fresh, scrollInfo(SIF_ALL, 10, 5, 0, 3), 10, 10, 0, 10},
        {"page larger than the range", fresh, scrollInfo(SIF_ALL, 0, 9, 50, 5), 0, 9, 10, 0},
        {"page with the top bit set", fresh, scrollInfo(SIF_ALL, 0, 100, 0x80000000u, 5), 0, 100, 101, 0},
        {"page of one", fresh, scrollInfo(SIF_ALL, 0, 50, 1, 70), 0, 50, 1, 50},
        {"no page", fresh, scrollInfo(SIF_ALL, 0, 50, 0, 70), 0, 50, 0, 50},
        {"whole int range", fresh, scrollInfo(SIF_ALL, INT_MIN, INT_MAX, 1000, 12345), INT_MIN, INT_MAX, 1000, 12345},
        {"page alone pulls the position back", scrollInfo(SIF_ALL, 0, 100, 0, 100), scrollInfo(SIF_PAGE, 9, 9, 30, 9),
         0, 100, 30, 71},
        {"range alone", paged, scrollInfo(SIF_RANGE, 0, 40, 99, 99), 0, 40, 10, 31},
        {"position alone", paged, scrollInfo(SIF_POS, 9, 9, 99, 95), 0, 100, 10, 91},
        {"nothing", paged, scrollInfo(0, 9, 9, 99, 95), 0, 100, 10, 50},
        {"track position cannot be set", paged, scrollInfo(SIF_TRACKPOS, 9, 9, 99, 95, 77), 0, 100, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full `before` state is set first, so no case depends on what the case before it left
        // behind.
        SetScrollInfo(&area, SB_VERT, &c.before, 1);
        EXPECT_EQ(SetScrollInfo(&area, SB_VERT, &c.given, 1), c.pos);
        // With no drag going on, the track position reads the same as the position.
        EXPECT_EQ(fields(get()), fields(scrollInfo(SIF_ALL, c.min, c.max, c.page, c.pos, c.pos)));
        // The toolkit's slider covers the positions the thumb's top can take.
        const int highest = int(std::max<long long>(c.min, c.max - std::max<long long>(c.page - 1LL, 0)));
        EXPECT_EQ(slider(), std::tuple(c.min, highest, int(c.page), c.pos));
    }
}

// Range 0 to 300 holds 301 positions, so pages up to 300 keep the bar and 301 or more hide it. A
// page of 0 keeps it. A range of one position hides it.
TEST_F(ScrollBarTest, HiddenExactlyWhileThePageCoversTheRange)
{
    // Content of height 300 in a client of height C: range 0 to 300, page C. The sweep goes up and
    // back down, so the bar must also come back.
    for (int page : {290, 298, 299, 300, 301, 302, 310, 302, 301, 300, 299, 0, 301, 1}) {
        set(SIF_ALL, 0, 300, UINT(page), 0);
        EXPECT_EQ(bar().isVisible(), page <= 300) << "page " << page;
    }
    set(SIF_ALL, 5, 5, 0, 0);
    EXPECT_FALSE(bar().isVisible()) << "empty range";
    set(SIF_ALL, 5, 1, 0, 0);
    EXPECT_FALSE(bar().isVisible()) << "maximum below minimum";
    set(SIF_ALL, 5, 6, 1, 0);
    EXPECT_TRUE(bar().isVisible()) << "range of two, page of one";
}

TEST_F(ScrollBarTest, ClientAreaChangesWidthBeforeSetScrollInfoReturns)
{
    set(SIF_ALL, 0, 1000, 100, 0);
    // Lets the layout settle, so `narrow` is the width beside a shown bar.
    QCoreApplication::processEvents();
    const int narrow = area.viewport()->width();
    ASSERT_TRUE(bar().isVisible());
    // Confirms that the shown bar actually takes width from the client, otherwise the test below
    // would prove nothing.
    ASSERT_LT(narrow, area.contentsRect().width());

    // Only the resizes caused by the next calls are kept.
    area.clientWidths.clear();
    set(SIF_ALL, 0, 100, 101, 0); // the page covers the range: the bar goes
    EXPECT_EQ(area.viewport()->width(), area.contentsRect().width());
    // No events are processed before this check, so a single recorded width shows that the client
    // was resized once and synchronously, inside SetScrollInfo.
    EXPECT_EQ(area.clientWidths, std::vector<int>{area.contentsRect().width()})
        << "the client area was not resized before SetScrollInfo returned";

    set(SIF_ALL, 0, 1000, 100, 0); // and comes back
    EXPECT_EQ(area.viewport()->width(), narrow);
    EXPECT_EQ(area.clientWidths, (std::vector<int>{area.contentsRect().width(), narrow}));
}

TEST_F(ScrollBarTest, GetScrollInfoFillsOnlyWhatTheMaskAsks)
{
    set(SIF_ALL, 3, 90, 20, 40);
    struct Case
    {
        int bar;
        UINT cbSize;
        UINT mask;
        BOOL result;
    };
    const Case cases[] = {
        {SB_VERT, sizeof(SCROLLINFO), SIF_ALL, 1},
        {SB_VERT, sizeof(SCROLLINFO), SIF_POS, 1},
        {SB_VERT, sizeof(SCROLLINFO), SIF_RANGE, 1},
        {SB_VERT, sizeof(SCROLLINFO), SIF_PAGE | SIF_TRACKPOS, 1},
        {SB_VERT, sizeof(SCROLLINFO), 0, 0},
        {SB_VERT, sizeof(SCROLLINFO), SIF_DISABLENOSCROLL, 0},
        {SB_VERT, 0, SIF_ALL, 0},
        {SB_VERT, sizeof(SCROLLINFO) - 1, SIF_ALL, 0},
        {SB_VERT, sizeof(SCROLLINFO) + 4, SIF_ALL, 0},
        {SB_HORZ, sizeof(SCROLLINFO), SIF_ALL, 0}, // the window has no horizontal bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " cbSize " << c.cbSize << " mask " << c.mask);
        SCROLLINFO info = scrollInfo(c.mask, -7, -7, 7, -7, -7);
        // Overrides the size scrollInfo put in, to try wrong sizes.
        info.cbSize = c.cbSize;
        ASSERT_EQ(GetScrollInfo(&area, c.bar, &info), c.result);
        // A field counts as filled only when the call succeeded and the mask asked for it. A
        // failed call must leave every sentinel in place, and the track position reads 40, the
        // position, because no drag is going on.
        const auto asked = [&](UINT part) { return c.result != 0 && (c.mask & part) != 0; };
        EXPECT_EQ(fields(info), fields(scrollInfo(0, asked(SIF_RANGE) ? 3 : -7, asked(SIF_RANGE) ? 90 : -7,
                                                  asked(SIF_PAGE) ? 20 : 7, asked(SIF_POS) ? 40 : -7,
                                                  asked(SIF_TRACKPOS) ? 40 : -7)));
    }
}

TEST(ScrollBarWithoutState, WindowNeverGivenScrollInfoHasNone)
{
    // The area never had a bar created for it, so it starts with no scroll information.
    QAbstractScrollArea plain;
    SCROLLINFO info = scrollInfo(SIF_ALL, 0, 0, 0, 0);
    EXPECT_EQ(GetScrollInfo(&plain, SB_VERT, &info), 0);
    EXPECT_EQ(GetScrollInfo(nullptr, SB_VERT, &info), 0);

    // Setting scroll information gives the window a bar.
    const SCROLLINFO given = scrollInfo(SIF_ALL, 0, 50, 10, 20);
    // SetScrollInfo on such a window returns the set position, and from then on GetScrollInfo
    // succeeds.
    EXPECT_EQ(SetScrollInfo(&plain, SB_VERT, &given, 1), 20);
    ASSERT_EQ(GetScrollInfo(&plain, SB_VERT, &info), 1);
    EXPECT_EQ(fields(info), fields(scrollInfo(SIF_ALL, 0, 50, 10, 20, 20)));
}

// The bar turns the user's work into commands and leaves its thumb where SetScrollInfo put it.
class ScrollBarCommands : public ScrollBarTest
{
protected:
    void SetUp() override
    {
        ScrollBarTest::SetUp();
        set(SIF_ALL, 0, 1000, 100, 400);
        QCoreApplication::processEvents();
        // Anything sent while the bar was set up is dropped, so each test sees only its own
        // commands.
        commands.clear();
    }

    // The value, the slider position and GetScrollInfo's position must agree, and the area must
    // not have scrolled. Together these show that the bar left its thumb where SetScrollInfo put
    // it.
    void expectThumbAt(int position)
    {
        EXPECT_EQ(area.selfScrolls, 0) << "the bar's value changed and scrolled the window";
        EXPECT_EQ(bar().value(), position);
        EXPECT_EQ(bar().sliderPosition(), position);
        EXPECT_EQ(get(SIF_POS).nPos, position);
    }
};

TEST_F(ScrollBarCommands, ActionsBecomeCommands)
{
    const struct
    {
        QAbstractSlider::SliderAction action;
        std::vector<WPARAM> sent;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, {MAKEWPARAM(SB_LINEDOWN, 0)}},
        {QAbstractSlider::SliderSingleStepSub, {MAKEWPARAM(SB_LINEUP, 0)}},
        {QAbstractSlider::SliderPageStepAdd, {MAKEWPARAM(SB_PAGEDOWN, 0)}},
        {QAbstractSlider::SliderPageStepSub, {MAKEWPARAM(SB_PAGEUP, 0)}},
        {QAbstractSlider::SliderToMinimum, {}}, // a standard bar has no command to the top or bottom
        {QAbstractSlider::SliderToMaximum, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action);
        commands.clear();
        // triggerAction runs the action directly. The expected commands carry 0 in the high word,
        // and after each one the thumb must still be at 400, because the action becomes a command
        // rather than a move.
        bar().triggerAction(c.action);
        EXPECT_EQ(commands, c.sent);
        expectThumbAt(400);
    }
}

TEST_F(ScrollBarCommands, ClickOnArrowOrShaftSendsAStepThenEndScroll)
{
    const struct
    {
        QStyle::SubControl part;
        std::uint16_t code;
    } cases[] = {
        {QStyle::SC_ScrollBarSubLine, SB_LINEUP},
        {QStyle::SC_ScrollBarAddLine, SB_LINEDOWN},
        {QStyle::SC_ScrollBarSubPage, SB_PAGEUP},
        {QStyle::SC_ScrollBarAddPage, SB_PAGEDOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.part);
        const QRect part = partRect(bar(), c.part);
        // Stops the loop if the style gives no such part, since clicking the centre of an empty
        // rectangle would test nothing.
        ASSERT_FALSE(part.isEmpty());
        commands.clear();
        QTest::mousePress(&bar(), Qt::LeftButton, {}, part.center());
        EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(c.code, 0)});
        QTest::mouseRelease(&bar(), Qt::LeftButton, {}, part.center());
        // The step is sent on press and SB_ENDSCROLL on release, in that order.
        EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(c.code, 0), MAKEWPARAM(SB_ENDSCROLL, 0)}));
        expectThumbAt(400);
    }
}

TEST_F(ScrollBarCommands, DraggingTheThumbTracksAndReleaseReportsThePosition)
{
    const QRect groove = partRect(bar(), QStyle::SC_ScrollBarGroove);
    const QRect thumb = partRect(bar(), QStyle::SC_ScrollBarSlider);
    // The free travel has to exceed the largest drag of 45 px with room to spare, so each step of
    // the drag gives a new position.
    ASSERT_GT(groove.height(), thumb.height() + 60);
    // The position Qt gives the thumb's top moved down by dy pixels.
    const auto positionAt = [&](int dy) {
        // This is Qt's own mapping from the thumb top's offset within the free travel (groove
        // height minus thumb height) to a value between 0 and 901. That makes the expected
        // position whatever the style draws, not a fixed number.
        return QStyle::sliderValueFromPosition(bar().minimum(), bar().maximum(), thumb.top() + dy - groove.top(),
                                               groove.height() - thumb.height());
    };
    const QPoint grab = thumb.center();
    QTest::mousePress(&bar(), Qt::LeftButton, {}, grab);

    int tracked = 400;
    for (int dy : {15, 30, 45}) {
        SCOPED_TRACE(testing::Message() << "dragged " << dy << " px");
        commands.clear();
        QTest::mouseMove(&bar(), grab + QPoint(0, dy));
        tracked = positionAt(dy);
        ASSERT_GT(tracked, 400);
        // The high word holds the tracked position cut to 16 bits, which these positions below 901
        // fit.
        EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(SB_THUMBTRACK, std::uint16_t(tracked))});
        EXPECT_EQ(get(SIF_TRACKPOS).nTrackPos, tracked);
        // During the drag only the slider position follows the pointer. The value and
        // GetScrollInfo's position stay at 400, while the track position follows the drag.
        EXPECT_EQ(bar().value(), 400) << "the bar moved its own value";
        EXPECT_EQ(area.selfScrolls, 0);
        EXPECT_EQ(bar().sliderPosition(), tracked) << "the thumb is not under the pointer";
        EXPECT_EQ(get(SIF_POS).nPos, 400);
    }
    // The window scrolls a little on its own during the drag; the thumb stays under the pointer.
    set(SIF_POS, 0, 0, 0, 420);
    EXPECT_EQ(bar().sliderPosition(), tracked);

    commands.clear();
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, grab + QPoint(0, 45));
    // Release reports the last tracked position, not the position 420 that was set, and then ends
    // the scroll.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(SB_THUMBPOSITION, std::uint16_t(tracked)),
                                             MAKEWPARAM(SB_ENDSCROLL, 0)}));
    // After release the thumb shows the position set by SetScrollInfo, and the track position
    // falls back to it.
    expectThumbAt(420);
    EXPECT_EQ(get(SIF_TRACKPOS).nTrackPos, 420);
}

TEST_F(ScrollBarCommands, WheelOverTheBarLeavesItAlone)
{
    const QPointF centre = QRectF(bar().rect()).center();
    for (int delta : {-WHEEL_DELTA, WHEEL_DELTA, -3 * WHEEL_DELTA}) {
        // The arguments are the position, the global position, no pixel delta, an angle delta of
        // (0, delta), no buttons, no modifiers, no scroll phase, and not inverted.
        QWheelEvent wheel(centre, bar().mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers to the bar alone without passing the event to its parent, so
        // isAccepted shows only what the bar did with it.
        QCoreApplication::sendEvent(&bar(), &wheel);
        EXPECT_FALSE(wheel.isAccepted()) << "the wheel belongs to the window, not to its bar";
        expectThumbAt(400);
    }
    EXPECT_TRUE(commands.empty());
}

} // namespace

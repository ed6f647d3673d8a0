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
#include <vector>

namespace {

SCROLLINFO scrollInfo(UINT mask, int min, int max, UINT page, int pos)
{
    SCROLLINFO info;
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = mask;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    return info;
}

// The style's view of the bar, filled as the bar fills it for painting and hit testing.
QStyleOptionSlider styleOption(const QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return option;
}

QRect partRect(QScrollBar& bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = styleOption(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

class ResizeSpy : public QObject
{
public:
    std::vector<int> widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            widths.push_back(static_cast<QResizeEvent*>(event)->size().width());
        return QObject::eventFilter(watched, event);
    }
};

// A window that counts how often the scroll area scrolls its contents by itself.
class Window : public QAbstractScrollArea
{
public:
    int selfScrolls = 0;

protected:
    void scrollContentsBy(int, int) override { ++selfScrolls; }
};

class ScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(200, 200);
        platform::CreateVerticalScrollBar(&area, [this](WPARAM command) { commands.push_back(command); });
        area.show();
        QCoreApplication::processEvents();
    }

    QScrollBar& bar() const { return *area.verticalScrollBar(); }

    int set(UINT mask, int min, int max, UINT page, int pos)
    {
        const SCROLLINFO info = scrollInfo(mask, min, max, page, pos);
        return SetScrollInfo(&area, SB_VERT, &info, 1);
    }

    SCROLLINFO get(UINT mask = SIF_ALL)
    {
        SCROLLINFO info = scrollInfo(mask, -7, -7, 7, -7);
        info.nTrackPos = -7;
        EXPECT_EQ(GetScrollInfo(&area, SB_VERT, &info), 1);
        return info;
    }

    std::vector<WPARAM> commands; // outlives the window that sends them
    Window area;
};

TEST_F(ScrollBarTest, NewBarHasRangeZeroToHundredAndShows)
{
    const SCROLLINFO info = get();
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 100);
    EXPECT_EQ(info.nPage, 0u);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_EQ(info.nTrackPos, 0);
    EXPECT_TRUE(bar().isVisible());
    // The toolkit's slider shows the same, whatever the window's previous bar showed.
    EXPECT_EQ(bar().minimum(), 0);
    EXPECT_EQ(bar().maximum(), 100);
    EXPECT_EQ(bar().value(), 0);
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
        int pos;
    };
    const SCROLLINFO fresh = scrollInfo(SIF_ALL, 0, 100, 0, 0);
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
        {"track position cannot be set", paged, scrollInfo(SIF_TRACKPOS, 9, 9, 99, 95), 0, 100, 10, 50},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SetScrollInfo(&area, SB_VERT, &c.before, 1);
        c.given.nTrackPos = 77;
        EXPECT_EQ(SetScrollInfo(&area, SB_VERT, &c.given, 1), c.pos);
        const SCROLLINFO info = get();
        EXPECT_EQ(info.nMin, c.min);
        EXPECT_EQ(info.nMax, c.max);
        EXPECT_EQ(info.nPage, c.page);
        EXPECT_EQ(info.nPos, c.pos);
        EXPECT_EQ(info.nTrackPos, c.pos);
        // The toolkit's slider covers the positions the thumb's top can take.
        const int highest = int(std::max<long long>(c.min, c.max - std::max<long long>(c.page - 1LL, 0)));
        EXPECT_EQ(bar().minimum(), c.min);
        EXPECT_EQ(bar().maximum(), highest);
        EXPECT_EQ(bar().pageStep(), int(c.page));
        EXPECT_EQ(bar().value(), c.pos);
    }
}

TEST_F(ScrollBarTest, HiddenExactlyWhileThePageCoversTheRange)
{
    // Content of height 300 in a client of height C: range 0 to 300, page C.
    std::vector<int> pages;
    for (int c = 290; c <= 310; ++c)
        pages.push_back(c);
    for (int c = 310; c >= 290; c -= 5)
        pages.push_back(c); // and back, so that the bar must come back
    for (int page : pages) {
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
    QCoreApplication::processEvents();
    const int narrow = area.viewport()->width();
    ASSERT_TRUE(bar().isVisible());
    ASSERT_LT(narrow, area.contentsRect().width());

    ResizeSpy spy;
    area.viewport()->installEventFilter(&spy);
    set(SIF_ALL, 0, 100, 101, 0); // the page covers the range: the bar goes
    EXPECT_EQ(area.viewport()->width(), area.contentsRect().width());
    ASSERT_EQ(spy.widths.size(), 1u) << "the client area was not resized before SetScrollInfo returned";
    EXPECT_EQ(spy.widths.back(), area.contentsRect().width());

    set(SIF_ALL, 0, 1000, 100, 0); // and comes back
    EXPECT_EQ(area.viewport()->width(), narrow);
    ASSERT_EQ(spy.widths.size(), 2u);
    EXPECT_EQ(spy.widths.back(), narrow);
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
        SCROLLINFO info = scrollInfo(c.mask, -7, -7, 7, -7);
        info.cbSize = c.cbSize;
        info.nTrackPos = -7;
        ASSERT_EQ(GetScrollInfo(&area, c.bar, &info), c.result);
        const bool filled = c.result != 0;
        EXPECT_EQ(info.nMin, filled && (c.mask & SIF_RANGE) ? 3 : -7);
        EXPECT_EQ(info.nMax, filled && (c.mask & SIF_RANGE) ? 90 : -7);
        EXPECT_EQ(info.nPage, filled && (c.mask & SIF_PAGE) ? 20u : 7u);
        EXPECT_EQ(info.nPos, filled && (c.mask & SIF_POS) ? 40 : -7);
        EXPECT_EQ(info.nTrackPos, filled && (c.mask & SIF_TRACKPOS) ? 40 : -7);
    }
}

TEST(ScrollBarWithoutState, WindowNeverGivenScrollInfoHasNone)
{
    QAbstractScrollArea plain;
    SCROLLINFO info = scrollInfo(SIF_ALL, 0, 0, 0, 0);
    EXPECT_EQ(GetScrollInfo(&plain, SB_VERT, &info), 0);
    EXPECT_EQ(GetScrollInfo(nullptr, SB_VERT, &info), 0);

    // Setting scroll information gives the window a bar.
    const SCROLLINFO given = scrollInfo(SIF_ALL, 0, 50, 10, 20);
    EXPECT_EQ(SetScrollInfo(&plain, SB_VERT, &given, 1), 20);
    ASSERT_EQ(GetScrollInfo(&plain, SB_VERT, &info), 1);
    EXPECT_EQ(info.nMax, 50);
    EXPECT_EQ(info.nPos, 20);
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
        commands.clear();
    }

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
        ASSERT_FALSE(part.isEmpty());
        commands.clear();
        QTest::mousePress(&bar(), Qt::LeftButton, {}, part.center());
        EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(c.code, 0)});
        QTest::mouseRelease(&bar(), Qt::LeftButton, {}, part.center());
        EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(c.code, 0), MAKEWPARAM(SB_ENDSCROLL, 0)}));
        expectThumbAt(400);
    }
}

TEST_F(ScrollBarCommands, DraggingTheThumbTracksAndReleaseReportsThePosition)
{
    const QRect groove = partRect(bar(), QStyle::SC_ScrollBarGroove);
    const QRect thumb = partRect(bar(), QStyle::SC_ScrollBarSlider);
    ASSERT_GT(groove.height(), thumb.height() + 60);
    // The position Qt gives the thumb's top moved down by dy pixels.
    const auto positionAt = [&](int dy) {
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
        EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(SB_THUMBTRACK, std::uint16_t(tracked))});
        EXPECT_EQ(get(SIF_TRACKPOS).nTrackPos, tracked);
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
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(SB_THUMBPOSITION, std::uint16_t(tracked)),
                                             MAKEWPARAM(SB_ENDSCROLL, 0)}));
    expectThumbAt(420);
    EXPECT_EQ(get(SIF_TRACKPOS).nTrackPos, 420);
}

TEST_F(ScrollBarCommands, WheelOverTheBarLeavesItAlone)
{
    const QPointF centre = QRectF(bar().rect()).center();
    for (int delta : {-WHEEL_DELTA, WHEEL_DELTA, -3 * WHEEL_DELTA}) {
        QWheelEvent wheel(centre, bar().mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&bar(), &wheel);
        expectThumbAt(400);
    }
    EXPECT_TRUE(commands.empty());
}

} // namespace

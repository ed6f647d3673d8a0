// Transcripts taller than 2^31 pixels: every message is still reached, by the keys, the wheel
// and the thumb, and a posted message shows at the bottom. The wall is reached without filling
// memory by a large font: each line of an empty text is a thousand pixels high.
#include "ChatFixture.h"

#include "platform/ScrollBar.h"

#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <numeric>

namespace {

constexpr std::int64_t k2To31 = std::int64_t(1) << 31;

class TallContent : public ChatFixture
{
protected:
    static constexpr int kTallMessages = 12;
    static constexpr int kBreaks = 200000;

    void SetUp() override
    {
        ChatFixture::SetUp();
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(1000);
        chat->setFont(big);
        tall = QString(kBreaks, u'\n');
        // Participants alternate, so that neighbouring bubbles are told apart by their side.
        for (int i = 0; i < kTallMessages; ++i)
            chat->AddMessage(static_cast<std::uint8_t>(i % 2), tall);
        settle();
    }

    // The height of a message's text as the control measures it.
    std::int64_t textHeight(const QString& text) const
    {
        return std::int64_t(engine().measure(text, chat->ClientWidth() / 2 - TChatControl::Margin).lines) * lineHeight();
    }

    // The content height and message tops that the messages so far must give.
    std::vector<std::int64_t> expectedTops(std::int64_t& contentHeight) const
    {
        std::vector<std::int64_t> tops;
        std::int64_t y = TChatControl::Margin;
        for (int i = 0; i < chat->Strings()->Count(); ++i) {
            tops.push_back(y);
            y += textHeight(chat->Strings()->Strings(i)) + TChatControl::Margin;
        }
        contentHeight = y;
        return tops;
    }

    std::int64_t bottom() const { return chat->ContentHeight() - chat->ClientHeight(); }

    // Moves to an exact position: the thumb near it, then line steps.
    void scrollToExactly(std::int64_t position)
    {
        QScrollBar* bar = chat->verticalScrollBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(chat->BarScale().ToBar(position));
        bar->setSliderDown(false);
        while (chat->ScrollPos() < position)
            scroll(SB_LINEDOWN);
        while (chat->ScrollPos() > position)
            scroll(SB_LINEUP);
        settle();
    }

    QRgb pixelAt(const QImage& image, int x, int y) const { return image.pixel(x, y) | 0xFF000000; }

    QString tall;
};

// The scroll bar's information as the control last set it.
SCROLLINFO barInfo(TChatControl* chat)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(chat->Handle(), SB_VERT, &info));
    return info;
}

using NearTheWall = ChatFixture;

TEST_F(NearTheWall, TheBarCountsInPixelsUpTo2To31AndInUnitsBeyond)
{
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(1000);
    chat->setFont(big);
    settle();
    // Tall messages while the content stays within 32 bits.
    const QString tall(200000, u'\n');
    chat->AddMessage(0, tall);
    settle();
    const std::int64_t step = chat->ContentHeight() - TChatControl::Margin;
    const std::int64_t fitting = (INT_MAX - TChatControl::Margin) / step;
    for (std::int64_t i = 1; i < fitting; ++i)
        chat->AddMessage(0, tall);
    settle();
    ASSERT_GT(chat->ContentHeight(), INT_MAX - step);
    ASSERT_LE(chat->ContentHeight(), INT_MAX);
    EXPECT_FALSE(chat->BarScale().Scaled());
    SCROLLINFO info = barInfo(chat);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, chat->ContentHeight());
    EXPECT_EQ(info.nPage, UINT(chat->ClientHeight()));
    EXPECT_EQ(info.nPos, chat->ScrollPos());
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
    // Dragged, the thumb gives positions pixel for pixel.
    QScrollBar* bar = chat->verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(123456789);
    EXPECT_EQ(chat->ScrollPos(), 123456789);
    bar->setSliderDown(false);
    settle();

    // One more message takes the content past 2^31: the bar counts in units of a few pixels.
    chat->AddMessage(1, tall);
    settle();
    ASSERT_GT(chat->ContentHeight(), INT_MAX);
    EXPECT_TRUE(chat->BarScale().Scaled());
    info = barInfo(chat);
    const std::int64_t unit = (chat->ContentHeight() + (1 << 30) - 1) >> 30;
    EXPECT_EQ(info.nMax, (chat->ContentHeight() + unit - 1) / unit);
    EXPECT_LE(info.nMax, 1 << 30);
    EXPECT_EQ(info.nPage, UINT(chat->ClientHeight() / unit));
    EXPECT_EQ(info.nPos, info.nMax - int(info.nPage) + 1);
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
}

TEST_F(TallContent, TopsAndHeightAreExactPast2To31AndAPostShowsAtTheBottom)
{
    ASSERT_GT(lineHeight(), 900);
    std::int64_t content = 0;
    EXPECT_EQ(chat->MessageTops(), expectedTops(content));
    EXPECT_EQ(chat->ContentHeight(), content);
    ASSERT_GT(chat->ContentHeight(), k2To31 + (k2To31 / 4)) << "the transcript must pass the 32-bit wall";
    EXPECT_EQ(chat->ScrollPos(), bottom());

    // Posted at the bottom of a transcript this tall, the laid-out pass starts billions of
    // pixels above the view; the new message still lands at the exact bottom.
    chat->AddMessage(1, u"Newest");
    settle();
    EXPECT_EQ(chat->MessageTops(), expectedTops(content));
    EXPECT_EQ(chat->ContentHeight(), content);
    EXPECT_EQ(chat->ScrollPos(), bottom());
    EXPECT_EQ(chat->MessageTops().back(), content - TChatControl::Margin - textHeight(QStringLiteral("Newest")));

    // The newest bubble's outline ends 7 rows above the view's bottom, on the right.
    const QImage image = clientImage();
    const int right = chat->ClientWidth() - 10;
    const int lastRow = chat->ClientHeight() - 7;
    EXPECT_EQ(pixelAt(image, right, lastRow), kOutline);
    EXPECT_EQ(pixelAt(image, right, lastRow - 2), kMoneyGreen);
    EXPECT_EQ(pixelAt(image, right, lastRow + 2), kFace);

    // The thumb is at the bottom of a bar whose range fits 32 bits.
    QScrollBar* bar = chat->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), bar->maximum());
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(chat->Handle(), SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_GT(info.nMax, 0);
    EXPECT_LE(info.nMax, 1 << 30);
    EXPECT_EQ(info.nPos, info.nMax - std::max<int>(int(info.nPage) - 1, 0));
}

TEST_F(TallContent, TheThumbReachesTheTopTheMiddleAndTheBottom)
{
    QScrollBar* bar = chat->verticalScrollBar();
    scroll(SB_TOP);
    settle();
    EXPECT_EQ(chat->ScrollPos(), 0);
    EXPECT_EQ(bar->value(), 0);

    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum() / 2);
    const std::int64_t half = chat->ScrollPos();
    EXPECT_NEAR(double(half), double(bottom()) / 2, double(bottom()) / bar->maximum() + 1);
    settle();
    bar->setSliderPosition(bar->maximum());
    EXPECT_EQ(chat->ScrollPos(), bottom());
    settle();
    bar->setSliderPosition(0);
    EXPECT_EQ(chat->ScrollPos(), 0);
    settle();
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(chat->ScrollPos(), bottom());
    settle();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(TallContent, KeysAndTheWheelStepByPixelsAcrossTheWall)
{
    scrollToExactly(INT_MAX - 2);
    ASSERT_EQ(chat->ScrollPos(), INT_MAX - 2);
    for (std::int64_t expected = INT_MAX - 1; expected <= std::int64_t(INT_MAX) + 3; ++expected) {
        scroll(SB_LINEDOWN);
        EXPECT_EQ(chat->ScrollPos(), expected);
    }
    scroll(SB_PAGEDOWN);
    EXPECT_EQ(chat->ScrollPos(), std::int64_t(INT_MAX) + 3 + chat->ClientHeight());
    scroll(SB_PAGEUP);
    scroll(SB_PAGEUP);
    EXPECT_EQ(chat->ScrollPos(), std::int64_t(INT_MAX) + 3 - chat->ClientHeight());

    chat->SetFocus();
    QWheelEvent down(QPointF(100, 100), chat->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chat->viewport(), &down);
    EXPECT_EQ(chat->ScrollPos(), std::int64_t(INT_MAX) + 3 - chat->ClientHeight() + 120);

    QTest::keyClick(chat, Qt::Key_End);
    EXPECT_EQ(chat->ScrollPos(), bottom());
    QTest::keyClick(chat, Qt::Key_Down);
    EXPECT_EQ(chat->ScrollPos(), bottom());
    QTest::keyClick(chat, Qt::Key_Home);
    EXPECT_EQ(chat->ScrollPos(), 0);
}

TEST_F(TallContent, APaintPastTheWallDrawsTheBubblesThatAreThere)
{
    // The first message whose top is past 2^31, and the one before it on the other side.
    const auto& tops = chat->MessageTops();
    const auto it = std::find_if(tops.begin(), tops.end(), [](std::int64_t top) { return top > k2To31; });
    ASSERT_NE(it, tops.end());
    const int k = static_cast<int>(it - tops.begin());
    ASSERT_GT(k, 0);
    const bool kOnTheRight = k % 2 == 1;
    // The view starts 20 rows above message k's text: message k-1's bubble ends at row 13 and
    // message k's outline starts at row 16.
    scrollToExactly(tops[k] - 20);
    ASSERT_EQ(chat->ScrollPos(), tops[k] - 20);
    const QImage image = clientImage();
    const int left = 9, right = chat->ClientWidth() - 10;
    const int before = kOnTheRight ? left : right, here = kOnTheRight ? right : left;
    const QRgb beforeFill = kOnTheRight ? kSkyBlue : kMoneyGreen, hereFill = kOnTheRight ? kMoneyGreen : kSkyBlue;
    EXPECT_EQ(pixelAt(image, before, 5), beforeFill);
    EXPECT_EQ(pixelAt(image, before, 13), kOutline);
    EXPECT_EQ(pixelAt(image, before, 14), kFace);
    EXPECT_EQ(pixelAt(image, here, 5), kFace);
    EXPECT_EQ(pixelAt(image, here, 16), kOutline);
    EXPECT_EQ(pixelAt(image, here, 100), hereFill);
    EXPECT_EQ(pixelAt(image, before, 100), kFace);
}

} // namespace

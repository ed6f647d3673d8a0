// RoundRect: the outline runs along the first and last columns and rows inside the rectangle,
// the right and bottom edges excluded, and the brush fills the inside.

#include "PlatformTestSupport.h"

#include "platform/RoundRect.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBrush = qRgb(200, 30, 30);

QImage drawRoundRect(int left, int top, int right, int bottom, int w, int h, QRect clip = QRect(0, 0, 100, 80))
{
    QImage image = platform_test::blankImage(100, 80);
    QPainter painter(&image);
    DeviceContext dc(&painter, clip);
    dc.brushColor = QColor::fromRgb(kBrush); // the pen stays as it comes: black, one pixel wide
    EXPECT_EQ(RoundRect(&dc, left, top, right, bottom, w, h), 1);
    painter.end();
    return image;
}

TEST(RoundRect, OutlineStaysInsideTheRightAndBottomEdges)
{
    struct Case
    {
        int left, top, right, bottom, w, h;
    };
    const Case cases[] = {
        {10, 20, 60, 50, 0, 0}, {10, 20, 60, 50, 8, 8}, {1, 2, 99, 79, 12, 6},
        {30, 30, 34, 33, 0, 0}, {40, 10, 90, 70, 30, 10},
        {5, 5, 25, 45, 20, 20}, // the ellipse as wide as the rectangle: round ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RoundRect(" << c.left << ", " << c.top << ", " << c.right << ", "
                                        << c.bottom << ", " << c.w << ", " << c.h << ")");
        const QImage image = drawRoundRect(c.left, c.top, c.right, c.bottom, c.w, c.h);
        EXPECT_EQ(platform_test::inkBounds(image), QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1)));
        const int midX = (c.left + c.right) / 2;
        const int midY = (c.top + c.bottom) / 2;
        EXPECT_EQ(image.pixel(c.left, midY), kBlack);
        EXPECT_EQ(image.pixel(c.right - 1, midY), kBlack);
        EXPECT_EQ(image.pixel(midX, c.top), kBlack);
        EXPECT_EQ(image.pixel(midX, c.bottom - 1), kBlack);
        if (c.right - c.left > 2 && c.bottom - c.top > 2) {
            EXPECT_EQ(image.pixel(midX, midY), kBrush);
            EXPECT_EQ(image.pixel(c.left + 1, midY), kBrush);
            EXPECT_EQ(image.pixel(c.right - 2, midY), kBrush);
            EXPECT_EQ(image.pixel(midX, c.top + 1), kBrush);
            EXPECT_EQ(image.pixel(midX, c.bottom - 2), kBrush);
        }
        if (c.w == 0 && c.h == 0) {
            // Square corners: every pixel is exactly outline, inside or untouched.
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                    const bool edge = in && (x == c.left || x == c.right - 1 || y == c.top || y == c.bottom - 1);
                    wrong += image.pixel(x, y) != (edge ? kBlack : in ? kBrush : kWhite);
                }
            EXPECT_EQ(wrong, 0);
        } else {
            // Rounded corners leave the rectangle's corner pixels untouched.
            EXPECT_EQ(image.pixel(c.left, c.top), kWhite);
            EXPECT_EQ(image.pixel(c.right - 1, c.bottom - 1), kWhite);
        }
    }
}

TEST(RoundRect, NothingIsDrawnOutsideTheDrawingArea)
{
    struct Case
    {
        int left, top, right, bottom;
        bool reachesClip;
    };
    const Case cases[] = {
        {60, 50, 90, 70, false}, {50, 0, 90, 40, false}, {0, 40, 50, 70, false},
        {45, 35, 90, 70, true}, // overlaps the clip's corner pixel (49, 39)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " top " << c.top);
        const QImage image = drawRoundRect(c.left, c.top, c.right, c.bottom, 6, 6, QRect(0, 0, 50, 40));
        EXPECT_EQ(!platform_test::inkBounds(image).isNull(), c.reachesClip);
    }
}

} // namespace

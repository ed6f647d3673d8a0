// The bubble colours from code, as TColor and as QColor, and through the Color1/Color2
// properties: the same colour read back, one change signal per change, and what is set drawn.
#include "ChatFixture.h"

#include <QSignalSpy>

namespace {

class ColourProperties : public ChatFixture
{
};

TEST_F(ColourProperties, QColorAndTColorSettersAreOneColour)
{
    QSignalSpy changed1(chat, &TChatControl::color1Changed);
    chat->SetColor1(QColor(10, 200, 30));
    EXPECT_EQ(chat->Color1(), 0x1EC80A);  // 0x00BBGGRR
    EXPECT_EQ(chat->property("Color1").value<QColor>(), QColor(10, 200, 30));
    ASSERT_EQ(changed1.count(), 1);
    EXPECT_EQ(changed1.at(0).at(0).value<QColor>(), QColor(10, 200, 30));
    // The same colour again is no change.
    chat->SetColor1(0x1EC80A);
    EXPECT_EQ(changed1.count(), 1);
    // Qt's named colours are colours, not numbers: Qt::red is not the TColor 7.
    chat->SetColor1(Qt::red);
    EXPECT_EQ(chat->Color1(), 0x0000FF);
    // A QColor's alpha is not kept: bubbles are opaque.
    chat->SetColor2(QColor(1, 2, 3, 100));
    EXPECT_EQ(chat->property("Color2").value<QColor>(), QColor(1, 2, 3));
    // A system colour reads back as the palette has it.
    chat->SetColor2(clBtnFace);
    EXPECT_EQ(chat->property("Color2").value<QColor>(), chat->palette().color(QPalette::Button));
}

TEST_F(ColourProperties, ResetGivesTheDefaultsBack)
{
    const QMetaProperty color1 = chat->metaObject()->property(chat->metaObject()->indexOfProperty("Color1"));
    const QMetaProperty color2 = chat->metaObject()->property(chat->metaObject()->indexOfProperty("Color2"));
    chat->setProperty("Color1", QColor(Qt::black));
    chat->setProperty("Color2", QColor(Qt::white));
    ASSERT_TRUE(color1.reset(chat));
    ASSERT_TRUE(color2.reset(chat));
    EXPECT_EQ(chat->Color1(), clSkyBlue);
    EXPECT_EQ(chat->Color2(), clMoneyGreen);
}

TEST_F(ColourProperties, WhatIsSetIsWhatIsDrawn)
{
    chat->AddMessage(0, u"left");
    chat->AddMessage(1, u"right");
    settle();
    ASSERT_TRUE(chat->setProperty("Color1", QColor(250, 128, 114)));
    EXPECT_TRUE(chat->RepaintPending());
    ASSERT_TRUE(chat->setProperty("Color2", QColor(70, 130, 180)));
    const QImage image = clientImage();
    EXPECT_EQ(image.pixel(chat->MessageBubbleRect(0).topLeft() + QPoint(2, 2)), qRgb(250, 128, 114));
    EXPECT_EQ(image.pixel(chat->MessageBubbleRect(1).topLeft() + QPoint(2, 2)), qRgb(70, 130, 180));
    EXPECT_FALSE(boundsOf(image, kSkyBlue).found());
    EXPECT_FALSE(boundsOf(image, kMoneyGreen).found());
}

} // namespace

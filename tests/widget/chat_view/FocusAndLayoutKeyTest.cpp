// What takes the transcript's focus, and what its layout depends on beyond its texts and width:
// a click of the left button takes the focus where the control is a tab stop, any other button
// never does (a context menu or a middle-button paste elsewhere must not move the keyboard), and
// a layout key that differs in the device pixel ratio, or in anything else a measure depends
// on, is another layout.
#include "ChatFixture.h"

#include "chat_view/LayoutKey.h"
#include "platform/DrawText.h"

using chat_view::LayoutKey;

namespace {

using ClickFocusByButton = ChatFixture;

TEST_F(ClickFocusByButton, OnlyALeftClickOnATabStopTakesTheFocus)
{
    auto* other = new QLineEdit(parent.get());
    other->setGeometry(0, 0, 10, 10);
    other->show();
    parent->activateWindow();
    const struct
    {
        Qt::MouseButton button;
        bool tabStop;
        bool takesFocus;
    } cases[] = {
        {Qt::LeftButton, true, true},   {Qt::LeftButton, false, false},  {Qt::RightButton, true, false},
        {Qt::RightButton, false, false}, {Qt::MiddleButton, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << ", TabStop " << c.tabStop);
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
        chat->SetTabStop(c.tabStop);
        QTest::mouseClick(chat->viewport(), c.button, {}, QPoint(100, 100));
        QApplication::processEvents();
        EXPECT_EQ(chat->hasFocus(), c.takesFocus);
        EXPECT_EQ(other->hasFocus(), !c.takesFocus);
    }
    // Tab still reaches a tab stop.
    chat->SetTabStop(true);
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_TRUE(chat->focusPolicy() & Qt::TabFocus);
}

// Each field of the key decides on its own: a key that differs in any one of them is another
// layout, and sizes measured under it do not hold, but for more messages appended (a longer
// list keeps the sizes of the messages it had) and another width (only texts that can break
// are measured again, which the measurement cache decides).
TEST(LayoutKeyFields, EachFieldMakesAnotherLayout)
{
    LayoutKey base;
    base.rewriteCount = 4;
    base.count = 10;
    static const int engineA = 0, engineB = 0;
    base.engine = &engineA;
    base.wrapWidth = 300;
    base.format = DT_WORDBREAK | DT_CALCRECT;
    base.devicePixelRatio = 1;
    const struct
    {
        const char* name;
        void (*change)(LayoutKey&);
        bool keepsMeasurements;
    } cases[] = {
        {"device pixel ratio", [](LayoutKey& k) { k.devicePixelRatio = 2; }, false},
        {"fractional ratio", [](LayoutKey& k) { k.devicePixelRatio = 1.25; }, false},
        {"rewritten list", [](LayoutKey& k) { ++k.rewriteCount; }, false},
        {"fewer messages", [](LayoutKey& k) { k.count = 9; }, false},
        {"another font", [](LayoutKey& k) { k.engine = &engineB; }, false},
        {"another format", [](LayoutKey& k) { k.format = DT_CALCRECT; }, false},
        {"more messages", [](LayoutKey& k) { k.count = 11; }, true},
        {"another width", [](LayoutKey& k) { k.wrapWidth = 200; }, true},
    };
    EXPECT_TRUE(base == base);
    EXPECT_TRUE(base.keepsMeasurementsOf(base));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutKey changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_EQ(changed.keepsMeasurementsOf(base), c.keepsMeasurements);
    }
}

} // namespace

// A form hands the wheel to its focused control, whatever is under the pointer.
#include "toolkit/TCustomControl.h"
#include "toolkit/TForm.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A control that takes the focus and records the wheel steps it is given.
class WheelControl : public TCustomControl
{
public:
    explicit WheelControl(QWidget* owner) : TCustomControl(owner) { SetTabStop(true); }
    std::vector<int> deltas;

protected:
    bool DoMouseWheel(Qt::KeyboardModifiers, int WheelDelta, QPoint) override
    {
        deltas.push_back(WheelDelta);
        return true;
    }
};

// A 300 x 200 form with two wheel controls side by side, shown and active once show() is done.
struct TwoControls
{
    TForm form;
    WheelControl first{&form};
    WheelControl second{&form};

    TwoControls()
    {
        form.resize(300, 200);
        first.setGeometry(10, 10, 100, 100);
        second.setGeometry(150, 10, 100, 100);
    }

    bool show()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

// Sends one notch of the wheel to the widget at a point of the form, as the window system does.
void wheelAt(TForm& form, QPoint formPoint, int delta)
{
    QWidget* under = form.childAt(formPoint);
    if (!under)
        under = &form;
    const QPointF global = form.mapToGlobal(QPointF(formPoint));
    QWheelEvent event(under->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
}

TEST(FormWheel, GoesToTheFocusedControlWhateverIsUnderThePointer)
{
    TwoControls w;
    TForm& form = w.form;
    WheelControl& first = w.first;
    WheelControl& second = w.second;
    ASSERT_TRUE(w.show());

    const QPoint overFirst(50, 50), overSecond(200, 50), overNeither(130, 150);
    struct Case
    {
        const char* name;
        WheelControl* focused;
        QPoint pointer;
    };
    const Case cases[] = {
        {"over the other control", &first, overSecond},
        {"over the focused control", &first, overFirst},
        {"over the form", &first, overNeither},
        {"the other way round", &second, overFirst},
        {"the other way round, over the form", &second, overNeither},
    };
    int delta = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focused->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focused->hasFocus(); }));
        ASSERT_EQ(form.focusWidget(), c.focused);
        WheelControl* other = c.focused == &first ? &second : &first;
        first.deltas.clear();
        second.deltas.clear();
        // Each case its own delta, so a step cannot be mistaken for an earlier one's.
        delta += 120;
        wheelAt(form, c.pointer, -delta);
        EXPECT_EQ(c.focused->deltas, std::vector<int>{-delta});
        EXPECT_TRUE(other->deltas.empty());
    }
}

TEST(FormWheel, NothingScrollsWhileNothingHasTheFocus)
{
    TwoControls w;
    TForm& form = w.form;
    WheelControl& first = w.first;
    WheelControl& second = w.second;
    // Without tab stops, showing the form gives no control the focus.
    first.SetTabStop(false);
    second.SetTabStop(false);
    ASSERT_TRUE(w.show());
    ASSERT_EQ(form.focusWidget(), nullptr);
    wheelAt(form, QPoint(50, 50), 120);
    wheelAt(form, QPoint(200, 50), 120);
    EXPECT_TRUE(first.deltas.empty());
    EXPECT_TRUE(second.deltas.empty());
}

} // namespace

// What a screen reader makes of the class library's panels and of the error box's tab stops:
// a panel is a plain pane inside its window, never a frame (which readers take for a window of
// its own, never active, and so drop the focus of every control in it), and Tab in an error box
// whose message fits stays on OK.
#include "toolkit/ErrorBox.h"
#include "toolkit/TForm.h"
#include "toolkit/TPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<QObject*>* gFocused = nullptr;

void recordFocus(QAccessibleEvent* event)
{
    if (gFocused != nullptr && event->type() == QAccessible::Focus)
        gFocused->push_back(event->object());
}

TEST(PanelAccessible, APanelIsAPaneAndTheControlsInItReportTheirFocus)
{
    auto window = std::make_unique<QWidget>();
    auto* outer = new TPanel(window.get());
    outer->setGeometry(0, 0, 300, 100);
    auto* inner = new TPanel(outer);
    inner->setGeometry(5, 5, 290, 90);
    auto* edit = new QLineEdit(inner);
    edit->setAccessibleName(QStringLiteral("User1's Input Box"));
    auto* other = new QLineEdit(window.get());
    other->move(0, 120);
    window->show();
    window->activateWindow();

    for (TPanel* panel : {outer, inner}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(panel);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Pane);
        EXPECT_NE(iface->role(), QAccessible::Border) << "Qt's role for a frame, a window to a reader";
        EXPECT_NE(iface->role(), QAccessible::Window);
    }
    // The edit's way up to the window goes through both panes.
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(edit)->parent();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->object(), inner);
    ASSERT_NE(up->parent(), nullptr);
    EXPECT_EQ(up->parent()->object(), outer);
    EXPECT_EQ(up->parent()->parent()->object(), window.get());

    // Focus moving into the panel is reported for the control that took it.
    std::vector<QObject*> focused;
    gFocused = &focused;
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordFocus);
    other->setFocus();
    edit->setFocus();
    const bool moved = QTest::qWaitFor([&] { return edit->hasFocus(); });
    QAccessible::installUpdateHandler(previous);
    platform->setActive(false);
    gFocused = nullptr;
    ASSERT_TRUE(moved);
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), edit);
}

TEST(PanelAccessible, TabInAnErrorBoxWhoseMessageFitsStaysOnOk)
{
    ErrorBox box(QStringLiteral("chat-demo"), QStringLiteral("'' is not a valid integer value."));
    box.show();
    box.activateWindow();
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->hasFocus(); }));
    EXPECT_EQ(box.messageArea()->focusPolicy(), Qt::NoFocus);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(ok->hasFocus()) << "Tab " << i + 1 << " went to "
                                    << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    }
}

// A window of the class library reads as a plain Qt window does: by its title, with the role
// Qt gives a top-level widget, so that a reader says what it says for any program when the
// window is activated again (its title, not "frame" after it).
TEST(PanelAccessible, AFormReadsAsAPlainWindowOfTheSameTitle)
{
    QWidget plain;
    plain.setWindowTitle(QStringLiteral("Form4"));
    TForm form;
    form.SetCaption(QStringLiteral("Form4"));
    auto* panel = new TPanel(&form);
    new QLineEdit(panel);
    QAccessibleInterface* plainIface = QAccessible::queryAccessibleInterface(&plain);
    QAccessibleInterface* formIface = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(plainIface, nullptr);
    ASSERT_NE(formIface, nullptr);
    EXPECT_EQ(formIface->role(), plainIface->role());
    EXPECT_EQ(formIface->text(QAccessible::Name), plainIface->text(QAccessible::Name));
    EXPECT_EQ(formIface->text(QAccessible::Name), QStringLiteral("Form4"));
    ASSERT_EQ(formIface->childCount(), 1);
    EXPECT_EQ(formIface->child(0)->object(), panel);
    EXPECT_EQ(formIface->child(0)->parent(), formIface);
}

} // namespace

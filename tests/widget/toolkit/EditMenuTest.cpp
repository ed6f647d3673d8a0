// The box's context menu edits as Qt's line edit's does: Undo takes back one step, Redo brings it
// back, Cut removes the selection once and puts it on the clipboard, in a text of colour emoji
// among words as in one of Latin letters.
#include "toolkit/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Triggers the item of the box's context menu whose caption starts with caption.
void fromTheMenu(QLineEdit& edit, const QString& caption)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(caption))
            item = action;
    ASSERT_NE(item, nullptr) << "the menu has no " << caption.toStdString();
    ASSERT_TRUE(item->isEnabled()) << caption.toStdString();
    item->trigger();
    menu->close();
    QCoreApplication::processEvents();
}

struct Case
{
    const char* name;
    const char* first;  // typed, then the caret goes home, which ends an undo step
    const char* second; // typed at the start
};

const Case kCases[] = {
    {"English", "good night", "Oh, "},
    {"colour emoji", "\U0001F600\U0001F44D\U0001F3FD see you \U0001F468\u200D\U0001F469\u200D\U0001F467",
     "\U0001F389 "},
};

} // namespace

TEST(EditMenu, UndoRedoAndCutActOnceAsInQtsLineEdit)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(420, 80);
        auto* box = new TEdit(&window);
        auto* plain = new QLineEdit(&window);
        box->setGeometry(10, 10, 300, 24);
        plain->setGeometry(10, 44, 300, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(box), plain}) {
            edit->setFocus();
            edit->insert(first);
            edit->home(false);
            edit->insert(second);
        }
        ASSERT_EQ(box->text(), second + first);
        const std::function<void(QLineEdit&)> steps[] = {
            [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Undo")); },
            [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Redo")); },
            [&](QLineEdit& e) {
                e.setSelection(second.size(), 4);
                fromTheMenu(e, QLineEdit::tr("Cu&t"));
            },
            [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Undo")); },
        };
        for (const auto& step : steps) {
            QString cut[2];
            int i = 0;
            for (QLineEdit* edit : {static_cast<QLineEdit*>(box), plain}) {
                QGuiApplication::clipboard()->clear();
                step(*edit);
                cut[i++] = QGuiApplication::clipboard()->text();
            }
            EXPECT_EQ(box->text(), plain->text());
            EXPECT_EQ(box->cursorPosition(), plain->cursorPosition());
            EXPECT_EQ(cut[0], cut[1]);
        }
        // Undo took back the second text only, and Cut four units of the first.
        EXPECT_EQ(plain->text(), second + first);
    }
}

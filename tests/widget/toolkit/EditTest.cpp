// The edit box: setting or clearing its text forgets its undo history.
#include "toolkit/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A shown, focused edit box with typed and pasted text in its undo history.
struct EditWithHistory
{
    EditWithHistory()
    {
        edit.resize(200, 24);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("typed"));
        QGuiApplication::clipboard()->setText(QStringLiteral(" and pasted"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    TEdit edit;
};

TEST(EditUndo, TypingAndPastingCanBeUndone)
{
    // The box is an ordinary edit box until its text is set: what the user did is undoable.
    EditWithHistory box;
    ASSERT_EQ(box.edit.Text(), QStringLiteral("typed and pasted"));
    EXPECT_TRUE(box.edit.isUndoAvailable());
    QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.edit.Text(), QStringLiteral("typed"));
}

TEST(EditUndo, SettingOrClearingTheTextForgetsTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<void(TEdit&)> change;
        QString after;
    };
    const Case cases[] = {
        {"Clear", [](TEdit& e) { e.Clear(); }, QString()},
        {"SetText to empty", [](TEdit& e) { e.SetText(QString()); }, QString()},
        {"SetText to other text", [](TEdit& e) { e.SetText(QStringLiteral("other")); }, QStringLiteral("other")},
        {"Text property", [](TEdit& e) { e.setProperty("Text", QStringLiteral("set by name")); }, QStringLiteral("set by name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditWithHistory box;
        ASSERT_TRUE(box.edit.isUndoAvailable());
        c.change(box.edit);
        EXPECT_EQ(box.edit.Text(), c.after);
        EXPECT_FALSE(box.edit.isUndoAvailable());
        EXPECT_FALSE(box.edit.isRedoAvailable());
        // Ctrl+Z and the undo call bring nothing back.
        QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier);
        box.edit.undo();
        EXPECT_EQ(box.edit.Text(), c.after);
        // What is typed afterwards is undoable again, back to the text that was set.
        QTest::keyClicks(&box.edit, QStringLiteral("x"));
        ASSERT_TRUE(box.edit.isUndoAvailable());
        QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.edit.Text(), c.after);
        EXPECT_FALSE(box.edit.isUndoAvailable());
    }
}

} // namespace

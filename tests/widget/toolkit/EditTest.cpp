// The edit box: setting or clearing its text forgets its undo history.
#include "toolkit/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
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

// The bytes the C library's allocator has handed out, on the heap and in blocks of their own.
std::int64_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks) + std::int64_t(info.hblkhd);
}

TEST(EditUndo, SettingTheTextGivesBackTheMemoryOfItsHistory)
{
#if !CHAT_EDIT_RELEASES_HISTORY
    GTEST_SKIP() << "built without Qt 6.4's private headers: an emptied history keeps its capacity";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator does not report to mallinfo2";
#else
    // A paste of a million characters is a million undo steps of 16 bytes each. Setting the
    // text empties the history; what the box still holds afterwards is counted against a box
    // emptied the line edit's own way, which keeps the capacity (QLineEdit::clear adds a step
    // for every deleted character too, so it is measured after setText as well).
    constexpr int kLength = 1000000;
    const QString pasted(kLength, u'a');
    struct Case
    {
        const char* name;
        std::function<void(TEdit&)> empty;
        bool releases;
    };
    const Case cases[] = {
        {"SetText", [](TEdit& e) { e.SetText(QString()); }, true},
        {"Clear", [](TEdit& e) { e.Clear(); }, true},
        {"QLineEdit::setText", [](TEdit& e) { e.QLineEdit::setText(QString()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEdit edit;
        edit.SetMaxLength(0); // a box that takes a million characters
        edit.resize(200, 24);
        edit.show();
        const std::int64_t before = allocatedBytes();
        edit.insert(pasted);
        ASSERT_GT(allocatedBytes() - before, std::int64_t(16) * kLength) << "the paste's undo steps";
        c.empty(edit);
        EXPECT_TRUE(edit.Text().isEmpty());
        const std::int64_t kept = allocatedBytes() - before;
        if (c.releases)
            EXPECT_LT(kept, 1024 * 1024) << "bytes still held after the text was set";
        else
            EXPECT_GT(kept, std::int64_t(15) * kLength) << "the line edit's own way keeps the capacity";
    }
#endif
}

} // namespace

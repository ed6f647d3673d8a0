// A message's text as a screen reader reads it through Qt's text interface: by character, word
// and line, where its characters are, and the selection within it.
#include "ChatFixture.h"

#include <QAccessible>

namespace {

class AccessibleText : public ChatFixture
{
protected:
    // Asks Qt for the chat widget's accessible interface and returns the text interface of its
    // child at index, or null when there is no such child or it has no text interface; callers
    // assert non-null before using it.
    QAccessibleTextInterface* textOf(int index)
    {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(chat)->child(index);
        return item ? item->textInterface() : nullptr;
    }
};

TEST_F(AccessibleText, AMessageIsReadWordByWord)
{
    chat->AddMessage(0, u"Select and copy, as in \u0645\u0631\u062D\u0628\u0627 every chat");
    settle();
    QAccessibleTextInterface* text = textOf(0);
    ASSERT_NE(text, nullptr);
    // Counting "Select and copy, as in " gives 23, the five Arabic letters bring it to 28, and "
    // every chat" adds 11, for 39.
    EXPECT_EQ(text->characterCount(), 39);
    EXPECT_EQ(text->text(0, -1), chat->Strings()->Strings(0));
    QStringList words;
    int start = 0, end = 0;
    // Each step starts at the previous word's end; the assertion below stops the loop if a word
    // fails to move past its offset.
    for (int offset = 0; offset < text->characterCount(); offset = end) {
        const QString word = text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
        ASSERT_GT(end, offset);
        if (!word.trimmed().isEmpty())
            words << word.trimmed(); // a word comes with the spaces after it
    }
    // The comma counts as a word of its own.
    EXPECT_EQ(words, (QStringList{"Select", "and", "copy", ",", "as", "in", QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627"),
                                  "every", "chat"}));
}

TEST_F(AccessibleText, LinesAreTheLinesTheBubbleShows)
{
    const QString message = QStringLiteral("A screen reader reads a long message line by line, as the bubble wraps it at "
                                           "half the width of the view, and again after a resize.");
    chat->AddMessage(1, message);
    settle();
    // Two widths, so the lines are checked again after a resize rewraps the bubble.
    for (int width : {635, 400}) {
        resizeClient(width, 223);
        settle();
        std::vector<text::TextLine> lines;
        // The expected breaks come from the engine at the bubble's wrapping width, half the client
        // width minus the margin.
        engine().breakLines(message, chat->ClientWidth() / 2 - TChatControl::Margin, lines);
        ASSERT_GE(lines.size(), 2u);
        QAccessibleTextInterface* text = textOf(0);
        ASSERT_NE(text, nullptr);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            int start = 0, end = 0;
            // Asks at an offset inside the line rather than on its first character.
            const QString line = text->textAtOffset(int(lines[l].start + 1), QAccessible::LineBoundary, &start, &end);
            EXPECT_EQ(start, lines[l].start);
            // A line ends where the next one starts, so its trailing spaces belong to it, which is
            // why the text is trimmed below.
            EXPECT_EQ(end, l + 1 < lines.size() ? lines[l + 1].start : message.size());
            EXPECT_EQ(line.trimmed(), message.mid(lines[l].start, lines[l].length));
        }
    }
}

TEST_F(AccessibleText, CharactersArePlacedOnTheirGlyphs)
{
    chat->AddMessage(0, u"left side");
    chat->AddMessage(1, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    settle();
    for (int index : {0, 1}) {
        QAccessibleTextInterface* text = textOf(index);
        ASSERT_NE(text, nullptr);
        // Moved into global coordinates, the screen coordinates that characterRect reports.
        const QRect bubble = chat->MessageBubbleRect(index).translated(chat->viewport()->mapToGlobal(QPoint(0, 0)));
        // A start that the first character always passes: left of any x for the English message,
        // right of any for the Hebrew one.
        int previousX = index == 0 ? -1 : 1 << 30;
        for (int k = 0; k < text->characterCount(); ++k) {
            const QRect r = text->characterRect(k);
            ASSERT_FALSE(r.isEmpty()) << k;
            EXPECT_TRUE(bubble.contains(r)) << k;
            // Left to right in the English message, right to left in the Hebrew one.
            if (index == 0) {
                EXPECT_GT(r.left(), previousX);
            } else {
                EXPECT_LT(r.left(), previousX);
            }
            previousX = r.left();
            // Narrow rectangles are skipped, since one pixel in may reach past them.
            if (r.width() > 2) {
                // A left edge starts a left-to-right character but ends a right-to-left one, so
                // the Hebrew message expects the next offset.
                EXPECT_EQ(text->offsetAtPoint(QPoint(r.left() + 1, r.center().y())), index == 0 ? k : k + 1) << k;
            }
        }
        EXPECT_EQ(text->offsetAtPoint(bubble.topLeft() - QPoint(1, 1)), -1);
    }
}

TEST_F(AccessibleText, SelectionWithinAMessageIsTheTranscriptsSelection)
{
    chat->AddMessage(0, u"first message");
    chat->AddMessage(1, u"second message");
    chat->AddMessage(0, u"third message");
    settle();
    // Spans two messages; each reports its own part: 6 to 13, the end of "first message", and 0 to
    // 6 of "second message".
    chat->SetSelection({0, 6}, {1, 6});
    int start = -1, end = -1;
    ASSERT_NE(textOf(0), nullptr);
    EXPECT_EQ(textOf(0)->selectionCount(), 1);
    textOf(0)->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(6, 13));
    textOf(1)->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 6));
    EXPECT_EQ(textOf(2)->selectionCount(), 0);
    // Selecting through message 2 replaces the transcript's selection, so message 0 then reports
    // none.
    textOf(2)->setSelection(0, 0, 5);
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("third"));
    EXPECT_EQ(textOf(0)->selectionCount(), 0);
    textOf(2)->removeSelection(0);
    EXPECT_FALSE(chat->HasSelection());
}

} // namespace

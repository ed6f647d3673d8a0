// The error box fits the screen whatever its message, and reports exactly the message.
#include "toolkit/ErrorBox.h"
#include "toolkit/WrappingLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>


#include <gtest/gtest.h>

#include <functional>

namespace {

QString digits(int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + (i * 7 + 3) % 10);
    return s;
}

QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("word%1").arg(i);
    return list.join(u' ');
}

// The accessible objects below root whose name is text, with the given role.
int accessibleTextsNamed(QAccessibleInterface* root, const QString& text)
{
    if (!root)
        return 0;
    int found = root->role() == QAccessible::StaticText && root->text(QAccessible::Name) == text ? 1 : 0;
    for (int i = 0; i < root->childCount(); ++i)
        found += accessibleTextsNamed(root->child(i), text);
    return found;
}

// Dark pixels, as text draws them, in an image.
int inkIn(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 100;
    return ink;
}

struct BoxCase
{
    const char* name;
    QString message;
    bool wraps;   // takes more than one line
    bool scrolls; // taller than the screen
};

TEST(ErrorBox, FitsTheScreenAndShowsAllOfItsMessage)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const BoxCase cases[] = {
        {"short", QStringLiteral("''abc'' is not a valid integer value."), false, false},
        {"empty", QString(), false, false},
        {"many words", QStringLiteral("''%1'' is not a valid integer value.").arg(words(300)), true, false},
        {"10,000 digits", QStringLiteral("''%1'' is not a valid integer value.").arg(digits(10000)), true, true},
        {"one word of 100,000 letters", QString(100000, u'W'), true, true},
        {"lines", QStringLiteral("first line\nsecond line\r\nthird"), true, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorBox box(QStringLiteral("chat-demo"), c.message);
        box.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }));
        QCoreApplication::processEvents();

        EXPECT_EQ(box.text(), c.message);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("chat-demo"));

        // Never wider or taller than the screen leaves.
        EXPECT_LE(box.frameGeometry().width(), available.width());
        EXPECT_LE(box.frameGeometry().height(), available.height());
        WrappingLabel* label = box.messageLabel();
        QScrollArea* area = box.messageArea();
        ASSERT_TRUE(label->isVisible());
        EXPECT_GT(label->width(), 0);

        // Wrapped at the label's width, the whole text is the label's height, and the area
        // shows all of it or scrolls over all of it.
        const int lineHeight = QFontMetrics(label->font()).height();
        EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(label->height() > lineHeight + 1, c.wraps) << "label height " << label->height();
        QScrollBar* bar = area->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.scrolls) << "label " << label->width() << "x" << label->height();
        EXPECT_EQ(area->viewport()->height() + bar->maximum(), label->height());
        if (c.wraps) {
            // Lines as wide as the label, also inside a word longer than a line: the text
            // takes as many lines as its width asks for, give or take one.
            const int lines = label->height() / lineHeight;
            const int needed = (label->naturalWidth() + label->width() - 1) / label->width();
            if (!c.message.contains(u'\n')) {
                EXPECT_LE(lines, needed + needed / 4 + 1);
            }
        }
        if (!c.message.isEmpty()) {
            // The end of the message can be brought into view, and shows ink there.
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            const QImage shown = area->viewport()->grab().toImage();
            EXPECT_GT(inkIn(shown.copy(0, shown.height() - lineHeight, shown.width(), lineHeight)), 0);
        }
        box.close();
    }
}

TEST(ErrorBox, ALongMessageScrollsFromTheKeyboardToo)
{
    ErrorBox box(QStringLiteral("chat-demo"), QStringLiteral("''%1'' is not a valid integer value.").arg(digits(10000)));
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible() && QApplication::focusWidget() != nullptr; }));
    QScrollBar* bar = box.messageArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Tab reaches the message; Page Down scrolls it to its end, and Return still closes the box.
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 4 && QApplication::focusWidget() != box.messageArea(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box.messageArea()) << "focus started on " << (start ? start->metaObject()->className() : "nothing");
    QTest::keyClick(box.messageArea(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i)
        QTest::keyClick(box.messageArea(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(box.messageArea(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }));
}

TEST(ErrorBox, AMessageTooLongToLayOutShowsItsBeginningAndItsEndAndReportsAllOfIt)
{
    // Ten million digits, as StrToInt's message has them for such a text.
    const QString number = digits(10000000);
    const QString message = QStringLiteral("''%1'' is not a valid integer value.").arg(number);
    ErrorBox box(QStringLiteral("chat-demo"), message);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), message);
    const QString shown = box.messageLabel()->text();
    const qsizetype half = ErrorBox::kLongestShown / 2;
    EXPECT_EQ(shown, message.left(half) + QStringLiteral("\n\n[9,900,034 characters left out]\n\n") + message.right(half));
    EXPECT_EQ(box.messageLabel()->accessibleName(), message);
    // The end of the message is in reach: the area scrolls over all that is shown.
    QScrollBar* bar = box.messageArea()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(box.messageArea()->viewport()->height() + bar->maximum(), box.messageLabel()->height());
    box.close();

    // Up to the longest shown, a message is shown whole; a pair of surrogates is never split.
    EXPECT_EQ(ErrorBox::ShownText(QString(ErrorBox::kLongestShown, u'x')), QString(ErrorBox::kLongestShown, u'x'));
    QString emoji;
    while (emoji.size() < ErrorBox::kLongestShown + 3)
        emoji += QStringLiteral("\U0001F600");
    const QString cut = ErrorBox::ShownText(u'x' + emoji);
    const qsizetype note = cut.indexOf(u'[');
    ASSERT_GT(note, 2);
    EXPECT_FALSE(cut.at(note - 3).isHighSurrogate()) << "the beginning ends inside a pair";
    EXPECT_FALSE(cut.at(cut.indexOf(u']') + 3).isLowSurrogate()) << "the end starts inside a pair";
}

TEST(ErrorBox, AssistiveTechnologyReadsExactlyTheMessage)
{
    // Ampersands would be taken for mnemonic markers in a label's text; line breaks stay.
    for (const QString& message : {QStringLiteral("''a&b'' is not a valid integer value."),
                                   QStringLiteral("salt && pepper & more."), QStringLiteral("two\nlines.")}) {
        SCOPED_TRACE(message.toStdString());
        ErrorBox box(QStringLiteral("chat-demo"), message);
        box.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }));
        QAccessibleInterface* boxInterface = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(boxInterface, nullptr);
        EXPECT_EQ(accessibleTextsNamed(boxInterface, message), 1) << "one text, the message itself";
        box.close();
    }
}

} // namespace

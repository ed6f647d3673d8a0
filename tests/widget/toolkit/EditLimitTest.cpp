// The edit box's limit: a text that would take it past MaxLength is refused as a whole, however
// it arrives, with a message that says how long it was and what the limit is, and the box keeps
// what was typed before; a text within the limit arrives whole.
#include "toolkit/TApplication.h"
#include "toolkit/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A shown, focused edit box holding typed text, whose refusals are collected.
struct TypedBox
{
    explicit TypedBox(int maxLength = 0)
    {
        if (maxLength > 0)
            edit.SetMaxLength(maxLength);
        edit.resize(200, 24);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("typed"));
        Application->OnException = [this](const QString& message) { shown.append(message); };
    }
    ~TypedBox() { Application->OnException = nullptr; }

    // The messages shown once the loop has run.
    QStringList messages()
    {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return shown;
    }

    TEdit edit;
    QStringList shown;
};

// The ways a text reaches a box.
using Arrival = std::function<void(TEdit&, const QString&)>;

void pasteWithKeys(TEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

void pasteWithShiftInsert(TEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
}

void pasteFromTheMenu(TEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLineEdit::tr("&Paste")))
            paste = action;
    ASSERT_NE(paste, nullptr) << "the menu has no Paste";
    paste->trigger();
    menu->close();
}

void drop(TEdit& edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    QDropEvent event(QPointF(150, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the box: the application delivers drops only while a drag is under way.
    edit.event(&event);
}

void commitFromAnInputMethod(TEdit& edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

void insertAtTheCaret(TEdit& edit, const QString& text)
{
    edit.insert(text);
}

// As assistive technology inserts text: the whole text set at once.
void setTheWholeText(TEdit& edit, const QString& text)
{
    edit.QLineEdit::setText(edit.text() + text);
}

struct ArrivalCase
{
    const char* name;
    Arrival arrive;
    bool lengthKnown; // whether the message can tell the text's length
};

const ArrivalCase kArrivals[] = {
    {"Ctrl+V", pasteWithKeys, true},
    {"Shift+Insert", pasteWithShiftInsert, true},
    {"the context menu's Paste", pasteFromTheMenu, true},
    {"a drop", drop, true},
    {"an input method", commitFromAnInputMethod, true},
    {"QLineEdit::insert", insertAtTheCaret, false},
    {"the whole text set", setTheWholeText, false},
};

TEST(EditLimit, AnOverlongTextIsRefusedWholeHoweverItArrivesAndTheTypedTextStays)
{
    const int limit = 100;
    struct Length
    {
        int length;
        QString known;   // the message when the length is known
    };
    const Length lengths[] = {
        // Over the limit by itself.
        {101, QStringLiteral("The text is 101 characters long, and the box holds at most 100 characters: it was "
                             "not taken, and the box keeps its text")},
        // Within the limit, but not beside the five typed characters.
        {96, QStringLiteral("The text is 96 characters long, the box already holds 5, and the box holds at most "
                            "100 characters: it was not taken, and the box keeps its text")},
    };
    const QString unknown = QStringLiteral(
        "The text is longer than 100 characters, and the box holds at most 100 characters: it was not taken, "
        "and the box keeps its text");
    for (const ArrivalCase& way : kArrivals) {
        for (const Length& l : lengths) {
            SCOPED_TRACE(testing::Message() << way.name << ", " << l.length << " characters");
            TypedBox box(limit);
            way.arrive(box.edit, QString(l.length, u'p'));
            EXPECT_EQ(box.edit.Text(), QStringLiteral("typed"));
            EXPECT_EQ(box.messages(), QStringList{way.lengthKnown ? l.known : unknown});
            // The box goes on as before: what is typed next arrives.
            QTest::keyClicks(&box.edit, QStringLiteral("!"));
            EXPECT_EQ(box.edit.Text(), QStringLiteral("typed!"));
        }
    }
}

TEST(EditLimit, ATextThatFillsTheBoxArrivesWhole)
{
    for (const ArrivalCase& way : kArrivals) {
        SCOPED_TRACE(way.name);
        TypedBox box(100);
        const QString text(95, u'p');
        way.arrive(box.edit, text);
        EXPECT_EQ(box.edit.Text(), QStringLiteral("typed") + text);
        EXPECT_TRUE(box.messages().isEmpty());
    }
}

TEST(EditLimit, APasteReplacingTheSelectionCountsWhatItReplaces)
{
    TypedBox box(100);
    QTest::keyClick(&box.edit, Qt::Key_A, Qt::ControlModifier);
    pasteWithKeys(box.edit, QString(100, u'p'));
    EXPECT_EQ(box.edit.Text(), QString(100, u'p'));
    EXPECT_TRUE(box.messages().isEmpty());
}

TEST(EditLimit, ATypedCharacterAtTheLimitIsNotTaken)
{
    TypedBox box(5);
    QTest::keyClicks(&box.edit, QStringLiteral("x"));
    EXPECT_EQ(box.edit.Text(), QStringLiteral("typed"));
    // A beep, no box: typing is not a paste.
    EXPECT_TRUE(box.messages().isEmpty());
    // Deleting makes room again.
    QTest::keyClick(&box.edit, Qt::Key_Backspace);
    QTest::keyClicks(&box.edit, QStringLiteral("x"));
    EXPECT_EQ(box.edit.Text(), QStringLiteral("typex"));
}

TEST(EditLimit, TheDefaultLimitRefusesAPasteOfTenMillionCharacters)
{
    TypedBox box;
    ASSERT_EQ(box.edit.MaxLength(), TEdit::DefaultMaxLength);
    pasteWithKeys(box.edit, QString(10000000, u'p'));
    EXPECT_EQ(box.edit.Text(), QStringLiteral("typed"));
    EXPECT_EQ(box.messages(),
              QStringList{QStringLiteral("The text is 10,000,000 characters long, and the box holds at most 16,384 "
                                         "characters: it was not taken, and the box keeps its text")});
    // A paste of exactly the limit into an empty box arrives.
    box.edit.Clear();
    box.shown.clear();
    pasteWithKeys(box.edit, QString(TEdit::DefaultMaxLength, u'q'));
    EXPECT_EQ(box.edit.Text().size(), TEdit::DefaultMaxLength);
    EXPECT_TRUE(box.messages().isEmpty());
}

TEST(EditLimit, MaxLengthZeroTakesTextOfAnyLength)
{
    TypedBox box;
    box.edit.SetMaxLength(0);
    EXPECT_EQ(box.edit.MaxLength(), 0);
    const QString pasted(1000000, u'p');
    pasteWithKeys(box.edit, pasted);
    EXPECT_EQ(box.edit.Text(), QStringLiteral("typed") + pasted);
    EXPECT_TRUE(box.messages().isEmpty());
}

TEST(EditLimit, TheLimitIsAPropertyTheFormCanSet)
{
    TEdit edit;
    EXPECT_TRUE(edit.setProperty("MaxLength", 42));
    EXPECT_EQ(edit.MaxLength(), 42);
    EXPECT_EQ(edit.property("MaxLength").toInt(), 42);
}

} // namespace

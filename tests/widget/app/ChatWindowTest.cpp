// The program's window: its components as the form lays them out, the focus and tab order, and
// the handlers behind the Generate button and the input boxes.
#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "common/QuillonCommon.h"
#include "toolkit/EAssertionFailed.h"
#include "toolkit/EConvertError.h"
#include "toolkit/Random.h"
#include "toolkit/TApplication.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TPanel.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace {

// Each test gets a fresh TForm4, shown and activated. Exceptions that reach Application are
// collected in errors instead of being shown, so tests can assert on them.
class ChatWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        errors.clear();
        // The lambda holds this fixture's pointer, so TearDown clears the hook again once the form
        // is gone.
        Application->OnException = [this](const QString& message) { errors.append(message); };
        form = std::make_unique<TForm4>();
        form->show();
        form->activateWindow();
        // Waits for the first layout, so that geometry and scroll assertions see final values.
        settle();
    }

    void TearDown() override
    {
        // The form is destroyed while the hook is still set, so exceptions raised during its
        // teardown still land in errors.
        form.reset();
        Application->OnException = nullptr;
    }

    void settle()
    {
        // qWaitFor keeps processing events until both flags are false, giving up after its default
        // of five seconds; the ASSERT then fails the test.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !form->ChatControl1->RepaintPending() && !form->ChatControl1->LayoutPending();
        }));
    }

    QString messageText(int i) const { return form->ChatControl1->Strings()->Strings(i); }
    std::uintptr_t participant(int i) const
    {
        // The Objects slot of each message holds the participant number itself cast to a pointer,
        // not an object; this turns it back into that number.
        return reinterpret_cast<std::uintptr_t>(form->ChatControl1->Strings()->Objects(i));
    }
    int count() const { return form->ChatControl1->Strings()->Count(); }

    // Types the count into the count box and clicks Generate. processEvents runs work queued by
    // the click, such as an exception report, before settle waits for layout.
    void generate(const QString& countText)
    {
        form->LabeledEdit1->SetText(countText);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCoreApplication::processEvents();
        settle();
    }

    std::unique_ptr<TForm4> form;
    QStringList errors;
};

TEST_F(ChatWindow, ComponentsSitWhereTheFormPutsThem)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form4"));
    EXPECT_EQ(form->size(), QSize(635, 300));
    EXPECT_EQ(form->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 635, 41));
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 264, 635, 36));
    EXPECT_EQ(form->ChatControl1->geometry(), QRect(0, 41, 635, 223));
    EXPECT_FALSE(form->Panel1->ShowCaption());
    EXPECT_EQ(form->LabeledEdit1->geometry(), QRect(136, 11, 65, 21));
    EXPECT_EQ(form->LabeledEdit1->Text(), QStringLiteral("1000"));
    EXPECT_TRUE(form->LabeledEdit1->NumbersOnly());
    EXPECT_EQ(form->LabeledEdit1->EditLabelCaption(), QStringLiteral("Number of Messages:"));
    const QRect label = form->LabeledEdit1->EditLabel()->geometry();
    // label.right() + 1 is the first column past the label; adding the 8-pixel gap must reach 136,
    // the box's x.
    EXPECT_EQ(label.right() + 1 + 8, 136) << "the label sits 8 pixels left of the box";
    EXPECT_EQ(form->Button1->geometry(), QRect(207, 10, 75, 25));
    EXPECT_EQ(form->Button1->Caption(), QStringLiteral("Generate"));
    EXPECT_EQ(form->Edit1->geometry(), QRect(8, 6, 169, 21));
    EXPECT_EQ(form->Edit2->geometry(), QRect(456, 6, 169, 21));
    EXPECT_EQ(form->Edit1->Tag(), 0);
    EXPECT_EQ(form->Edit2->Tag(), 1);
    EXPECT_EQ(form->Edit1->TextHint(), QStringLiteral("User1's Input Box"));
    EXPECT_EQ(form->Edit2->TextHint(), QStringLiteral("User2's Input Box"));
    // Anchoring Edit2 to the top and right is what moves it with the right edge in FormResizing.
    EXPECT_EQ(form->Edit2->Anchors(), TAnchors(toolkit::akTop | toolkit::akRight));
}

TEST_F(ChatWindow, TranscriptStartsWithThreeLeftMessagesAtTheBottom)
{
    TChatControl* chat = form->ChatControl1;
    ASSERT_EQ(count(), 3);
    // All three starting messages belong to participant 0, drawn on the left.
    EXPECT_EQ(chat->Strings()->ToStringList(), (QStringList{"Alpha", "Beta", "Gamma"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(participant(i), 0u);
    EXPECT_TRUE(chat->TabStop());
    EXPECT_EQ(chat->ClientHeight(), 223);
    // Scrolled to the bottom means the scroll position equals the content height less the
    // 223-pixel client height.
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - 223);
    EXPECT_FALSE(chat->verticalScrollBar()->isVisible());
}

TEST_F(ChatWindow, FocusStartsOnTheTranscriptAndTabCyclesTheControls)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ChatControl1->hasFocus(); }));
    // The expected order after the transcript. Ending with ChatControl1 checks that Tab wraps back
    // to where it started.
    const QList<QWidget*> order{form->LabeledEdit1, form->Button1, form->Edit1, form->Edit2, form->ChatControl1};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Shift+Tab from the transcript goes back to Edit2, the control before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
}

TEST_F(ChatWindow, ArrowsOnTheTranscriptKeepTheFocusThere)
{
    form->ChatControl1->SetFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(form->ChatControl1, key);
    // Arrow keys are consumed by the transcript rather than moving focus to a neighbour.
    EXPECT_TRUE(form->ChatControl1->hasFocus());
}

// Resizing: the top panel keeps the top, the bottom panel follows the bottom edge, Edit1 stays
// 8 pixels from the left, Edit2 keeps 10 pixels from the right edge, the transcript fills what
// is between the panels and is laid out again with its newest message at the bottom; at any
// width down to the narrowest the window allows.
struct FormSize
{
    int width;
    int height;
};

// Lets gtest print a parameter as "900 x 300" in failure messages.
void PrintTo(const FormSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

class FormResizing : public ChatWindow, public ::testing::WithParamInterface<FormSize>
{};

TEST_P(FormResizing, PanelsAndInputBoxesFollowTheirEdgesAndTheTranscriptFillsTheRest)
{
    form->resize(GetParam().width, GetParam().height);
    settle();
    const int w = form->width(), h = form->height();
    // A width below the minimum is raised to it: the 100-pixel case gives minimumWidth().
    EXPECT_EQ(w, std::max(GetParam().width, form->minimumWidth()));
    EXPECT_EQ(h, GetParam().height);
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, w, 41));
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, h - 36, w, 36));
    EXPECT_EQ(form->Edit1->geometry(), QRect(8, 6, 169, 21));
    // Edit2 keeps 10 pixels from the right edge: at w = 635 this gives 635 - 10 - 169 = 456, the x
    // the form starts with.
    EXPECT_EQ(form->Edit2->geometry(), QRect(w - 10 - 169, 6, 169, 21));
    // Edit1 ends at x 176 (8 + 169 - 1), so this also checks that the minimum width leaves room
    // for both boxes.
    EXPECT_GT(form->Edit2->x(), form->Edit1->geometry().right()) << "the input boxes do not overlap";
    TChatControl* chat = form->ChatControl1;
    // The transcript fills what is left between the 41-pixel top panel and the 36-pixel bottom
    // panel: at height 300 that is 223.
    EXPECT_EQ(chat->geometry(), QRect(0, 41, w, h - 41 - 36));
    EXPECT_FALSE(chat->verticalScrollBar()->isVisible());
    EXPECT_EQ(chat->ClientWidth(), w);
    EXPECT_EQ(chat->ClientHeight(), h - 41 - 36);
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormResizing,
                         ::testing::Values(FormSize{635, 300}, FormSize{900, 300}, FormSize{900, 400},
                                           FormSize{100, 300}),
                         [](const ::testing::TestParamInfo<FormSize>& info) {
                             // Names the cases "635x300" and so on.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(ChatWindow, MinimumWidthIsThatOfTheWindowWithItsFrame)
{
    // The frame's width less the client width is what the window decorations take. So the window,
    // frame included, must be at least 380 pixels wide.
    EXPECT_GE(form->minimumWidth(), 380 - (form->frameGeometry().width() - form->width()));
}

TEST_F(ChatWindow, CountBoxTakesDigitsOnlyWhenTyped)
{
    form->LabeledEdit1->clear();
    form->LabeledEdit1->setFocus();
    // NumbersOnly filters typed keys, so letters, the minus sign and the space are dropped,
    // leaving "1234".
    QTest::keyClicks(form->LabeledEdit1, QStringLiteral("12a-3 4"));
    EXPECT_EQ(form->LabeledEdit1->Text(), QStringLiteral("1234"));
    // Editing keys still edit.
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Backspace);
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Home);
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Delete);
    // Backspace removes the last digit ("123"), Home moves to the start, and Delete removes the
    // first digit, leaving "23".
    EXPECT_EQ(form->LabeledEdit1->Text(), QStringLiteral("23"));
    form->LabeledEdit1->insert(QStringLiteral("x"));
    // insert bypasses the key filter, so a non-digit gets in this way.
    EXPECT_EQ(form->LabeledEdit1->Text(), QStringLiteral("x23")) << "pasted text is taken as it is";
}

struct PostCase
{
    const char* box;
    std::uintptr_t participant;
};

class Posting : public ChatWindow, public ::testing::WithParamInterface<PostCase>
{
protected:
    // Any name other than "Edit1" selects Edit2.
    TEdit* box() const { return QByteArray(GetParam().box) == "Edit1" ? form->Edit1 : form->Edit2; }
};

TEST_P(Posting, EnterPostsTheTextAndEmptiesTheBox)
{
    TEdit* edit = box();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, QStringLiteral("hello & bye"));
    EXPECT_EQ(edit->Text(), QStringLiteral("hello & bye")) << "other keys type normally";
    EXPECT_EQ(count(), 3);
    // Return posts; Enter on the keypad below does too.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(messageText(3), QStringLiteral("hello & bye"));
    // The participant comes from the box: 0 for Edit1 and 1 for Edit2, as the instantiation below
    // sets.
    EXPECT_EQ(participant(3), GetParam().participant);
    EXPECT_TRUE(edit->Text().isEmpty());
    EXPECT_TRUE(edit->hasFocus());
    settle();
    // Posting keeps the transcript scrolled to its bottom.
    EXPECT_EQ(form->ChatControl1->ScrollPos(), form->ChatControl1->ContentHeight() - 223);

    // Enter in an empty box posts an empty message.
    QTest::keyClick(edit, Qt::Key_Enter);
    ASSERT_EQ(count(), 5);
    EXPECT_TRUE(messageText(4).isEmpty());
}

TEST_P(Posting, APostedPasteLeavesNoUndoHistoryInTheBox)
{
    TEdit* edit = box();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    // As much as the box holds, with what is typed after it.
    const QString pasted = QString(TEdit::DefaultMaxLength - 9, u'p');
    edit->insert(pasted); // as a paste does
    QTest::keyClicks(edit, QStringLiteral("and typed"));
    // Undo history must exist before posting, so the later false results show that posting cleared
    // it.
    ASSERT_TRUE(edit->isUndoAvailable());
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(messageText(3), pasted + QStringLiteral("and typed"));
    EXPECT_TRUE(edit->Text().isEmpty());
    EXPECT_FALSE(edit->isUndoAvailable());
    EXPECT_FALSE(edit->isRedoAvailable());
    // Ctrl+Z in the emptied box brings nothing back and posts nothing.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->Text().isEmpty());
    EXPECT_EQ(count(), 4);
}

// Pairs each box with the participant its posts must carry.
INSTANTIATE_TEST_SUITE_P(Boxes, Posting, ::testing::Values(PostCase{"Edit1", 0}, PostCase{"Edit2", 1}));

TEST_F(ChatWindow, BoxesTakeTextUpToTheirLimitAndRefuseALongerPasteSayingSo)
{
    // LabeledEdit1 is cast too: all three are checked through the TEdit interface.
    for (TEdit* box : {static_cast<TEdit*>(form->Edit1), static_cast<TEdit*>(form->Edit2),
                       static_cast<TEdit*>(form->LabeledEdit1)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        errors.clear();
        box->Clear();
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        // One character under the limit fits; the digits also pass the count box's filter.
        const QString pasted(TEdit::DefaultMaxLength - 1, u'7');
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->Text(), pasted);
        // Ten million characters more are refused as a whole, saying so, and the box keeps its text.
        QGuiApplication::clipboard()->setText(QString(10000000, u'8'));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The refusal is reported through Application's exception hook, possibly after the key
        // event returns, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }));
        // The expected message gives the limit as 16,384 characters, with thousands separators in
        // both numbers.
        EXPECT_EQ(errors, QStringList{QStringLiteral("The text is 10,000,000 characters long, and the box holds at most "
                                                     "16,384 characters: it was not taken, and the box keeps its text")});
        EXPECT_EQ(box->Text(), pasted);
        box->Clear();
    }
    errors.clear();
}

TEST_F(ChatWindow, KeyPressFromSomethingThatIsNotAnEditBoxFailsTheAssertion)
{
    // Character 13 is a carriage return, the key that posts a message. Passing Button1 as the
    // sender breaks the handler's expectation of an edit box.
    QChar key(13);
    try {
        form->Edit2KeyPress(form->Button1, key);
        FAIL() << "no assertion failure";
    } catch (const EAssertionFailed& e) {
        // The message names the source file and a line number; only the fixed parts are checked,
        // so the line may move.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Assertion failed (app/ChatWindow.cpp, line ")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(u')'));
    }
    // The failed assertion posts nothing: the three starting messages remain.
    EXPECT_EQ(count(), 3);
}

TEST_F(ChatWindow, GenerateReplacesTheTranscriptWithRandomMessages)
{
    generate(QStringLiteral("1000"));
    ASSERT_EQ(count(), 1000);
    std::set<std::uintptr_t> participants;
    for (int i = 0; i < count(); ++i) {
        const QString text = messageText(i);
        // Each generated text is 2 to 79 characters of 'A' through 'Y'.
        ASSERT_GE(text.size(), 2);
        ASSERT_LE(text.size(), 79);
        for (QChar c : text)
            ASSERT_TRUE(c >= u'A' && c <= u'Y') << text.toStdString();
        participants.insert(participant(i));
    }
    // A thousand messages are expected to use both participants.
    EXPECT_EQ(participants, (std::set<std::uintptr_t>{0, 1}));
    TChatControl* chat = form->ChatControl1;
    EXPECT_TRUE(chat->verticalScrollBar()->isVisible());
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
    EXPECT_TRUE(errors.isEmpty());
}

// From a known seed, Generate posts known messages: each its text, then its participant
// (worked out apart from this code from the generator's definition, as in the generator's own
// tests).
TEST_F(ChatWindow, GenerateFollowsTheSeededSequence)
{
    struct Message
    {
        const char* text;
        std::uintptr_t participant;
    };
    const Message expected[] = {
        {"VHAHCRVHITQPXHHYHMOLDDOCUTTGLBYLIDUKAAAEBGXUUYNTVUKTBRVUUE", 0},
        {"WHERITOSAQUOS", 0},
        {"FGLMEQPCEJHBGMUEJYNRTE", 1},
    };
    // Fixing the seed makes the generator repeat the same messages on every run.
    RandSeed = 1234;
    generate(QStringLiteral("3"));
    ASSERT_EQ(count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messageText(i), QString::fromLatin1(expected[i].text));
        EXPECT_EQ(participant(i), expected[i].participant);
    }
}

struct CountCase
{
    const char* text;
    const char* error; // nullptr: no error
    int messages;
};

class GenerateCounts : public ChatWindow, public ::testing::WithParamInterface<CountCase>
{};

// The transcript is cleared before the count text is converted. An unreadable count therefore
// leaves zero messages and one error, and a negative count such as -5 posts nothing without error.
TEST_P(GenerateCounts, ClearFirstThenConvert)
{
    const CountCase c = GetParam();
    generate(QString::fromUtf8(c.text));
    EXPECT_EQ(count(), c.messages);
    // Errors arrive through the event loop, so the test waits only when one is expected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.error || !errors.isEmpty(); }));
    if (c.error) {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], QString::fromUtf8(c.error));
    } else {
        EXPECT_TRUE(errors.isEmpty());
    }
    // The window goes on working.
    form->Edit1->insert(QStringLiteral("still here"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(count(), c.messages + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GenerateCounts,
    ::testing::Values(CountCase{"0", nullptr, 0}, CountCase{"-5", nullptr, 0}, CountCase{" 7", nullptr, 7},
                      CountCase{"$10", nullptr, 16},
                      CountCase{"", "'''' is not a valid integer value", 0},
                      CountCase{"abc", "''abc'' is not a valid integer value", 0},
                      CountCase{"99999999999", "''99999999999'' is not a valid integer value", 0},
                      CountCase{"<b>1</b>", "''<b>1</b>'' is not a valid integer value", 0}));

// Generate empties and refills the transcript in one change of its list: a program listening
// to the control hears one reset, whatever the count, and also when the count is no number.
TEST_F(ChatWindow, GenerateIsOneResetOfTheTranscriptWhateverTheCount)
{
    // QString::toInt gives 0 for "abc", which matches the empty transcript a failed conversion
    // leaves.
    for (const char* text : {"1000000", "5", "0", "abc"}) {
        SCOPED_TRACE(text);
        form->ChatControl1->AddMessage(0, u"before");  // the list is not empty, so that emptying it is a change
        QSignalSpy appended(form->ChatControl1, &TChatControl::messagesAppended);
        QSignalSpy reset(form->ChatControl1, &TChatControl::messagesReset);
        QSignalSpy changed(form->ChatControl1, &TChatControl::messagesChanged);
        generate(QString::fromLatin1(text));
        // Not one append signal per message: the whole refill counts as a single reset and a
        // single change.
        EXPECT_EQ(appended.count(), 0);
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(count(), QString::fromLatin1(text).toInt());
    }
    // Only "abc" raises an error, so exactly one is collected across the four runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ChatWindow, ControlsAreNamedForAssistiveTechnology)
{
    auto name = [](QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // A widget without an accessible interface yields a marker text, so the comparison fails
        // visibly instead of dereferencing null.
        return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
    };
    // The input boxes by their hints, the count box by its label, the button by its caption.
    EXPECT_EQ(name(form->Edit1), QStringLiteral("User1's Input Box"));
    EXPECT_EQ(name(form->Edit2), QStringLiteral("User2's Input Box"));
    EXPECT_EQ(name(form->LabeledEdit1), QStringLiteral("Number of Messages:"));
    EXPECT_EQ(name(form->Button1), QStringLiteral("Generate"));
    // The transcript is a list of the messages the form loads.
    QAccessibleInterface* transcript = QAccessible::queryAccessibleInterface(form->ChatControl1);
    ASSERT_NE(transcript, nullptr);
    EXPECT_EQ(transcript->role(), QAccessible::List);
    EXPECT_EQ(name(form->ChatControl1), QStringLiteral("Transcript"));
    // The children are the three messages the form loads, not other widgets.
    ASSERT_EQ(transcript->childCount(), 3);
    EXPECT_EQ(transcript->child(2)->text(QAccessible::Name), QStringLiteral("Gamma"));
    // Participant 0 reads as "first participant"; the position counts from 1 out of the total.
    EXPECT_EQ(transcript->child(2)->text(QAccessible::Description), QStringLiteral("first participant, 3 of 3"));
}

TEST_F(ChatWindow, ANewHintRenamesTheBoxUnlessItWasNamedOtherwise)
{
    // Edit1's name still follows its hint, so the new hint renames it.
    form->Edit1->SetTextHint(QStringLiteral("Ann's box"));
    EXPECT_EQ(form->Edit1->accessibleName(), QStringLiteral("Ann's box"));
    form->Edit2->setAccessibleName(QStringLiteral("Bob"));
    form->Edit2->SetTextHint(QStringLiteral("Bob's box"));
    // An explicitly set accessible name survives a later hint change.
    EXPECT_EQ(form->Edit2->accessibleName(), QStringLiteral("Bob"));
    // A labelled box keeps its label's name whatever its hint.
    form->LabeledEdit1->SetTextHint(QStringLiteral("how many"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->LabeledEdit1)->text(QAccessible::Name),
              QStringLiteral("Number of Messages:"));
}

} // namespace

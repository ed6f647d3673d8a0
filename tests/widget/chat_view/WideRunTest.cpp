// A word with no place to break that is wider than the whole transcript (a long URL or path, a
// run of flags, a very long word) is broken so that its bubble stays inside the client area, for
// either participant and at any width; a word narrower than that still widens its bubble.
#include "ChatFixture.h"

#include "toolkit/TStringList.h"

#include <random>

namespace {

class WideRunTest : public ChatFixture
{
};

QString repeated(const QString& piece, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

TEST_F(WideRunTest, BubblesStayInsideTheClientArea)
{
    QString url = u"https://example.org/files/"_qs;
    while (url.size() < 300)
        url += u"a-long-path-segment/"_qs;
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"URL", url},
        {"80 flags", repeated(u"\U0001F1EF\U0001F1F5\U0001F1EE\U0001F1F9"_qs, 40)},
        {"5,000 letters", repeated(u"abcdefghij"_qs, 500)},
        {"Devanagari clusters", repeated(u"\u0915\u094D\u0937\u093F"_qs, 150)},
        {"Arabic word", repeated(u"\u0627\u0644\u0645\u0633\u062A\u0634\u0641\u0649"_qs, 70)},
    };
    for (int width : {160, 301, 635}) {
        resizeClient(width, 223);
        for (const auto& c : cases) {
            for (std::uint8_t participant : {0, 1}) {
                SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(width) + ", participant "
                             + std::to_string(participant));
                chat->Strings()->Clear();
                chat->AddMessage(participant, c.text);
                settle();
                const int client = chat->ClientWidth();
                const QRect bubble = chat->MessageBubbleRect(0);
                const int inset = TChatControl::BubbleInset;
                // The outline lies BubbleInset outside the text, which lies within the margins.
                EXPECT_GE(bubble.left(), TChatControl::Margin - inset);
                EXPECT_LE(bubble.right(), client - TChatControl::Margin + inset - 1);
                EXPECT_GT(bubble.height(), 2 * lineHeight()) << "the word is broken into lines";
                // What is painted agrees: the bubble's fill reaches neither edge of the view.
                const QImage image = clientImage();
                const ColourBounds fill = boundsOf(image, participant == 0 ? kSkyBlue : kMoneyGreen);
                ASSERT_TRUE(fill.found());
                EXPECT_GE(fill.left, TChatControl::Margin - inset);
                EXPECT_LE(fill.right, client - TChatControl::Margin + inset - 1);
                // The point at the bubble's last text pixel is in the message.
                EXPECT_EQ(chat->MessageAt(QPoint(bubble.right() - inset, bubble.bottom() - inset)), 0);
            }
        }
    }
}

// A word wider than half the client area but narrower than the whole still widens its bubble:
// past the middle, and unbroken, as before.
TEST_F(WideRunTest, AWordNarrowerThanTheWindowStillWidensItsBubble)
{
    resizeClient(635, 223);
    const QString word = repeated(u"abcdefghij"_qs, 7);
    const int width = textWidth(word);
    ASSERT_GT(width, chat->ClientWidth() / 2);
    ASSERT_LT(width, chat->ClientWidth() - 2 * TChatControl::Margin);
    for (std::uint8_t participant : {0, 1}) {
        chat->Strings()->Clear();
        chat->AddMessage(participant, word);
        settle();
        const QRect bubble = chat->MessageBubbleRect(0);
        EXPECT_EQ(bubble.width(), width + 2 * TChatControl::BubbleInset);
        EXPECT_EQ(bubble.height(), lineHeight() + 2 * TChatControl::BubbleInset);
    }
}

// After a resize the same message is measured again under the new limit: a narrower window
// breaks the word it showed whole, a wider one joins it again.
TEST_F(WideRunTest, AResizeMeasuresUnderTheNewLimit)
{
    resizeClient(635, 223);
    const QString word = repeated(u"abcdefghij"_qs, 7);
    chat->AddMessage(1, word);
    settle();
    EXPECT_EQ(chat->MessageBubbleRect(0).height(), lineHeight() + 2 * TChatControl::BubbleInset);
    resizeClient(textWidth(word) / 2 + 40, 223);
    settle();
    const QRect narrow = chat->MessageBubbleRect(0);
    EXPECT_GT(narrow.height(), lineHeight() + 2 * TChatControl::BubbleInset);
    EXPECT_LE(narrow.right(), chat->ClientWidth() - TChatControl::Margin + TChatControl::BubbleInset - 1);
    EXPECT_GE(narrow.left(), TChatControl::Margin - TChatControl::BubbleInset);
    resizeClient(635, 223);
    settle();
    EXPECT_EQ(chat->MessageBubbleRect(0).height(), lineHeight() + 2 * TChatControl::BubbleInset);
}

} // namespace

namespace {

// Messages as the program's Generate button makes them, 2 to 80 capitals: the longest are wider
// than the client area less its margins, so that a few pixels more or less of width break more
// or fewer of them and change the content's height.
void addGeneratedMessages(TChatControl* chat, int count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(2, 80), letter('A', 'Z'), who(0, 1);
    for (int i = 0; i < count; ++i) {
        QString text;
        for (int k = length(random); k > 0; --k)
            text += QChar(letter(random));
        chat->AddMessage(std::uint8_t(who(random)), text);
    }
}

// A change that lays out again, among them a resize that changes the content's height, takes
// one paint: that paint lays out, takes the newest position and draws it, and owes nothing.
TEST_F(WideRunTest, ALayoutThatChangesTheHeightTakesOnePaint)
{
    addGeneratedMessages(chat, 5000);
    settle();
    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"wider by 4 pixels", [&] { resizeClient(639, 223); }},
        {"back", [&] { resizeClient(635, 223); }},
        {"narrower by 40 pixels", [&] { resizeClient(595, 223); }},
        {"a message posted", [&] { chat->AddMessage(0, QString(90, u'W')); }},
    };
    int heightChanges = 0;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const std::int64_t height = chat->ContentHeight();
        c.change();
        ASSERT_TRUE(chat->LayoutPending());
        chat->viewport()->repaint();
        EXPECT_FALSE(chat->LayoutPending());
        EXPECT_FALSE(chat->RepaintPending());
        EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight());
        EXPECT_EQ(chat->AppliedScrollPos(), chat->ScrollPos());
        heightChanges += chat->ContentHeight() != height;
        // What that paint drew is what a paint of the settled control draws.
        const QImage once = chat->viewport()->grab().toImage();
        settle();
        EXPECT_TRUE(once == chat->viewport()->grab().toImage());
    }
    // The table tries what it is meant to: the content's height changed with the width.
    EXPECT_GE(heightChanges, 3);
}

} // namespace

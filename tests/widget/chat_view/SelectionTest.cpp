// Selecting and copying: the mouse (drag, double and triple click, Shift+click, dragging beyond
// the view), the keys, what is copied, the highlight as drawn against Qt's own selection of the
// same characters, what the selection survives, and the context menu.
#include "tests/support/TextTestSupport.h"
#include "ChatFixture.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <set>

using chat_view::TextPosition;

namespace {

constexpr QRgb kHighlight = 0xFF2A5DB0;
constexpr QRgb kHighlightedText = 0xFFFFFFFF;

class Selection : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        QPalette p = chat->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Highlight, QColor(kHighlight));
            p.setColor(group, QPalette::HighlightedText, QColor(kHighlightedText));
        }
        chat->setPalette(p);
        QGuiApplication::clipboard()->clear();
    }

    // Mouse events as the window system gives them, to the client area, with times of their own
    // so that presses count as double clicks only when meant to.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, QPointF(pos), QPointF(chat->viewport()->mapToGlobal(pos)), button, buttons, modifiers);
        event.setTimestamp(time);
        QApplication::sendEvent(chat->viewport(), &event);
    }
    void press(QPoint pos, Qt::KeyboardModifiers modifiers = {})
    {
        time += 1000;
        send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void move(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint pos) { send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        move((from + to) / 2);
        move(to);
        release(to);
    }
    // A double click, and with third a third press soon after it.
    void multiClick(QPoint pos, bool third)
    {
        press(pos);
        release(pos);
        time += 50;
        send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
        release(pos);
        if (third) {
            time += 50;
            send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
            release(pos);
        }
    }

    // The text rectangle of message i, from its bubble's outline.
    QRect textRect(int i) { return chat->MessageBubbleRect(i).adjusted(4, 4, -4, -4); }

    // Message i's lines as the engine breaks them at the control's wrapping width.
    std::vector<text::TextLine> linesOf(int i) const
    {
        std::vector<text::TextLine> lines;
        engine().breakLines(chat->Strings()->StringView(i), chat->ClientWidth() / 2 - TChatControl::Margin, lines);
        return lines;
    }

    // Qt's own layout of one line of message i as it is drawn, and where its left end is.
    struct QtLine
    {
        QString text;
        std::unique_ptr<QTextLayout> layout;
        QPoint origin; // the left end of the line's box
    };
    QtLine qtLine(int i, int lineIndex)
    {
        const QStringView text = chat->Strings()->StringView(i);
        const text::TextLine line = linesOf(i)[std::size_t(lineIndex)];
        QtLine result;
        result.text = text::TextEngine::lineText(text, line);
        result.layout = std::make_unique<QTextLayout>(result.text);
        reference::layOutLine(*result.layout, text_test::drawnFont(engine(), text), text.isRightToLeft());
        result.layout->lineAt(0).setPosition(QPointF(0, 0));
        const QRect r = textRect(i);
        const bool right = chat->MessageParticipant(i) == 1 || text.isRightToLeft();
        result.origin = QPoint(right ? r.right() + 1 - line.width : r.left(), r.top() + lineIndex * lineHeight());
        return result;
    }
    // The view point at the boundary before character k of a line (k counts in the line as
    // drawn), half a pixel towards the character after it, in the middle of the line's height.
    QPoint pointAt(const QtLine& line, int k)
    {
        int position = k;
        const qreal x = line.layout->lineAt(0).cursorToX(&position);
        return QPoint(line.origin.x() + qRound(x), line.origin.y() + lineHeight() / 2);
    }

    // The columns of one line's rows that show the highlight colour.
    static std::set<int> highlightedColumns(const QImage& image, int top, int height)
    {
        std::set<int> columns;
        for (int y = top; y < top + height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((row[x] & 0xFFFFFF) == (kHighlight & 0xFFFFFF))
                    columns.insert(x);
            }
        }
        return columns;
    }
    // The columns that Qt's own layout highlights for characters [from, to) of the line, drawn
    // where the control draws it.
    std::set<int> qtHighlightedColumns(const QtLine& line, int from, int to)
    {
        QImage image(chat->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QTextLayout::FormatRange range;
        range.start = from;
        range.length = to - from;
        range.format.setBackground(QColor(kHighlight));
        range.format.setForeground(QColor(kHighlightedText));
        const QPointF origin(line.origin.x(), line.origin.y() + engine().ascent() - line.layout->lineAt(0).ascent());
        line.layout->draw(&painter, origin, {range});
        painter.end();
        return highlightedColumns(image, line.origin.y(), lineHeight());
    }

    // Checks that the highlight on line lineIndex of message i covers exactly the columns Qt
    // highlights for the same characters [from, to) of the line as drawn.
    void expectHighlightAsQt(const QImage& shown, int i, int lineIndex, int from, int to)
    {
        const QtLine line = qtLine(i, lineIndex);
        const std::set<int> expected = qtHighlightedColumns(line, from, to);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(highlightedColumns(shown, line.origin.y(), lineHeight()), expected)
            << "message " << i << " line " << lineIndex << " [" << from << ", " << to << ") of "
            << line.text.toStdString();
    }

    QString clipboardText() const { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

    quint64 time = 100000;
};

TEST_F(Selection, DragWithinAMessageSelectsFromBoundaryToBoundaryAndHighlightsThoseGlyphs)
{
    chat->AddMessage(0, u"The quick brown fox jumps over the lazy dog");
    settle();
    const QImage before = clientImage();
    const QtLine line = qtLine(0, 0);
    drag(pointAt(line, 4), pointAt(line, 15));
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("quick brown"));
    const QImage shown = clientImage();
    expectHighlightAsQt(shown, 0, 0, 4, 15);
    // Outside the selected columns nothing changed.
    const std::set<int> columns = highlightedColumns(shown, line.origin.y(), lineHeight());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (columns.count(x) && y >= line.origin.y() && y < line.origin.y() + lineHeight())
                continue;
            ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(Selection, DragAcrossThreeMessagesSelectsTheirPartsWithOneLineBreakBetween)
{
    chat->AddMessage(0, u"alpha beta");
    chat->AddMessage(1, u"gamma delta");
    chat->AddMessage(0, u"epsilon zeta");
    settle();
    drag(pointAt(qtLine(0, 0), 6), pointAt(qtLine(2, 0), 7));
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("beta\ngamma delta\nepsilon"));
    const QImage shown = clientImage();
    expectHighlightAsQt(shown, 0, 0, 6, 10);
    expectHighlightAsQt(shown, 1, 0, 0, 11);
    expectHighlightAsQt(shown, 2, 0, 0, 7);
    // Dragging back up over the same messages selects the same text.
    drag(pointAt(qtLine(2, 0), 7), pointAt(qtLine(0, 0), 6));
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("beta\ngamma delta\nepsilon"));
}

// Real right-to-left and mixed text, each with the characters to drag over in the line as drawn.
struct BidiCase
{
    const char* name;
    const char16_t* text;
    int from, to;              // characters [from, to) to select, in the line as drawn
    const char16_t* selected;  // what is copied
};

class BidiSelection : public Selection, public ::testing::WithParamInterface<BidiCase>
{};

TEST_P(BidiSelection, DragSelectsWhatTheEyeSeesAndHighlightsWhatQtHighlights)
{
    const BidiCase c = GetParam();
    chat->AddMessage(0, QString::fromUtf16(c.text));
    settle();
    const QtLine line = qtLine(0, 0);
    // From one visual end of the characters, as Qt shows them selected, to the other: from the
    // left in a left-to-right text, from the right in a right-to-left one; each on the end's
    // glyph, as Qt's nearest boundary to a point on a direction's edge may be either run's.
    const std::set<int> columns = qtHighlightedColumns(line, c.from, c.to);
    ASSERT_FALSE(columns.empty());
    ASSERT_EQ(*columns.rbegin() - *columns.begin() + 1, int(columns.size())) << "one stretch on screen";
    const int y = line.origin.y() + lineHeight() / 2;
    const QPoint left(*columns.begin() + 1, y), right(*columns.rbegin(), y);
    if (chat->Strings()->StringView(0).isRightToLeft())
        drag(right, left);
    else
        drag(left, right);
    EXPECT_EQ(chat->SelectedText(), QString::fromUtf16(c.selected));
    expectHighlightAsQt(clientImage(), 0, 0, c.from, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BidiSelection,
    ::testing::Values(
        // Arabic: the second word of "hello world", dragged from its right end to its left.
        BidiCase{"Arabic", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", 6, 13,
                 u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        // Hebrew: "shalom" of "shalom olam".
        BidiCase{"Hebrew", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 0, 4, u"\u05E9\u05DC\u05D5\u05DD"},
        // An Arabic word inside an English sentence: its two visual ends.
        BidiCase{"ArabicInEnglish", u"Say \u0645\u0631\u062D\u0628\u0627 to everyone", 4, 9,
                 u"\u0645\u0631\u062D\u0628\u0627"},
        // English inside Persian.
        BidiCase{"EnglishInPersian", u"\u0633\u0644\u0627\u0645 Qt \u062F\u0648\u0633\u062A", 5, 7, u"Qt"}),
    [](const ::testing::TestParamInfo<BidiCase>& info) { return std::string(info.param.name); });

TEST_F(Selection, HighlightOfAMixedRangeCoversTheVisuallySelectedRuns)
{
    // From inside the English text into the Arabic word: two separate stretches on screen.
    chat->AddMessage(0, u"one two \u0645\u0631\u062D\u0628\u0627 three");
    settle();
    chat->SetSelection({0, 4}, {0, 11});
    expectHighlightAsQt(clientImage(), 0, 0, 4, 11);
}

TEST_F(Selection, RealTextOfEveryScriptIsHighlightedAsQtHighlightsIt)
{
    int checked = 0;
    for (const char* name : {"arabic", "persian", "hebrew", "hindi", "thai", "chinese", "japanese", "korean", "russian",
                             "emoji"}) {
        const std::vector<QString> texts = reference::corpus(name);
        int taken = 0;
        for (std::size_t k = 0; k < texts.size() && taken < 4; k += 7) {
            chat->Strings()->Clear();
            chat->AddMessage(std::uint8_t(taken % 2), texts[k]);
            settle();
            const auto lines = linesOf(0);
            const QString lineText = text::TextEngine::lineText(texts[k], lines[0]);
            if (lines.size() > 4 || lineText.size() != lines[0].length || lineText.size() < 8)
                continue; // lines without characters that show nothing, so that offsets are the line's
            // The middle half of the first line, from grapheme boundary to grapheme boundary.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lineText);
            graphemes.setPosition(int(lineText.size() / 4));
            const int a = graphemes.isAtBoundary() ? graphemes.position() : int(graphemes.toNextBoundary());
            graphemes.setPosition(int(lineText.size() * 3 / 4));
            const int b = graphemes.isAtBoundary() ? graphemes.position() : int(graphemes.toNextBoundary());
            if (a >= b)
                continue;
            SCOPED_TRACE(testing::Message() << name << " record " << k);
            chat->SetSelection({0, lines[0].start + a}, {0, lines[0].start + b});
            EXPECT_EQ(chat->SelectedText(), texts[k].mid(lines[0].start + a, b - a));
            expectHighlightAsQt(clientImage(), 0, 0, a, b);
            ++taken;
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "No text corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
}

TEST_F(Selection, RightParticipantsWrappedLinesAreHighlightedLineByLine)
{
    const QString text = QStringLiteral("Far out in the uncharted backwaters of the unfashionable end of the western "
                                        "spiral arm of the Galaxy lies a small unregarded yellow sun.");
    chat->AddMessage(1, text);
    settle();
    const auto lines = linesOf(0);
    ASSERT_GE(lines.size(), 3u);
    const qsizetype from = lines[0].start + 3, to = lines[2].start + 5;
    chat->SetSelection({0, from}, {0, to});
    EXPECT_EQ(chat->SelectedText(), text.mid(from, to - from));
    const QImage shown = clientImage();
    expectHighlightAsQt(shown, 0, 0, 3, int(lines[0].length));
    expectHighlightAsQt(shown, 0, 1, 0, int(lines[1].length));
    expectHighlightAsQt(shown, 0, 2, 0, 5);
}

TEST_F(Selection, ALongUnbrokenWordIsHighlightedAsFarAsTheViewShowsIt)
{
    // One line far wider than the view, on the left, and the same on the right, which is drawn
    // whole against the right edge.
    QString word;
    for (int i = 0; i < 300000; ++i)
        word += QChar(u'a' + i % 26);
    chat->AddMessage(0, word);
    settle();
    const QtLine line = qtLine(0, 0);
    drag(pointAt(line, 3), pointAt(line, 40));
    EXPECT_EQ(chat->SelectedText(), word.mid(3, 37));
    expectHighlightAsQt(clientImage(), 0, 0, 3, 40);
    chat->SelectAll();
    const QImage shown = clientImage();
    const std::set<int> columns = highlightedColumns(shown, line.origin.y(), lineHeight());
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(*columns.begin(), TChatControl::Margin);
    EXPECT_EQ(*columns.rbegin(), chat->ClientWidth() - 1);
    EXPECT_EQ(int(columns.size()), chat->ClientWidth() - TChatControl::Margin);
    EXPECT_EQ(chat->SelectedText().size(), word.size());
    chat->Strings()->Clear();
    chat->AddMessage(1, word);
    settle();
    chat->SelectAll();
    EXPECT_EQ(highlightedColumns(clientImage(), qtLine(0, 0).origin.y(), lineHeight()).size(), columns.size());
}

TEST_F(Selection, DoubleClickSelectsAWordAndTripleClickTheMessage)
{
    chat->AddMessage(0, u"Select and copy, as in every chat program");
    chat->AddMessage(1, u"\u4F60\u597D \u30B3\u30F3\u30D4\u30E5\u30FC\u30BF");
    settle();
    const QtLine line = qtLine(0, 0);
    multiClick(pointAt(line, 12), false); // inside "copy"
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("copy"));
    multiClick(pointAt(line, 12), true);
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("Select and copy, as in every chat program"));
    // Unicode's word boundaries for a script without spaces.
    const QtLine han = qtLine(1, 0);
    multiClick(pointAt(han, 5), false);
    EXPECT_EQ(chat->SelectedText(), QString::fromUtf16(u"\u30B3\u30F3\u30D4\u30E5\u30FC\u30BF"));
}

TEST_F(Selection, ShiftClickExtendsFromTheAnchor)
{
    chat->AddMessage(0, u"first message here");
    chat->AddMessage(0, u"second message there");
    settle();
    press(pointAt(qtLine(0, 0), 6));
    release(pointAt(qtLine(0, 0), 6));
    EXPECT_FALSE(chat->HasSelection());
    press(pointAt(qtLine(1, 0), 6), Qt::ShiftModifier);
    release(pointAt(qtLine(1, 0), 6));
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("message here\nsecond"));
    press(pointAt(qtLine(0, 0), 14), Qt::ShiftModifier);
    release(pointAt(qtLine(0, 0), 14));
    EXPECT_EQ(chat->SelectedText(), QStringLiteral("message "));
}

TEST_F(Selection, ClickWithoutMovementClearsTheSelectionAndTakesTheFocus)
{
    chat->AddMessage(0, u"some text to select");
    settle();
    QLineEdit other(parent.get());
    other.show();
    other.setFocus();
    const QImage plain = clientImage();
    chat->SelectAll();
    ASSERT_TRUE(chat->HasSelection());
    QSignalSpy changed(chat, &TChatControl::selectionChanged);
    const QPoint at = pointAt(qtLine(0, 0), 3);
    press(at);
    release(at);
    EXPECT_FALSE(chat->HasSelection());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(chat->hasFocus());
    EXPECT_EQ(clientImage(), plain);
}

TEST_F(Selection, KeysOfTheSelectionAndTheScrollKeysAsBefore)
{
    addMessages(40, QStringLiteral("line of text"));
    settle();
    chat->setFocus();
    QTest::keyClick(chat, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chat->Selection().start(), (TextPosition{0, 0}));
    EXPECT_EQ(chat->Selection().end(), (TextPosition{39, 12}));
    QTest::keyClick(chat, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText().count(u'\n'), 39);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(chat, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboardText().size(), 40 * 12 + 39);
    // The scroll keys keep their meaning with a selection.
    const std::int64_t bottom = chat->ScrollPos();
    QTest::keyClick(chat, Qt::Key_Up);
    EXPECT_EQ(chat->ScrollPos(), bottom - 1);
    QTest::keyClick(chat, Qt::Key_PageUp);
    EXPECT_EQ(chat->ScrollPos(), bottom - 1 - chat->ClientHeight());
    QTest::keyClick(chat, Qt::Key_Home);
    EXPECT_EQ(chat->ScrollPos(), 0);
    QTest::keyClick(chat, Qt::Key_End);
    EXPECT_EQ(chat->ScrollPos(), bottom);
    EXPECT_TRUE(chat->HasSelection());
    // A plain C or A is no command; Escape clears.
    QTest::keyClick(chat, Qt::Key_A);
    QTest::keyClick(chat, Qt::Key_Escape);
    EXPECT_FALSE(chat->HasSelection());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(chat, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("kept")); // nothing selected, nothing copied
}

struct CopyCase
{
    const char* name;
    std::vector<const char16_t*> messages;
    TextPosition anchor, focus; // message -1 in the anchor: select all with Ctrl+A
    const char16_t* copied;
};

class CopiedText : public Selection, public ::testing::WithParamInterface<CopyCase>
{};

TEST_P(CopiedText, ClipboardHoldsTheSelectedText)
{
    const CopyCase& c = GetParam();
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        chat->AddMessage(std::uint8_t(i % 2), QString::fromUtf16(c.messages[i]));
    settle();
    chat->setFocus();
    if (c.anchor.message < 0)
        QTest::keyClick(chat, Qt::Key_A, Qt::ControlModifier);
    else
        chat->SetSelection(c.anchor, c.focus);
    QTest::keyClick(chat, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf16(c.copied));
    EXPECT_EQ(chat->SelectedText(), QString::fromUtf16(c.copied));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopiedText,
    ::testing::Values(
        CopyCase{"OneMessage", {u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440"}, {-1, 0}, {}, u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440"},
        CopyCase{"PartOfOne", {u"Nobody can take a word out"}, {0, 11}, {0, 15}, u"take"},
        CopyCase{"PartsOfTwo", {u"first half", u"second half"}, {0, 6}, {1, 6}, u"half\nsecond"},
        CopyCase{"Backwards", {u"first half", u"second half"}, {1, 6}, {0, 6}, u"half\nsecond"},
        // A line wrapped at the view's width adds nothing: the space stays as it stands.
        CopyCase{"WrappedLine",
                 {u"A wrapped line adds nothing to what is copied from it, however many lines the bubble shows it in, "
                  u"at any width the window is given."},
                 {-1, 0}, {},
                 u"A wrapped line adds nothing to what is copied from it, however many lines the bubble shows it in, "
                 u"at any width the window is given."},
        CopyCase{"OwnLineBreaks", {u"one\r\ntwo\nthree\rfour", u"next"}, {-1, 0}, {}, u"one\r\ntwo\nthree\rfour\nnext"},
        // Characters that show nothing (a tab, other controls, the object replacement character)
        // are left out as drawing leaves them out; joiners and marks, which drawing keeps, stay.
        CopyCase{"InvisibleCharacters", {u"a\tb\u0001c\uFFFCd\u007F\u0085e", u"\U0001F469\u200D\U0001F4BB e\u0301"}, {-1, 0}, {},
                 u"abcde\n\U0001F469\u200D\U0001F4BB e\u0301"},
        CopyCase{"EmptyMessagesBetween", {u"x", u"", u"y"}, {0, 0}, {2, 1}, u"x\n\ny"}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(Selection, SelectionStaysAcrossNewMessagesResizeAndScrollAndEndsWithTheList)
{
    addMessages(30, QStringLiteral("hello there"));
    settle();
    chat->SetSelection({27, 6}, {29, 5});
    const QString selected = chat->SelectedText();
    ASSERT_EQ(selected, QStringLiteral("there\nhello there\nhello"));
    QSignalSpy changed(chat, &TChatControl::selectionChanged);
    chat->AddMessage(1, u"a new message");
    settle();
    EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight()); // still at the newest
    EXPECT_EQ(chat->SelectedText(), selected);
    resizeClient(420, 180);
    settle();
    EXPECT_EQ(chat->SelectedText(), selected);
    scroll(SB_TOP);
    settle();
    EXPECT_EQ(chat->SelectedText(), selected);
    EXPECT_EQ(changed.count(), 0);
    chat->Strings()->Clear();
    EXPECT_FALSE(chat->HasSelection());
    EXPECT_EQ(changed.count(), 1);
    addMessages(3);
    chat->SelectAll();
    TStringList other;
    other.Add(u"replaced");
    chat->SetStrings(&other);
    EXPECT_FALSE(chat->HasSelection());
}

TEST_F(Selection, HighlightFollowsTheLinesAfterAResize)
{
    const QString text = QStringLiteral("Every chat view people use lets them select and copy a drag within "
                                        "and across messages");
    chat->AddMessage(0, text);
    settle();
    chat->SetSelection({0, 11}, {0, 60});
    resizeClient(360, 223);
    settle();
    const auto lines = linesOf(0);
    ASSERT_GE(lines.size(), 2u);
    const QImage shown = clientImage();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const qsizetype from = std::max<qsizetype>(11, lines[l].start), to = std::min<qsizetype>(60, lines[l].start + lines[l].length);
        if (from < to)
            expectHighlightAsQt(shown, 0, int(l), int(from - lines[l].start), int(to - lines[l].start));
    }
}

TEST_F(Selection, DraggingAboveTheViewScrollsByHowFarThePointerIsBeyondIt)
{
    addMessages(60, QStringLiteral("scroll me"));
    settle();
    QLineEdit other(parent.get());
    other.show();
    other.setFocus();
    const std::int64_t bottom = chat->ScrollPos();
    const QPoint start(20, chat->ClientHeight() - 20);
    press(start);
    move(QPoint(20, -30));
    EXPECT_EQ(chat->ScrollPos(), bottom - 30);
    move(QPoint(25, -30));
    EXPECT_EQ(chat->ScrollPos(), bottom - 60);
    // Enough moves reach the first message.
    for (int i = 0; i < 200 && chat->ScrollPos() > 0; ++i)
        move(QPoint(20, -100));
    EXPECT_EQ(chat->ScrollPos(), 0);
    move(QPoint(0, -100));
    release(QPoint(0, -100));
    EXPECT_EQ(chat->Selection().start(), (TextPosition{0, 0}));
    EXPECT_TRUE(chat->hasFocus()); // released outside the client area, yet ready for Ctrl+C
    // Below the view it scrolls down again.
    press(QPoint(20, 20));
    move(QPoint(20, chat->ClientHeight() + 9));
    EXPECT_EQ(chat->ScrollPos(), 10);
    release(QPoint(20, chat->ClientHeight() + 9));
}

TEST_F(Selection, WheelWhileDraggingTakesTheEndAlong)
{
    addMessages(60, QStringLiteral("wheel me"));
    settle();
    const QPoint at(20, chat->ClientHeight() - 20);
    press(at);
    const int before = chat->Selection().focus().message;
    QWheelEvent wheel(QPointF(at), QPointF(chat->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 240), Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chat->viewport(), &wheel);
    EXPECT_LT(chat->Selection().focus().message, before);
    release(at);
    EXPECT_TRUE(chat->HasSelection());
}

TEST_F(Selection, MessageAtNamesTheBubbleUnderAPoint)
{
    chat->AddMessage(0, u"left");
    chat->AddMessage(1, u"right");
    settle();
    const QRect first = chat->MessageBubbleRect(0), second = chat->MessageBubbleRect(1);
    EXPECT_EQ(chat->MessageAt(first.center()), 0);
    EXPECT_EQ(chat->MessageAt(first.topLeft()), 0);
    EXPECT_EQ(chat->MessageAt(first.bottomRight()), 0);
    EXPECT_EQ(chat->MessageAt(second.center()), 1);
    EXPECT_EQ(chat->MessageAt(first.bottomRight() + QPoint(1, 0)), -1);
    EXPECT_EQ(chat->MessageAt(QPoint(first.center().x(), first.bottom() + 1)), -1); // the gap
    EXPECT_EQ(chat->MessageAt(QPoint(second.left() - 1, second.center().y())), -1);
    EXPECT_EQ(chat->MessageAt(QPoint(5, 2)), -1);
}

TEST_F(Selection, ContextMenuCopiesTheMessageUnderThePointer)
{
    chat->AddMessage(0, u"first");
    chat->AddMessage(1, u"the second\tmessage");
    settle();
    const QPoint at = chat->MessageBubbleRect(1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, chat->viewport()->mapToGlobal(at));
    QApplication::sendEvent(chat->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList names;
    std::vector<bool> enabled;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        names << action->text().remove(u'&');
        enabled.push_back(action->isEnabled());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Copy"), QStringLiteral("Copy Message"), QStringLiteral("Select All")}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true}));
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(clipboardText(), QStringLiteral("the secondmessage"));
    EXPECT_FALSE(chat->HasSelection());
}

TEST_F(Selection, MenuKeyOpensTheMenuForTheMessageNearestTheBottom)
{
    chat->AddMessage(0, u"older");
    chat->AddMessage(1, u"newest");
    settle();
    chat->setFocus();
    QCursor::setPos(chat->viewport()->mapToGlobal(QPoint(-50, -50)));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(chat, key, modifiers);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions()[3]->trigger(); // Select All (after a separator)
        menu->actions()[1]->trigger(); // Copy Message
        menu->close();
        QTest::qWait(0);
        EXPECT_EQ(clipboardText(), QStringLiteral("newest"));
        EXPECT_EQ(chat->SelectedText(), QStringLiteral("older\nnewest"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(Selection, SignalComesOncePerChangeOfTheSelectedText)
{
    chat->AddMessage(0, u"signal me please");
    settle();
    QSignalSpy changed(chat, &TChatControl::selectionChanged);
    const QtLine line = qtLine(0, 0);
    press(pointAt(line, 0));
    EXPECT_EQ(changed.count(), 0);
    move(pointAt(line, 3));
    move(pointAt(line, 3));
    move(pointAt(line, 6));
    release(pointAt(line, 6));
    EXPECT_EQ(changed.count(), 2);
    chat->ClearSelection();
    chat->ClearSelection();
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(Selection, AMillionMessagesAreSelectedAsTwoPositions)
{
    TStringList many;
    many.BeginUpdate();
    for (int i = 0; i < 1000000; ++i)
        many.AddObject(u"abc", reinterpret_cast<TObject*>(std::uintptr_t(i % 2)));
    many.EndUpdate();
    chat->SetStrings(&many);
    settle();
    chat->SelectAll();
    EXPECT_EQ(chat->Selection().end(), (TextPosition{999999, 3}));
    const QString text = chat->SelectedText();
    EXPECT_EQ(text.size(), 1000000 * 4 - 1);
    EXPECT_EQ(text.left(8), QStringLiteral("abc\nabc\n"));
}

} // namespace

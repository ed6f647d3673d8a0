// Where a message's lines stand, for hit testing, the selection's line boxes and the accessible
// text's geometry: each line as tall as Qt lays it out, the first below the room its text's ink
// takes, as the reference measures them.
#include "chat_view/LinePositions.h"
#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LineBoxes, LinesStandWhereTheirHeightsPutThem)
{
    const auto engine = text::TextEngine::ForFont(text_test::testFont());
    const QString texts[] = {
        u"plain Latin words that wrap over several lines of the bubble"_qs,
        u"first line\n\u6f22\u5b57\u306e\u884c\nLatin again\n\u0f42\u0fb1\u0fb1\u0f72 stack\nend"_qs,
        u"a"_qs + QString(8, QChar(0x0301)) + u" marks above, then \u0915\u094d\u0930\u0941 below"_qs,
        u"\u1019\u103c\u1014\u103a\u1019\u102c \u1019\u103c\u1014\u103a\u1019\u102c \u1019\u103c\u1014\u103a"_qs,
    };
    for (const QString& text : texts) {
        for (int wrap : {60, 150, 1000}) {
            SCOPED_TRACE(testing::Message() << "at " << wrap << ": " << text.toStdString());
            const QFont& font = text_test::drawnFont(*engine, text);
            const text::TextExtent extent = reference::measureWithHeight(font, text, wrap);
            const QRect rect(20, 100, extent.width, extent.height);
            const LinePositions positions(*engine, text, wrap, rect, false);
            ASSERT_EQ(positions.lineCount(), extent.lines);
            int top = rect.top() + extent.inkAbove;
            for (int line = 0; line < positions.lineCount(); ++line) {
                const QStringView shown = QStringView(text).sliced(positions.lineStart(line),
                                                                   positions.lineEnd(line) - positions.lineStart(line));
                const int height = reference::lineHeight(font, shown).height;
                const QRect box = positions.lineBox(line);
                EXPECT_EQ(box.top(), top) << "line " << line;
                EXPECT_EQ(box.height(), height) << "line " << line;
                // A point anywhere in the box hits its line.
                EXPECT_EQ(positions.lineAt(box.top()), line);
                EXPECT_EQ(positions.lineAt(box.top() + height / 2), line);
                EXPECT_EQ(positions.lineAt(box.top() + height - 1), line);
                top += height;
            }
            EXPECT_EQ(top + extent.inkBelow, rect.bottom() + 1) << "the lines and their ink fill the rectangle";
            // Beyond the lines: the first and the last.
            EXPECT_EQ(positions.lineAt(rect.top() - 50), 0);
            EXPECT_EQ(positions.lineAt(rect.bottom() + 50), positions.lineCount() - 1);
        }
    }
}

} // namespace

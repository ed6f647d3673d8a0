// Where a text may break must be exactly where Qt's boundary finder says it may, for real text
// in every script (those Qt breaks by dictionary or syllable among them) and for the corner
// cases of Unicode's rules.

#include "platform/CharClass.h"
#include "platform/UnicodeLineBreaks.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>

using platform::UnicodeLineBreaks;

namespace {

// The places 0 < p < text.size() before which the boundary finder allows a break.
std::vector<qsizetype> finderBreaks(const QString& text)
{
    std::vector<qsizetype> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < text.size(); p = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            result.push_back(p);
    }
    return result;
}

std::vector<qsizetype> foundBreaks(UnicodeLineBreaks& breaks, const QString& text, bool simple = false)
{
    breaks.find(text, simple);
    std::vector<qsizetype> result;
    for (qsizetype p = 1; p < text.size(); ++p) {
        if (breaks.allowsBreakBefore(p))
            result.push_back(p);
    }
    return result;
}

TEST(UnicodeLineBreaks, AreTheBoundaryFindersForRealText)
{
    UnicodeLineBreaks breaks;
    int checked = 0;
    int simpleTexts = 0;
    for (const char* name : {"russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian", "hindi", "thai",
                             "emoji"}) {
        for (const QString& text : reference::corpus(name)) {
            const std::vector<qsizetype> expected = finderBreaks(text);
            ASSERT_EQ(foundBreaks(breaks, text), expected) << name << ": " << text.left(100).toStdString();
            // Text of simple characters alone is not sorted into scripts: the same answers.
            const bool simple = std::all_of(text.begin(), text.end(), [](QChar c) {
                return platform::CharClass::slot(c.unicode()) != platform::CharClass::NotSimple;
            });
            if (simple) {
                ASSERT_EQ(foundBreaks(breaks, text, true), expected) << name << ", simple: " << text.left(100).toStdString();
                ++simpleTexts;
            }
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    EXPECT_GT(simpleTexts, 1000);
}

TEST(UnicodeLineBreaks, AreTheBoundaryFindersAtTheEdges)
{
    const QString texts[] = {
        QString(), u"a"_qs, u" "_qs, u"a b"_qs, u"漢"_qs, u"漢字"_qs, u"「漢字」、かな。"_qs, u"ー々ゃ"_qs,
        u"🇩🇪🇫🇷🇯🇵"_qs, u"👨‍👩‍👧‍👦👍🏽"_qs, u"\U00020000\U00020001"_qs, u"\xD800x\xDC00"_qs,
        u"สวัสดีครับ ผมชื่อ"_qs, u"ພາສາລາວ"_qs, u"ភាសាខ្មែរ"_qs, u"မြန်မာဘာသာ"_qs, u"བོད་ཡིག"_qs,
        u"नमस्ते दुनिया"_qs, u"مرحبا بالعالم"_qs, u"x\u00ADy\u200Bz\u2060w"_qs, u"1,234.5%"_qs, u"(漢)[字]"_qs,
        u"中文English混合123"_qs, u"a\u0301\u0302 b"_qs, u"\n\r\t"_qs,
    };
    UnicodeLineBreaks breaks;
    for (const QString& text : texts)
        EXPECT_EQ(foundBreaks(breaks, text), finderBreaks(text)) << text.toStdString();
}

// The room kept from a long text serves a shorter one after it without answers left over.
TEST(UnicodeLineBreaks, ForgetTheTextBefore)
{
    UnicodeLineBreaks breaks;
    breaks.find(QString(2000, QChar(u'漢')));
    const QString shorter = u"ab cd"_qs;
    EXPECT_EQ(foundBreaks(breaks, shorter), finderBreaks(shorter));
    EXPECT_EQ(finderBreaks(shorter), std::vector<qsizetype>{3});
}

} // namespace

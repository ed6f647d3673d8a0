// Where a text may break must be exactly where Qt's boundary finder says it may, for real text
// in every script (those Qt breaks by dictionary or syllable among them) and for the corner
// cases of Unicode's rules.

#include "text/CharClass.h"
#include "text/UnicodeLineBreaks.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using text::UnicodeLineBreaks;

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
                return text::CharClass::slot(c.unicode()) != text::CharClass::NotSimple;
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

// Characters of every line-breaking class that text of simple characters may hold, and some it
// may not, with the pairs of the classes whose breaks are decided without asking the rules.
const QString kNeighbours = u"一中國字あいアイぁッーゝ々、。，．！？：；「」『』《》（）【】〈〉"
                            u"abcXYZ0123456789.,;:!?()[]{}-/\"'%$#+@&*  ‑‐­—…"
                            u"​⁠́‍א«»“”‘’"
                            u"０％＄가각│·⌚☺"_qs;

QString randomNeighbours(std::mt19937& random, int length, const QString& alphabet)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random)];
    return text;
}

// A break that the two characters beside it decide alone is decided so whatever stands around
// them: the boundary finder, over the whole text, gives the same answer everywhere.
TEST(UnicodeLineBreaks, PairsDecidedAloneAreSoInAnyText)
{
    std::mt19937 random(7);
    int decided = 0;
    for (int i = 0; i < 40000; ++i) {
        const QString text = randomNeighbours(random, std::uniform_int_distribution<int>(2, 24)(random), kNeighbours);
        const std::vector<qsizetype> expected = finderBreaks(text);
        for (qsizetype p = 1; p < text.size(); ++p) {
            const int between = UnicodeLineBreaks::breakBetween(text[p - 1].unicode(), text[p].unicode());
            if (between < 0)
                continue;
            ++decided;
            const bool allowed = std::binary_search(expected.begin(), expected.end(), p);
            ASSERT_EQ(between, int(allowed)) << "at " << p << " in \"" << text.toStdString() << "\"";
        }
    }
    // Between two ideographs a line may always break.
    EXPECT_EQ(UnicodeLineBreaks::breakBetween(u'中', u'文'), 1);
#if CHAT_UNICODE_TOOLS
    // With Qt's tables of line-breaking classes, punctuation and letters are decided too: most
    // pairs of this text are.
    EXPECT_GT(decided, 100000);
    EXPECT_EQ(UnicodeLineBreaks::breakBetween(u'中', u'。'), 0);
    EXPECT_EQ(UnicodeLineBreaks::breakBetween(u'「', u'中'), 0);
    EXPECT_EQ(UnicodeLineBreaks::breakBetween(u'a', u'b'), 0);
#else
    EXPECT_GT(decided, 0);
#endif
}

// Every CJK ideograph of the Basic Multilingual Plane takes a break on either side of it next to
// another one, wherever it stands.
TEST(UnicodeLineBreaks, EveryIdeographBreaksFromItsNeighbours)
{
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (!UnicodeLineBreaks::isIdeograph(char16_t(c)))
            continue;
        const QString text = u"中"_qs + QChar(char16_t(c)) + u"文"_qs;
        ASSERT_EQ(finderBreaks(text), (std::vector<qsizetype>{1, 2})) << std::hex << unsigned(c);
        ASSERT_EQ(UnicodeLineBreaks::breakBetween(u'中', char16_t(c)), 1) << std::hex << unsigned(c);
    }
}

// Asked place by place, in any order, from stretches around each place alone: the same answers
// as the boundary finder over the whole text.
TEST(UnicodeLineBreaks, StretchesAnswerAsTheWholeText)
{
    std::mt19937 random(11);
    // Mostly ideographs, so that stretches end between two of them.
    const QString alphabet = kNeighbours + QString(u"一中國字漢語文本"_qs).repeated(6);
    UnicodeLineBreaks breaks;
    for (int i = 0; i < 4000; ++i) {
        const QString text = randomNeighbours(random, std::uniform_int_distribution<int>(2, 120)(random), alphabet);
        const std::vector<qsizetype> expected = finderBreaks(text);
        std::vector<qsizetype> places;
        for (qsizetype p = 1; p < text.size(); ++p)
            places.push_back(p);
        std::shuffle(places.begin(), places.end(), random);
        UnicodeLineBreaks::Window window;
        for (qsizetype p : places) {
            const bool allowed = std::binary_search(expected.begin(), expected.end(), p);
            ASSERT_EQ(breaks.allowsBreakBefore(text, 0, text.size(), p, window), allowed)
                << "at " << p << " in \"" << text.toStdString() << "\"";
        }
    }
}

} // namespace

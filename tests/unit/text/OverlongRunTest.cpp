// Runs with no place to break that are wider than the limit (the widest a line can be and still
// be seen whole): broken so that every line fits, at Unicode's line-break opportunities first and
// between grapheme clusters where there are none, never inside a cluster or an emoji sequence,
// and each line measured as it is drawn, as the reference lays it out.

#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "text/TextEngine.h"

#include <QFile>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <set>
#include <string>

using text::TextEngine;
using text::TextLine;

namespace {

QString repeated(const QString& piece, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// A URL of about 300 characters, with "/" and "-" where Unicode allows a break after them.
QString longUrl()
{
    QString url = u"https://example.org/archive/2024/"_qs;
    for (int i = 0; url.size() < 300; ++i)
        url += u"section-%1-of-the-long-report/"_qs.arg(i);
    return url + u"index.html"_qs;
}

struct RunCase
{
    const char* name;
    QString text;
};

std::vector<RunCase> runCases()
{
    return {
        {"URL", longUrl()},
        {"path", u"/usr/share/doc/"_qs + repeated(u"very_long_directory_name_"_qs, 14) + u"/README.txt"_qs},
        {"40 flags", repeated(u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_qs, 20)},
        {"5,000 letters", repeated(u"abcdefghij"_qs, 500)},
        {"Cyrillic word", repeated(u"\u0434\u043E\u0441\u0442\u043E\u043F\u0440\u0438\u043C"_qs, 60)},
        {"Devanagari clusters", repeated(u"\u0915\u094D\u0937\u093F\u0924\u094D\u0930\u0947"_qs, 80)},
        {"Arabic word", repeated(u"\u0627\u0644\u0645\u0633\u062A\u0634\u0641\u0649"_qs, 70)},
        {"Thai clusters", repeated(u"\u0E01\u0E34\u0E4C"_qs, 200)},
        {"keycaps", repeated(u"1\uFE0F\u20E3"_qs, 60)},
        {"joined emoji in a word", repeated(u"x\U0001F469\u200D\U0001F4BB"_qs, 30)},
        {"letters with marks", repeated(u"e\u0301\u0323"_qs, 300)},
        {"words around a long run", u"see "_qs + longUrl() + u" for more"_qs},
    };
}

// The client widths the control is tried at: the wrapping width is half of it less a margin,
// the limit all of it less both margins.
constexpr int kClientWidths[] = {120, 241, 400, 777};
constexpr int kMargin = 10;

class OverlongRun : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;
};

// Every line fits the limit unless it is one cluster; lines follow each other with nothing lost;
// no line starts inside a cluster; and lines and widths are the reference's.
TEST_F(OverlongRun, EveryLineFitsAndEqualsTheReference)
{
    std::vector<TextLine> lines;
    for (const RunCase& c : runCases()) {
        const QFont& font = text_test::drawnFont(engine, c.text);
        for (int client : kClientWidths) {
            SCOPED_TRACE(std::string(c.name) + " at client width " + std::to_string(client));
            const int wrap = client / 2 - kMargin;
            const int limit = client - 2 * kMargin;
            lines.clear();
            engine.breakLines(c.text, wrap, lines, limit);
            const text::TextExtent extent = engine.measure(c.text, wrap, limit);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(extent.lines, int(lines.size()));
            EXPECT_LE(extent.width, limit);
            const std::vector<reference::Line> expected = reference::breakText(font, c.text, wrap, limit);
            ASSERT_EQ(lines.size(), expected.size());
            QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, c.text);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE("line " + std::to_string(i));
                EXPECT_EQ(lines[i].start, expected[i].start);
                EXPECT_EQ(lines[i].length, expected[i].length);
                EXPECT_EQ(lines[i].width, expected[i].width);
                EXPECT_EQ(lines[i].width, reference::lineWidth(font, QStringView(c.text).sliced(lines[i].start, lines[i].length)));
                clusters.setPosition(lines[i].start);
                EXPECT_TRUE(clusters.isAtBoundary());
                const bool oneCluster = clusters.toNextBoundary() == lines[i].start + lines[i].length;
                if (!oneCluster) {
                    EXPECT_LE(lines[i].width, limit);
                }
                if (i > 0) {
                    const qsizetype previousEnd = lines[i - 1].start + lines[i - 1].length;
                    EXPECT_TRUE(lines[i].start == previousEnd
                                || (lines[i].start == previousEnd + 1 && c.text[previousEnd] == u' '));
                }
            }
        }
    }
}

// Where Unicode allows a break within the run it is taken: the URL's lines end after "/" or "-"
// (the engine's own rule breaks at neither), and a word of letters only ends between letters.
TEST_F(OverlongRun, BreaksAfterSlashesAndHyphensFirst)
{
    const QString url = longUrl();
    std::vector<TextLine> lines;
    engine.breakLines(url, 190, lines, 380);
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const QChar last = url[lines[i].start + lines[i].length - 1];
        EXPECT_TRUE(last == u'/' || last == u'-') << "line " << i << " ends with " << QString(last).toStdString();
    }
    // Without the limit the URL stays one line, as wide as it is.
    lines.clear();
    engine.breakLines(url, 190, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].width, 380);
}

// Between the wrapping width and the limit a run still widens its line, as it always did; wider
// than the limit it is broken; the limit changes nothing for text that fits it.
TEST_F(OverlongRun, OnlyRunsWiderThanTheLimitAreBroken)
{
    const QString word = repeated(u"abcdefghij"_qs, 6);
    const int width = engine.measure(word, INT_MAX).width;
    ASSERT_GT(width, 100);
    EXPECT_EQ(engine.measure(word, width / 2, width).lines, 1);
    EXPECT_EQ(engine.measure(word, width / 2, width).width, width);
    EXPECT_EQ(engine.measure(word, width / 2, width - 1).lines, 2);
    EXPECT_LE(engine.measure(word, width / 2, width - 1).width, width - 1);
    const QString sentence = u"a few short words that wrap as they always did"_qs;
    for (int wrap : {30, 60, 120}) {
        std::vector<TextLine> without, with;
        engine.breakLines(sentence, wrap, without);
        engine.breakLines(sentence, wrap, with, 2 * wrap);
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t i = 0; i < with.size(); ++i) {
            EXPECT_EQ(with[i].start, without[i].start);
            EXPECT_EQ(with[i].length, without[i].length);
        }
    }
}

// A long text is remembered with its lines: breaking it again under another limit, or none, at
// the same width gives the lines of that limit, not those kept.
TEST_F(OverlongRun, RememberedTextsKeepTheirLimit)
{
    const QString word = repeated(u"abcdefghij"_qs, 200);
    ASSERT_GE(word.size(), TextEngine::kRemembered);
    const int width = engine.measure(word, INT_MAX).width;
    EXPECT_EQ(engine.measure(word, 100, TextEngine::kNoLimit).lines, 1);
    const int lines300 = engine.measure(word, 100, 300).lines;
    EXPECT_GE(lines300, width / 300);
    EXPECT_GT(engine.measure(word, 100, 150).lines, lines300);
    EXPECT_EQ(engine.measure(word, 100, TextEngine::kNoLimit).lines, 1);
    EXPECT_EQ(engine.measure(word, 100, 300).lines, lines300);
}

// Unicode's own conformance data for grapheme clusters: each test string, broken to the
// narrowest limit (every cluster wider than it), has no line starting where the data has no
// cluster boundary.
TEST_F(OverlongRun, NoLineStartsInsideAClusterOfTheConformanceData)
{
    QFile file(QStringLiteral("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "No GraphemeBreakTest.txt (Debian's package unicode-data)";
    int checked = 0;
    std::vector<TextLine> lines;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw.left(raw.indexOf('#'))).trimmed();
        if (line.isEmpty())
            continue;
        QString text;
        std::set<qsizetype> boundaries;
        for (QStringView item : QStringView(line).split(u' ', Qt::SkipEmptyParts)) {
            if (item == u"\u00F7")
                boundaries.insert(text.size());
            else if (item != u"\u00D7")
                text += QString::fromUcs4(std::u32string(1, char32_t(item.toUInt(nullptr, 16))).data(), 1);
        }
        lines.clear();
        engine.breakLines(text, 1, lines);
        std::set<qsizetype> ruleStarts;
        for (const TextLine& l : lines)
            ruleStarts.insert(l.start);
        lines.clear();
        engine.breakLines(text, 1, lines, 1);
        // Lines the engine's own rule starts (at maxWidth 1, every break it allows) are not
        // this stage's: it breaks, say, before a skin tone after a letter, where Unicode's line
        // breaking allows it.
        for (const TextLine& l : lines) {
            EXPECT_TRUE(boundaries.count(l.start) || ruleStarts.count(l.start)) << "line at " << l.start << " of " << line.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

} // namespace

// The text engine's fast path (a table of advances) must give exactly the answer of measuring
// every line with Qt, and the lines it breaks into must agree with what it measures. Checked
// over large random and real corpora at several widths.

#include "PlatformTestSupport.h"

#include "platform/TextEngine.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using platform::TextEngine;
using platform::TextExtent;
using platform::TextLine;

namespace {

// Every text is measured and broken at each of these widths, from narrow ones that force many
// breaks to wide ones that force few.
constexpr int kWidths[] = {40, 100, 157, 307, 600};

class TextEngineExactness : public ::testing::Test
{
protected:
    // engine is declared after shared and so initialised after it; keep that order, or the
    // reference would be bound to an empty pointer.
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(platform_test::testFont());
    const TextEngine& engine = *shared;

    // Checks every text at every width and reports how many texts took the table path.
    void checkCorpus(const char* corpus, const std::vector<QString>& texts)
    {
        int tablePath = 0;
        int mismatches = 0;
        std::vector<TextLine> lines;
        for (const QString& text : texts) {
            // The bool adds 0 or 1, so this counts the texts the table can handle, once per text
            // rather than once per width.
            tablePath += engine.hasTableAdvances(text);
            for (int width : kWidths) {
                const TextExtent fast = engine.measure(text, width);
                const TextExtent qt = engine.measureWithQt(text, width);
                lines.clear();
                engine.breakLines(text, width, lines);
                const QString problem = linesProblem(text, lines, fast);
                // A text at a width passes only if both measurements agree on width and line count
                // and the broken lines match the fast measurement.
                if (fast.width == qt.width && fast.lines == qt.lines && problem.isEmpty())
                    continue;
                // Every mismatch is counted, but only the first ten are reported, to keep the
                // output readable for a large corpus.
                if (++mismatches <= 10) {
                    ADD_FAILURE() << corpus << " at width " << width << ": measure " << fast.width << " x "
                                  << fast.lines << ", measureWithQt " << qt.width << " x " << qt.lines << ". "
                                  << problem.toStdString() << " Text: \"" << text.left(200).toStdString() << "\"";
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << corpus;
        // The count is printed in gtest's own line format and is also recorded as a property in
        // the test report.
        std::printf("[          ] %s: %zu texts, %d took the table path\n", corpus, texts.size(), tablePath);
        RecordProperty(std::string(corpus) + "_tablePathTexts", tablePath);
    }

    // What is wrong with lines as the breaking of text measured as extent, or nothing.
    QString linesProblem(const QString& text, const std::vector<TextLine>& lines, const TextExtent& extent) const
    {
        // The cast lets the unsigned size be compared with the signed line count.
        if (qsizetype(lines.size()) != extent.lines)
            return u"breakLines gives %1 lines."_qs.arg(lines.size());
        int widest = 0;
        qsizetype end = 0;
        for (const TextLine& line : lines) {
            widest = std::max(widest, line.width);
            if (line.start < end || line.length < 0 || line.start + line.length > text.size())
                return u"A line lies outside the text or overlaps the one before."_qs;
            end = line.start + line.length;
            // A low surrogate at the start means the line begins with the second half of a pair.
            if (line.length > 0 && text[line.start].isLowSurrogate())
                return u"A line starts inside a surrogate pair."_qs;
            // A low surrogate just past the end means the pair was split between this line and the
            // next.
            if (end < text.size() && text[end].isLowSurrogate())
                return u"A line ends inside a surrogate pair."_qs;
            // Each line is checked against the width Qt gives for exactly the text that line
            // draws.
            const int qtWidth = platform_test::qtLineWidth(engine.font(), TextEngine::lineText(text, line));
            if (line.width != qtWidth)
                return u"A line is %1 px wide, Qt draws it %2 px wide."_qs.arg(line.width).arg(qtWidth);
        }
        // The widest broken line must equal the width that measure reported.
        if (widest != extent.width)
            return u"breakLines' widest line is %1 px."_qs.arg(widest);
        return {};
    }

    // A fixed seed gives the same corpora on every run, so a failure can be reproduced.
    std::mt19937 random{20240611};
    // Both bounds are included.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(TextEngineExactness, TableCoversSimpleTextOnly)
{
    // Text made of precomposed Latin letters, tabs and line breaks, and empty text must all
    // qualify for the table.
    for (const QString& text : {u"Hello World"_qs, u"ABCDEFGHIJKLMNOPQRSTUVWXY abcdefghijklmnopqrstuvwxyz 0123456789"_qs,
                                u"café naïve Ångström Łódź"_qs, u"tab\there\r\nnext line"_qs, QString()})
        EXPECT_TRUE(engine.hasTableAdvances(text)) << text.toStdString();
    // Right-to-left scripts, CJK, surrogate pairs, combining marks and a soft hyphen must all fall
    // back to Qt.
    for (const QString& text : {u"مرحبا بالعالم"_qs, u"שלום עולם"_qs, u"漢字"_qs, u"smile 😀"_qs, u"e\u0301"_qs,
                                u"co\u00ADoperation"_qs})
        EXPECT_FALSE(engine.hasTableAdvances(text)) << text.toStdString();
}

TEST_F(TextEngineExactness, RandomCapitals)
{
    std::vector<QString> texts;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = uniform(2, 79); n > 0; --n)
            text += QChar(u'A' + uniform(0, 24));
        texts.push_back(text);
    }
    checkCorpus("random capitals", texts);
}

TEST_F(TextEngineExactness, RandomWordsAndSpaces)
{
    // Letters that kern or overhang in many fonts, with punctuation.
    const QString alphabet = u"AVTWYLKfiltaeoy.,'"_qs;
    std::vector<QString> texts;
    for (int i = 0; i < 6000; ++i) {
        QString text;
        // True one time in five, giving some texts leading spaces; the trailing spaces below use
        // the same odds.
        if (uniform(0, 4) == 0)
            text += QString(uniform(1, 3), u' ');
        for (int words = uniform(1, 30); words > 0; --words) {
            for (int n = uniform(1, 12); n > 0; --n)
                text += alphabet[uniform(0, int(alphabet.size()) - 1)];
            if (words > 1)
                text += QString(uniform(0, 5) == 0 ? uniform(2, 5) : 1, u' ');
        }
        if (uniform(0, 4) == 0)
            text += QString(uniform(1, 3), u' ');
        texts.push_back(text);
    }
    checkCorpus("random words", texts);
}

TEST_F(TextEngineExactness, Fortunes)
{
    const QDir folder(u"/usr/share/games/fortunes"_qs);
    if (!folder.exists())
        GTEST_SKIP() << "No fortunes under /usr/share/games/fortunes (package fortunes-min or fortunes)";
    std::vector<QString> texts;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        // These suffixes are skipped, so only the fortune text files are read.
        if (info.suffix() == u"dat" || info.suffix() == u"u8")
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString fortune;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            // A line holding only "%" ends a fortune. Empty fortunes are dropped, and a last
            // fortune without a closing "%" is still kept below.
            if (line == u"%") {
                if (!fortune.isEmpty())
                    texts.push_back(fortune);
                fortune.clear();
            } else {
                if (!fortune.isEmpty())
                    fortune += u'\n';
                fortune += line;
            }
        }
        if (!fortune.isEmpty())
            texts.push_back(fortune);
    }
    // Guards against an almost empty folder, which would let the comparison pass with nothing to
    // check.
    ASSERT_GT(texts.size(), 100u);
    checkCorpus("fortunes", texts);
}

TEST_F(TextEngineExactness, MixedUnicode)
{
    const QString fragments[] = {
        u"😀"_qs, u"👍🏽"_qs, u"👨‍👩‍👧‍👦"_qs, u"🇩🇪🇫🇷🇯🇵"_qs, u"🏳️‍🌈"_qs,
        u"e\u0301"_qs, u"é"_qs, u"A\u030Angstro\u0308m"_qs, u"Ångström"_qs, u"x\u0300\u0301\u0302"_qs,
        u"مرحبا"_qs, u"بالعالم،"_qs, u"كيف حالك اليوم؟"_qs, u"שלום"_qs, u"עולם,"_qs, u"מה שלומך היום?"_qs,
        u"漢字かな交じり文"_qs, u"中文文本测试。"_qs, u"한국어"_qs, u"สวัสดีครับ"_qs,
        u"Ελληνικά"_qs, u"Привет"_qs, u"İstanbul"_qs, u"Łódź"_qs, u"œuvre"_qs, u"ș"_qs,
        u"office"_qs, u"affluent"_qs, u"fjord"_qs, u"\uFB01ne"_qs, u"co\u00ADoperation"_qs, u"re\u00ADenter"_qs,
        u"tab\there"_qs, u"\t"_qs, u"no\u00A0break"_qs, u"well-known"_qs, u"and/or"_qs, u"a&b"_qs,
        u"AVAWAY"_qs, u"Hello"_qs, u"\n"_qs, u"\r\n"_qs,
    };
    const int fragmentCount = int(std::size(fragments));
    // Edge texts with nothing to draw but spaces, tabs or line breaks.
    std::vector<QString> texts = {QString(), u" "_qs, u"   "_qs, u"\t"_qs, u"\n"_qs, u"\r\r"_qs};
    QString longWord;
    // A 10000-letter word with no break points forces breaks inside the word at every width.
    for (int i = 0; i < 10000; ++i)
        longWord += QChar(u'a' + uniform(0, 25));
    texts.push_back(longWord);
    texts.push_back(u"Before "_qs + longWord + u" after"_qs);
    for (const QString& fragment : fragments)
        texts.push_back(fragment);
    // Random mixes of 1 to 20 fragments, each followed by 0 to 3 spaces, put scripts, emoji
    // sequences, combining marks and break characters next to each other.
    for (int i = 0; i < 4000; ++i) {
        QString text;
        for (int n = uniform(1, 20); n > 0; --n) {
            text += fragments[uniform(0, fragmentCount - 1)];
            text += QString(uniform(0, 3), u' ');
        }
        texts.push_back(text);
    }
    checkCorpus("mixed Unicode", texts);
}

} // namespace

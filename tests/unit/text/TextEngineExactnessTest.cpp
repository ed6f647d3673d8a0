// The text engine must give exactly the answer of an independent reference that measures every
// candidate line with Qt's own layout of it (tests/support/ReferenceTextLayout.h), and the lines
// it breaks into must agree with what it measures. Checked over large random and real corpora
// in many scripts at several widths.

#include "tests/support/TextTestSupport.h"

#include "text/TextEngine.h"
#include "tests/support/ReferenceTextLayout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using text::TextEngine;
using text::TextExtent;
using text::TextLine;

namespace {

class TextEngineExactness : public ::testing::Test
{
protected:
    std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    const TextEngine& engine = *shared;
    // The engine checkCorpus checks: the test font's, unless a test says otherwise.
    std::shared_ptr<const TextEngine> checked = shared;

    // The font the program asks for. No font of that name is installed: the font configuration
    // stands in another by script, so that digits and punctuation after Hangul, say, come from
    // another font than after Latin letters, as they do not in the test font.
    static QFont programFont()
    {
        QFont font("Tahoma");
        font.setPixelSize(11);
        return font;
    }

    // Checks every text at every width and reports how many texts took the table path.
    void checkCorpus(const char* corpus, const std::vector<QString>& texts, const std::vector<int>& widths = {40, 100, 157, 307, 600})
    {
        const TextEngine& engine = *checked;
        int tablePath = 0;
        int mismatches = 0;
        std::vector<TextLine> lines;
        for (const QString& text : texts) {
            tablePath += engine.hasTableAdvances(text);
            const QFont& font = text_test::drawnFont(engine, text);
            for (int width : widths) {
                const TextExtent fast = engine.measure(text, width);
                const std::vector<reference::Line> expected = reference::breakText(font, text, width);
                lines.clear();
                engine.breakLines(text, width, lines);
                const QString problem = linesProblem(text, lines, fast, expected);
                if (problem.isEmpty())
                    continue;
                if (++mismatches <= 10) {
                    ADD_FAILURE() << corpus << " at width " << width << ": measure " << fast.width << " x "
                                  << fast.lines << ". " << problem.toStdString() << " Text: \""
                                  << text.left(200).toStdString() << "\"";
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << corpus;
        std::printf("[          ] %s: %zu texts, %d took the table path\n", corpus, texts.size(), tablePath);
        RecordProperty(std::string(corpus) + "_tablePathTexts", tablePath);
    }

    // What is wrong with lines as the breaking of text measured as extent, or nothing.
    QString linesProblem(const QString& text, const std::vector<TextLine>& lines, const TextExtent& extent,
                         const std::vector<reference::Line>& expected) const
    {
        if (qsizetype(lines.size()) != extent.lines)
            return u"breakLines gives %1 lines."_qs.arg(lines.size());
        if (lines.size() != expected.size())
            return u"The reference breaks it into %1 lines."_qs.arg(expected.size());
        int widest = 0;
        qsizetype end = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            widest = std::max(widest, line.width);
            if (line.start < end || line.length < 0 || line.start + line.length > text.size())
                return u"A line lies outside the text or overlaps the one before."_qs;
            end = line.start + line.length;
            if (line.length > 0 && text[line.start].isLowSurrogate())
                return u"A line starts inside a surrogate pair."_qs;
            if (end < text.size() && text[end].isLowSurrogate())
                return u"A line ends inside a surrogate pair."_qs;
            if (line.start != expected[i].start || line.length != expected[i].length)
                return u"Line %1 is [%2, +%3), the reference's [%4, +%5)."_qs.arg(i).arg(line.start).arg(line.length)
                    .arg(expected[i].start).arg(expected[i].length);
            if (line.width != expected[i].width)
                return u"Line %1 is %2 px wide, Qt lays it out %3 px wide."_qs.arg(i).arg(line.width).arg(expected[i].width);
        }
        if (widest != extent.width)
            return u"breakLines' widest line is %1 px."_qs.arg(widest);
        return {};
    }

    std::mt19937 random{20240611};
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(TextEngineExactness, TableCoversSimpleTextOnly)
{
    for (const QString& text : {u"Hello World"_qs, u"ABCDEFGHIJKLMNOPQRSTUVWXY abcdefghijklmnopqrstuvwxyz 0123456789"_qs,
                                u"café naïve Ångström Łódź"_qs, u"tab\there\r\nnext line"_qs, QString(),
                                u"שלום עולם"_qs, u"漢字かな、カナ。"_qs, u"한국어 Привет Ελληνικά"_qs, u"a\u009Cb\uFFFC"_qs})
        EXPECT_TRUE(engine.hasTableAdvances(text)) << text.toStdString();
    for (const QString& text : {u"مرحبا بالعالم"_qs, u"שָׁלוֹם"_qs, u"नमस्ते"_qs, u"smile 😀"_qs, u"e\u0301"_qs,
                                u"co\u00ADoperation"_qs, u"สวัสดี"_qs, u"\U00020000"_qs})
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

// A long Latin text is broken from the widths remembered up to each break once it has been
// broken at a second width: one width after another gives the reference's lines, hard lines,
// runs of spaces and words wider than the width among them.
TEST_F(TextEngineExactness, LongLatinTextAtOneWidthAfterAnother)
{
    const QString alphabet = u"AVTWYLKfiltaeoy.,'"_qs;
    QString text;
    while (text.size() < 3000) {
        for (int n = uniform(1, uniform(0, 20) == 0 ? 40 : 12); n > 0; --n)
            text += alphabet[uniform(0, int(alphabet.size()) - 1)];
        const int gap = uniform(0, 12);
        text += gap == 0 ? QString(u'\n') : QString(gap == 1 ? uniform(2, 4) : 1, u' ');
    }
    checkCorpus("long Latin text", {text}, {311, 90, 157, 30, 311, 200, 4});
}

TEST_F(TextEngineExactness, Fortunes)
{
    const QDir folder(u"/usr/share/games/fortunes"_qs);
    if (!folder.exists())
        GTEST_SKIP() << "No fortunes under /usr/share/games/fortunes (package fortunes-min or fortunes)";
    std::vector<QString> texts;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix() == u"dat" || info.suffix() == u"u8")
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString fortune;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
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
        // Symbols and dingbats, some emoji by default, some not.
        u"\u2615\u2615\u2615"_qs, u"\u26A1"_qs, u"\u2764\uFE0F"_qs, u"a\u2713b"_qs, u"\u263A\u263A"_qs, u"\u27A1"_qs,
        // Digits and punctuation within a word of another script take their font from it.
        u"한국어123"_qs, u"漢字4.5"_qs, u"Привет!"_qs, u"עולם42"_qs,
    };
    const int fragmentCount = int(std::size(fragments));
    std::vector<QString> texts = {QString(), u" "_qs, u"   "_qs, u"\t"_qs, u"\n"_qs, u"\r\r"_qs};
    QString longWord;
    for (int i = 0; i < 10000; ++i)
        longWord += QChar(u'a' + uniform(0, 25));
    texts.push_back(longWord);
    texts.push_back(u"Before "_qs + longWord + u" after"_qs);
    for (const QString& fragment : fragments)
        texts.push_back(fragment);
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

// A space followed by a combining mark carries it: Qt shapes the two as one cluster with the
// space as its base, in whatever font draws the mark, and no line breaks there. Such texts are
// measured as they are drawn: the ones users sent (a Sinhala vowel sign after a space, two spaces
// and a Gurmukhi nukta), then random words of six scripts with one to three spaces between them,
// marks within the words, and a mark of the script (or of another) after one of the spaces, at
// the start of a text, at its end or before a hard line break. One such space a text: where a
// run of one script holds several marks with no letter under them, the shaper gives some of them
// a dotted circle and others none, depending on the whole run, which no measure of its words can
// follow.
TEST_F(TextEngineExactness, SpacesBeforeMarks)
{
    std::vector<QString> texts = {u"\u0dc3 \u0ddc\u0db6"_qs, u"  \u0a3c"_qs, u" \u0ddc"_qs, u"a \u0301b"_qs,
                                  u"\u0dc3 \u0ddc\u0db6 \u0dc3 \u0ddc"_qs, u"\u0a15  \u0a3c \u0a15"_qs};
    const struct
    {
        QString letters;
        QString marks;
    } scripts[] = {
        {u"\u0dc3\u0db6\u0d9a\u0dbd\u0dba\u0db8"_qs, u"\u0ddc\u0dca\u0dd2\u0dd4\u0dcf\u0dd9"_qs},      // Sinhala
        {u"\u0a15\u0a38\u0a2a\u0a30\u0a2e\u0a28"_qs, u"\u0a3c\u0a3f\u0a41\u0a4b\u0a70\u0a02"_qs},      // Gurmukhi
        {u"\u0915\u0928\u092e\u0938\u0930\u0924"_qs, u"\u093f\u0947\u094d\u0902\u093c\u0941"_qs},      // Devanagari
        {u"\u0e01\u0e2a\u0e27\u0e14\u0e19\u0e21"_qs, u"\u0e31\u0e35\u0e48\u0e49\u0e38\u0e47"_qs},      // Thai
        {u"\u05e9\u05dc\u05d5\u05dd\u05d0\u05d1"_qs, u"\u05b8\u05bc\u05c1\u05b4\u0591\u05b0"_qs},      // Hebrew
        {u"\u0645\u0631\u062d\u0628\u0627\u0644"_qs, u"\u064e\u0651\u0650\u064b\u0652\u0670"_qs},      // Arabic
    };
    for (int i = 0; i < 1500; ++i) {
        const auto& own = scripts[uniform(0, int(std::size(scripts)) - 1)];
        QString text;
        bool carried = false;
        if (uniform(0, 5) == 0)
            text += QString(uniform(1, 2), u' ');
        for (int words = uniform(1, 12); words > 0; --words) {
            // Now and then a mark of another script: its font need not be the word's.
            const auto& markScript = uniform(0, 4) == 0 ? scripts[uniform(0, int(std::size(scripts)) - 1)] : own;
            if (!carried && uniform(0, 2) == 0 && !text.isEmpty() && text.back() == u' ') {
                text += markScript.marks[uniform(0, int(markScript.marks.size()) - 1)];
                carried = true;
            }
            for (int n = uniform(1, 6); n > 0; --n) {
                text += own.letters[uniform(0, int(own.letters.size()) - 1)];
                if (uniform(0, 2) == 0)
                    text += own.marks[uniform(0, int(own.marks.size()) - 1)];
            }
            if (words > 1 || uniform(0, 3) == 0)
                text += QString(uniform(0, 3) == 0 ? uniform(2, 3) : 1, u' ');
            if (uniform(0, 15) == 0)
                text += u'\n';
        }
        if (!carried && uniform(0, 3) == 0) {
            text += u' ';
            text += own.marks[uniform(0, int(own.marks.size()) - 1)];
        }
        texts.push_back(text);
    }
    checkCorpus("spaces before marks", texts, {12, 40, 61, 100, 157, 307});
}

// Text written without spaces, of simple characters of every kind a line may end beside:
// ideographs, kana, full-width and CJK punctuation, Latin words, digits, glue, hyphens, spaces
// single and doubled, and hard line breaks. Lines start after any of them, with digits or
// punctuation that take the script of what follows, and end at every kind of pair.
TEST_F(TextEngineExactness, SpacelessTextOfEveryNeighbour)
{
    const QString pieces[] = {
        u"中文文本"_qs, u"漢字"_qs, u"國"_qs, u"かなカナ"_qs, u"ぁッー"_qs, u"、"_qs, u"。"_qs, u"，"_qs,
        u"！"_qs, u"？"_qs, u"：；"_qs, u"「"_qs, u"」"_qs, u"《"_qs, u"》"_qs, u"（"_qs, u"）"_qs,
        u"Debian"_qs, u"a"_qs, u"123"_qs, u"4.5"_qs, u"--"_qs, u"-"_qs, u"\u00A0\u00A0"_qs, u"\u2010"_qs,
        u"\u2026"_qs, u"\u201C"_qs, u"\u201D"_qs, u"(x)"_qs, u"/"_qs, u"%"_qs, u"０％"_qs, u"한국"_qs,
        u" "_qs, u"  "_qs, u"\n"_qs,
    };
    std::vector<QString> texts;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = uniform(1, 40); n > 0; --n)
            text += pieces[uniform(0, int(std::size(pieces)) - 1)];
        texts.push_back(text);
    }
    checkCorpus("spaceless text of every neighbour", texts, {11, 23, 40, 61, 100, 157, 307});
}

// In the program's font, where the script before a digit or a mark of punctuation decides its
// font: words of many scripts with digits and punctuation within them and between them, shaped
// words (Arabic, Devanagari, emoji) among them or not.
TEST_F(TextEngineExactness, InTheProgramsFont)
{
    checked = TextEngine::ForFont(programFont());
    const QString fragments[] = {
        u"한국어"_qs, u"한국어123"_qs, u"漢字"_qs, u"漢字4.5"_qs, u"かな、"_qs, u"カナ!"_qs, u"Привет"_qs,
        u"Привет!"_qs, u"שלום"_qs, u"עולם42,"_qs, u"word"_qs, u"office"_qs, u"123"_qs, u"(6)"_qs, u"7.8%"_qs,
        u"«»"_qs, u"--"_qs, u"😀"_qs, u"👍🏽"_qs, u"🇯🇵"_qs, u"مرحبا"_qs, u"٣٤"_qs, u"नमस्ते"_qs, u"中文。"_qs,
        u"\n"_qs,
    };
    std::vector<QString> texts;
    for (int i = 0; i < 1500; ++i) {
        QString text;
        for (int n = uniform(1, 16); n > 0; --n) {
            text += fragments[uniform(0, int(std::size(fragments)) - 1)];
            text += QString(uniform(0, 2), u' ');
        }
        texts.push_back(text);
    }
    checkCorpus("the program's font", texts, {40, 100, 307});
}

// Digits and punctuation take the script of the text before them within a line, and at a
// line's start that of the text after them: in a long text of Hangul, Han, Cyrillic and Latin
// words with numbers between them (in the program's font, after Hangul they come from another
// font), lines that start with a number measure differently from the same characters inside a
// line. Broken at one width after another, as a resize does. The same with words that are
// shaped (Arabic, Devanagari, emoji) among them, short hard lines between long ones, and a hard
// line of numbers alone. In the test font and in the program's.
TEST_F(TextEngineExactness, LongTextOfScriptsWithNumbersBetween)
{
    for (const QFont& font : {text_test::testFont(), programFont()}) {
        checked = TextEngine::ForFont(font);
        const std::vector<QString> tableWords = {u"한국어"_qs, u"漢字"_qs, u"слово"_qs, u"word"_qs, u"글자"_qs, u"текст"_qs};
        const std::vector<QString> shapedWords = {u"한국어"_qs, u"漢字かな"_qs, u"مرحبا"_qs, u"word"_qs,
                                                  u"नमस्ते"_qs, u"😀"_qs, u"👍🏽"_qs, u"office"_qs};
        const QString between[] = {u"123"_qs, u"4,5"_qs, u"(6)"_qs, u"--"_qs, u"7.8%"_qs, u"🇯🇵"_qs, u"«»"_qs};
        for (const std::vector<QString>* words : {&tableWords, &shapedWords}) {
            QString text;
            while (text.size() < 2000) {
                text += (*words)[std::size_t(uniform(0, int(words->size()) - 1))];
                text += uniform(0, 40) == 0 ? u'\n' : u' ';
                if (uniform(0, 1) == 0) {
                    text += between[uniform(0, int(std::size(between)) - 1)];
                    text += u' ';
                }
            }
            // A last hard line of numbers alone: its lines never meet a script.
            text += u'\n';
            for (int i = 0; i < 150; ++i) {
                text += between[uniform(0, int(std::size(between)) - 1)];
                text += u' ';
            }
            checkCorpus(words == &tableWords ? "scripts with numbers between" : "shaped scripts with numbers between", {text},
                        {40, 100, 157, 307, 61, 100, 23, 250});
        }
    }
}

// Texts with more spaces or line breaks than the quick look for one-line texts can count, and
// a word longer than it looks at.
TEST_F(TextEngineExactness, TextsPastTheQuickLook)
{
    QString lines;
    for (int i = 0; i < 40000; ++i)
        lines += u"a\n"_qs;
    checkCorpus("past the quick look", {QString(70000, u' '), lines, QString(70000, u'x')}, {100});
}

// Real text in many scripts, from the text corpora: a sample of each, at widths from a few
// characters to a whole bubble.
class ScriptExactness : public TextEngineExactness, public ::testing::WithParamInterface<const char*>
{
protected:
    // Every stride-th text of the corpus, up to count of them, none longer than 1,200 units.
    static std::vector<QString> sample(const std::vector<QString>& texts, std::size_t count)
    {
        std::vector<QString> result;
        const std::size_t stride = std::max<std::size_t>(1, texts.size() / count);
        for (std::size_t i = 0; i < texts.size() && result.size() < count; i += stride) {
            if (texts[i].size() <= 1200)
                result.push_back(texts[i]);
        }
        return result;
    }
};

TEST_P(ScriptExactness, EqualsTheReference)
{
    const std::vector<QString> texts = reference::corpus(GetParam());
    if (texts.empty())
        GTEST_SKIP() << "No corpus " << GetParam() << " in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    checkCorpus(GetParam(), sample(texts, 600), {30, 90, 157, 311});
}

TEST_P(ScriptExactness, EqualsTheReferenceInTheProgramsFont)
{
    const std::vector<QString> texts = reference::corpus(GetParam());
    if (texts.empty())
        GTEST_SKIP() << "No corpus " << GetParam();
    checked = TextEngine::ForFont(programFont());
    checkCorpus(GetParam(), sample(texts, 200), {90, 311});
}

// A long text is broken from what the engine remembers of it (its break opportunities, the
// widths up to each break) once it has been broken at one width: breaking it at one width after
// another must still give the reference's lines. Hard lines of the text alternate with joined
// ones, so that lines also start after spaces, digits and punctuation.
TEST_P(ScriptExactness, LongTextAtOneWidthAfterAnother)
{
    const std::vector<QString> texts = reference::corpus(GetParam());
    if (texts.empty())
        GTEST_SKIP() << "No corpus " << GetParam();
    QString text;
    int k = 0;
    for (const QString& piece : sample(texts, 200)) {
        text += piece;
        text += (++k % 3 == 0) ? u'\n' : u' ';
        if (text.size() >= 3000)
            break;
    }
    ASSERT_GE(text.size(), 512) << "too little text to be a long one";
    checkCorpus(GetParam(), {text}, {311, 90, 157, 30, 311, 200});
}

// The tables of advances are used only where they give what shaping gives: a text of simple
// characters measures the same set unshaped from the tables as shaped whole by Qt.
TEST_P(ScriptExactness, TablesGiveWhatShapingGives)
{
    const std::vector<QString> texts = reference::corpus(GetParam());
    if (texts.empty())
        GTEST_SKIP() << "No corpus " << GetParam();
    int checked = 0;
    int mismatches = 0;
    // Shaping would join "ff", "fi" and "fl" in Latin words into ligatures; Latin text keeps its
    // unshaped glyphs, so such texts are left out here.
    static const QRegularExpression ligature(u"f[fil]"_qs);
    for (const QString& text : sample(texts, 600)) {
        if (!engine.hasTableAdvances(text) || text.contains(ligature))
            continue;
        ++checked;
        for (int width : {90, 311}) {
            const TextExtent fast = engine.measure(text, width);
            const TextExtent shaped = reference::measure(engine.shapedFont(), text, width);
            if ((fast.width != shaped.width || fast.lines != shaped.lines) && ++mismatches <= 5)
                ADD_FAILURE() << GetParam() << " at " << width << ": tables " << fast.width << " x " << fast.lines
                              << ", shaped " << shaped.width << " x " << shaped.lines << ": " << text.left(120).toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
    std::printf("[          ] %s: %d texts of simple characters\n", GetParam(), checked);
}

INSTANTIATE_TEST_SUITE_P(Corpora, ScriptExactness,
                         ::testing::Values("russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian",
                                           "hindi", "thai", "myanmar", "emoji"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

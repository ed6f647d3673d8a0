// A line's heights come out the same whether the measure tells the height pass what it found of
// the hard line's units (every one below the end of Latin Extended-A) or the pass looks at the
// line's characters itself; and a line of such units alone is as tall as Qt lays it out.
#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"
#include "text/GlyphTable.h"
#include "text/TextEngine.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using text::LineHeights;
using text::TextEngine;
using text::TextLine;

const TextEngine& engine()
{
    static const std::shared_ptr<const TextEngine> shared = TextEngine::ForFont(text_test::testFont());
    return *shared;
}

std::vector<QString> fortunes(std::size_t most)
{
    std::vector<QString> texts;
    const QDir folder(u"/usr/share/games/fortunes"_qs);
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix() == u"dat" || info.suffix() == u"u8")
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& record : QString::fromUtf8(file.readAll()).split(u"\n%\n"_qs)) {
            if (texts.size() >= most)
                return texts;
            if (!record.trimmed().isEmpty())
                texts.push_back(record.trimmed());
        }
    }
    return texts;
}

// Every printable unit of Latin-1 and Latin Extended-A, in words of seven.
QString everyLatinUnit()
{
    QString text;
    int inWord = 0;
    for (char16_t c = 0x21; c < text::GlyphTable::kLatinEnd; ++c) {
        if ((c >= 0x7F && c <= 0xA0) || c == 0xAD)
            continue;
        text += QChar(c);
        if (++inWord == 7) {
            text += u' ';
            inWord = 0;
        }
    }
    return text;
}

struct Tally
{
    int lines = 0;
    int differing = 0;
    int grown = 0; // lines taller than the engine's, or with ink that takes room
};

// Breaks text at width and compares each line's heights with those the height pass finds when it
// is told nothing of the line's units and looks at its characters.
void compare(const std::string& name, const QString& text, int width, Tally& tally)
{
    const TextEngine& e = engine();
    const LineHeights& heights = e.heights();
    std::vector<TextLine> lines;
    e.breakLines(text, width, lines);
    for (const TextLine& line : lines) {
        TextLine looked{line.start, line.length, line.width};
        heights.fill(text, looked, LineHeights::kAnyUnits);
        ++tally.lines;
        tally.grown += line.grow > 0 || line.inkAbove > 0 || line.inkBelow > 0;
        if (line.grow != looked.grow || line.growAbove != looked.growAbove || line.inkAbove != looked.inkAbove ||
            line.inkBelow != looked.inkBelow) {
            if (++tally.differing <= 5)
                ADD_FAILURE() << name << " at width " << width << ": grow " << line.grow << "/" << line.growAbove
                              << " ink " << line.inkAbove << "/" << line.inkBelow << ", looked at: " << looked.grow
                              << "/" << looked.growAbove << " ink " << looked.inkAbove << "/" << looked.inkBelow
                              << ": " << TextEngine::lineText(text, line).left(40).toStdString();
        }
    }
}

// Real text of every kind the measure tells apart (Latin-1 and Latin Extended-A alone, other
// simple characters, shaped text), short and long enough to be kept, and texts whose hard lines
// are of different kinds.
TEST(LineHeightsKnownUnits, EveryKindOfTextGetsTheHeightsItsCharactersGive)
{
    struct Source
    {
        std::string name;
        std::vector<QString> texts;
    };
    std::vector<Source> sources;
    sources.push_back({"fortunes", fortunes(400)});
    sources.push_back({"Latin units",
                       {everyLatinUnit(), u"Łódź, żółć; Ærø — naïve façade"_qs, u"Ŋŋ ſ ƀ ŉ"_qs,
                        u"plain line\n\u4e2d\u6587\u6f22\u5b57 \u0915\u094d\u0930\u0941\nplain again"_qs,
                        u"a\u0301\u0302\u0303\u0304 \u00e9\u0301 e\u20e3"_qs}});
    sources.push_back({"other scripts",
                       {u"Ελληνικά κείμενο"_qs,
                        u"བོད་ཡིག གྱྱི text"_qs,
                        u"keycap 1️⃣ and 😀 in a line"_qs}});
    for (const char* name : {"russian", "hebrew", "chinese", "japanese", "korean", "arabic", "persian", "hindi",
                             "thai", "myanmar", "emoji"}) {
        std::vector<QString> texts = reference::corpus(name);
        if (texts.size() > 120)
            texts.resize(120);
        sources.push_back({name, std::move(texts)});
    }
    Tally total;
    int latinTexts = 0;
    for (const Source& source : sources) {
        Tally tally;
        QString joined;
        for (const QString& text : source.texts) {
            latinTexts += text::GlyphTable::Scan(text).latinOnly();
            for (int width : {70, 180, 400})
                compare(source.name, text, width, tally);
            if (joined.size() < 3 * TextEngine::kRemembered)
                joined += text + (joined.size() % 3 == 0 ? u'\n' : u' ');
        }
        // The same text kept by the engine, broken at one width after another.
        if (joined.size() >= TextEngine::kRemembered) {
            for (int width : {400, 90, 91, 400, 150})
                compare(source.name + " (kept)", joined, width, tally);
        }
        EXPECT_EQ(tally.differing, 0) << source.name << ", of " << tally.lines << " lines";
        total.lines += tally.lines;
        total.grown += tally.grown;
    }
    // The comparison is one that can fail: lines were taller than the engine's, and texts of
    // Latin units alone were among them.
    EXPECT_GT(total.grown, 0);
    EXPECT_GT(latinTexts, 1);
}

// A line of Latin-1 and Latin Extended-A units alone, which the height pass leaves as it is
// when it is told that its hard line holds nothing else, is as tall as Qt lays it out.
TEST(LineHeightsKnownUnits, LinesOfLatinUnitsAloneAreAsTallAsQtLaysThemOut)
{
    const TextEngine& e = engine();
    const LineHeights& heights = e.heights();
    std::vector<QString> texts = {everyLatinUnit()};
    for (char16_t c = 0x21; c < text::GlyphTable::kLatinEnd; ++c) {
        if (!(c >= 0x7F && c <= 0xA0) && c != 0xAD)
            texts.push_back(QString(3, QChar(c)));
    }
    int checked = 0;
    for (const QString& text : texts) {
        ASSERT_TRUE(text::GlyphTable::Scan(text).latinOnly());
        for (int width : {40, 120, 1000}) {
            std::vector<TextLine> lines;
            e.breakLines(text, width, lines);
            for (const TextLine& line : lines) {
                const reference::LineHeight expected =
                    reference::lineHeight(text_test::drawnFont(e, text), QStringView(text).sliced(line.start, line.length));
                EXPECT_EQ(heights.heightOf(line), expected.height) << TextEngine::lineText(text, line).toStdString();
                EXPECT_EQ(heights.ascentOf(line), expected.ascent) << TextEngine::lineText(text, line).toStdString();
                EXPECT_EQ(line.inkAbove, std::min(expected.inkAbove, heights.inkBound()));
                EXPECT_EQ(line.inkBelow, std::min(expected.inkBelow, heights.inkBound()));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

} // namespace

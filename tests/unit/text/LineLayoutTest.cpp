// How the engine has Qt lay out text as a line (LineLayout): drawn, a line must be the very pixels
// of Qt's own layout of that text as one line in the same font and direction (its emoji in the
// colour emoji font), for real text of every script set either way; each line starts at the
// origin whatever its direction, its origin on its baseline; a line separator (U+2028) ends a
// line, and the first line alone is laid out when only it is asked for.

#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "text/CharClass.h"
#include "text/LineLayout.h"

#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using text::LineLayout;

namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 34;
constexpr QPointF kOrigin{6, 22};

const char* const kCorpora[] = {"russian", "chinese", "japanese", "korean", "hebrew", "arabic",
                                "persian", "hindi",   "thai",     "myanmar", "emoji"};

// The first line of a record, at most about 70 units of it, ending at a whole character.
QString firstPart(const QString& record)
{
    qsizetype end = record.indexOf(u'\n');
    if (end < 0)
        end = record.size();
    end = std::min<qsizetype>(end, 70);
    if (end > 0 && end < record.size() && record[end].isLowSurrogate() && record[end - 1].isHighSurrogate())
        --end;
    return record.first(end).trimmed();
}

// Up to count first lines of the records of each corpus, a few records apart.
std::vector<QString> samples(int count)
{
    std::vector<QString> parts;
    for (const char* name : kCorpora) {
        const std::vector<QString> texts = reference::corpus(name);
        int taken = 0;
        for (std::size_t i = 0; i < texts.size() && taken < count; i += 7) {
            const QString part = firstPart(texts[i]);
            if (part.isEmpty() || part.contains(QChar::LineSeparator) || part.contains(QChar::ParagraphSeparator))
                continue;
            parts.push_back(part);
            ++taken;
        }
    }
    return parts;
}

QImage drawn(const std::function<void(QPainter&)>& draw)
{
    QImage image = text_test::blankImage(kWidth, kHeight);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

QImage drawnByQt(const QString& text, bool rightToLeft)
{
    return drawn([&](QPainter& painter) {
        reference::drawLine(painter, kOrigin, text_test::testFont(), text, rightToLeft);
    });
}

QImage drawnLine(const QTextLayout& layout, int line)
{
    return drawn([&](QPainter& painter) { layout.lineAt(line).draw(&painter, kOrigin); });
}

// Whether every character of text is of the given direction or neutral (spaces, punctuation,
// marks): nothing the bidirectional algorithm could order otherwise for the text around it.
bool ofOneDirection(QStringView text, bool rightToLeft)
{
    for (qsizetype i = 0; i < text.size();) {
        switch (QChar::direction(text::CharClass::next(text, i))) {
        case QChar::DirL:
            if (rightToLeft)
                return false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (!rightToLeft)
                return false;
            break;
        case QChar::DirWS:
        case QChar::DirON:
        case QChar::DirCS:
        case QChar::DirNSM:
        case QChar::DirBN: break;
        default: return false; // digits, their signs, controls of direction
        }
    }
    return true;
}

// The line stands at the origin, whatever its direction, its origin on the baseline.
void expectAtOrigin(const QTextLine& line, const QString& what)
{
    EXPECT_EQ(line.x(), 0) << what.toStdString();
    EXPECT_EQ(line.y(), -line.ascent()) << what.toStdString();
    EXPECT_EQ(line.naturalTextRect().left(), 0) << what.toStdString();
}

} // namespace

TEST(LineLayoutTest, OneLineIsWhatQtLaysOutAsOneLineForRealTextOfEveryScript)
{
    const std::vector<QString> parts = samples(12);
    if (parts.empty())
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    int mismatches = 0;
    int compared = 0;
    for (const QString& part : parts) {
        for (const bool rightToLeft : {false, true}) {
            const std::unique_ptr<QTextLayout> layout = LineLayout::firstLine(text_test::testFont(), part, rightToLeft);
            ASSERT_EQ(layout->lineCount(), 1);
            EXPECT_TRUE(layout->cacheEnabled());
            EXPECT_EQ(layout->textOption().textDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            expectAtOrigin(layout->lineAt(0), part);
            ++compared;
            if (drawnLine(*layout, 0) != drawnByQt(part, rightToLeft) && ++mismatches <= 10)
                ADD_FAILURE() << (rightToLeft ? "right to left: " : "left to right: ") << part.toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << compared;
}

// Lines of several scripts joined by line separators: one line of the layout ends at each, every line
// at the origin; each line of text of one direction draws what it draws alone. The first line
// alone ends at the first separator and draws as the whole layout's first line.
TEST(LineLayoutTest, EachSeparatorEndsALineAndTheFirstLineStopsAtTheFirst)
{
    const std::vector<QString> parts = samples(4);
    if (parts.size() < 3)
        GTEST_SKIP() << "No corpora in $CHAT_TEXT_CORPORA (scripts/text-corpora.sh makes them)";
    int joined = 0;
    int comparedLines = 0;
    for (std::size_t k = 0; k + 2 < parts.size(); k += 3) {
        const QString pieces[] = {parts[k], parts[k + 1], parts[k + 2]};
        for (const bool rightToLeft : {false, true}) {
            QString text;
            std::vector<int> starts;
            for (std::size_t i = 0; i < std::size(pieces); ++i) {
                if (i > 0)
                    text += QChar(QChar::LineSeparator);
                starts.push_back(int(text.size()));
                text += pieces[i];
            }
            const QString what = text;
            const std::unique_ptr<QTextLayout> all = LineLayout::lines(text_test::testFont(), text, rightToLeft);
            ASSERT_EQ(all->lineCount(), int(std::size(pieces))) << what.toStdString();
            for (int i = 0; i < all->lineCount(); ++i) {
                const QTextLine line = all->lineAt(i);
                EXPECT_EQ(line.textStart(), starts[std::size_t(i)]) << what.toStdString();
                expectAtOrigin(line, what);
                if (!ofOneDirection(text, rightToLeft))
                    continue;
                ++comparedLines;
                EXPECT_EQ(drawnLine(*all, i), drawnByQt(pieces[i], rightToLeft))
                    << "line " << i << (rightToLeft ? " right to left: " : " left to right: ") << what.toStdString();
            }

            const std::unique_ptr<QTextLayout> first = LineLayout::firstLine(text_test::testFont(), text, rightToLeft);
            ASSERT_EQ(first->lineCount(), 1) << what.toStdString();
            EXPECT_EQ(first->lineAt(0).textStart(), 0);
            EXPECT_EQ(first->lineAt(0).textLength(), all->lineAt(0).textLength()) << what.toStdString();
            expectAtOrigin(first->lineAt(0), what);
            EXPECT_EQ(drawnLine(*first, 0), drawnLine(*all, 0)) << what.toStdString();
            ++joined;
        }
    }
    EXPECT_GT(joined, 10);
    // Lines of one direction are many among them: the left-to-right scripts each way round.
    EXPECT_GT(comparedLines, 10);
}

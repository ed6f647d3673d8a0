// Which texts ask for emoji presentation, and where each such sequence ends, against Unicode's
// own lists of emoji sequences (emoji-test.txt and emoji-variation-sequences.txt, from Debian's
// package unicode-data, which the project's setup installs).

#include "text/EmojiSequence.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using text::EmojiSequence;

namespace {

const QString kEmojiData = QStringLiteral("/usr/share/unicode/emoji/");

struct Listed
{
    QString text;
    QString status; // emoji-test.txt's: fully-qualified, minimally-qualified, unqualified, component
};

QString fromCodePoints(QStringView field)
{
    QString text;
    for (QStringView code : field.split(u' ', Qt::SkipEmptyParts))
        text += QString::fromUcs4(std::u32string(1, char32_t(code.toUInt(nullptr, 16))).data(), 1);
    return text;
}

// The lines "code points ; field # comment" of one of Unicode's data files.
std::vector<std::pair<QString, QString>> records(const QString& name)
{
    QFile file(kEmojiData + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName()) << ": install unicode-data";
    std::vector<std::pair<QString, QString>> result;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw.left(raw.indexOf('#'))).trimmed();
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0)
            continue;
        result.emplace_back(fromCodePoints(QStringView(line).left(semicolon)),
                            line.mid(semicolon + 1).section(u';', 0, 0).trimmed());
    }
    return result;
}

std::vector<Listed> emojiTest()
{
    std::vector<Listed> listed;
    for (auto& [text, status] : records(QStringLiteral("emoji-test.txt")))
        listed.push_back(Listed{text, status});
    return listed;
}

QString codes(const QString& text)
{
    QString result;
    for (char32_t c : text.toUcs4())
        result += QString::number(c, 16).toUpper() + u' ';
    return result.trimmed();
}

} // namespace

TEST(EmojiSequence, EveryListedSequenceIsOnePicture)
{
    const std::vector<Listed> listed = emojiTest();
    ASSERT_GT(listed.size(), 4000u);
    int unqualifiedSingles = 0;
    for (const Listed& entry : listed) {
        const qsizetype length = EmojiSequence::lengthAt(entry.text, 0);
        const bool single = entry.text.toUcs4().size() == 1;
        if (entry.status == u"unqualified" && single) {
            // A pictograph shown as text by default, with no selector: text.
            EXPECT_EQ(length, 0) << qPrintable(codes(entry.text));
            ++unqualifiedSingles;
        } else {
            EXPECT_EQ(length, entry.text.size()) << qPrintable(entry.status) << ": " << qPrintable(codes(entry.text));
        }
    }
    EXPECT_GT(unqualifiedSingles, 100);
}

TEST(EmojiSequence, VariationSelectorsDecide)
{
    int checked = 0;
    for (auto& [sequence, style] : records(QStringLiteral("emoji-variation-sequences.txt"))) {
        const QString base = sequence.left(sequence.size() - 1);
        if (style == u"text style") {
            EXPECT_EQ(EmojiSequence::lengthAt(base + QChar(0xFE0E), 0), 0) << qPrintable(codes(base));
            EXPECT_EQ(EmojiSequence::lengthAt(base + QChar(0xFE0E) + u'x', 0), 0) << qPrintable(codes(base));
        } else if (style == u"emoji style") {
            EXPECT_EQ(EmojiSequence::lengthAt(base + QChar(0xFE0F) + u'x', 0), base.size() + 1) << qPrintable(codes(base));
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

// Sequences side by side, with letters, digits and spaces between some of them, are found one by
// one, each ending where it was put.
TEST(EmojiSequence, SequencesInARowEndWhereTheyWerePut)
{
    std::vector<QString> pictures;
    for (const Listed& entry : emojiTest()) {
        if (entry.status == u"fully-qualified")
            pictures.push_back(entry.text);
    }
    ASSERT_FALSE(pictures.empty());
    const QString between[] = {QString(), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("1"),
                               QStringLiteral("\u05D0"), QStringLiteral("\u200D")};
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        QString text;
        std::vector<std::pair<qsizetype, qsizetype>> put; // where each picture starts, its length
        for (int k = 0; k < 6; ++k) {
            const QString& picture = pictures[random() % pictures.size()];
            put.emplace_back(text.size(), picture.size());
            text += picture;
            // A joiner between two pictures joins them: the pair is one sequence then.
            text += between[random() % (std::size(between) - 1)];
        }
        std::vector<std::pair<qsizetype, qsizetype>> found;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = EmojiSequence::lengthAt(text, i);
            if (length > 0) {
                found.emplace_back(i, length);
                i += length;
            } else {
                i += QChar::isHighSurrogate(text[i].unicode()) ? 2 : 1;
            }
        }
        ASSERT_EQ(found, put) << qPrintable(codes(text));
    }
}

TEST(EmojiSequence, WhatAsksForEmoji)
{
    struct Case
    {
        const char16_t* text;
        qsizetype length;
    };
    const Case cases[] = {
        {u"\U0001F600", 2},                           // emoji by default
        {u"\u2615", 1},                               // hot beverage: emoji by default
        {u"\u26A1", 1},                               // high voltage
        {u"\u2764", 0},                               // heavy black heart: text by default
        {u"\u2764\uFE0F", 2},                         // ... unless asked for
        {u"\u2615\uFE0E", 0},                         // ... and the other way round
        {u"\U0001F44D\U0001F3FD", 4},                 // a skin tone
        {u"\U0001F3F3\uFE0F\u200D\U0001F308", 6},     // rainbow flag
        {u"1\uFE0F\u20E3", 3},                        // keycap
        {u"#\u20E3", 2},                              // keycap without its selector
        {u"1", 0},                                    // a digit
        {u"1\u20E3x", 2},
        {u"\U0001F1EB\U0001F1F7\U0001F1E9", 4},       // a flag, then a lone regional indicator
        {u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", 14}, // England
        {u"\U0001F3F4\U000E0067\U000E0062", 2},       // tags never cancelled: the black flag alone
        {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 8}, // a family
        {u"\U0001F600\u200D", 2},                     // a joiner with nothing after it
        {u"\U0001F600\u200Da", 2},
        {u"\u263A\u200D\u2764", 3},                   // text-default pictographs joined: emoji
        {u"a\U0001F600", 0},
        {u"", 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EmojiSequence::lengthAt(text, 0), c.length) << qPrintable(codes(text));
    }
    // A lone surrogate, at the end and before a letter.
    EXPECT_EQ(EmojiSequence::lengthAt(QString(QChar(0xD83D)), 0), 0);
    EXPECT_EQ(EmojiSequence::lengthAt(QString(QChar(0xD83D)) + u'a', 0), 0);
}

// The layout pass, with its remembered measurements, gives the same tops and heights as
// measuring every message afresh with the text engine's plain path, through resizes, appends,
// a font change and a rewritten list.
#include "ChatFixture.h"
#include "tests/support/ReferenceTextLayout.h"
#include "tests/support/TextTestSupport.h"

#include "toolkit/Random.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// The fixed seed gives the same texts on every run. Each text is made only of capital letters with
// no space, so it can never break at a space.
QStringList randomCapitals(int count)
{
    RandSeed = 4711;
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text(2 + Random(78), Qt::Uninitialized);
        for (QChar& c : text)
            c = QChar(char16_t(65 + Random(25)));
        texts.append(text);
    }
    return texts;
}

QStringList randomWords(int count)
{
    RandSeed = 815;
    // The two spaces make breaks frequent and irregular. A length of zero gives empty messages as
    // well.
    const QString alphabet = QStringLiteral("aeiouwxyzMW  ");
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int length = Random(120);
        for (int j = 0; j < length; ++j)
            text.append(alphabet[Random(alphabet.size())]);
        texts.append(text);
    }
    return texts;
}

// Reads fortune files if the system has any, skipping .dat and .u8 files. The text between lines
// holding only "%" becomes one message, and limit caps the total across files. A missing folder
// gives an empty list.
QStringList fortuneLines(int limit)
{
    QStringList lines;
    const QDir folder(QStringLiteral("/usr/share/games/fortunes"));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".dat")) || name.endsWith(QLatin1String(".u8")))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&file);
        QString fortune;
        while (!in.atEnd() && lines.size() < limit) {
            const QString line = in.readLine();
            if (line == QLatin1String("%")) {
                lines.append(fortune); // whole fortunes, with their line breaks
                fortune.clear();
            } else {
                // Lines of one fortune are joined with "\n", with no break before the first line.
                fortune += (fortune.isEmpty() ? QString() : QStringLiteral("\n")) + line;
            }
        }
    }
    return lines;
}

QStringList mixedUnicode()
{
    // Edge texts: an empty one, emoji joined by joiners, a flag, combining marks, right-to-left
    // scripts, CJK text, tabs, a soft hyphen, every kind of line break, a 10,000-character run
    // with nowhere to break, and outer spaces.
    return {QString(),
            QStringLiteral("\U0001F600 \U0001F468\u200D\U0001F469\u200D\U0001F467 family \U0001F1E9\U0001F1EA flag"),
            QStringLiteral("cafe\u0301 na\u00EFve re\u0301sume\u0301 combining marks everywhere in this line"),
            QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                           "\u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064A \u0637\u0648\u064A\u0644"),
            QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D6\u05D4 \u05D8\u05E7\u05E1\u05D8"),
            QStringLiteral("\u4F60\u597D\u4E16\u754C\uFF0C\u8FD9\u662F\u4E00\u4E2A\u5F88\u957F\u7684\u53E5\u5B50"),
            QStringLiteral("tabs\tinside\tthe\ttext and office affluent ligature candidates"),
            QStringLiteral("soft\u00ADhyphen and line\r\nbreaks\rof\nevery\n\nkind"),
            QString(10000, u'w'),
            QStringLiteral("   leading and trailing spaces   ")};
}

class LayoutProperty : public ChatFixture
{
protected:
    // The tops and content height a layout at the control's current size must give.
    void expectPlainLayout(const char* step)
    {
        // settle runs first so that the pass being checked has really happened.
        settle();
        const TStringList& list = *chat->Strings();
        // The wrap width is half the client width less 10, the same limit the control uses for a
        // bubble's text.
        const int limit = chat->ClientWidth() / 2 - 10;
        const text::TextEngine& plain = engine();
        ASSERT_EQ(chat->MessageTops().size(), static_cast<std::size_t>(list.Count())) << step;
        std::int64_t top = 10;
        for (int i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(chat->MessageTops()[i], top) << step << ", message " << i;
            // Each message is measured afresh through the reference path in the font it is drawn
            // with. Nothing is taken from the control's cache.
            const text::TextExtent extent = reference::measureWithHeight(text_test::drawnFont(plain, list.StringView(i)), list.StringView(i), limit);
            top += std::int64_t(extent.height) + 10;
        }
        // With no messages the content height is just the 10-pixel top margin.
        EXPECT_EQ(chat->ContentHeight(), list.Count() ? top : 10) << step;
        EXPECT_EQ(chat->ScrollPos(), chat->ContentHeight() - chat->ClientHeight()) << step;
    }

    void fill(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            chat->AddMessage(static_cast<std::uint8_t>(i % 2), texts[i]);
    }
};

TEST_F(LayoutProperty, RememberedMeasurementsMatchPlainOnes)
{
    QStringList texts = randomCapitals(3000) + randomWords(1500) + mixedUnicode();
    const QStringList fortunes = fortuneLines(1500);
    if (fortunes.isEmpty())
        std::fprintf(stderr, "no fortunes installed: real text left out\n");
    texts += fortunes;

    fill(texts);
    expectPlainLayout("first layout");
    // The widths include 635, the starting one, and 636, one pixel wider, so small changes are
    // checked as well as large ones.
    for (int width : {200, 421, 157, 635, 636}) {
        resizeClient(width, 223);
        expectPlainLayout(qPrintable(QStringLiteral("width %1").arg(width)));
    }
    // Appending keeps the measurements of earlier messages, so this checks that texts are still
    // remembered correctly after the resizes.
    fill(mixedUnicode() + randomWords(200));
    expectPlainLayout("after appending");

    // The font is set on the parent, and the control inherits it, which must change the layout.
    QFont larger = parent->font();
    larger.setPixelSize(15);
    parent->setFont(larger);
    expectPlainLayout("after a font change");

    // The same number of messages with other texts: nothing remembered may survive.
    const int count = chat->Strings()->Count();
    chat->Strings()->Clear();
    QStringList others = randomWords(count);
    fill(others);
    expectPlainLayout("after clearing and refilling");
    // Setting a message's own participant back counts as a change, yet the layout must still match
    // the plain one.
    chat->Strings()->SetObject(0, chat->Strings()->Objects(0));
    expectPlainLayout("after setting an object");
}

} // namespace

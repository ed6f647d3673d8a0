// Forms that hold a transcript, loaded with QUiLoader through the plugin as a program loads
// them at run time: the participants kept in the form's Participants property beside Strings
// come back whatever the order of the two, and colours written as colours are what is drawn.
#include "FormSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace designer_test;

// One form to load: its property elements, and the Participants value the control is expected to
// give back.
struct FormCase
{
    const char* name;
    QString properties;
    // Shorter texts read back padded with '0' to the number of Strings, e.g. "01" gives "0100".
    QString participants;  // as the property reads back
};

// gtest prints a failing case by its name alone, not by its XML.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// Four texts in several scripts, so Count must read 4 whatever Participants holds.
const QStringList kTexts = {QStringLiteral("Alpha"), QStringLiteral("Привет"), QStringLiteral("שלום"),
                            QStringLiteral("你好")};

class FormParticipants : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(FormParticipants, ComeBackFromTheFormWithEachMessageOnItsSide)
{
    const FormCase& c = GetParam();
    auto form = load(formWith(c.properties));
    ASSERT_NE(form, nullptr);
    QWidget* chat = form->findChild<QWidget*>(QStringLiteral("ChatControl1"));
    ASSERT_NE(chat, nullptr);
    ASSERT_STREQ(chat->metaObject()->className(), "TChatControl");
    EXPECT_EQ(chat->property("Strings").toStringList(), kTexts);
    EXPECT_EQ(chat->property("Participants").toString(), c.participants);
    EXPECT_EQ(chat->property("Count").toInt(), kTexts.size());

    form->show();
    // Blue is expected only in the left quarter (participant 0) and green only in the right half
    // (participant 1).
    const QRgb green = qRgb(192, 220, 192), blue = qRgb(166, 202, 240);
    // Counts the messages on the right: "0101" gives 2, and "0000" gives 0, so no green is
    // expected there.
    const int rights = int(c.participants.count(u'1'));
    // Waits up to 10 seconds until blue appears on the left, so the control has painted before the
    // other checks grab it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidesOf(chat, blue).left > 0; }, 10000));
    const Sides greens = sidesOf(chat, green);
    EXPECT_EQ(greens.left, 0);
    EXPECT_EQ(greens.right > 0, rights > 0);
    EXPECT_EQ(sidesOf(chat, blue).right, 0);
}

// Covers Strings alone, both orders of the two properties, and a Participants text shorter than
// Strings.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormParticipants,
    ::testing::Values(FormCase{"StringsAlone", stringsProperty(kTexts), QStringLiteral("0000")},
                      FormCase{"StringsThenParticipants", stringsProperty(kTexts) + participantsProperty(QStringLiteral("0101")),
                               QStringLiteral("0101")},
                      FormCase{"ParticipantsThenStrings", participantsProperty(QStringLiteral("0110")) + stringsProperty(kTexts),
                               QStringLiteral("0110")},
                      FormCase{"ShorterParticipants", stringsProperty(kTexts) + participantsProperty(QStringLiteral("01")),
                               QStringLiteral("0100")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormColours, ColoursWrittenAsColoursAreWhatIsDrawn)
{
    const QColor one(10, 200, 30), two(200, 40, 60);
    auto form = load(formWith(stringsProperty(kTexts) + participantsProperty(QStringLiteral("0101"))
                              + colourProperty("Color1", one) + colourProperty("Color2", two)));
    ASSERT_NE(form, nullptr);
    QWidget* chat = form->findChild<QWidget*>(QStringLiteral("ChatControl1"));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->property("Color1").value<QColor>(), one);
    EXPECT_EQ(chat->property("Color2").value<QColor>(), two);
    form->show();
    // More than 100 pixels of Color1 on the left show the written colour is drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidesOf(chat, one.rgb()).left > 100; }, 10000));
    EXPECT_GT(sidesOf(chat, two.rgb()).right, 100);
    EXPECT_EQ(sidesOf(chat, two.rgb()).left, 0);
}

} // namespace

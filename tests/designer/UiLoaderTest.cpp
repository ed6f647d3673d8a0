// Forms that hold a transcript, loaded with QUiLoader through the plugin as a program loads
// them at run time: the participants kept in the form's Participants property beside Strings
// come back whatever the order of the two, and colours written as colours are what is drawn.
#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QUiLoader>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray formWith(const QString& properties)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<ui version=\"4.0\">\n"
               " <class>Form</class>\n"
               " <widget class=\"QWidget\" name=\"Form\">\n"
               "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>\n"
               "  <widget class=\"TChatControl\" name=\"ChatControl1\">\n"
               "   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>\n"
               "%1"
               "  </widget>\n"
               " </widget>\n"
               " <customwidgets>\n"
               "  <customwidget><class>TChatControl</class><extends>QAbstractScrollArea</extends>"
               "<header>chat_view/ChatControl.h</header></customwidget>\n"
               " </customwidgets>\n"
               "</ui>\n")
        .arg(properties)
        .toUtf8();
}

QString stringsProperty(const QStringList& texts)
{
    QString xml = QStringLiteral("   <property name=\"Strings\" stdset=\"0\"><stringlist>");
    for (const QString& text : texts)
        xml += QStringLiteral("<string notr=\"true\">%1</string>").arg(text.toHtmlEscaped());
    return xml + QStringLiteral("</stringlist></property>\n");
}

QString participantsProperty(const QString& participants)
{
    return QStringLiteral("   <property name=\"Participants\" stdset=\"0\"><string notr=\"true\">%1</string></property>\n")
        .arg(participants);
}

QString colourProperty(const char* name, const QColor& c)
{
    return QStringLiteral("   <property name=\"%1\" stdset=\"0\"><color><red>%2</red><green>%3</green><blue>%4</blue></color></property>\n")
        .arg(QString::fromLatin1(name))
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

std::unique_ptr<QWidget> load(const QByteArray& xml)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    // The plugin's folder as Designer's plugin path would hold it.
    loader.addPluginPath(QFileInfo(QStringLiteral(CHAT_DESIGNER_PLUGIN_FILE)).absolutePath());
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
    return form;
}

int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Whether the bubbles of participant 1 (on the right) are drawn: pixels of Color2 in the right
// half of the transcript and none in the left quarter.
struct Sides
{
    int left = 0, right = 0;
};

Sides sidesOf(QWidget* chat, QRgb colour)
{
    const QImage image = chat->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {countColour(image.copy(0, 0, image.width() / 4, image.height()), colour),
            countColour(image.copy(image.width() / 2, 0, image.width() / 2, image.height()), colour)};
}

struct FormCase
{
    const char* name;
    QString properties;
    QString participants;  // as the property reads back
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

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
    const QRgb green = qRgb(192, 220, 192), blue = qRgb(166, 202, 240);
    const int rights = int(c.participants.count(u'1'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidesOf(chat, blue).left > 0; }, 10000));
    const Sides greens = sidesOf(chat, green);
    EXPECT_EQ(greens.left, 0);
    EXPECT_EQ(greens.right > 0, rights > 0);
    EXPECT_EQ(sidesOf(chat, blue).right, 0);
}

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidesOf(chat, one.rgb()).left > 100; }, 10000));
    EXPECT_GT(sidesOf(chat, two.rgb()).right, 100);
    EXPECT_EQ(sidesOf(chat, two.rgb()).left, 0);
}

} // namespace

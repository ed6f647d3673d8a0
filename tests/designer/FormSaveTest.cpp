// Saving a form that holds a transcript, as Designer saves what its property editor set: the file
// keeps the messages' texts, their participants and the colours, and loaded back through the
// plugin it gives the same control, drawn the same; saved again, it is the same file.
#include "FormSupport.h"

#include <QFormBuilder>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

namespace {

using namespace designer_test;

// Saves a form as Designer does: a property of one of the plugin's controls is saved when it
// differs from what a control the plugin makes has (the form's top widget keeps its name and
// geometry), and the children of a control that is no container (as the plugin says) are the
// control's own, not the form's, and are not saved.
class DesignerLikeFormBuilder : public QFormBuilder
{
protected:
    DomWidget* createDom(QWidget* widget, DomWidget* parent, bool recursive) override
    {
        const QDesignerCustomWidgetInterface* p = plugin(QString::fromLatin1(widget->metaObject()->className()));
        return QFormBuilder::createDom(widget, parent, recursive && (!p || p->isContainer()));
    }

    bool checkProperty(QObject* object, const QString& name) const override
    {
        if (name == u"objectName" || name == u"geometry")
            return true;
        QDesignerCustomWidgetInterface* p = plugin(QString::fromLatin1(object->metaObject()->className()));
        if (!p)
            return false;
        auto& fresh = FDefaults[p->name()];
        if (!fresh)
            fresh.reset(p->createWidget(nullptr));
        const QByteArray key = name.toLatin1();
        return object->property(key) != fresh->property(key);
    }

private:
    mutable std::map<QString, std::unique_ptr<QWidget>> FDefaults;
};

QByteArray save(QWidget* form)
{
    DesignerLikeFormBuilder builder;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    builder.save(&buffer, form);
    return buffer.data();
}

// What a saved form gives ChatControl1, property by property: the name of the element that holds
// the value (color, string, stringlist, ...) and the value's text, each piece of it on a line.
struct SavedProperty
{
    QString element;
    QString text;
    friend bool operator==(const SavedProperty&, const SavedProperty&) = default;
};

std::map<QString, SavedProperty> savedPropertiesOf(const QByteArray& xml, QString* className)
{
    std::map<QString, SavedProperty> properties;
    QXmlStreamReader reader(xml);
    int depth = 0, controlDepth = -1;
    QString property;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (reader.name() == u"widget" && reader.attributes().value(QStringLiteral("name")) == u"ChatControl1") {
                controlDepth = depth;
                *className = reader.attributes().value(QStringLiteral("class")).toString();
            } else if (controlDepth > 0 && depth == controlDepth + 1 && reader.name() == u"property") {
                property = reader.attributes().value(QStringLiteral("name")).toString();
            } else if (controlDepth > 0 && depth == controlDepth + 2 && !property.isEmpty()) {
                properties[property].element = reader.name().toString();
            }
        } else if (reader.isCharacters() && !reader.isWhitespace() && !property.isEmpty()) {
            properties[property].text += reader.text().toString() + u'\n';
        } else if (reader.isEndElement()) {
            if (depth == controlDepth)
                controlDepth = -1;
            if (depth == controlDepth + 1)
                property.clear();
            --depth;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return properties;
}

struct SaveCase
{
    const char* name;
    QStringList texts;
    QString participants;
    QColor color1, color2;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const SaveCase kCases[] = {
    {"FourScripts",
     {QStringLiteral("Alpha"), QStringLiteral("Привет, как дела?"), QStringLiteral("שלום עולם"), QStringLiteral("你好，世界")},
     QStringLiteral("0101"), QColor(10, 200, 30), QColor(200, 40, 60)},
    // What XML must escape, a message's own line break, emoji sequences and Arabic.
    {"MarkupLinesAndEmoji",
     {QStringLiteral("a < b && c > d"), QStringLiteral("\"quoted\" and 'single' <b>not bold</b>"),
      QStringLiteral("line one\nline two"), QStringLiteral("👍🏽 🇩🇪 👨‍👩‍👧"), QStringLiteral("مرحبا بالعالم")},
     QStringLiteral("11001"), QColor(255, 255, 0), QColor(0, 0, 128)},
    {"AllFromTheSecond", {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}, QStringLiteral("111"),
     QColor(166, 202, 240), QColor(30, 30, 30)},
};

class FormSave : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(FormSave, LoadsBackWithItsMessagesParticipantsAndColours)
{
    const SaveCase& c = GetParam();
    // A control the plugin makes, given its properties as Designer's property editor sets them.
    auto form = load(formWith({}));
    ASSERT_NE(form, nullptr);
    QWidget* chat = form->findChild<QWidget*>(QStringLiteral("ChatControl1"));
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->setProperty("Strings", c.texts));
    ASSERT_TRUE(chat->setProperty("Participants", c.participants));
    ASSERT_TRUE(chat->setProperty("Color1", c.color1));
    ASSERT_TRUE(chat->setProperty("Color2", c.color2));

    const QByteArray saved = save(form.get());
    QString className;
    const auto properties = savedPropertiesOf(saved, &className);
    EXPECT_EQ(className, QStringLiteral("TChatControl"));
    // As Designer, a colour left at its default is not saved.
    const bool color1Saved = c.color1 != QColor(166, 202, 240), color2Saved = c.color2 != QColor(192, 220, 192);
    std::map<QString, QString> expected = {{QStringLiteral("Participants"), QStringLiteral("string")},
                                           {QStringLiteral("Strings"), QStringLiteral("stringlist")}};
    if (color1Saved)
        expected[QStringLiteral("Color1")] = QStringLiteral("color");
    if (color2Saved)
        expected[QStringLiteral("Color2")] = QStringLiteral("color");
    for (const auto& [name, element] : expected) {
        const auto found = properties.find(name);
        ASSERT_NE(found, properties.end()) << "the saved form has no " << name.toStdString() << ":\n" << saved.toStdString();
        EXPECT_EQ(found->second.element, element) << name.toStdString();
    }
    EXPECT_EQ(properties.count(QStringLiteral("Color1")), color1Saved ? 1u : 0u);
    EXPECT_EQ(properties.count(QStringLiteral("Color2")), color2Saved ? 1u : 0u);
    // Count is read only: not saved, it would be an error to load.
    EXPECT_EQ(properties.count(QStringLiteral("Count")), 0u);

    auto again = load(saved);
    ASSERT_NE(again, nullptr);
    QWidget* loaded = again->findChild<QWidget*>(QStringLiteral("ChatControl1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->metaObject()->className(), "TChatControl");
    EXPECT_EQ(loaded->property("Strings").toStringList(), c.texts);
    EXPECT_EQ(loaded->property("Participants").toString(), c.participants);
    EXPECT_EQ(loaded->property("Count").toInt(), c.texts.size());
    EXPECT_EQ(loaded->property("Color1").value<QColor>(), c.color1);
    EXPECT_EQ(loaded->property("Color2").value<QColor>(), c.color2);
    // The control holds no more children than the one that was saved (its viewport and scroll
    // bars are its own, not the form's).
    EXPECT_EQ(loaded->findChildren<QWidget*>().size(), chat->findChildren<QWidget*>().size());

    // A second save of what was loaded saves the same (in whatever order the properties come).
    QString classAgain;
    EXPECT_EQ(savedPropertiesOf(save(again.get()), &classAgain), properties);
    EXPECT_EQ(classAgain, className);

    // Drawn on their sides: Color1 on the left only, Color2 on the right only, where there are
    // messages of that participant.
    again->show();
    const bool anyFirst = c.participants.contains(u'0'), anySecond = c.participants.contains(u'1');
    const QRgb one = c.color1.rgb(), two = c.color2.rgb();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidesOf(loaded, one).left > 0 || sidesOf(loaded, two).right > 0; }, 10000));
    EXPECT_EQ(sidesOf(loaded, one).left > 0, anyFirst);
    EXPECT_EQ(sidesOf(loaded, one).right, 0);
    EXPECT_EQ(sidesOf(loaded, two).right > 0, anySecond);
    EXPECT_EQ(sidesOf(loaded, two).left, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FormSave, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace

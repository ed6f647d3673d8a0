// The Designer plugin as Designer uses it: loaded with QPluginLoader, asked for its controls,
// each created through it and given properties by name. The test links none of the layers, so
// everything it sees comes through the plugin.
#include "FormSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QPushButton>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace designer_test;

// The custom widgets app/ChatWindow.ui names, with their headers: class -> header.
std::map<QString, QString> formCustomWidgets()
{
    QFile file(QStringLiteral(CHAT_SOURCE_DIR "/app/ChatWindow.ui"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::map<QString, QString> found;
    QString className;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"class")
            className = xml.readElementText();
        else if (xml.name() == u"header")
            found[className] = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return found;
}

// The class attribute of the first <widget> element of a plugin's XML for a new instance.
QString domXmlWidgetClass(const QString& domXml)
{
    QXmlStreamReader xml(domXml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"widget")
            return xml.attributes().value(QStringLiteral("class")).toString();
    }
    return xml.hasError() ? QStringLiteral("(bad XML: %1)").arg(xml.errorString()) : QString();
}

struct ControlCase
{
    const char* name;
    const char* baseClass;
    bool container;
    // Properties the form sets, which Designer's property editor must offer.
    QStringList properties;
};

const ControlCase kControls[] = {
    {"TChatControl", "QAbstractScrollArea", false, {"Color1", "Color2", "Strings", "Align", "TabOrder", "TabStop"}},
    {"TPanel", "QFrame", true, {"Align", "ShowCaption", "TabOrder", "Caption"}},
    {"TEdit", "QLineEdit", false, {"Anchors", "Tag", "TextHint", "OnKeyPress", "TabOrder", "NumbersOnly", "Text"}},
    {"TLabeledEdit", "QLineEdit", false,
     {"EditLabelCaption", "LabelPosition", "LabelSpacing", "EditLabelSize", "NumbersOnly", "Text"}},
    {"TButton", "QPushButton", false, {"Caption", "OnClick", "TabOrder"}},
};

} // namespace

TEST(DesignerPlugin, LoadsAsACollectionOfTheFormsControls)
{
    ASSERT_NE(collection(), nullptr);
    QSet<QString> names;
    for (auto* p : collection()->customWidgets())
        names.insert(p->name());
    EXPECT_EQ(names, (QSet<QString>{"TChatControl", "TPanel", "TEdit", "TLabeledEdit", "TButton"}));
}

TEST(DesignerPlugin, EveryControlOfTheFormOtherThanTheFormItselfHasAPluginWithTheFormsHeader)
{
    ASSERT_NE(collection(), nullptr);
    const auto form = formCustomWidgets();
    ASSERT_FALSE(form.empty());
    for (const auto& [className, header] : form) {
        if (className == u"TForm4")
            continue;  // the form's own class is the top-level widget, not a control to place
        auto* p = plugin(className);
        ASSERT_NE(p, nullptr) << "no plugin for " << className.toStdString();
        EXPECT_EQ(p->includeFile(), header) << className.toStdString();
    }
}

class DesignerControl : public ::testing::TestWithParam<ControlCase>
{
};

TEST_P(DesignerControl, IsCreatedThroughThePluginWithItsDesignableProperties)
{
    const ControlCase& c = GetParam();
    auto* p = plugin(QString::fromLatin1(c.name));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->isContainer(), c.container);
    EXPECT_FALSE(p->group().isEmpty());
    EXPECT_EQ(domXmlWidgetClass(p->domXml()), QString::fromLatin1(c.name));

    QWidget parent;
    QWidget* widget = p->createWidget(&parent);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &parent);
    EXPECT_STREQ(widget->metaObject()->className(), c.name);
    EXPECT_TRUE(widget->inherits(c.baseClass));
    for (const QString& name : c.properties) {
        const QMetaObject* meta = widget->metaObject();
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        ASSERT_GE(index, 0) << c.name << " has no property " << name.toStdString();
        const QMetaProperty property = meta->property(index);
        EXPECT_TRUE(property.isWritable()) << name.toStdString();
        EXPECT_TRUE(property.isDesignable()) << name.toStdString();
        EXPECT_TRUE(widget->property(property.name()).isValid()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, DesignerControl, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// What the property editor shows for the transcript's own properties: colours as colours (its
// colour picker), the messages as a string list and their participants as a string, the
// alignment as an enumeration.
TEST(DesignerPlugin, TranscriptPropertiesHaveTheTypesThePropertyEditorEdits)
{
    auto* p = plugin(QStringLiteral("TChatControl"));
    ASSERT_NE(p, nullptr);
    QWidget parent;
    std::unique_ptr<QWidget> chat(p->createWidget(&parent));
    const QMetaObject* meta = chat->metaObject();
    auto property = [&](const char* name) { return meta->property(meta->indexOfProperty(name)); };
    EXPECT_EQ(property("Color1").metaType(), QMetaType::fromType<QColor>());
    EXPECT_EQ(property("Color2").metaType(), QMetaType::fromType<QColor>());
    EXPECT_TRUE(property("Color1").isResettable());
    EXPECT_TRUE(property("Color1").hasNotifySignal());
    // Designer's property editor and bindings hear of every change, the layout properties' too.
    for (const char* name : {"Color2", "Strings", "Participants", "Align", "Anchors", "TabOrder", "TabStop"})
        EXPECT_TRUE(property(name).hasNotifySignal()) << name;
    EXPECT_EQ(property("Strings").metaType(), QMetaType::fromType<QStringList>());
    EXPECT_TRUE(property("Strings").hasNotifySignal());
    EXPECT_EQ(property("Participants").metaType(), QMetaType::fromType<QString>());
    EXPECT_TRUE(property("Participants").isDesignable());
    ASSERT_TRUE(property("Align").isEnumType());
    // The form stores the alignment by its qualified name.
    bool known = false;
    EXPECT_GT(property("Align").enumerator().keysToValue("toolkit::alClient", &known), 0);
    EXPECT_TRUE(known);
}

// Set by name as the form sets them, the transcript's properties read back and change what it
// draws: the bubbles are filled with Color1.
TEST(DesignerPlugin, TranscriptPropertiesSetByNameChangeWhatItDraws)
{
    auto* p = plugin(QStringLiteral("TChatControl"));
    ASSERT_NE(p, nullptr);
    QWidget parent;
    parent.resize(300, 200);
    QWidget* chat = p->createWidget(&parent);
    chat->setGeometry(0, 0, 300, 200);

    // What the colour picker gives is what is drawn.
    const QColor colour1(10, 200, 30);
    const QColor colour2(200, 40, 60);
    const QStringList messages = {"Alpha", "Beta", "Gamma"};
    ASSERT_TRUE(chat->setProperty("Color1", colour1));
    ASSERT_TRUE(chat->setProperty("Color2", colour2));
    ASSERT_TRUE(chat->setProperty("Strings", messages));
    EXPECT_EQ(chat->property("Color1").value<QColor>(), colour1);
    EXPECT_EQ(chat->property("Color2").value<QColor>(), colour2);
    EXPECT_EQ(chat->property("Strings").toStringList(), messages);

    parent.show();
    const QRgb fill = qRgb(10, 200, 30);
    int filled = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (filled = countColour(chat->grab().toImage(), fill)) > 0; }, 10000))
        << "no pixel of Color1 in the transcript";
    // Three one-line bubbles: each filled area is more than a few pixels, and nothing is in
    // Color2, since every message of a list set by name is the first participant's.
    EXPECT_GT(filled, 3 * 100);
    EXPECT_EQ(countColour(chat->grab().toImage(), qRgb(200, 40, 60)), 0);

    ASSERT_TRUE(chat->setProperty("Strings", QStringList{}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return countColour(chat->grab().toImage(), fill) == 0; }, 10000))
        << "the bubbles stayed after the messages were cleared";
}

TEST(DesignerPlugin, ClassLibraryPropertiesSetByNameReachTheControls)
{
    QWidget parent;
    auto* button = qobject_cast<QPushButton*>(plugin(QStringLiteral("TButton"))->createWidget(&parent));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->setProperty("Caption", QStringLiteral("Generate")));
    EXPECT_EQ(button->text(), QStringLiteral("Generate"));

    auto* edit = qobject_cast<QLineEdit*>(plugin(QStringLiteral("TEdit"))->createWidget(&parent));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->setProperty("TextHint", QStringLiteral("User1's Input Box")));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("User1's Input Box"));

    // The labelled edit's label is a sibling in the same parent, placed by the label properties.
    auto* labeled = qobject_cast<QLineEdit*>(plugin(QStringLiteral("TLabeledEdit"))->createWidget(&parent));
    ASSERT_NE(labeled, nullptr);
    labeled->setGeometry(136, 11, 65, 21);
    ASSERT_TRUE(labeled->setProperty("EditLabelCaption", QStringLiteral("Number of Messages:")));
    bool labelFound = false;
    for (auto* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("text").toString() == QStringLiteral("Number of Messages:"))
            labelFound = true;
    EXPECT_TRUE(labelFound);
}

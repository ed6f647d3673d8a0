// Forms for the Designer tests: a form that holds a transcript ChatControl1 with the given
// property elements, loaded with QUiLoader through the plugin as a program loads it at run time,
// and which side of the transcript a colour is drawn on.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace designer_test {

// The plugin, loaded as Designer loads it.
inline QDesignerCustomWidgetCollectionInterface* collection()
{
    static QPluginLoader loader(QStringLiteral(CHAT_DESIGNER_PLUGIN_FILE));
    static QObject* instance = [] {
        QObject* object = loader.instance();
        if (!object)
            ADD_FAILURE() << "QPluginLoader could not load " << CHAT_DESIGNER_PLUGIN_FILE << ": "
                          << loader.errorString().toStdString();
        return object;
    }();
    return qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
}

inline QDesignerCustomWidgetInterface* plugin(const QString& name)
{
    if (auto* c = collection())
        for (auto* p : c->customWidgets())
            if (p->name() == name)
                return p;
    return nullptr;
}

inline QByteArray formWith(const QString& properties)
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

inline QString stringsProperty(const QStringList& texts)
{
    QString xml = QStringLiteral("   <property name=\"Strings\" stdset=\"0\"><stringlist>");
    for (const QString& text : texts)
        xml += QStringLiteral("<string notr=\"true\">%1</string>").arg(text.toHtmlEscaped());
    return xml + QStringLiteral("</stringlist></property>\n");
}

inline QString participantsProperty(const QString& participants)
{
    return QStringLiteral("   <property name=\"Participants\" stdset=\"0\"><string notr=\"true\">%1</string></property>\n")
        .arg(participants);
}

inline QString colourProperty(const char* name, const QColor& c)
{
    return QStringLiteral("   <property name=\"%1\" stdset=\"0\"><color><red>%2</red><green>%3</green><blue>%4</blue></color></property>\n")
        .arg(QString::fromLatin1(name))
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

inline std::unique_ptr<QWidget> load(const QByteArray& xml)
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

inline int countColour(const QImage& image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

// Whether the bubbles of participant 1 (on the right) are drawn: pixels of Color2 in the right
// half of the transcript and none in the left quarter.
struct Sides
{
    int left = 0, right = 0;
};

inline Sides sidesOf(QWidget* chat, QRgb colour)
{
    const QImage image = chat->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {countColour(image.copy(0, 0, image.width() / 4, image.height()), colour),
            countColour(image.copy(image.width() / 2, 0, image.width() / 2, image.height()), colour)};
}

} // namespace designer_test

/*
 * Registers the transcript control and four toolkit controls with Qt Designer. ChatDesignerPlugins
 * builds one ControlDesignerPlugin per description. Each description carries the class name, its
 * header, a tooltip, a flag set only for the panel, the XML Designer reads for a new instance, and
 * a factory that constructs the widget. Every plugin reports the same group and an empty icon.
 */
#include "designer/ChatDesignerPlugin.h"

#include "chat_view/ChatControl.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TPanel.h"

#include <QIcon>

#include <utility>

ControlDesignerPlugin::ControlDesignerPlugin(Description description, QObject* parent)
    : QObject(parent), FDescription(std::move(description))
{
}

QString ControlDesignerPlugin::group() const
{
    return QStringLiteral("Chat Transcript");
}

// An empty QIcon, so no control has a picture of its own.
QIcon ControlDesignerPlugin::icon() const
{
    return {};
}

namespace {

// The XML Designer reads for a new instance: a widget of the class with a name and a size,
// then the properties given (as <property> elements), and the Qt class it extends, which is
// the one app/ChatWindow.ui names for it (Designer warns when a form names another one).
QString instanceXml(const QString& className, const QString& extends, const QString& name, int width,
                    int height, const QString& properties = {})
{
    // %1 and %2 are filled in one call, which replaces both uses of %1. Each later arg fills the
    // lowest number left: width fills %3, height %4, then properties %5 and extends %6. Each
    // property line carries its own indentation and newline.
    return QStringLiteral(
               "<ui language=\"c++\">\n"
               " <widget class=\"%1\" name=\"%2\">\n"
               "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect></property>\n"
               "%5"
               " </widget>\n"
               " <customwidgets>\n"
               "  <customwidget><class>%1</class><extends>%6</extends></customwidget>\n"
               " </customwidgets>\n"
               "</ui>\n")
        .arg(className, name)
        .arg(width)
        .arg(height)
        .arg(properties, extends);
}

template <typename Control>
std::function<QWidget*(QWidget*)> factory()
{
    // Builds the widget under the parent Designer passes and returns it to the caller.
    return [](QWidget* parent) -> QWidget* { return new Control(parent); };
}

} // namespace

ChatDesignerPlugins::ChatDesignerPlugins(QObject* parent) : QObject(parent)
{
    // Only the transcript has a preset property, TabStop set to true.
    const QList<ControlDesignerPlugin::Description> controls = {
        {QStringLiteral("TChatControl"), QStringLiteral("chat_view/ChatControl.h"),
         QStringLiteral("A transcript of speech bubbles between two participants"), false,
         instanceXml(QStringLiteral("TChatControl"), QStringLiteral("QAbstractScrollArea"), QStringLiteral("ChatControl1"), 300, 200,
                     QStringLiteral("  <property name=\"TabStop\"><bool>true</bool></property>\n")),
         factory<TChatControl>()},
        {QStringLiteral("TPanel"), QStringLiteral("toolkit/TPanel.h"),
         QStringLiteral("A raised panel that holds other controls"), true,
         instanceXml(QStringLiteral("TPanel"), QStringLiteral("QFrame"), QStringLiteral("Panel1"), 185, 41), factory<TPanel>()},
        {QStringLiteral("TEdit"), QStringLiteral("toolkit/TEdit.h"),
         QStringLiteral("A one-line input box"), false,
         instanceXml(QStringLiteral("TEdit"), QStringLiteral("QLineEdit"), QStringLiteral("Edit1"), 121, 21), factory<TEdit>()},
        {QStringLiteral("TLabeledEdit"), QStringLiteral("toolkit/TLabeledEdit.h"),
         QStringLiteral("A one-line input box with a label beside it"), false,
         instanceXml(QStringLiteral("TLabeledEdit"), QStringLiteral("QLineEdit"), QStringLiteral("LabeledEdit1"), 121, 21),
         factory<TLabeledEdit>()},
        {QStringLiteral("TButton"), QStringLiteral("toolkit/TButton.h"), QStringLiteral("A push button"),
         false, instanceXml(QStringLiteral("TButton"), QStringLiteral("QPushButton"), QStringLiteral("Button1"), 75, 25), factory<TButton>()},
    };
    // Each plugin is parented to this object, so Qt deletes them together with it.
    for (const auto& control : controls)
        FPlugins.append(new ControlDesignerPlugin(control, this));
}

#include "toolkit/PanelAccessible.h"

#include "toolkit/ContainerAccessible.h"
#include "toolkit/ListScrollBarAccessible.h"

#include <QScrollBar>
#include <QWidget>

namespace {

QAccessibleInterface* panelFactory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TPanel"))
        return new ContainerAccessible(widget, QAccessible::Pane);
    if (className == QLatin1String("TForm"))
        // The role Qt gives any top-level widget: a reader then says the window's title alone
        // when it is activated again, as for any Qt program.
        return new ContainerAccessible(widget, QAccessible::Client);
    if (className == QLatin1String("QScrollBar")) {
        auto* bar = static_cast<QScrollBar*>(widget);
        if (ListScrollBarAccessible::ListOf(bar) != nullptr)
            return new ListScrollBarAccessible(bar);
    }
    return nullptr;
}

} // namespace

void PanelAccessible::InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(panelFactory);
        return true;
    }();
    (void)installed;
}

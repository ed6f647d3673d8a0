#include "toolkit/PanelAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* panelFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TPanel") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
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

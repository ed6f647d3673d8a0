#include "platform/ReadingFlow.h"

#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QList>
#include <QMetaObject>
#include <QPointer>

// The wire form of a relation set, AT-SPI's a(ua(so)): for each relation its type and the
// objects it points to, each as the bus name of the program that has it and its object path.
struct ReadingFlowObjectRef
{
    QString Service;
    QDBusObjectPath Path;
};

struct ReadingFlowRelation
{
    unsigned Type = 0;
    QList<ReadingFlowObjectRef> Targets;
};

Q_DECLARE_METATYPE(ReadingFlowObjectRef)
Q_DECLARE_METATYPE(ReadingFlowRelation)

static QDBusArgument& operator<<(QDBusArgument& argument, const ReadingFlowObjectRef& ref)
{
    argument.beginStructure();
    argument << ref.Service << ref.Path;
    argument.endStructure();
    return argument;
}

static const QDBusArgument& operator>>(const QDBusArgument& argument, ReadingFlowObjectRef& ref)
{
    argument.beginStructure();
    argument >> ref.Service >> ref.Path;
    argument.endStructure();
    return argument;
}

static QDBusArgument& operator<<(QDBusArgument& argument, const ReadingFlowRelation& relation)
{
    argument.beginStructure();
    argument << relation.Type << relation.Targets;
    argument.endStructure();
    return argument;
}

static const QDBusArgument& operator>>(const QDBusArgument& argument, ReadingFlowRelation& relation)
{
    argument.beginStructure();
    argument >> relation.Type >> relation.Targets;
    argument.endStructure();
    return argument;
}

namespace {

// Where Qt's bridge is: its connection to the accessibility bus and the path under which it
// answers for every object (Qt 6.4's names, which a newer Qt may change: then the step is
// simply not put in place).
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString AccessibleInterfaceName = QStringLiteral("org.a11y.atspi.Accessible");

constexpr unsigned RelationFlowsTo = 10;
constexpr unsigned RelationFlowsFrom = 11;

QString PathOf(QAccessibleInterface* iface)
{
    return ObjectsPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(iface));
}

QAccessibleInterface* InterfaceAt(const QString& path)
{
    if (!path.startsWith(ObjectsPath + QLatin1Char('/')))
        return nullptr;
    bool ok = false;
    const uint id = QStringView(path).mid(ObjectsPath.size() + 1).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

class FlowStep : public QDBusVirtualObject
{
public:
    explicit FlowStep(QDBusVirtualObject* bridge) : FBridge(bridge) {}

    QString introspect(const QString& path) const override
    {
        return FBridge ? FBridge->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (!FBridge)
            return false;
        if (message.type() == QDBusMessage::MethodCallMessage && message.member() == QLatin1String("GetRelationSet")
            && message.interface() == AccessibleInterfaceName) {
            QAccessibleInterface* iface = InterfaceAt(message.path());
            auto* part = iface != nullptr && iface->isValid() ? dynamic_cast<ReadingFlowPart*>(iface) : nullptr;
            if (part != nullptr) {
                connection.send(message.createReply(QVariant::fromValue(Relations(iface, *part, connection))));
                return true;
            }
        }
        return FBridge->handleMessage(message, connection);
    }

private:
    static QList<ReadingFlowRelation> Relations(QAccessibleInterface* iface, const ReadingFlowPart& part,
                                               const QDBusConnection& connection)
    {
        QList<ReadingFlowRelation> relations;
        const QString service = connection.baseService();
        for (const auto& [target, relation] : iface->relations()) {
            const unsigned type = ReadingFlow::AtSpiRelation(relation);
            if (target != nullptr && type != 0)
                relations.append({type, {{service, QDBusObjectPath(PathOf(target))}}});
        }
        // Last: asking for the neighbours may release the object asked about.
        const auto [before, after] = part.FlowNeighbours();
        if (after != nullptr)
            relations.append({RelationFlowsTo, {{service, QDBusObjectPath(PathOf(after))}}});
        if (before != nullptr)
            relations.append({RelationFlowsFrom, {{service, QDBusObjectPath(PathOf(before))}}});
        return relations;
    }

    QPointer<QDBusVirtualObject> FBridge;
};

bool gPosted = false;
// The step, once in place: it lives as long as the program, as Qt's bridge does.
FlowStep* gStep = nullptr;

void InstallNow()
{
    gPosted = false;
    if (gStep != nullptr)
        return;
    QDBusConnection connection(BridgeConnection);
    if (!connection.isConnected())
        return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(ObjectsPath));
    if (bridge == nullptr)
        return;
    qDBusRegisterMetaType<ReadingFlowObjectRef>();
    qDBusRegisterMetaType<QList<ReadingFlowObjectRef>>();
    qDBusRegisterMetaType<ReadingFlowRelation>();
    qDBusRegisterMetaType<QList<ReadingFlowRelation>>();
    // It answers in the bridge's thread.
    auto* step = new FlowStep(bridge);
    step->moveToThread(bridge->thread());
    connection.unregisterObject(ObjectsPath);
    if (connection.registerVirtualObject(ObjectsPath, step, QDBusConnection::SubPath)) {
        gStep = step;
    } else {
        // Put the bridge back as it was.
        connection.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
        delete step;
    }
}

} // namespace

void ReadingFlow::Install()
{
    if (gStep != nullptr || gPosted || QCoreApplication::instance() == nullptr)
        return;
    gPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &InstallNow, Qt::QueuedConnection);
}

unsigned ReadingFlow::AtSpiRelation(QAccessible::Relation relation)
{
    // Qt's Label relation points at the object's label: the object is "labelled by" it.
    if (relation == QAccessible::Label)
        return 2;
    if (relation == QAccessible::Labelled)
        return 1;
    if (relation == QAccessible::Controller)
        return 4;
    if (relation == QAccessible::Controlled)
        return 3;
    return 0;
}

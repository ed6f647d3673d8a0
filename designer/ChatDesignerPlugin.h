#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

#include <functional>

// One control as Qt Designer sees it: its class, header, group in the widget box, whether it
// holds other controls, the XML of a new instance, and how to create one.
class ControlDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    struct Description
    {
        QString className;
        QString includeFile;
        QString toolTip;
        bool container = false;
        // The XML of a new instance: its name and size, and the properties it starts with.
        QString domXml;
        std::function<QWidget*(QWidget* parent)> create;
    };

    ControlDesignerPlugin(Description description, QObject* parent);

    QString name() const override { return FDescription.className; }
    QString group() const override;
    QString toolTip() const override { return FDescription.toolTip; }
    QString whatsThis() const override { return FDescription.toolTip; }
    QString includeFile() const override { return FDescription.includeFile; }
    QIcon icon() const override;
    bool isContainer() const override { return FDescription.container; }
    QWidget* createWidget(QWidget* parent) override { return FDescription.create(parent); }
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    QString domXml() const override { return FDescription.domXml; }

private:
    Description FDescription;
    bool FInitialized = false;
};

// The plugin Designer loads: TChatControl, and TPanel, TEdit, TLabeledEdit and TButton from the
// class library.
class ChatDesignerPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit ChatDesignerPlugins(QObject* parent = nullptr);

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FPlugins; }

private:
    QList<QDesignerCustomWidgetInterface*> FPlugins;
};

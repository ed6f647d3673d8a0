/*
 * Declares the panel widget, whose Align and TabOrder properties are not stored in the panel but
 * read and written through ControlLayout for this widget. ShowCaption and Caption are held as
 * fields, and their setters repaint the panel. Every property has a change signal.
 */
#pragma once

#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"

#include <QFrame>

// A raised panel in the button face colour that holds other controls.
class CHAT_EXPORT TPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(toolkit::TAlign Align READ Align WRITE SetAlign NOTIFY alignChanged)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder NOTIFY tabOrderChanged)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption NOTIFY showCaptionChanged)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption NOTIFY captionChanged)

public:
    explicit TPanel(QWidget* AOwner = nullptr);

    // Both accessors pass the panel itself, so the values follow this widget wherever
    // ControlLayout keeps them.
    TAlign Align() const { return ControlLayout::Align(this); }
    void SetAlign(TAlign Value) { ControlLayout::SetAlign(this, Value); }
    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

Q_SIGNALS:
    // Align and TabOrder changed (ControlLayout emits them).
    void alignChanged(toolkit::TAlign align);
    void tabOrderChanged(int order);
    void showCaptionChanged(bool showCaption);
    void captionChanged(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption is on by default, but since it starts empty, nothing is drawn until Caption is
    // set.
    bool FShowCaption = true;
    QString FCaption;
};

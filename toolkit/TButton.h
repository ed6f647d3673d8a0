#pragma once

#include "toolkit/ControlLayout.h"

#include <QPushButton>

// A push button. Click comes after the button is pressed and released.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TButton(QWidget* AOwner = nullptr);

    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }

signals:
    void Click(QObject* Sender);
};

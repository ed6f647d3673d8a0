#pragma once

#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"
#include "toolkit/TForm.h"

#include <QPushButton>

#include <functional>

// A push button. OnClick runs after the button is pressed and released; the form binds it to
// the handler named by the OnClick property of the layout resource.
class CHAT_EXPORT TButton : public QPushButton, public IEventProperties
{
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder NOTIFY tabOrderChanged)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption NOTIFY captionChanged)
    Q_PROPERTY(QString OnClick READ OnClickHandler WRITE SetOnClickHandler)

public:
    explicit TButton(QWidget* AOwner = nullptr);

    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);
    QString OnClickHandler() const { return FOnClickHandler; }
    void SetOnClickHandler(const QString& Value) { FOnClickHandler = Value; }

    std::function<void(QObject* Sender)> OnClick;
    void BindEventHandlers(TForm& Form) override;

Q_SIGNALS:
    // TabOrder changed (ControlLayout emits it).
    void tabOrderChanged(int order);
    void captionChanged(const QString& caption);

private:
    QString FOnClickHandler;
};

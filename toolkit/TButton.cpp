/*
 * Binds a push button's clicked signal to OnClick, binds OnClick by name to a form's handler, and
 * emits captionChanged only when the caption text actually changes.
 */
#include "toolkit/TButton.h"

#include "toolkit/TApplication.h"

TButton::TButton(QWidget* AOwner) : QPushButton(AOwner)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!OnClick)
            return;
        // An exception from OnClick goes to the application's error box rather than on into Qt's
        // signal code.
        try {
            OnClick(this);
        } catch (...) {
            TApplication::HandleEscapedException();
        }
    });
}

void TButton::BindEventHandlers(TForm& Form)
{
    if (FOnClickHandler.isEmpty())
        return;
    const QMetaMethod method = Form.EventHandler(FOnClickHandler, "(QObject*)");
    OnClick = [&Form, method](QObject* Sender) {
        method.invoke(&Form, Qt::DirectConnection, Q_ARG(QObject*, Sender));
    };
}

void TButton::SetCaption(const QString& Value)
{
    if (Value == text())
        return;
    setText(Value);
    Q_EMIT captionChanged(Value);
}

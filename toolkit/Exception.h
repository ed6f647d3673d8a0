#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The root of the class library's exceptions. An exception that escapes an event handler
// travels to the application's message loop, which shows Message in the error box.
//
// No exception crosses a Qt frame. Qt's code is not written to be unwound through, so every
// place where Qt calls into the class library catches what the code below it throws and hands
// it to TApplication::HandleEscapedException, which shows it from the loop once the handler has
// unwound. Those places are:
//   - TCustomControl::event and TCustomControl::viewportEvent: every event of a control and of
//     its client area, paints, keys, clicks and the wheel included;
//   - the slot behind TButton's clicked signal, around OnClick;
//   - TEdit::keyPressEvent, around OnKeyPress;
//   - the queued call in TApplication that shows the error box.
// A form's handlers bound by TForm::BindEventHandlers are called through QMetaMethod::invoke, so
// an exception from one of them unwinds through that call and the moc's qt_static_metacall on
// its way to the control's catch: the one crossing of Qt code the library allows, and a direct
// call that delivers no event on the way. TApplication::notify catches as well, but only as a
// last resort: what reaches it has already crossed Qt's event delivery. Code that connects a slot
// or a timer's callback of its own catches the same way.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

#pragma once

#include "toolkit/Export.h"

#include <QString>
#include <QByteArray>
#include <exception>

// The root of the class library's exceptions. An exception that escapes an event handler
// travels to the application's message loop, which shows Message in the error box.
//
// No exception crosses a Qt frame. Qt's code is not written to be unwound through, so each
// place where Qt calls code that may throw (a control's paint, key, click and wheel steps, and
// the program's handlers behind them) catches what it throws and hands it to
// TApplication::HandleEscapedException, which shows it from the loop once the handler has
// unwound. Those places are:
//   - TCustomControl::event and TCustomControl::viewportEvent: every event of a control and of
//     its client area, paints, keys, clicks and the wheel included;
//   - the slot behind TButton's clicked signal, around OnClick;
//   - TEdit::keyPressEvent, around OnKeyPress;
//   - the queued call in TApplication that shows the error box.
// A form's handlers bound by TForm::BindEventHandlers are called through QMetaMethod::invoke, so
// an exception from one of them unwinds through that call and the moc's qt_static_metacall on
// its way to the control's catch: the one crossing of Qt code the library allows, a direct call
// that delivers no event on the way. The rest of the library's event code (TForm's and
// ControlLayout's event handling) runs none of the program's handlers and can fail only by
// running out of memory; TApplication::notify catches that as a last resort, after it has
// crossed Qt's event delivery. Code that connects a slot or a timer's callback of its own
// catches the same way.
class CHAT_EXPORT Exception : public std::exception
{
public:
    explicit Exception(QString message) : FMessage(std::move(message)) {}

    const QString& Message() const noexcept { return FMessage; }
    // The message in UTF-8, made when first asked for: the class library reads Message, and a
    // message may hold a text of millions of characters.
    const char* what() const noexcept override
    {
        if (FUtf8.isNull()) {
            try {
                FUtf8 = FMessage.toUtf8();
            } catch (...) {
                return "Out of memory";
            }
        }
        return FUtf8.constData();
    }

private:
    QString FMessage;
    mutable QByteArray FUtf8;
};

#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The root of the class library's exceptions. An exception that escapes an event handler
// travels to the application's message loop, which shows Message in the error box.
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

#include "toolkit/SysUtils.h"

#include "toolkit/EConvertError.h"

#include <QLocale>

#include <cstdint>
#include <utility>

namespace {

[[noreturn]] void raiseNotAnInteger(const QString& text)
{
    // Made in one piece: a text of millions of characters is copied once, not once for each
    // part added to it.
    const QLatin1StringView quotes("''");
    const QLatin1StringView rest("'' is not a valid integer value");
    QString message;
    message.reserve(quotes.size() + text.size() + rest.size());
    message.append(quotes).append(text).append(rest);
    throw EConvertError(std::move(message));
}

int decimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

int StrToInt(const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();

    while (p != end && *p == u' ')
        ++p;

    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }

    bool hexadecimal = false;
    if (p != end && (*p == u'$' || *p == u'x' || *p == u'X')) {
        hexadecimal = true;
        ++p;
    } else if (end - p >= 2 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        hexadecimal = true;
        p += 2;
    }

    if (p == end)
        raiseNotAnInteger(text);

    std::uint32_t magnitude = 0;
    if (hexadecimal) {
        // The value is read as 32 unsigned bits; a ninth significant digit is an error, while
        // any number of leading zeros is not.
        for (; p != end; ++p) {
            const int digit = hexDigit(*p);
            if (digit < 0 || magnitude > 0x0FFFFFFFu)
                raiseNotAnInteger(text);
            magnitude = magnitude << 4 | static_cast<std::uint32_t>(digit);
        }
    } else {
        // The largest magnitude is that of -2147483648. Checking before each step keeps the
        // accumulator from overflowing however many digits follow.
        const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
        for (; p != end; ++p) {
            const int digit = decimalDigit(*p);
            if (digit < 0 || magnitude > (limit - static_cast<std::uint32_t>(digit)) / 10)
                raiseNotAnInteger(text);
            magnitude = magnitude * 10 + static_cast<std::uint32_t>(digit);
        }
    }

    // Negation and the conversion to int both wrap modulo 2^32, which is what makes "$FFFFFFFF"
    // read as -1 and "-$80000000" as -2147483648.
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<int>(bits);
}

QString FormatCount(qint64 value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

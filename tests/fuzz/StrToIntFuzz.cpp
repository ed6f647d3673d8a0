// StrToInt against a reference reader of the same grammar, built differently (the whole text
// split into sign, prefix and digits, the magnitude saturated in 64 bits): every text must give
// the same value, or be refused by both with the same EConvertError message. Any other
// exception, or a disagreement, aborts the run.
//
// The grammar (toolkit/SysUtils.h and the unit tests of tests/unit/toolkit):
//   text    = " "* sign? (decimal | hex)
//   sign    = "+" | "-"
//   decimal = digit+                      value in -2147483648 ... 2147483647
//   hex     = ("0x" | "0X" | "$" | "x" | "X") hexdigit+
//                                         at most 8 significant digits, taken as 32 bits and
//                                         negated modulo 2^32 after a "-"
// Only ASCII digits and letters count; nothing may follow the digits.
#include "toolkit/EConvertError.h"
#include "toolkit/SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The fuzz input as UTF-16: a byte below 0xF0 is the Latin-1 character of that code (so that
// mutations easily make digits, signs, prefixes and spaces), and a byte from 0xF0 up takes the
// next two bytes as any UTF-16 code unit, surrogates and NUL included.
std::u16string decode(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0xF0 || i + 2 >= size) {
            text.push_back(static_cast<char16_t>(data[i]));
        } else {
            text.push_back(static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]));
            i += 2;
        }
    }
    return text;
}

int valueOfDigit(char16_t c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'z')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        v = c - u'A' + 10;
    return v < base ? v : -1;
}

// The reference reader: the value, or nothing for a text that is not an integer.
std::optional<std::int32_t> referenceRead(const std::u16string& text)
{
    std::size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    std::int64_t sign = 1;
    if (text[i] == u'+' || text[i] == u'-') {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    const std::u16string rest = text.substr(i);
    int base = 10;
    std::size_t digitsFrom = 0;
    if (rest.rfind(u"0x", 0) == 0 || rest.rfind(u"0X", 0) == 0) {
        base = 16;
        digitsFrom = 2;
    } else if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        base = 16;
        digitsFrom = 1;
    }
    const std::u16string digits = rest.substr(digitsFrom);
    if (digits.empty())
        return std::nullopt;

    // The magnitude, saturated well above 32 bits so that no digit count can overflow it.
    constexpr std::int64_t kSaturated = std::int64_t(1) << 40;
    std::int64_t magnitude = 0;
    for (char16_t c : digits) {
        const int d = valueOfDigit(c, base);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * base + d;
        if (magnitude > kSaturated)
            magnitude = kSaturated;
    }

    if (base == 10) {
        const std::int64_t value = sign * magnitude;
        if (value < -2147483648LL || value > 2147483647LL)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (magnitude > 0xFFFFFFFFLL)
        return std::nullopt;
    // 32 bits, negated modulo 2^32: the result is the two's-complement reading of the bits.
    const std::uint32_t bits = static_cast<std::uint32_t>(sign < 0 ? (std::int64_t(1) << 32) - magnitude : magnitude);
    return bits >= 0x80000000u ? static_cast<std::int32_t>(std::int64_t(bits) - (std::int64_t(1) << 32))
                               : static_cast<std::int32_t>(bits);
}

[[noreturn]] void fail(const char* what, const std::u16string& text)
{
    std::fprintf(stderr, "StrToInt disagrees with the reference: %s\ntext (%zu units):", what, text.size());
    for (char16_t c : text)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::u16string text = decode(data, size);
    // Every unit as it stands (QString::fromUtf16 would drop a leading byte order mark).
    const QString qtext(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
    const std::optional<std::int32_t> expected = referenceRead(text);

    std::optional<int> actual;
    try {
        actual = StrToInt(qtext);
    } catch (const EConvertError& error) {
        const QString message = QStringLiteral("''") + qtext + QStringLiteral("'' is not a valid integer value");
        if (error.Message() != message)
            fail("the error's message does not quote the text", text);
    } catch (...) {
        fail("an exception other than EConvertError", text);
    }

    if (expected.has_value() != actual.has_value())
        fail(expected ? "refused a valid integer" : "accepted a text that is not an integer", text);
    if (expected && *expected != *actual) {
        std::fprintf(stderr, "expected %d, got %d\n", *expected, *actual);
        fail("a different value", text);
    }
    return 0;
}

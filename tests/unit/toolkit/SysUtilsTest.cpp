/*
 * Checks two text helpers: StrToInt, which reads a decimal or hexadecimal 32-bit integer or throws
 * EConvertError, and ErrorBoxText, which decides whether a message shown in an error box gets a
 * closing full stop. Each test walks a table of cases in a loop and wraps each case in
 * SCOPED_TRACE, so a failure names its input. Every rejected text must raise EConvertError, with
 * both Message() and what() giving the text between doubled single quotes.
 */
#include "toolkit/SysUtils.h"

#include "toolkit/EConvertError.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One table row: the text to read, and either the value StrToInt must return or no value when it
// must throw.
struct StrToIntCase
{
    QString text;
    std::optional<int> expected; // empty when the text is not an integer
};

// Decimal texts may have leading spaces and one sign and must fit in int, so 2147483648 is
// refused. Hex, after $, x, X, 0x or 0X, may fill 32 bits and is then read as two's complement:
// $FFFFFFFF is -1, $80000000 is the int minimum, and -$FFFFFFFF negates -1 to 1. A leading zero
// digit does not count towards the 32 bits, so $0FFFFFFFF still reads, but $100000000 is refused.
std::vector<StrToIntCase> strToIntCases()
{
    // The int minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int. Tab, no-break space, trailing characters, non-ASCII digits and an embedded NUL are all
    // refused.
    return {
        // Decimal.
        {u"0"_s, 0},
        {u"00"_s, 0},
        {u"-0"_s, 0},
        {u"1000"_s, 1000},
        {u"  42"_s, 42},
        {u"  -42"_s, -42},
        {u"+7"_s, 7},
        {u"-7"_s, -7},
        {u"0002147483647"_s, 2147483647},
        {u"-2147483648"_s, -2147483647 - 1},
        {u"2147483647"_s, 2147483647},
        {u"2147483648"_s, std::nullopt},
        {u"-2147483649"_s, std::nullopt},
        {u"4294967295"_s, std::nullopt},
        {u"4294967296"_s, std::nullopt},
        {u"99999999999"_s, std::nullopt},
        {u"-99999999999999999999999"_s, std::nullopt},

        // Hexadecimal.
        {u"$FF"_s, 255},
        {u"$ff"_s, 255},
        {u"xFF"_s, 255},
        {u"XFF"_s, 255},
        {u"0x1F"_s, 31},
        {u"0X1f"_s, 31},
        {u"$aBcDeF"_s, 0xABCDEF},
        {u"-$10"_s, -16},
        {u"+$10"_s, 16},
        {u"-0x10"_s, -16},
        {u"  $7FFFFFFF"_s, 2147483647},
        {u"$FFFFFFFF"_s, -1},
        {u"$80000000"_s, -2147483647 - 1},
        {u"-$80000000"_s, -2147483647 - 1},
        {u"-$FFFFFFFF"_s, 1},
        {u"$000000001"_s, 1},
        {u"$0FFFFFFFF"_s, -1},
        {u"$100000000"_s, std::nullopt},
        {u"$1FFFFFFFF"_s, std::nullopt},
        {u"$FFFFFFFFFFFFFFFF1"_s, std::nullopt},

        // Not integers.
        {u""_s, std::nullopt},
        {u" "_s, std::nullopt},
        {u"12 "_s, std::nullopt},
        {u"1,000"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"  -"_s, std::nullopt},
        {u"+-1"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"- 1"_s, std::nullopt},
        {u"$"_s, std::nullopt},
        {u"x"_s, std::nullopt},
        {u"0x"_s, std::nullopt},
        {u"-$"_s, std::nullopt},
        {u"$G"_s, std::nullopt},
        {u"0xg"_s, std::nullopt},
        {u"$-1"_s, std::nullopt},
        {u"$$1"_s, std::nullopt},
        {u"0$1"_s, std::nullopt},
        {u"1x"_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"\u0663"_s, std::nullopt},       // Arabic-Indic digit three
        {u"\uFF11\uFF12"_s, std::nullopt}, // fullwidth one, two
        {u"$\uFF21"_s, std::nullopt},      // fullwidth A
        {u"\t5"_s, std::nullopt},
        {u"\u00A05"_s, std::nullopt},      // no-break space
        {u"5\n"_s, std::nullopt},
        {QString::fromUtf16(u"1\0", 2), std::nullopt},
    };
}

// Quotes the text verbatim between doubled single quotes; quotes inside the text are not doubled.
QString notAnIntegerMessage(const QString& text)
{
    return QStringLiteral("''") + text + QStringLiteral("'' is not a valid integer value");
}

// Any exception type other than EConvertError escapes the loop, and gtest then fails the test.
TEST(StrToIntTest, ReadsEachTextOrRejectsIt)
{
    for (const StrToIntCase& c : strToIntCases()) {
        SCOPED_TRACE(("text: \"" + c.text + "\"").toStdString());
        if (c.expected) {
            EXPECT_EQ(StrToInt(c.text), *c.expected);
        } else {
            try {
                const int value = StrToInt(c.text);
                // Reached only when StrToInt returns for a text that must be refused.
                ADD_FAILURE() << "accepted as " << value;
            } catch (const EConvertError& error) {
                EXPECT_EQ(error.Message().toStdString(), notAnIntegerMessage(c.text).toStdString());
            }
        }
    }
}

struct MessageCase
{
    QString text;
    QString message;
};

TEST(StrToIntTest, ErrorMessageQuotesTheTextVerbatim)
{
    const MessageCase cases[] = {
        {u""_s, u"'''' is not a valid integer value"_s},
        {u"abc"_s, u"''abc'' is not a valid integer value"_s},
        {u"it's"_s, u"''it's'' is not a valid integer value"_s},
        {u" 1 "_s, u"'' 1 '' is not a valid integer value"_s},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            StrToInt(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message().toStdString(), c.message.toStdString());
            // what() must carry the same message as Message(), encoded as UTF-8.
            EXPECT_STREQ(error.what(), c.message.toUtf8().constData());
        }
    }
}

struct ErrorBoxCase
{
    QString message;
    QString shown;
};

// A full stop is added only when the last character's code is above that of the full stop itself
// (0x2E). So '/' (0x2F), '?' and 'é' get one, while ',', '-', ')', '!', quotes and a space (all
// below 0x2E) do not, nor does '.' itself. An empty message stays empty.
TEST(ErrorBoxTextTest, AddsFullStopAfterCodesAboveFullStop)
{
    const ErrorBoxCase cases[] = {
        {u""_s, u""_s},
        {u"abc"_s, u"abc."_s},
        {u"done."_s, u"done."_s},
        {u"ok!"_s, u"ok!"_s},
        {u"(x)"_s, u"(x)"_s},
        {u"x)"_s, u"x)"_s},
        {u"what?"_s, u"what?."_s},
        {u"Out of memory"_s, u"Out of memory."_s},
        {u"''abc'' is not a valid integer value"_s, u"''abc'' is not a valid integer value."_s},
        {u"''abc''"_s, u"''abc''"_s},
        {u"say \"hi\""_s, u"say \"hi\""_s},
        {u"trailing "_s, u"trailing "_s},
        {u"\u00E9"_s, u"\u00E9."_s},
        {u"a-"_s, u"a-"_s},
        {u"a,"_s, u"a,"_s},
        {u"a/"_s, u"a/."_s},
        {u"a0"_s, u"a0."_s},
        {u"AZ"_s, u"AZ."_s},
        {u"."_s, u"."_s},
        {u"/"_s, u"/."_s},
    };
    for (const ErrorBoxCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ErrorBoxText(c.message).toStdString(), c.shown.toStdString());
    }
}

} // namespace

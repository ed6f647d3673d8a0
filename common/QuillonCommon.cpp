#include "common/QuillonCommon.h"

#include "toolkit/Random.h"

namespace {

// Constant-initialised, so it reads false until the seeding object below has been constructed.
bool seededAtStartup = false;

// Seeds the generator while statics are being initialised. RandSeed is constant-initialised,
// so this does not depend on the order in which the statics of other files are initialised.
struct StartupSeeding
{
    StartupSeeding()
    {
        Randomize();
        seededAtStartup = true;
    }
};

const StartupSeeding startupSeeding;

} // namespace

QString RandomString(int MinLen, int MaxLen)
{
    const int length = RandomRange(MinLen, MaxLen);
    if (length <= 0)
        return QString();

    // One allocation for the whole text; the characters are written in place.
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    for (int i = 0; i < length; ++i)
        out[i] = QChar(static_cast<char16_t>(RandomRange(65, 90)));
    return result;
}

bool QuillonCommonSeededAtStartup()
{
    return seededAtStartup;
}

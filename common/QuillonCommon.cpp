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
    RandomRangeSeries(65, 90, static_cast<std::size_t>(length),
                      [out](std::size_t i, int letter) { out[i] = QChar(static_cast<char16_t>(letter)); });
    return result;
}

bool QuillonCommonSeededAtStartup()
{
    return seededAtStartup;
}

#include "toolkit/Assert.h"

#include "toolkit/EAssertionFailed.h"

void RaiseAssertionFailed(const char* file, int line)
{
    // Built by concatenation rather than arg(), so a '%' in the file name stays as it is.
    throw EAssertionFailed(QStringLiteral("Assertion failed (") + QString::fromUtf8(file)
                           + QStringLiteral(", line ") + QString::number(line)
                           + QStringLiteral(")"));
}

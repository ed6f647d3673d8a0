/*
 * Checks text against a character limit at two points: before a box takes it (Admits), or
 * afterwards as the line edit's validator. It also builds the message for a refused text. validate
 * never answers Intermediate or Invalid. An over-long text is swapped for the remembered accepted
 * one, so the line edit always takes what it is handed back. Both paths tell OnRefused.
 */
#include "toolkit/LengthLimit.h"

#include "toolkit/SysUtils.h"

#include <algorithm>

bool LengthLimit::Admits(qsizetype held, qsizetype selected, qsizetype length) const
{
    // The selection is replaced, so it does not count. With held 10, selected 4, length 5 and
    // limit 10, the result is 11 > 10: refused, and OnRefused gets (5, 6).
    if (held - selected + length <= FLimit)
        return true;
    if (OnRefused)
        OnRefused(length, held - selected);
    return false;
}

QValidator::State LengthLimit::validate(QString& input, int& pos) const
{
    if (input.size() <= FLimit) {
        if (OnAccepted)
            OnAccepted(input);
        return Acceptable;
    }
    // Text that was not checked on its way in: the box keeps what it had.
    input = FAccepted;
    pos = std::min<int>(FAcceptedCursor, static_cast<int>(FAccepted.size()));
    // Only the truncated text reached the validator, so its true length is unknown, hence -1.
    if (OnRefused)
        OnRefused(-1, FAccepted.size());
    return Acceptable;
}

QString LengthLimit::Message(qsizetype length, qsizetype held, int limit)
{
    const QString most = QStringLiteral("the box holds at most %1 characters").arg(FormatCount(limit));
    if (length < 0)
        return QStringLiteral("The text is longer than %1 characters, and %2: it was not taken, "
                              "and the box keeps its text")
            .arg(FormatCount(limit), most);
    // A text over the limit on its own, or a box that holds nothing, needs no mention of what the
    // box already holds.
    if (length > limit || held == 0)
        return QStringLiteral("The text is %1 characters long, and %2: it was not taken, and the box "
                              "keeps its text")
            .arg(FormatCount(length), most);
    return QStringLiteral("The text is %1 characters long, the box already holds %2, and %3: it was "
                          "not taken, and the box keeps its text")
        .arg(FormatCount(length), FormatCount(held), most);
}

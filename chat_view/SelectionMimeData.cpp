/*
 * Offers only text/plain, and builds that text from the kept selection each time it is asked for.
 */
#include "chat_view/SelectionMimeData.h"

#include "chat_view/ChatControl.h"

namespace chat_view {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

SelectionMimeData::SelectionMimeData(TChatControl* control, const ChatSelection& selection, std::uint64_t rewriteCount)
    : FControl(control), FSelection(selection), FRewriteCount(rewriteCount)
{
}

bool SelectionMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == kPlainText;
}

QStringList SelectionMimeData::formats() const
{
    return {kPlainText};
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != kPlainText)
        return {};
    // A destroyed control leaves the QPointer null, and a changed rewrite count means the messages
    // were rewritten. Either case gives an empty string, while any other type gives an empty
    // QVariant.
    if (!FControl || FControl->Strings()->RewriteCount() != FRewriteCount)
        return QString();
    return FSelection.text(*FControl->Strings());
}

} // namespace chat_view

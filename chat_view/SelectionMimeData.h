#pragma once

#include "chat_view/ChatSelection.h"

#include <QMimeData>
#include <QPointer>

#include <cstdint>

class TChatControl;

namespace chat_view {

// The X11 primary selection of a transcript: its text made when another program asks for it,
// from the two ends of the selection as it was made, not copied beforehand. While the messages
// it was made from are as they were (messages appended since change nothing) it gives their
// text; once they are cleared or replaced, or the control is gone, it gives no text, as the
// selection it stood for is gone.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    SelectionMimeData(TChatControl* control, const ChatSelection& selection, std::uint64_t rewriteCount);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QPointer<TChatControl> FControl;
    ChatSelection FSelection;
    std::uint64_t FRewriteCount;
};

} // namespace chat_view

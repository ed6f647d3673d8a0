#pragma once

#include "toolkit/Export.h"
#include "toolkit/TEdit.h"

#include <QLabel>

// An edit box with a label beside it. The label belongs to the edit box's parent and follows
// the box wherever it moves.
class CHAT_EXPORT TLabeledEdit : public TEdit
{
    Q_OBJECT
    Q_PROPERTY(QString EditLabelCaption READ EditLabelCaption WRITE SetEditLabelCaption NOTIFY editLabelCaptionChanged)
    Q_PROPERTY(TLabelPosition LabelPosition READ LabelPosition WRITE SetLabelPosition NOTIFY labelPositionChanged)
    Q_PROPERTY(int LabelSpacing READ LabelSpacing WRITE SetLabelSpacing NOTIFY labelSpacingChanged)
    Q_PROPERTY(QSize EditLabelSize READ EditLabelSize WRITE SetEditLabelSize)

public:
    enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
    Q_ENUM(TLabelPosition)

    explicit TLabeledEdit(QWidget* AOwner = nullptr);

    QLabel* EditLabel() const { return FLabel; }
    QString EditLabelCaption() const { return FLabel->text(); }
    void SetEditLabelCaption(const QString& Value);
    TLabelPosition LabelPosition() const { return FPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int LabelSpacing() const { return FSpacing; }
    void SetLabelSpacing(int Value);
    QSize EditLabelSize() const { return FLabel->size(); }
    void SetEditLabelSize(const QSize& Value);

Q_SIGNALS:
    // The label's caption, position or spacing changed. (Its size is the label's own geometry.)
    void editLabelCaptionChanged(const QString& caption);
    void labelPositionChanged(TLabeledEdit::TLabelPosition position);
    void labelSpacingChanged(int spacing);

protected:
    bool event(QEvent* event) override;

private:
    void PlaceLabel();

    QLabel* FLabel;
    TLabelPosition FPosition = lpAbove;
    int FSpacing = 3;
};

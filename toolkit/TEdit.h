#pragma once

#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"
#include "toolkit/TForm.h"

#include <QLineEdit>

#include <functional>

// A single-line edit box. Each typed character, Enter included (as character 13), is first
// offered to OnKeyPress, whose handler may replace it; character 0 swallows the key. The form
// binds OnKeyPress to the handler named by the property of the same name. The box takes
// text of any length.
//
// Setting the text, or clearing it, forgets the box's undo history, as an edit control's text
// being set does: Ctrl+Z cannot bring back what was there, and a posted paste of a million
// characters leaves nothing of itself behind in the box's history.
class CHAT_EXPORT TEdit : public QLineEdit, public IEventProperties
{
    Q_OBJECT
    Q_PROPERTY(toolkit::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly)
    Q_PROPERTY(QString OnKeyPress READ OnKeyPressHandler WRITE SetOnKeyPressHandler)

public:
    explicit TEdit(QWidget* AOwner = nullptr);

    TAnchors Anchors() const { return ControlLayout::Anchors(this); }
    void SetAnchors(TAnchors Value) { ControlLayout::SetAnchors(this, Value); }
    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    QString Text() const { return text(); }
    // Sets the text and forgets the undo history, giving back the memory it held: a paste of a
    // million characters is a million undo steps, about 16 MB that Qt's line edit would keep for
    // the next edits once emptied.
    void SetText(const QString& Value);
    // Empties the box and forgets its undo history as SetText does (QLineEdit::clear keeps the
    // history, with an undoable deletion of every character added to it).
    void Clear() { SetText(QString()); }
    QString TextHint() const { return placeholderText(); }
    // The hint also names the box for assistive technology, unless the box has a name of its own
    // or a label that names it.
    void SetTextHint(const QString& Value);
    // Only digits can be typed; pasted text is taken as it is.
    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool Value) { FNumbersOnly = Value; }

    QString OnKeyPressHandler() const { return FOnKeyPressHandler; }
    void SetOnKeyPressHandler(const QString& Value) { FOnKeyPressHandler = Value; }

    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    void BindEventHandlers(TForm& Form) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // Whether the hint names the box; a box with a label of its own is named by the label.
    bool FHintNamesBox = true;

private:
    int FTag = 0;
    bool FNumbersOnly = false;
    QString FOnKeyPressHandler;
};

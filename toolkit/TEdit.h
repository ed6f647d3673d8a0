#pragma once

#include "toolkit/ControlLayout.h"
#include "toolkit/Export.h"
#include "toolkit/LengthLimit.h"
#include "toolkit/TForm.h"

#include <QLineEdit>

#include <functional>

// A single-line edit box. Each typed character, Enter included (as character 13), is first
// offered to OnKeyPress, whose handler may replace it; character 0 swallows the key. The form
// binds OnKeyPress to the handler named by the property of the same name.
//
// The box holds at most MaxLength characters, DefaultMaxLength unless set. A paste (keys, menu,
// middle button), a drop or an input method's text that would take it past them is refused as a
// whole, with an error box that says how long the text was and what the limit is, and the box
// keeps what it held; a character typed at the limit beeps. A text set another way (by the
// program or by assistive technology) is refused the same way (LengthLimit).
//
// A box holding a long text paints without measuring the whole text again (LineEditPaint), so
// that the blinks of its caret cost little whatever it holds, colour emoji included; and while
// it lays its text out again after any change of it (LineEditRelayout: from a key, an input
// method, a paste, a drop, the menu, SetText or assistive technology), the colour emoji font
// keeps the measures of its glyphs (ColourGlyphMetrics), so that each emoji's picture is not
// decoded again at every key.
//
// Setting the text, or clearing it, forgets the box's undo history, as an edit control's text
// being set does: Ctrl+Z cannot bring back what was there, and a posted paste of a million
// characters leaves nothing of itself behind in the box's history.
class LineEditRelayout;

class CHAT_EXPORT TEdit : public QLineEdit, public IEventProperties
{
    Q_OBJECT
    Q_PROPERTY(toolkit::TAnchors Anchors READ Anchors WRITE SetAnchors NOTIFY anchorsChanged)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder NOTIFY tabOrderChanged)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag NOTIFY tagChanged)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint NOTIFY textHintChanged)
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly NOTIFY numbersOnlyChanged)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength NOTIFY maxLengthChanged)
    Q_PROPERTY(QString OnKeyPress READ OnKeyPressHandler WRITE SetOnKeyPressHandler)

public:
    // The most characters a box holds unless told otherwise. Qt's line edit lays out its whole
    // text as one line at every key, so what a box holds decides how quickly the window answers
    // while it is typed into: with 16,384 characters a typed key, a backspace, the menu's Delete
    // or a text set by assistive technology costs 6 to 90 ms on a busy machine (load 30 to 34 on
    // 8 cores) in any script, colour emoji included (a twentieth of what Qt's line edit costs
    // with them), a move of the caret 1 to 22 ms (the most with colour emoji) and a blink of the
    // caret under 1 ms (13 ms with colour emoji)
    // (./build/bench/paste-bench --length 16385 --no-baseline, bench/PasteBench.cpp). No real
    // message comes near it: it is four times what common chat services take in one message
    // and seven times the longest of Debian's fortunes.
    static constexpr int DefaultMaxLength = 16384;

    explicit TEdit(QWidget* AOwner = nullptr);

    TAnchors Anchors() const { return ControlLayout::Anchors(this); }
    void SetAnchors(TAnchors Value) { ControlLayout::SetAnchors(this, Value); }
    int TabOrder() const { return ControlLayout::TabOrder(this); }
    void SetTabOrder(int Value) { ControlLayout::SetTabOrder(this, Value); }
    int Tag() const { return FTag; }
    void SetTag(int Value);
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
    void SetNumbersOnly(bool Value);
    // The most characters the box holds; 0 for as many as a string holds.
    int MaxLength() const { return FLimit->Limit() == LengthLimit::kMaximum ? 0 : FLimit->Limit(); }
    void SetMaxLength(int Value);

    // Pastes the clipboard's text at the caret, or refuses it as a whole if the box cannot hold
    // it; the paste of the keys and of the context menu.
    void Paste();

    QString OnKeyPressHandler() const { return FOnKeyPressHandler; }
    void SetOnKeyPressHandler(const QString& Value) { FOnKeyPressHandler = Value; }

    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    void BindEventHandlers(TForm& Form) override;

Q_SIGNALS:
    // Anchors and TabOrder changed (ControlLayout emits them). Text's change is QLineEdit's
    // textChanged.
    void anchorsChanged(toolkit::TAnchors anchors);
    void tabOrderChanged(int order);
    void tagChanged(int tag);
    void textHintChanged(const QString& textHint);
    void numbersOnlyChanged(bool numbersOnly);
    void maxLengthChanged(int maxLength);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A long text is painted in time proportional to what is in view (LineEditPaint).
    void paintEvent(QPaintEvent* event) override;

    // Whether the hint names the box; a box with a label of its own is named by the label.
    bool FHintNamesBox = true;

private:
    // Whether the box may take text of length characters in place of its selection; shows why
    // not when it may not.
    bool Admits(qsizetype length);
    void ShowRefusal(qsizetype length, qsizetype held);

    LineEditRelayout* FRelayout;
    LengthLimit* FLimit;
    int FTag = 0;
    bool FNumbersOnly = false;
    QString FOnKeyPressHandler;
};

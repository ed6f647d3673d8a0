#include "toolkit/TEdit.h"

#include "toolkit/ColourGlyphMetrics.h"
#include "toolkit/ETextTooLong.h"
#include "toolkit/LineEditHistory.h"
#include "toolkit/LineEditPaint.h"
#include "toolkit/LineEditRelayout.h"
#include "toolkit/TApplication.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleOptionFrame>

TEdit::TEdit(QWidget* AOwner) : QLineEdit(AOwner), FRelayout(new LineEditRelayout(this)), FLimit(new LengthLimit(this))
{
    FLimit->OnRefused = [this](qsizetype length, qsizetype held) { ShowRefusal(length, held); };
    // Every change of the text is checked by the limit before the line edit lays it out.
    FLimit->OnAccepted = [this](const QString& text) { FRelayout->Expect(text); };
    setValidator(FLimit);
    SetMaxLength(DefaultMaxLength);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { FLimit->Remember(text, cursorPosition()); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) { FLimit->Remember(text(), position); });
}

void TEdit::SetMaxLength(int Value)
{
    const int before = MaxLength();
    FLimit->SetLimit(Value <= 0 ? LengthLimit::kMaximum : Value);
    setMaxLength(FLimit->LineEditMaximum());
    if (MaxLength() != before)
        Q_EMIT maxLengthChanged(MaxLength());
}

void TEdit::SetTag(int Value)
{
    if (Value == FTag)
        return;
    FTag = Value;
    Q_EMIT tagChanged(Value);
}

void TEdit::SetNumbersOnly(bool Value)
{
    if (Value == FNumbersOnly)
        return;
    FNumbersOnly = Value;
    Q_EMIT numbersOnlyChanged(Value);
}

bool TEdit::Admits(qsizetype length)
{
    return FLimit->Admits(text().size(), selectedText().size(), length);
}

void TEdit::ShowRefusal(qsizetype length, qsizetype held)
{
    // Shown from the loop, as an exception that escaped a handler is; without the application
    // object (in Designer) the box only beeps.
    if (!Application) {
        QApplication::beep();
        return;
    }
    try {
        throw ETextTooLong(LengthLimit::Message(length, held, FLimit->Limit()));
    } catch (...) {
        TApplication::HandleEscapedException();
    }
}

void TEdit::Paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!isReadOnly() && Admits(pasted.size()))
        paste();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's Paste is the box's own, which checks the length first. The line edit's menu
    // names its items only by their captions, which it translates in its own context.
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &TEdit::Paste);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection, where the system has one.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()
        && !FLimit->Admits(text().size(), 0, QGuiApplication::clipboard()->text(QClipboard::Selection).size())) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    if (!isReadOnly() && event->mimeData() && !FLimit->Admits(text().size(), 0, event->mimeData()->text().size())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const qsizetype replaced = event->replacementLength() > 0 ? event->replacementLength() : selectedText().size();
    if (!event->commitString().isEmpty() && !FLimit->Admits(text().size(), replaced, event->commitString().size())) {
        event->accept();
        return;
    }
    // The line edit lays out the text with the input method's text in it before it checks the
    // change, and again for a text that is still being composed, which it does not check.
    const ColourGlyphMetrics kept(font());
    QLineEdit::inputMethodEvent(event);
}

void TEdit::SetText(const QString& Value)
{
    setText(Value);
    // setText has emptied the history; this gives back its storage.
    ReleaseEmptiedUndoHistory(*this);
}

void TEdit::paintEvent(QPaintEvent* event)
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    if (!PaintLongLineEdit(*this, panel))
        QLineEdit::paintEvent(event);
}

void TEdit::SetTextHint(const QString& Value)
{
    const bool namedByHint = accessibleName().isEmpty() || accessibleName() == placeholderText();
    const bool changed = Value != placeholderText();
    setPlaceholderText(Value);
    if (FHintNamesBox && namedByHint)
        setAccessibleName(Value);
    if (changed)
        Q_EMIT textHintChanged(Value);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (event->text().size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
             && event->text().at(0) != QChar(0x7F))
        key = event->text().at(0); // Delete types no character
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    if (OnKeyPress) {
        try {
            OnKeyPress(this, key);
        } catch (...) {
            event->accept(); // the key's handling ends with the exception
            TApplication::HandleEscapedException();
            return;
        }
    }
    if (key.isNull()) {
        event->accept(); // swallowed
        return;
    }
    if (FNumbersOnly && key.isPrint() && !(key >= u'0' && key <= u'9')) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (key.unicode() != 13 && key.isPrint() && text().size() - selectedText().size() >= FLimit->Limit()) {
        QApplication::beep(); // the box is full
        event->accept();
        return;
    }
    if (key.unicode() == 13 || key == event->text().at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler replaced the character: type the replacement instead.
    QKeyEvent replaced(event->type(), 0, event->modifiers(), QString(key), event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TEdit::BindEventHandlers(TForm& Form)
{
    if (FOnKeyPressHandler.isEmpty())
        return;
    const QMetaMethod method = Form.EventHandler(FOnKeyPressHandler, "(QObject*,QChar&)");
    OnKeyPress = [&Form, method](QObject* Sender, QChar& Key) {
        method.invoke(&Form, Qt::DirectConnection, Q_ARG(QObject*, Sender), QGenericArgument("QChar&", &Key));
    };
}

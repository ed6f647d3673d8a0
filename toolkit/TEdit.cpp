#include "toolkit/TEdit.h"

#include "toolkit/LineEditHistory.h"
#include "toolkit/TApplication.h"

#include <QApplication>
#include <QKeyEvent>

#include <limits>

TEdit::TEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::SetText(const QString& Value)
{
    setText(Value);
    // setText has emptied the history; this gives back its storage.
    ReleaseEmptiedUndoHistory(*this);
}

void TEdit::SetTextHint(const QString& Value)
{
    const bool namedByHint = accessibleName().isEmpty() || accessibleName() == placeholderText();
    setPlaceholderText(Value);
    if (FHintNamesBox && namedByHint)
        setAccessibleName(Value);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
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

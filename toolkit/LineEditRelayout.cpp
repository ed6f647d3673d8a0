#include "toolkit/LineEditRelayout.h"

#include "toolkit/ColourGlyphMetrics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#if CHAT_EDIT_KEEPS_COLOUR_METRICS
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>
#endif

LineEditRelayout::LineEditRelayout(QLineEdit* Edit) : QObject(Edit), FEdit(Edit)
{
    // Made with the line edit, before anyone else connects to it, so that the keeping ends
    // before any other handler of these signals runs.
    connect(Edit, &QLineEdit::textChanged, this, &LineEditRelayout::Done);
    connect(Edit, &QLineEdit::cursorPositionChanged, this, &LineEditRelayout::Done);
    connect(Edit, &QLineEdit::selectionChanged, this, &LineEditRelayout::Done);
#if CHAT_EDIT_KEEPS_COLOUR_METRICS
    // The line control says first that the layout is done, right after it, and its signals
    // are not blocked with the line edit's. After a change of its text it always ends by
    // telling either that the caret moved or where input methods find it.
    if (QWidgetLineControl* control = QLineEditPrivate::get(Edit)->control) {
        connect(control, &QWidgetLineControl::displayTextChanged, this, &LineEditRelayout::Done);
        connect(control, &QWidgetLineControl::textChanged, this, &LineEditRelayout::Done);
        connect(control, &QWidgetLineControl::cursorPositionChanged, this, &LineEditRelayout::Done);
        connect(control, &QWidgetLineControl::updateMicroFocus, this, &LineEditRelayout::Done);
    }
#endif
}

LineEditRelayout::~LineEditRelayout()
{
    Done();
}

void LineEditRelayout::Expect(const QString& Text)
{
    if (FKept || !ColourGlyphMetrics::Available() || FEdit->echoMode() != QLineEdit::Normal || !DiffersFromShown(Text))
        return;
    FKept = std::make_unique<ColourGlyphMetrics>(FEdit->font());
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

void LineEditRelayout::Done()
{
    if (!FKept)
        return;
    FKept.reset();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool LineEditRelayout::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        Done();
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

bool LineEditRelayout::DiffersFromShown(const QString& Text) const
{
    const QString shown = FEdit->displayText();
    if (Text.size() != shown.size())
        return true;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i] != shown[i] && shown[i] != u' ')
            return true;
    return false;
}

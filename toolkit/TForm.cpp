/*
 * Carries out a form's behaviour on Qt's widget events. The constructor paints the background from
 * the colour, forwards window-title changes as captionChanged, and installs the form as an
 * application-wide event filter, which the destructor removes. The filter sends wheel input aimed
 * anywhere in the form to its focused widget. The first Show orders the tab chain and arranges the
 * controls, and a Show or activation with nothing focused focuses the first visible, enabled tab
 * stop. Font signals compare against the last notified name and height, so each fires only on a
 * real change.
 */
#include "toolkit/TForm.h"

#include "toolkit/ControlLayout.h"
#include "toolkit/Exception.h"
#include "toolkit/PanelAccessible.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

// The notified values start at the current font, so a later FontChange emits only when the name or
// height really differ from these.
TForm::TForm(QWidget* AOwner) : QWidget(AOwner), FNotifiedFontName(FontName()), FNotifiedFontHeight(FontHeight())
{
    ApplyColor();
    connect(this, &QWidget::windowTitleChanged, this, &TForm::captionChanged);
    qApp->installEventFilter(this);
    PanelAccessible::InstallFactory();
}

TForm::~TForm()
{
    qApp->removeEventFilter(this);
}

void TForm::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    ApplyColor();
    Q_EMIT colorChanged(ColorAsQColor());
}

void TForm::ApplyColor()
{
    // A system colour has every bit of clSystemColor set and becomes a background role that
    // follows the palette; any other colour is written into the palette's Window colour.
    if ((FColor & clSystemColor) == clSystemColor) {
        setBackgroundRole(SystemColorRole(FColor));
    } else {
        QPalette p = palette();
        p.setColor(QPalette::Window, ColorToQColor(FColor, p));
        setPalette(p);
        setBackgroundRole(QPalette::Window);
    }
    setAutoFillBackground(true);
}

void TForm::SetFontName(const QString& Value)
{
    QFont f = font();
    f.setFamily(Value);
    setFont(f);
}

void TForm::SetFontHeight(int Value)
{
    QFont f = font();
    // Negative heights give their magnitude and others are clamped to at least 1: -12 and 12 both
    // give 12 px, and 0 gives 1.
    f.setPixelSize(Value < 0 ? -Value : std::max(Value, 1));
    setFont(f);
}

void TForm::SetConstraintsMinWidth(int Value)
{
    if (Value == FMinOuterWidth)
        return;
    FMinOuterWidth = Value;
    UpdateMinimumWidth();
    Q_EMIT constraintsMinWidthChanged(Value);
}

void TForm::NotifyFontChange()
{
    if (FontName() != FNotifiedFontName) {
        FNotifiedFontName = FontName();
        Q_EMIT fontNameChanged(FNotifiedFontName);
    }
    if (FontHeight() != FNotifiedFontHeight) {
        FNotifiedFontHeight = FontHeight();
        Q_EMIT fontHeightChanged(FNotifiedFontHeight);
    }
}

void TForm::UpdateMinimumWidth()
{
    // The constraint is on the outer width; Qt's minimum is on the client area.
    const int frame = std::max(0, frameGeometry().width() - geometry().width());
    // Example: a constraint of 400 with an outer width of 416 around a 400-wide client gives a
    // frame of 16 and a minimum of 384.
    setMinimumWidth(std::max(0, FMinOuterWidth - frame));
}

static void collectTabStops(const QWidget* parent, QList<QWidget*>& stops)
{
    QList<QWidget*> children;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow())
            children.append(w);
    }
    // stable_sort keeps siblings with equal TabOrder in child order, and each widget is listed
    // before its descendants; a widget without TabFocus is skipped but its children are still
    // searched.
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return ControlLayout::TabOrder(a) < ControlLayout::TabOrder(b);
    });
    for (QWidget* w : children) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops.append(w);
        collectTabStops(w, stops);
    }
}

QMetaMethod TForm::EventHandler(const QString& Name, const char* Parameters) const
{
    // Normalising lets spellings such as "QObject *" match the signature the meta-object stores.
    const QByteArray signature = QMetaObject::normalizedSignature((Name.toUtf8() + Parameters).constData());
    const int index = metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        throw Exception(QStringLiteral("Method '%1' not found").arg(Name));
    return metaObject()->method(index);
}

void TForm::BindEventHandlers()
{
    for (QObject* component : findChildren<QObject*>()) {
        if (auto* events = dynamic_cast<IEventProperties*>(component))
            events->BindEventHandlers(*this);
    }
}

QList<QWidget*> TForm::TabStops() const
{
    QList<QWidget*> stops;
    collectTabStops(this, stops);
    return stops;
}

void TForm::ApplyTabOrder()
{
    const QList<QWidget*> stops = TabStops();
    // Links each stop to the next; with fewer than two stops nothing changes.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TForm::FocusFirstTabStop()
{
    if (focusWidget())
        return;
    for (QWidget* w : TabStops()) {
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Tab order and arrangement happen only on the first Show, before the base class handles
        // it.
        if (!FShownOnce) {
            FShownOnce = true;
            ApplyTabOrder();
            ControlLayout::Arrange(this);
        }
        break;
    case QEvent::WindowActivate:
        FocusFirstTabStop();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    // These can change the frame's width, so the client minimum is worked out again.
    case QEvent::WinIdChange:
        UpdateMinimumWidth();
        break;
    default:
        break;
    }
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Show)
        FocusFirstTabStop();
    else if (event->type() == QEvent::FontChange)
        NotifyFontChange();
    return result;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel goes to the focused control, whatever is under the pointer.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this)
        return false;
    QWidget* focused = focusWidget();
    if (!focused) {
        return true; // nothing has the focus: nothing scrolls
    }
    // A wheel already over the focused widget or inside it is delivered unchanged.
    if (focused == target || focused->isAncestorOf(target))
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // The copy keeps every property of the wheel but maps its position into the focused widget;
    // returning true drops the original.
    QWheelEvent redirected(focused->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(focused, &redirected);
    return true;
}

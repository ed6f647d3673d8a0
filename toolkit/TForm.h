#pragma once

#include "toolkit/Export.h"
#include "toolkit/TColor.h"

#include <QMetaMethod>
#include <QWidget>

class TForm;

// A component with event properties: properties such as OnClick that name a handler of its form.
// Each control class that has them binds them itself, when its form asks.
class CHAT_EXPORT IEventProperties
{
public:
    // Binds each event property that names a handler to Form's handler of that name (see
    // TForm::EventHandler); an empty one stays unbound.
    virtual void BindEventHandlers(TForm& Form) = 0;

protected:
    ~IEventProperties() = default;
};

// A top-level window. Its colour fills its client area; its font is its controls' font unless
// they set their own. It hands wheel input to its focused control, whatever is under the pointer,
// gives the focus to its first tab stop when it is first shown without a focused control, and
// keeps its outer width at least ConstraintsMinWidth.
class CHAT_EXPORT TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption NOTIFY captionChanged)
    Q_PROPERTY(QColor Color READ ColorAsQColor WRITE SetColor RESET ResetColor NOTIFY colorChanged)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int ConstraintsMinWidth READ ConstraintsMinWidth WRITE SetConstraintsMinWidth NOTIFY constraintsMinWidthChanged)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName NOTIFY fontNameChanged)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight NOTIFY fontHeightChanged)

public:
    explicit TForm(QWidget* AOwner = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }
    // The colour of the client area: as TColor (0x00BBGGRR, or a system colour, which follows the
    // palette), or as QColor, which is drawn opaque (its alpha is not used). Reset gives the
    // default, the system colour clBtnFace.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    void SetColor(const QColor& Value) { SetColor(QColorToColor(Value)); }
    void SetColor(Qt::GlobalColor Value) { SetColor(QColor(Value)); }
    QColor ColorAsQColor() const { return ColorToQColor(FColor, palette()); }
    void ResetColor() { SetColor(clBtnFace); }
    int ClientWidth() const { return width(); }
    void SetClientWidth(int Value) { resize(Value, height()); }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int Value) { resize(width(), Value); }
    int ConstraintsMinWidth() const { return FMinOuterWidth; }
    void SetConstraintsMinWidth(int Value);

    QString FontName() const { return font().family(); }
    void SetFontName(const QString& Value);
    // The font's height in pixels, given negative as the character height without leading.
    int FontHeight() const { return -font().pixelSize(); }
    void SetFontHeight(int Value);

    // Binds each component's event properties (OnClick, OnKeyPress) to the form's handlers of
    // those names: every component that has IEventProperties binds its own. A name the form has
    // no handler for is an error.
    void BindEventHandlers();
    // The form's handler called Name taking Parameters, e.g. "(QObject*)". Event properties call
    // it straight through the meta-object, with no signal delivery in between: an exception from
    // the handler unwinds through QMetaMethod::invoke and the moc's qt_static_metacall, and no
    // further Qt code, to the catch of the control that called it (see Exception.h). A name the
    // form has no such handler for raises Exception.
    QMetaMethod EventHandler(const QString& Name, const char* Parameters) const;

    // The controls in tab order: depth first, siblings by their TabOrder.
    QList<QWidget*> TabStops() const;
    // Orders Qt's focus chain by the controls' TabOrder.
    void ApplyTabOrder();

Q_SIGNALS:
    // The properties changed (not when one is set to what it is). Caption's follows the window
    // title, FontName's and FontHeight's the form's font, however they were changed. ClientWidth
    // and ClientHeight are the form's size, which its resize events tell.
    void colorChanged(const QColor& color);
    void captionChanged(const QString& caption);
    void constraintsMinWidthChanged(int width);
    void fontNameChanged(const QString& name);
    void fontHeightChanged(int height);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateMinimumWidth();
    // Fills the client area with Color.
    void ApplyColor();
    // After a change of the form's font: the signals of what of it changed.
    void NotifyFontChange();
    void FocusFirstTabStop();

    TColor FColor = clBtnFace;
    int FMinOuterWidth = 0;
    bool FShownOnce = false;
    QString FNotifiedFontName;
    int FNotifiedFontHeight;
};

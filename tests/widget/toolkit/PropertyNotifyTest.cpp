// The class library's properties tell of their changes through their NOTIFY signals, as Qt's own
// do: one signal per change, with the new value, none when a value is set again; and the form's
// Color is a colour, as Designer's colour picker gives it.
#include "toolkit/TButton.h"
#include "toolkit/TCustomControl.h"
#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TPanel.h"

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct NotifyCase
{
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    const char* property;
    QVariant first;  // differs from the default
    QVariant second; // differs from first
};

void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name; }

template <typename Control>
std::function<QWidget*(QWidget*)> make()
{
    return [](QWidget* parent) -> QWidget* { return new Control(parent); };
}

QVariant align(toolkit::TAlign value) { return QVariant::fromValue(value); }
QVariant anchors(toolkit::TAnchors value) { return QVariant::fromValue(value); }

const NotifyCase kCases[] = {
    {"CustomControlAlign", make<TCustomControl>(), "Align", align(toolkit::alTop), align(toolkit::alClient)},
    {"CustomControlAnchors", make<TCustomControl>(), "Anchors", anchors(toolkit::akLeft | toolkit::akRight),
     anchors(toolkit::akBottom)},
    {"CustomControlTabOrder", make<TCustomControl>(), "TabOrder", 3, 0},
    {"CustomControlTabStop", make<TCustomControl>(), "TabStop", true, false},
    {"PanelAlign", make<TPanel>(), "Align", align(toolkit::alBottom), align(toolkit::alNone)},
    {"PanelTabOrder", make<TPanel>(), "TabOrder", 1, 2},
    {"EditAnchors", make<TEdit>(), "Anchors", anchors(toolkit::akRight | toolkit::akBottom), anchors(toolkit::akTop)},
    {"EditTabOrder", make<TEdit>(), "TabOrder", 4, 7},
    {"ButtonTabOrder", make<TButton>(), "TabOrder", 2, 9},
    {"PanelShowCaption", make<TPanel>(), "ShowCaption", false, true},
    {"PanelCaption", make<TPanel>(), "Caption", QStringLiteral("Панель"), QStringLiteral("لوحة")},
    {"EditTag", make<TEdit>(), "Tag", 1, 2},
    {"EditTextHint", make<TEdit>(), "TextHint", QStringLiteral("Напишите сообщение"), QStringLiteral("写一条消息")},
    {"EditNumbersOnly", make<TEdit>(), "NumbersOnly", true, false},
    {"EditMaxLength", make<TEdit>(), "MaxLength", 100, 0},
    {"LabeledEditCaption", make<TLabeledEdit>(), "EditLabelCaption", QStringLiteral("Имя"), QStringLiteral("שם")},
    {"LabeledEditPosition", make<TLabeledEdit>(), "LabelPosition", QVariant::fromValue(TLabeledEdit::lpLeft),
     QVariant::fromValue(TLabeledEdit::lpBelow)},
    {"LabeledEditSpacing", make<TLabeledEdit>(), "LabelSpacing", 8, 0},
    {"ButtonCaption", make<TButton>(), "Caption", QStringLiteral("Создать"), QStringLiteral("生成")},
    {"FormColor", make<TForm>(), "Color", QColor(10, 20, 30), QColor(200, 100, 50)},
    {"FormCaption", make<TForm>(), "Caption", QStringLiteral("Беседа"), QStringLiteral("محادثة")},
    {"FormConstraintsMinWidth", make<TForm>(), "ConstraintsMinWidth", 380, 200},
    {"FormFontName", make<TForm>(), "FontName", QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")},
    {"FormFontHeight", make<TForm>(), "FontHeight", -11, -20},
};

class PropertyNotify : public ::testing::TestWithParam<NotifyCase>
{
};

TEST_P(PropertyNotify, OneSignalPerChangeWithTheNewValue)
{
    const NotifyCase& c = GetParam();
    QWidget parent;
    parent.resize(200, 100);
    QWidget* control = c.make(&parent);
    const QMetaObject* meta = control->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
    ASSERT_TRUE(property.isValid()) << c.property;
    ASSERT_TRUE(property.hasNotifySignal()) << c.property << " has no NOTIFY signal";
    ASSERT_NE(property.read(control), c.first) << "the case's first value is the default";
    ASSERT_NE(c.first, c.second);

    const QMetaMethod signal = property.notifySignal();
    QSignalSpy spy(control, signal);
    ASSERT_TRUE(spy.isValid());
    ASSERT_TRUE(property.write(control, c.first));
    ASSERT_EQ(spy.count(), 1) << "setting " << c.property;
    EXPECT_EQ(property.read(control), c.first);
    ASSERT_EQ(spy.at(0).size(), 1) << "the signal gives the new value";
    EXPECT_EQ(spy.at(0).at(0), c.first);

    // The same value again is no change.
    ASSERT_TRUE(property.write(control, c.first));
    EXPECT_EQ(spy.count(), 1) << "setting " << c.property << " to what it is";

    ASSERT_TRUE(property.write(control, c.second));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0), c.second);
    EXPECT_EQ(property.read(control), c.second);
}

INSTANTIATE_TEST_SUITE_P(Table, PropertyNotify, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NotifyCase>& info) { return std::string(info.param.name); });

// Every property the class library's controls declare for Designer changes only with a signal:
// a new one without NOTIFY fails here. Left out: what Qt's own signals and events already tell
// (an edit box's Text is QLineEdit's text, with textChanged; the form's ClientWidth and
// ClientHeight and a label's size are geometry, with resize events) and the names of event
// handlers (OnClick, OnKeyPress), which a form binds once when it is made.
TEST(PropertyNotifySweep, EveryPropertyOfTheControlsHasANotifySignal)
{
    const QSet<QString> toldOtherwise = {QStringLiteral("TEdit::Text"), QStringLiteral("TForm::ClientWidth"),
                                         QStringLiteral("TForm::ClientHeight"), QStringLiteral("TLabeledEdit::EditLabelSize"),
                                         QStringLiteral("TButton::OnClick"), QStringLiteral("TEdit::OnKeyPress")};
    int checked = 0;
    for (const QMetaObject* meta : {&TCustomControl::staticMetaObject, &TPanel::staticMetaObject, &TEdit::staticMetaObject,
                                    &TLabeledEdit::staticMetaObject, &TButton::staticMetaObject, &TForm::staticMetaObject}) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QString name = QString::fromLatin1(meta->className()) + QStringLiteral("::") + QString::fromLatin1(meta->property(i).name());
            if (toldOtherwise.contains(name))
                continue;
            EXPECT_TRUE(meta->property(i).hasNotifySignal()) << name.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 24);
}

TEST(PropertyNotifySweep, SettersOtherThanThePropertiesNotifyToo)
{
    TCustomControl control;
    QSignalSpy align(&control, &TCustomControl::alignChanged);
    QSignalSpy tabStop(&control, &TCustomControl::tabStopChanged);
    // The C++ setters, and ControlLayout's, which the setters call.
    control.SetAlign(toolkit::alRight);
    ControlLayout::SetAlign(&control, toolkit::alLeft);
    control.SetTabStop(true);
    control.SetTabStop(true);
    ASSERT_EQ(align.count(), 2);
    EXPECT_EQ(align.at(1).at(0).value<toolkit::TAlign>(), toolkit::alLeft);
    EXPECT_EQ(tabStop.count(), 1);
}

// The form's Color: a QColor as Designer and .ui files give it, a TColor from code, a system
// colour read as the palette has it, and Reset back to the button face; and what is set is the
// colour of the client area.
TEST(FormColor, QColorAndTColorAreOneColour)
{
    TForm form;
    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(form.property("Color").value<QColor>(), form.palette().color(QPalette::Button));
    QSignalSpy changed(&form, &TForm::colorChanged);

    form.SetColor(QColor(10, 200, 30, 100)); // alpha is not kept
    EXPECT_EQ(form.Color(), 0x1EC80A);
    EXPECT_EQ(form.property("Color").value<QColor>(), QColor(10, 200, 30));
    form.SetColor(0x1EC80A);
    EXPECT_EQ(changed.count(), 1);
    // Qt's named colours are colours, not numbers.
    form.SetColor(Qt::red);
    EXPECT_EQ(form.Color(), 0x0000FF);
    form.SetColor(clWindow);
    EXPECT_EQ(form.property("Color").value<QColor>(), form.palette().color(QPalette::Base));
    ASSERT_EQ(changed.count(), 3);

    const QMetaProperty color = form.metaObject()->property(form.metaObject()->indexOfProperty("Color"));
    EXPECT_EQ(color.metaType(), QMetaType::fromType<QColor>());
    ASSERT_TRUE(color.reset(&form));
    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(changed.count(), 4);
}

TEST(FormColor, WhatIsSetIsWhatIsDrawn)
{
    TForm form;
    form.resize(60, 40);
    const QImage before = form.grab().toImage();
    EXPECT_EQ(before.pixelColor(30, 20), form.palette().color(QPalette::Button));

    ASSERT_TRUE(form.setProperty("Color", QColor(250, 128, 114)));
    EXPECT_EQ(form.grab().toImage().pixelColor(30, 20), QColor(250, 128, 114));
    ASSERT_TRUE(form.setProperty("Color", QColor(70, 130, 180)));
    EXPECT_EQ(form.grab().toImage().pixelColor(5, 35), QColor(70, 130, 180));
}

} // namespace

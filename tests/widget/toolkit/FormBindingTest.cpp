// A form binds its components' event properties to its handlers of those names.
#include "toolkit/Exception.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"
#include "toolkit/TPanel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Form whose slots are the handlers the event properties name. Binding finds a slot by its name
// and parameter list, so renaming a slot or changing its parameters turns a working binding into a
// "not found" error.
class HandlerForm : public TForm
{
    Q_OBJECT

public:
    // Senders in the order their clicks arrived; the test compares the whole list, so order
    // counts.
    QList<QObject*> clicked;
    QList<QObject*> keyed;
    // Character the key handler writes over each pressed key; a null QChar makes the edit insert
    // nothing, as the nested-edit step checks.
    QChar replacement = u'x';

public slots:
    void ButtonClick(QObject* Sender) { clicked.append(Sender); }
    // Key is taken by reference so the handler can replace the character before the edit inserts
    // it.
    void EditKeyPress(QObject* Sender, QChar& Key)
    {
        keyed.append(Sender);
        Key = replacement;
    }
};

// A button and an edit box on the form, and another of each nested in a panel.
struct Components
{
    TButton* button;
    TButton* nestedButton;
    TEdit* edit;
    TEdit* nestedEdit;
};

// Each kind of control appears twice, once directly on the form and once inside a panel, so every
// test also covers controls below the form's direct children; the form owns them all through their
// parents.
Components addComponents(HandlerForm& form)
{
    auto* panel = new TPanel(&form);
    return {new TButton(&form), new TButton(panel), new TEdit(&form), new TEdit(panel)};
}

TEST(FormBinding, EventPropertiesCallTheNamedHandlersWithTheirSender)
{
    HandlerForm form;
    const Components c = addComponents(form);
    // Set as loading the layout resource sets them.
    for (TButton* b : {c.button, c.nestedButton})
        ASSERT_TRUE(b->setProperty("OnClick", QStringLiteral("ButtonClick")));
    for (TEdit* e : {c.edit, c.nestedEdit})
        ASSERT_TRUE(e->setProperty("OnKeyPress", QStringLiteral("EditKeyPress")));
    form.BindEventHandlers();
    form.show();

    // The nested button is clicked first, so the expected list checks the order of the clicks, not
    // the order the buttons were made in.
    c.nestedButton->click();
    c.button->click();
    EXPECT_EQ(form.clicked, (QList<QObject*>{c.nestedButton, c.button}));

    // The handler sees the key and may replace it.
    QTest::keyClicks(c.edit, QStringLiteral("ab"));
    // Each of "ab" is replaced by 'x', giving "xx", and the edit is recorded once per key.
    EXPECT_EQ(c.edit->Text(), QStringLiteral("xx"));
    form.replacement = QChar();
    QTest::keyClicks(c.nestedEdit, QStringLiteral("c"));
    EXPECT_EQ(c.nestedEdit->Text(), QString()) << "character 0 swallows the key";
    EXPECT_EQ(form.keyed, (QList<QObject*>{c.edit, c.edit, c.nestedEdit}));
}

TEST(FormBinding, AnEmptyPropertyBindsNothing)
{
    HandlerForm form;
    const Components c = addComponents(form);
    form.BindEventHandlers();
    // With no property set, each handler member stays empty, which its conversion to bool reports
    // as false.
    EXPECT_FALSE(c.button->OnClick);
    EXPECT_FALSE(c.nestedButton->OnClick);
    EXPECT_FALSE(c.edit->OnKeyPress);
    EXPECT_FALSE(c.nestedEdit->OnKeyPress);
}

TEST(FormBinding, AHandlerTheFormDoesNotHaveIsAnError)
{
    struct Case
    {
        const char* name;
        std::function<void(const Components&)> setHandler;
        QString message;
    };
    // The last two names exist on the form but have the other event's parameters, so they get the
    // same message as a name the form lacks.
    const Case cases[] = {
        {"unknown click handler", [](const Components& c) { c.nestedButton->SetOnClickHandler(QStringLiteral("Nope")); },
         QStringLiteral("Method 'Nope' not found")},
        {"unknown key handler", [](const Components& c) { c.edit->SetOnKeyPressHandler(QStringLiteral("Missing")); },
         QStringLiteral("Method 'Missing' not found")},
        // A handler with the wrong parameters is not the one the property names.
        {"key handler named for a click",
         [](const Components& c) { c.edit->SetOnKeyPressHandler(QStringLiteral("ButtonClick")); },
         QStringLiteral("Method 'ButtonClick' not found")},
        {"click handler named for a key",
         [](const Components& c) { c.button->SetOnClickHandler(QStringLiteral("EditKeyPress")); },
         QStringLiteral("Method 'EditKeyPress' not found")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HandlerForm form;
        const Components c = addComponents(form);
        test.setHandler(c);
        // Binding must throw Exception; returning normally is recorded as a failure.
        try {
            form.BindEventHandlers();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), test.message);
        }
    }
}

} // namespace

#include "FormBindingTest.moc"

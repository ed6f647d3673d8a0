// What a paste of any length costs the program's window, and what a box holding as much as it
// takes costs while it has the focus:
//
//     ./build/bench/paste-bench [--length CHARACTERS] [--no-baseline]
//
// - a paste of 10,000,000 characters (--length) into an input box and into the count box, from
//   the key to the refusal's message reaching the loop, against the same paste into a line edit
//   of Qt's own without a limit (--no-baseline leaves that out: it takes a minute or more);
// - the error box that says so, from its construction to its first paint;
// - Generate with the count box full (TEdit::DefaultMaxLength digits), from the click to the
//   conversion error's box painted, and that box for a count of 10,000,000 characters, which no
//   box holds but a program could pass to StrToInt;
// - a box holding one character less than TEdit::DefaultMaxLength with the focus, in several
//   scripts: one repaint of the whole box, one blink of the caret (a repaint of the caret's
//   rectangle, which is what the blink asks for), one typed character (at the start and at the
//   end), one backspace, one move of the caret by a character, the context menu's Delete of two
//   characters and the text set by assistive technology (each with the repaint it asks for),
//   against a line edit of Qt's own holding the same text with the focus (the box's own
//   paint against Qt's, and its layout after an edit, in which the colour emoji font keeps its
//   measures, against Qt's).
//
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another one, with the
// project's fonts unless FONTCONFIG_FILE names another configuration. Nothing fails on a figure.
#include "BenchSupport.h"

#include "app/ChatWindow.h"
#include "toolkit/EConvertError.h"
#include "toolkit/ErrorBox.h"
#include "toolkit/SysUtils.h"
#include "toolkit/TApplication.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TLabeledEdit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

using namespace bench;

namespace {

void say(const char* what)
{
    std::fprintf(stderr, "paste-bench: %s\n", what);
    std::fflush(stderr);
}

void processUntil(const std::function<bool()>& done, double seconds = 600)
{
    const auto start = Clock::now();
    while (!done() && secondsSince(start) < seconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Ctrl+V in box with the clipboard holding text: the seconds until the refusal's message reaches
// the loop (or, for a box that takes it, until the paste is done).
double pasteSeconds(QLineEdit* box, const QString& text, QStringList& messages)
{
    box->clear();
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    messages.clear();
    const auto start = Clock::now();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (qobject_cast<TEdit*>(box))
        processUntil([&] { return !messages.isEmpty(); });
    else
        QCoreApplication::processEvents();
    return secondsSince(start);
}

// The error box with message, from its construction until it has painted once.
double errorBoxSeconds(const QString& message)
{
    const auto start = Clock::now();
    ErrorBox box(QStringLiteral("chat-demo"), ErrorBoxText(message));
    box.show();
    box.repaint();
    QCoreApplication::processEvents();
    const double seconds = secondsSince(start);
    box.close();
    return seconds;
}

struct Script
{
    const char* name;
    const char* sample;
};

// Real phrases, repeated to fill a box.
const Script kScripts[] = {
    {"English", "The quick brown fox jumps over the lazy dog. "},
    {"Arabic", "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 \u0648\u0631\u062D\u0645\u0629 "
               "\u0627\u0644\u0644\u0647 "},
    {"Chinese", "\u4ECA\u5929\u5929\u6C14\u5F88\u597D\uFF0C\u6211\u4EEC\u53BB\u516C\u56ED\u6563\u6B65\u3002"},
    {"Hindi", "\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E, \u0906\u092A "
              "\u0915\u0948\u0938\u0947 \u0939\u0948\u0902? "},
    {"emoji", "\U0001F600\U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 "},
};

QString filled(const char* sample, int length)
{
    const QString unit = QString::fromUtf8(sample);
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.back() = u' ';
    return text;
}

// Clicks keys, in turn, in a box.
std::function<void(QLineEdit&)> clicks(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> clicked(keys);
    return [clicked](QLineEdit& box) {
        for (const auto& [key, modifiers] : clicked)
            QTest::keyClick(&box, key, modifiers);
    };
}

std::function<void(QLineEdit&)> click(Qt::Key key)
{
    return clicks({{key, Qt::NoModifier}});
}

// One edit of a focused box: what makes ready for it, the edit itself, which is timed with the
// repaint it asks for, and what takes it back.
struct TimedEdit
{
    const char* label;
    std::function<void(QLineEdit&)> before;
    std::function<void(QLineEdit&)> edit;
    std::function<void(QLineEdit&)> after;
};

// The box's context menu, opened in before and left open for edit to pick an item of.
QPointer<QMenu> openMenu;

void openContextMenu(QLineEdit& box)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &event);
    openMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void fromOpenMenu(const QString& caption)
{
    if (!openMenu)
        return;
    for (QAction* action : openMenu->actions())
        if (action->text().startsWith(caption) && action->isEnabled()) {
            action->trigger();
            break;
        }
    openMenu->close();
}

void setAccessibleText(QLineEdit& box, const QString& text)
{
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box))
        face->setText(QAccessible::Value, text);
}

// The edits timed in a focused box holding text (the caret at its start unless told otherwise),
// each taken back after it: a typed character, a backspace of a character typed before, a move
// of the caret by a character from the middle of the text (where a move reaches neither end), a
// character typed at the end (where one types most, with the view scrolled to it), two
// characters selected in the middle deleted with the context menu, and the text set by assistive
// technology (one character added at the end).
std::vector<TimedEdit> timedEdits(const QString& text)
{
    const auto none = [](QLineEdit&) {};
    const auto atStart = [](QLineEdit& box) { box.setCursorPosition(0); };
    const auto inTheMiddle = [middle = text.size() / 2](QLineEdit& box) { box.setCursorPosition(middle); };
    const auto atTheEnd = [](QLineEdit& box) { box.end(false); };
    return {
        {"typed character", atStart, click(Qt::Key_X), click(Qt::Key_Backspace)},
        {"backspace", clicks({{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_X, Qt::NoModifier}}), click(Qt::Key_Backspace),
         none},
        {"caret moved", inTheMiddle, click(Qt::Key_Right), click(Qt::Key_Left)},
        {"typed character at the end", atTheEnd, click(Qt::Key_X), click(Qt::Key_Backspace)},
        {"menu's Delete of two characters",
         [middle = text.size() / 2](QLineEdit& box) {
             box.setSelection(middle, 2);
             openContextMenu(box);
         },
         [](QLineEdit&) { fromOpenMenu(QLineEdit::tr("Delete")); },
         clicks({{Qt::Key_Z, Qt::ControlModifier}})},
        {"text set by assistive technology", none, [text](QLineEdit& box) { setAccessibleText(box, text + u'x'); },
         [text](QLineEdit& box) { setAccessibleText(box, text); }},
    };
}

Figure timedEdit(QLineEdit* box, const TimedEdit& timed, double budget)
{
    return repeat(
        [&] {
            timed.before(*box);
            box->repaint();
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            timed.edit(*box);
            box->repaint();
            const double seconds = secondsSince(start);
            timed.after(*box);
            QCoreApplication::processEvents();
            return seconds;
        },
        budget);
}

// A focused box holding text: one repaint, one blink (a repaint of the caret's rectangle, which
// is what the blink asks for), and each of timedEdits.
struct FocusedBoxFigures
{
    Figure repaint;
    Figure blink;
    std::vector<Figure> edits;
};

FocusedBoxFigures focusedBox(QLineEdit* box, const QString& text, const std::vector<TimedEdit>& edits, double budget)
{
    box->setText(text);
    box->setFocus();
    box->setCursorPosition(0);
    QCoreApplication::processEvents();
    FocusedBoxFigures figures;
    figures.repaint = repeat(
        [&] {
            const auto start = Clock::now();
            box->repaint();
            return secondsSince(start);
        },
        budget);
    figures.blink = repeat(
        [&] {
            const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-1, -1, 1, 1);
            const auto start = Clock::now();
            box->repaint(caret);
            return secondsSince(start);
        },
        budget);
    for (const TimedEdit& timed : edits)
        figures.edits.push_back(timedEdit(box, timed, budget));
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    int length = 10000000;
    bool withBaseline = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--length") == 0 && i + 1 < argc)
            length = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--no-baseline") == 0)
            withBaseline = false;
    }
    if (length <= TEdit::DefaultMaxLength) {
        std::fprintf(stderr, "usage: paste-bench [--length CHARACTERS] [--no-baseline]; the length must be more than %d\n",
                     TEdit::DefaultMaxLength);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef CHAT_FONTCONFIG_FILE
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", CHAT_FONTCONFIG_FILE);
#endif
    TApplication app(argc, argv);
    QStringList messages;
    Application->OnException = [&](const QString& message) { messages.append(message); };
    TForm4 form;
    form.show();
    form.activateWindow();
    QCoreApplication::processEvents();

    std::printf("paste-bench: %d cores, Qt %s, a box holds %s characters\n\n", QThread::idealThreadCount(), qVersion(),
                formatCount(TEdit::DefaultMaxLength).c_str());
    std::vector<Row> rows;
    const QString pasted(length, u'7');
    const std::string lengthText = formatCount(length);

    say("pastes");
    Figure baseline;
    if (withBaseline) {
        QLineEdit plain(&form);
        plain.setMaxLength(std::numeric_limits<int>::max());
        plain.setGeometry(form.Edit1->geometry());
        plain.show();
        baseline = repeat([&] { return pasteSeconds(&plain, pasted, messages); }, 0, 1);
        rows.push_back(timedRow("baseline: Qt's line edit takes the paste of " + lengthText, baseline, Figure(), "", 0));
    }
    const Figure edit = repeat([&] { return pasteSeconds(form.Edit1, pasted, messages); }, 5);
    const QString refusal = messages.value(0);
    rows.push_back(timedRow("paste of " + lengthText + " into an input box, refused", edit, baseline, "≤ 1 s", 1.0));
    const Figure count = repeat([&] { return pasteSeconds(form.LabeledEdit1, pasted, messages); }, 5);
    rows.push_back(timedRow("paste of " + lengthText + " into the count box, refused", count, baseline, "≤ 1 s", 1.0));
    const Figure refusalBox = repeat([&] { return errorBoxSeconds(refusal); }, 2);
    rows.push_back(timedRow("the refusal's error box, built and painted", refusalBox, Figure(), "≤ 1 s", 1.0));

    say("the count box's conversion error");
    const QString digits = filled("0123456789", TEdit::DefaultMaxLength);
    const Figure generate = repeat(
        [&] {
            form.LabeledEdit1->SetText(digits);
            messages.clear();
            const auto start = Clock::now();
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            processUntil([&] { return !messages.isEmpty(); });
            errorBoxSeconds(messages.value(0));
            return secondsSince(start);
        },
        3);
    rows.push_back(timedRow("Generate with " + formatCount(TEdit::DefaultMaxLength) + " digits: click to error box painted",
                            generate, Figure(), "≤ 1 s", 1.0));
    const QString longCount = filled("0123456789", length);
    QString longMessage;
    const Figure conversion = repeat(
        [&] {
            const auto start = Clock::now();
            try {
                StrToInt(longCount);
            } catch (const Exception& e) {
                longMessage = e.Message();
            }
            return secondsSince(start);
        },
        1, 3);
    rows.push_back(timedRow("StrToInt of " + lengthText + " digits: the conversion error and its message", conversion,
                            Figure(), "", 0));
    const Figure longBox = repeat([&] { return errorBoxSeconds(longMessage); }, 2, 3);
    rows.push_back(timedRow("StrToInt's error box for " + lengthText + " digits, built and painted", longBox, Figure(),
                            "≤ 1 s", 1.0));

    say("focused boxes");
    for (const Script& script : kScripts) {
        say(script.name);
        // One character short of full, so that a character can be typed.
        const int held = TEdit::DefaultMaxLength - 1;
        const QString text = filled(script.sample, held);
        const std::vector<TimedEdit> edits = timedEdits(text);
        const FocusedBoxFigures full = focusedBox(form.Edit1, text, edits, 0.5);
        form.Edit1->Clear();
        QLineEdit plain(&form);
        plain.setMaxLength(std::numeric_limits<int>::max());
        plain.setGeometry(form.Edit1->geometry());
        plain.show();
        const FocusedBoxFigures qts = focusedBox(&plain, text, edits, 0.5);
        const std::string what = std::string(script.name) + ", box holding " + formatCount(held);
        rows.push_back(timedRow(what + ": repaint", full.repaint, qts.repaint, "≤ 16 ms", 0.016));
        rows.push_back(timedRow(what + ": blink of the caret", full.blink, qts.blink, "≤ 16 ms", 0.016));
        for (std::size_t i = 0; i < edits.size(); ++i)
            rows.push_back(timedRow(what + ": " + edits[i].label, full.edits[i], qts.edits[i], "≤ 100 ms", 0.1));
    }
    Application->OnException = nullptr;

    printTable(rows);
    std::printf("\nThe baseline of the focused boxes is Qt's line edit holding the same text with the focus; that of "
                "the pastes, Qt's line edit taking the whole paste.\n");
    return 0;
}

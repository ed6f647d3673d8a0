// An edit box holding a long text paints without measuring all of it, and shows exactly what
// Qt's own line edit shows in its place: the same pixels, scrolled the same way, so that a click
// lands on the character under the pointer.
#include "toolkit/LineEditPaint.h"
#include "toolkit/TEdit.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Script
{
    const char* name;
    const char* sample;
};

// Real phrases (a pangram, a greeting, a proverb), repeated past the length from which the box
// paints on its own.
const Script kScripts[] = {
    {"English", "The quick brown fox jumps over the lazy dog. "},
    {"Russian", "\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
                "\u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 "
                "\u0431\u0443\u043B\u043E\u043A. "},
    {"Greek", "\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD "
              "\u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 \u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1. "},
    {"Arabic", "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 \u0648\u0631\u062D\u0645\u0629 "
               "\u0627\u0644\u0644\u0647 "},
    // Colour emoji: a face, a thumb with a skin tone, a family joined by U+200D (16 units).
    {"colour emoji", "\U0001F600\U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 "},
};

// A place in the middle of the texts below, between two of the emoji sample's repetitions.
constexpr int kMiddle = 16 * 63;

QString filled(const char* sample, int length)
{
    const QString unit = QString::fromUtf8(sample);
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.back() = u' ';
    return text;
}

// The box and a line edit of Qt's own side by side, alike in all but their paint.
struct Pair
{
    Pair()
    {
        QApplication::setCursorFlashTime(0); // the caret stays shown, for the pictures to compare
        window.resize(420, 80);
        box = new TEdit(&window);
        box->SetMaxLength(0);
        plain = new QLineEdit(&window);
        plain->setMaxLength(TEdit::DefaultMaxLength * 10);
        box->setGeometry(10, 10, 300, 24);
        plain->setGeometry(10, 44, 300, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~Pair() { QApplication::setCursorFlashTime(1000); }

    // Both boxes given the same state by step, each focused in turn and grabbed.
    void apply(const std::function<void(QLineEdit&)>& step)
    {
        for (QLineEdit* edit : {static_cast<QLineEdit*>(box), plain}) {
            edit->setFocus();
            QCoreApplication::processEvents();
            step(*edit);
            QCoreApplication::processEvents();
        }
    }
    QImage grab(QLineEdit* edit)
    {
        edit->setFocus();
        QCoreApplication::processEvents();
        return edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    TEdit* box = nullptr;
    QLineEdit* plain = nullptr;
};

struct State
{
    const char* name;
    std::function<void(QLineEdit&)> step;
};

const State kStates[] = {
    {"caret at the start", [](QLineEdit& e) { e.setCursorPosition(0); }},
    {"caret at the end", [](QLineEdit& e) { e.end(false); }},
    // From the end back into the middle: the view scrolls only as far as keeps the caret shown.
    {"caret moved back from the end", [](QLineEdit& e) {
         e.end(false);
         QCoreApplication::processEvents();
         e.repaint();
         for (int i = 0; i < 60; ++i)
             QTest::keyClick(&e, Qt::Key_Left);
     }},
    {"a selection", [](QLineEdit& e) {
         e.setCursorPosition(300);
         e.repaint();
         e.setSelection(290, 25);
     }},
    {"a typed character", [](QLineEdit& e) {
         e.setCursorPosition(400);
         e.repaint();
         QTest::keyClick(&e, Qt::Key_X);
     }},
    // Each edit lays the whole text out again, the box with its colour font keeping measures.
    {"characters typed in the middle", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         e.repaint();
         QTest::keyClicks(&e, QStringLiteral("ok"));
     }},
    {"a backspace in the middle", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         e.repaint();
         QTest::keyClick(&e, Qt::Key_Backspace);
         QTest::keyClick(&e, Qt::Key_Backspace);
     }},
};

} // namespace

TEST(EditPaint, ALongTextLooksAsInQtsLineEdit)
{
    if (!LongLineEditPaintAvailable())
        GTEST_SKIP() << "the box paints as Qt's line edit does with this build";
    for (const Script& script : kScripts) {
        for (const State& state : kStates) {
            SCOPED_TRACE(std::string(script.name) + ", " + state.name);
            Pair pair;
            const QString text = filled(script.sample, 2000);
            pair.apply([&](QLineEdit& e) { e.setText(text); });
            pair.apply(state.step);
            const QImage own = pair.grab(pair.box);
            const QImage qts = pair.grab(pair.plain);
            ASSERT_EQ(pair.box->text(), pair.plain->text());
            ASSERT_EQ(pair.box->cursorPosition(), pair.plain->cursorPosition());
            // The same pixels, and something drawn: the text's ink, not an empty frame.
            int differing = 0;
            int ink = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x) {
                    differing += own.pixel(x, y) != qts.pixel(x, y);
                    ink += qGray(own.pixel(x, y)) < 100;
                }
            EXPECT_GT(ink, 50);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(EditPaint, AClickLandsOnTheCharacterShownUnderThePointer)
{
    if (!LongLineEditPaintAvailable())
        GTEST_SKIP() << "the box paints as Qt's line edit does with this build";
    // The box keeps the line edit's scroll state as Qt's paint would: a click maps through it.
    Pair pair;
    const QString text = filled(kScripts[0].sample, 3000);
    pair.apply([&](QLineEdit& e) { e.setText(text); });
    pair.apply([](QLineEdit& e) {
        e.end(false);
        e.repaint();
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(&e, Qt::Key_Left);
        e.repaint();
    });
    ASSERT_GT(pair.box->cursorPosition(), 2900);
    for (const int x : {8, 60, 150, 290}) {
        SCOPED_TRACE(x);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(pair.box), pair.plain})
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, 12));
        EXPECT_EQ(pair.box->cursorPosition(), pair.plain->cursorPosition());
        EXPECT_GT(pair.box->cursorPosition(), 2800); // the click is in the scrolled view, near the end
    }
}

// Whatever changes an edit box's text (keys, pastes, the context menu, the program, an input
// method, assistive technology), the colour emoji font keeps the measures of the glyphs the box
// lays out for it, the text ends as in Qt's own line edit, and the font keeps nothing once the
// change is done, so that it draws in colour again.
#include "toolkit/ColourGlyphMetrics.h"
#include "toolkit/TEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QMenu>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QValidator>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Words of several scripts among emoji: a face, a thumb with a skin tone, a family joined by
// U+200D, a flag, a keycap.
const char* const kText = "See you \U0001F600\U0001F44D\U0001F3FD \u0434\u0440\u0443\u0437\u044C\u044F "
                          "\U0001F468\u200D\U0001F469\u200D\U0001F467 \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 "
                          "\U0001F1FA\U0001F1E6 \u0627\u0644\u0633\u0644\u0627\u0645 1\uFE0F\u20E3 \U0001F339 at eight";
// Typed, pasted and inserted: more emoji, one of them not in the text before.
const char* const kAdded = "\U0001F389\U0001F600";

// The pictures of text, laid out on one line in font, that a colour bitmap font gives (a U+200D
// left alone has a glyph of its own, which has no picture: the font is not asked to keep it).
std::vector<quint32> colourGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (raw.fontTable("CBDT").isEmpty() && raw.fontTable("sbix").isEmpty())
            continue;
        const QList<quint32> indexes = run.glyphIndexes();
        for (const quint32 glyph : indexes)
            if (!raw.boundingRect(glyph).isEmpty())
                glyphs.push_back(glyph);
    }
    return glyphs;
}

int held(const std::vector<quint32>& glyphs, const QFont& font)
{
    int count = 0;
    for (const quint32 glyph : glyphs)
        count += ColourGlyphMetrics::Holds(font, glyph);
    return count;
}

// Triggers the item of the box's context menu whose caption starts with caption.
void fromTheMenu(QLineEdit& edit, const QString& caption)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(caption))
            item = action;
    ASSERT_NE(item, nullptr) << "the menu has no " << caption.toStdString();
    ASSERT_TRUE(item->isEnabled()) << caption.toStdString();
    item->trigger();
    menu->close();
}

QAccessibleInterface* accessible(QLineEdit& edit)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&edit);
    EXPECT_NE(face, nullptr);
    EXPECT_NE(face->editableTextInterface(), nullptr);
    return face;
}

// The middle of the text, between two words.
constexpr int kMiddle = 30;

struct Path
{
    const char* name;
    std::function<void(QLineEdit&)> before; // sets the box up; the fonts may keep measures
    std::function<void(QLineEdit&)> change; // the change looked at
};

const Path kPaths[] = {
    {"a typed character", [](QLineEdit& e) { e.setCursorPosition(kMiddle); },
     [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_X); }},
    {"a backspace", [](QLineEdit& e) { e.setCursorPosition(kMiddle); },
     [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }},
    {"the Delete key", [](QLineEdit& e) { e.setCursorPosition(kMiddle); },
     [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Delete); }},
    {"Ctrl+Z", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         QTest::keyClick(&e, Qt::Key_X);
     },
     [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier); }},
    {"a paste of the keys", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         QGuiApplication::clipboard()->setText(QString::fromUtf8(kAdded));
     },
     [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
    {"the menu's Paste", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         QGuiApplication::clipboard()->setText(QString::fromUtf8(kAdded));
     },
     [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Paste")); }},
    {"the menu's Undo", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         e.insert(QString::fromUtf8(kAdded));
     },
     [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Undo")); }},
    {"the menu's Redo", [](QLineEdit& e) {
         e.setCursorPosition(kMiddle);
         e.insert(QString::fromUtf8(kAdded));
         e.undo();
     },
     [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("&Redo")); }},
    {"the menu's Cut", [](QLineEdit& e) { e.setSelection(kMiddle, 4); },
     [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("Cu&t")); }},
    {"the menu's Delete", [](QLineEdit& e) { e.setSelection(kMiddle, 4); },
     [](QLineEdit& e) { fromTheMenu(e, QLineEdit::tr("Delete")); }},
    {"the text set by the program", [](QLineEdit&) {},
     [](QLineEdit& e) { e.setText(QString::fromUtf8(kAdded) + e.text()); }},
    {"text inserted by the program", [](QLineEdit& e) { e.setCursorPosition(kMiddle); },
     [](QLineEdit& e) { e.insert(QString::fromUtf8(kAdded)); }},
    {"an input method's text", [](QLineEdit& e) { e.setCursorPosition(kMiddle); },
     [](QLineEdit& e) {
         QInputMethodEvent event;
         event.setCommitString(QString::fromUtf8(kAdded));
         QApplication::sendEvent(&e, &event);
     }},
    {"the accessible text set", [](QLineEdit&) {},
     [](QLineEdit& e) { accessible(e)->setText(QAccessible::Value, e.text() + QString::fromUtf8(kAdded)); }},
    {"accessible text inserted", [](QLineEdit&) {},
     [](QLineEdit& e) { accessible(e)->editableTextInterface()->insertText(kMiddle, QString::fromUtf8(kAdded)); }},
    {"accessible text deleted", [](QLineEdit&) {},
     [](QLineEdit& e) { accessible(e)->editableTextInterface()->deleteText(kMiddle, kMiddle + 4); }},
    {"accessible text replaced", [](QLineEdit&) {},
     [](QLineEdit& e) { accessible(e)->editableTextInterface()->replaceText(kMiddle, kMiddle + 4, QString::fromUtf8(kAdded)); }},
};

// The box and a line edit of Qt's own, side by side.
struct Pair
{
    Pair()
    {
        window.resize(420, 80);
        box = new TEdit(&window);
        plain = new QLineEdit(&window);
        box->setGeometry(10, 10, 300, 24);
        plain->setGeometry(10, 44, 300, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    TEdit* box = nullptr;
    QLineEdit* plain = nullptr;
};

} // namespace

TEST(EditRelayout, EveryChangeOfTheTextIsLaidOutWithTheColourMeasuresKept)
{
    if (!ColourGlyphMetrics::Available())
        GTEST_SKIP() << "the colour font keeps nothing with this build";
    const QString text = QString::fromUtf8(kText);
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Pair pair;
        const QFont font = pair.box->font();
        // Each box in turn, for the focus leaving one takes its selection away.
        for (QLineEdit* edit : {static_cast<QLineEdit*>(pair.plain), static_cast<QLineEdit*>(pair.box)}) {
            edit->setFocus();
            edit->setText(text);
            path.before(*edit);
            QCoreApplication::processEvents();
            if (edit == pair.plain)
                path.change(*edit);
        }
        const QString before = pair.box->text();
        ColourGlyphMetrics::Forget(font);
        ASSERT_FALSE(ColourGlyphMetrics::Keeping(font));
        ASSERT_EQ(held(colourGlyphs(before, font), font), 0);
        path.change(*pair.box);
        // Right after the change, before the loop runs again: nothing is kept for a paint.
        EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
        EXPECT_EQ(pair.box->text(), pair.plain->text());
        EXPECT_NE(pair.box->text(), before) << "the change changed nothing";
        EXPECT_EQ(pair.box->cursorPosition(), pair.plain->cursorPosition());
        // The layout after the change measured every colour glyph of the new text with the
        // measures kept: the font holds them.
        const std::vector<quint32> glyphs = colourGlyphs(pair.box->text(), font);
        ASSERT_GE(glyphs.size(), 4u);
        EXPECT_EQ(held(glyphs, font), static_cast<int>(glyphs.size()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
    }
}

TEST(EditRelayout, TheMeasuresAreForgottenAndNotKeptWithoutAnEdit)
{
    if (!ColourGlyphMetrics::Available())
        GTEST_SKIP() << "the colour font keeps nothing with this build";
    Pair pair;
    const QFont font = pair.box->font();
    pair.box->setFocus();
    pair.box->setText(QString::fromUtf8(kText));
    const std::vector<quint32> glyphs = colourGlyphs(pair.box->text(), font);
    ASSERT_GE(glyphs.size(), 4u);
    EXPECT_EQ(held(glyphs, font), static_cast<int>(glyphs.size()));
    ColourGlyphMetrics::Forget(font);
    EXPECT_EQ(held(glyphs, font), 0);

    // What looks at the text without changing it lays nothing out: the caret moving, the
    // selection, a check of the text (at Enter, as the focus leaves), a text set to what the box
    // holds.
    const std::function<void()> looks[] = {
        [&] { QTest::keyClick(pair.box, Qt::Key_Left); },
        [&] { QTest::keyClick(pair.box, Qt::Key_Home, Qt::ShiftModifier); },
        [&] { QTest::keyClick(pair.box, Qt::Key_Return); },
        [&] { EXPECT_TRUE(pair.box->hasAcceptableInput()); },
        [&] { pair.plain->setFocus(); },
        [&] { pair.box->setText(pair.box->text()); },
    };
    for (const auto& look : looks) {
        look();
        EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
    }
    EXPECT_EQ(held(glyphs, font), 0);
}

TEST(EditRelayout, ATextWithCharactersShownAsSpacesIsCheckedWithoutKeepingMeasures)
{
    if (!ColourGlyphMetrics::Available())
        GTEST_SKIP() << "the colour font keeps nothing with this build";
    Pair pair;
    const QFont font = pair.box->font();
    // A line break, a tab, a paragraph separator and an object replacement character: the
    // box shows spaces for some of them, and its text is still what it holds.
    const QString text = QString::fromUtf8(kText) + QStringLiteral("\n\t\u2029\uFFFC\r end");
    pair.box->setFocus();
    pair.box->setText(text);
    ASSERT_EQ(pair.box->text(), text);
    QTest::keyClick(pair.box, Qt::Key_Return);
    EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
    EXPECT_TRUE(pair.box->hasAcceptableInput());
    EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
}

TEST(EditRelayout, ATextAcceptedWithoutALayoutKeepsNothingForAPaint)
{
    if (!ColourGlyphMetrics::Available())
        GTEST_SKIP() << "the colour font keeps nothing with this build";
    Pair pair;
    const QFont font = pair.box->font();
    pair.box->setText(QString::fromUtf8(kText));
    QCoreApplication::processEvents();
    // The program asks the box's validator about a text that the box does not take.
    QString other = QString::fromUtf8(kAdded);
    int position = 0;
    EXPECT_EQ(pair.box->validator()->validate(other, position), QValidator::Acceptable);
    ASSERT_TRUE(ColourGlyphMetrics::Keeping(font)) << "the box no longer expects a layout after its validator";
    // Another widget paints before the box does anything else.
    pair.plain->repaint();
    EXPECT_FALSE(ColourGlyphMetrics::Keeping(font));
}

#pragma once

#include <QObject>

#include <memory>

class ColourGlyphMetrics;
class QLineEdit;

// While a line edit lays its text out again after a change, whatever made the change (a key, an
// input method, a paste, a drop, the context menu, the program, assistive technology), the colour
// emoji fonts its font falls back to keep the measures of their glyphs (ColourGlyphMetrics), so
// that a box full of emoji does not decode every emoji's picture again at each edit.
//
// Every change of a line edit's text passes one place before Qt lays the new text out: the line
// edit's validator, which it asks first. The box's validator hands each text it accepts to
// Expect, which keeps the measures when that text is not the one laid out already (a check of
// the text that changes nothing, as at Enter or when the focus leaves, keeps none). What the line
// edit reports first after the layout (its displayed text changed, its text changed, its caret
// moved, its place for input methods told) ends the keeping. A font must not draw while it keeps
// measures (it would draw colour glyphs without their colour), so any paint in the application
// ends it first too, should a text have been accepted that no layout followed.
class LineEditRelayout : public QObject
{
public:
    explicit LineEditRelayout(QLineEdit* Edit);
    ~LineEditRelayout() override;
    LineEditRelayout(const LineEditRelayout&) = delete;
    LineEditRelayout& operator=(const LineEditRelayout&) = delete;

    // The line edit accepted Text, which it is about to lay out if it is not what it shows.
    void Expect(const QString& Text);
    // The layout is done: the fonts keep nothing for it any more.
    void Done();
    // Whether the fonts keep measures for the line edit now.
    bool Keeping() const { return FKept != nullptr; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Whether Text differs from the line edit's displayed text otherwise than where the line
    // edit shows a space for a character it does not draw (line breaks and other control
    // characters, the object replacement character).
    bool DiffersFromShown(const QString& Text) const;

    QLineEdit* FEdit;
    std::unique_ptr<ColourGlyphMetrics> FKept;
};

#pragma once

class QLineEdit;
class QStyleOptionFrame;

// Paints a line edit that holds a long text in time proportional to what is in view.
//
// Qt's line edit, at each paint (each blink of its caret among them), measures the bounding
// rectangle of its whole text to centre the line vertically: it shapes the text again, and with
// colour emoji decodes every emoji's bitmap again, which for a full box costs most of a second.
// This paint takes the same steps with what the line edit has already laid out: the line is
// centred by the height of its own laid-out line, and scrolled horizontally by the same rule as
// Qt's, so that clicks, drags and the caret land where they are shown. Qt's drawing of the laid
// out line is used as it is.
//
// The line edit's scroll state is a private member of Qt, as is its laid-out line: this file
// names them through Qt's private headers, only for the Qt series it was written and checked
// for (toolkit/CMakeLists.txt). Elsewhere, and for a text of at most kShortText characters (whose
// measurement costs little), for a box with icons or buttons inside it and under a style sheet,
// it paints nothing and returns false: the line edit's own paint is then used. Painting the laid
// out line itself still costs time in proportion to its length (about 9 ms for a full box of
// colour emoji, ./build/bench/paste-bench), a hundredth of what the measurement cost.
// Panel is the line edit's style option, as it fills it in (initStyleOption).
bool PaintLongLineEdit(QLineEdit& Edit, const QStyleOptionFrame& Panel);

// Whether PaintLongLineEdit paints boxes with this build.
bool LongLineEditPaintAvailable();

constexpr int kShortText = 256;

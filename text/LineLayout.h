#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QTextLayout;

namespace text {

// How the engine asks Qt to lay out text it draws as one line: in the given direction, never
// wrapped, each line starting at the origin whatever its direction (as QPainter::drawText starts
// it), its origin on its baseline, emoji presentation sequences in the colour emoji font (see
// EmojiFont), and the shaped glyphs kept, so that drawing the layout again uses them.
class LineLayout
{
public:
    // The first line of text laid out in font: the text up to where Qt ends a line that is not
    // wrapped (a line separator, U+2028), or the whole text.
    static std::unique_ptr<QTextLayout> firstLine(const QFont& font, const QString& text, bool rightToLeft);

    // Every line of text laid out in font, one after each line separator, each with its origin
    // at the layout's origin.
    static std::unique_ptr<QTextLayout> lines(const QFont& font, const QString& text, bool rightToLeft);

private:
    static std::unique_ptr<QTextLayout> layOut(const QFont& font, const QString& text, bool rightToLeft,
                                               int mostLines);
};

} // namespace text

#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>

class QPainter;
class QTextLayout;

namespace text {

// The lines of shaped text drawn last, as Qt lays them out in one font, so that drawing them
// again (a repaint, a scroll back) does not shape them again. Shaping is most of what drawing
// such a line costs, and for colour emoji nearly all of it: Qt reads each emoji's bitmap to
// find its advance every time it shapes one. A line is drawn as QPainter::drawText draws it,
// pixel for pixel: its items in visual order, each with the glyphs shaping gave it.
class ShapedLineCache
{
public:
    // Lines longer than this are drawn without being kept: they are rare, and costly to keep.
    static constexpr qsizetype kLongest = 4096;
    // How many lines are kept at the most, the least recently drawn given up first.
    static constexpr std::size_t kLines = 512;

    explicit ShapedLineCache(const QFont& font);
    ~ShapedLineCache();

    // Draws text as one line set in the given direction, with the painter's pen, the left end
    // of its baseline at origin.
    void draw(QPainter& painter, QPointF origin, const QString& text, bool rightToLeft);

    std::size_t size() const { return FLines.size(); }
    void clear();

    // A line of text as this cache lays it out in font to draw it: one line, set in the given
    // direction, starting at the origin whatever its direction, the origin on its baseline.
    static std::unique_ptr<QTextLayout> layOut(const QFont& font, const QString& text, bool rightToLeft);

private:
    struct Line
    {
        QString text;
        bool rightToLeft = false;
        std::unique_ptr<QTextLayout> layout;
    };

    QFont FFont;
    // The most recently drawn first.
    std::list<Line> FLines;
    // The lines by text, one table for each direction.
    QHash<QString, std::list<Line>::iterator> FByText[2];
};

} // namespace text

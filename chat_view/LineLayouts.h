#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <list>
#include <memory>

class QTextLayout;

// Qt's layouts of the lines whose character positions were asked for last, one line each, so
// that the paints of a drag, which ask for the same lines again and again, do not shape them
// again: for colour emoji shaping is nearly all a layout costs (Qt reads each emoji's bitmap).
// Lines are kept by their text, font and direction; the least recently used is given up first.
class LineLayouts
{
public:
    // How many lines are kept at the most, and the longest line kept.
    static constexpr std::size_t kLines = 256;
    static constexpr qsizetype kLongest = 4096;

    // The one set of kept lines of the program.
    static LineLayouts& shared();

    // The layout of text as one line from the origin (its baseline at y = 0), in font and the
    // given direction, as the text engine draws a line. Valid until the next call.
    std::shared_ptr<const QTextLayout> layout(const QFont& font, const QString& text, bool rightToLeft);

    std::size_t size() const { return FLines.size(); }

private:
    struct Line
    {
        QString key;
        std::shared_ptr<const QTextLayout> layout;
    };
    static std::shared_ptr<const QTextLayout> layOut(const QFont& font, const QString& text, bool rightToLeft);

    std::list<Line> FLines; // the most recently used first
    QHash<QString, std::list<Line>::iterator> FByKey;
};

#pragma once

#include "text/TextLine.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace text {

// The lines of the last few long texts broken, by text and width, so that drawing a long text
// again (a repaint, a scroll) or drawing it just after measuring it does not break it again.
// A text is recognised by its content, not by where it is stored. The engine keeps only texts
// of more than one line here.
class LineCache
{
public:
    // Texts shorter than this are cheaper to break again than to look up.
    static constexpr qsizetype kShortest = 512;

    // The remembered lines of text at maxWidth, or nullptr.
    const std::vector<TextLine>* find(QStringView text, int maxWidth);
    // Remembers lines as those of text at maxWidth, in place of the least recently used entry.
    const std::vector<TextLine>& insert(QStringView text, int maxWidth, std::vector<TextLine> lines);
    void clear() { FEntries.clear(); }

private:
    static constexpr std::size_t kEntries = 16;

    struct Entry
    {
        QString text;
        int maxWidth = 0;
        std::vector<TextLine> lines;
        std::uint64_t lastUse = 0;
    };

    std::vector<Entry> FEntries;
    std::uint64_t FClock = 0;
};

} // namespace text

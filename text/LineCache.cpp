/*
 * Remembers broken texts in a small vector, matched by width and content through a linear search.
 * Each hit or insert stamps the entry with a rising counter, and once the vector is full, insert
 * overwrites the entry with the smallest stamp.
 */
#include "text/LineCache.h"

#include <algorithm>

namespace text {

const std::vector<TextLine>* LineCache::find(QStringView text, int maxWidth)
{
    for (Entry& entry : FEntries) {
        // Comparing sizes first skips most differing texts before their content is compared.
        if (entry.maxWidth == maxWidth && entry.text.size() == text.size() && QStringView(entry.text) == text) {
            entry.lastUse = ++FClock;
            return &entry.lines;
        }
    }
    return nullptr;
}

const std::vector<TextLine>& LineCache::insert(QStringView text, int maxWidth, std::vector<TextLine> lines)
{
    Entry* slot = nullptr;
    if (FEntries.size() < kEntries) {
        slot = &FEntries.emplace_back();
    } else {
        slot = &*std::min_element(FEntries.begin(), FEntries.end(),
                                  [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    }
    slot->text = text.toString();
    slot->maxWidth = maxWidth;
    slot->lines = std::move(lines);
    slot->lastUse = ++FClock;
    // The returned reference, like any pointer from find, lasts only until a later insert grows
    // the vector or overwrites this entry.
    return slot->lines;
}

} // namespace text

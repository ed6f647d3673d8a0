#pragma once

#include <QStringView>

#include <vector>

namespace platform {

// Where Unicode's line-breaking rules allow a line to break within a text, as Qt finds them
// (QTextBoundaryFinder::Line gives the same answers). Where Qt's own Unicode tools can be
// reached, they are asked directly, for the line-breaking rules alone: the boundary finder
// would also sort the text into scripts, which only the scripts whose words Qt finds with a
// dictionary or by syllable (Indic scripts, Thai, Lao, Tibetan, Myanmar, Khmer) need.
class UnicodeLineBreaks
{
public:
    // Finds where text may break; allowsBreakBefore(p) then answers for 0 < p < text.size().
    // simple: the text is made of simple characters (see CharClass), none of a script that Qt
    // breaks by its own rules, so that it need not be sorted into scripts.
    void find(QStringView text, bool simple = false);
    bool allowsBreakBefore(qsizetype p) const { return FBreakBefore[std::size_t(p)] != 0; }

private:
    // One byte per place in the text: nonzero where a break may come.
    std::vector<unsigned char> FBreakBefore;
    // The boundary finder's room, where Qt's tools are out of reach.
    std::vector<unsigned char> FScratch;
};

} // namespace platform

#pragma once

#include <QStringView>

#include <vector>

namespace text {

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

    // The stretch of a text whose breaks were found last, for the question below.
    struct Window
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    // Whether a break may come at `at` in text[begin, end), begin < at < end, of simple
    // characters, found from a stretch around `at` alone: one that starts and ends between two
    // ideographs (or at begin and end), where nothing before or after it can change an answer
    // within it. While window holds `at`, the stretch found last answers; otherwise window
    // becomes a new one, found as find() finds (replacing what it found last).
    bool allowsBreakBefore(QStringView text, qsizetype begin, qsizetype end, qsizetype at, Window& window);

    // Whether c is a CJK ideograph of the Basic Multilingual Plane. Unicode gives every one of
    // them the line-breaking class of ideographs, and none of its rules holds a break between two
    // characters of that class, whatever stands around them.
    static bool isIdeograph(char16_t c)
    {
        return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF);
    }

    // What Unicode's rules say of a break between two characters that stand next to each other,
    // where the two alone decide it, whatever stands around them: between ideographs, before
    // closing punctuation, after opening punctuation and the like (1: a break may come there;
    // 0: none may), or -1 where the rules must be asked.
    static int breakBetween(char16_t before, char16_t after)
    {
        return kPairs[kPairClass[before]][kPairClass[after]];
    }

private:
    // The characters whose pairs breakBetween decides, by what they are to it: ideographs (and
    // the rest of their class: most kana, many symbols); closing punctuation, exclamation and
    // question marks and the characters that start no line; opening punctuation; glue (the
    // no-break space and the like); hyphens and the other characters no line breaks before;
    // letters (Latin ones among them) and the symbols set like them.
    enum PairClass : unsigned char { Other, Ideograph, Closing, Opening, Glue, Hyphen, Letter, PairClassCount };
    static constexpr signed char kPairs[PairClassCount][PairClassCount] = {
        // after: Other, Ideograph, Closing, Opening, Glue, Hyphen, Letter
        {-1, -1, -1, -1, -1, -1, -1}, // before Other
        {-1, 1, 0, 1, 0, 0, 1},       // before Ideograph
        {-1, 1, 0, 1, 0, 0, 1},       // before Closing
        {0, 0, 0, 0, 0, 0, 0},        // before Opening
        {0, 0, 0, 0, 0, 0, 0},        // before Glue
        {-1, -1, 0, -1, -1, 0, -1},   // before Hyphen
        {-1, 1, 0, -1, 0, 0, 0},      // before Letter
    };
    static const unsigned char* const kPairClass;

    // One byte per place in the text: nonzero where a break may come.
    std::vector<unsigned char> FBreakBefore;
    // The boundary finder's room, where Qt's tools are out of reach.
    std::vector<unsigned char> FScratch;
};

} // namespace text

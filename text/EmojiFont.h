#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextLayout>

namespace text {

// The colour emoji font that emoji presentation sequences (see EmojiSequence) are set in. Qt
// takes each character from the first font of a text's families that has a glyph for it, so a
// heart, a hot beverage or the parts of a flag come out of the text font in black and white, one
// glyph per character; set in this font alone, each sequence is the one colour glyph it stands
// for.
class EmojiFont
{
public:
    // The family of the installed font that draws emoji in colour, found once; empty where
    // there is none, and then emoji are set as any other text.
    static const QString& family();

    // The emoji font beside textFont: the same size, that family alone, no other font merged in.
    static QFont beside(const QFont& textFont);

    // The stretches of text to set in the emoji font beside font, in order: its emoji
    // presentation sequences. Empty where there are none or where no colour font is installed.
    static QList<QTextLayout::FormatRange> formats(QStringView text, const QFont& font);

    // Whether text has an emoji presentation sequence at all (and a colour font to set it in).
    static bool inText(QStringView text);
};

} // namespace text

#pragma once

#include <QtGlobal>

#include <vector>

class QFont;
class QFontEngine;

// While an object of this class lives, the colour bitmap fonts (colour emoji) that a font falls
// back to keep the measures of the glyphs they are asked for, so that laying a text out again
// measures each glyph once.
//
// Qt 6.4 keeps no glyph of a colour bitmap font: it draws them scaled, from bitmaps it does not
// keep, so each time such a font is asked for a glyph's advance it loads the glyph, which decodes
// the glyph's whole picture. A line edit lays its whole text out again after every change, so a
// box holding 16,000 characters of colour emoji decoded about 6,000 pictures at each typed key
// (0.2 s to 0.7 s, ./build/bench/paste-bench). Within the object's life the fonts keep the
// measures, which are the very numbers they would have computed; outside it nothing reads them,
// and the fonts draw as before (their drawing takes another path while they keep glyphs, so the
// object must not live across a paint: it is meant for the few statements that lay a text out;
// an edit box keeps them while it lays its text out after a change, LineEditRelayout).
//
// The setting belongs to Qt's font engines, private members of Qt: this file names them through
// Qt's private headers, only for the Qt series it was written and checked for
// (toolkit/CMakeLists.txt); elsewhere the object does nothing.
class ColourGlyphMetrics
{
public:
    // The fonts Font falls back to in every script it has been used for so far.
    explicit ColourGlyphMetrics(const QFont& Font);
    ~ColourGlyphMetrics();
    ColourGlyphMetrics(const ColourGlyphMetrics&) = delete;
    ColourGlyphMetrics& operator=(const ColourGlyphMetrics&) = delete;

    // How many colour fonts keep their measures for this object.
    int Count() const { return static_cast<int>(FEngines.size()); }

    // Whether this build keeps the measures at all.
    static bool Available();

    // Whether any colour font Font falls back to keeps measures now (an object lives for it).
    static bool Keeping(const QFont& Font);
    // Whether a colour font Font falls back to holds the measure of Glyph, one of its glyphs:
    // a text was laid out with that glyph while the font kept measures. Glyphs are numbered
    // by each font on its own.
    static bool Holds(const QFont& Font, quint32 Glyph);
    // The colour fonts Font falls back to give back the measures they hold, but for those that
    // keep measures now. What tests look at, with Holds, to see that a layout kept them.
    static void Forget(const QFont& Font);

private:
    std::vector<QFontEngine*> FEngines;
};

#include "toolkit/ColourGlyphMetrics.h"

#include <QFont>

#if CHAT_EDIT_KEEPS_COLOUR_METRICS
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qfontengine_ft_p.h>
#include <QtGui/private/qfontengine_p.h>

namespace {

// Whether a FreeType engine keeps the glyphs it loads is a protected member; a class derived
// from the engine may name it, and hands out a pointer to it.
struct EngineAccess : QFontEngineFT
{
    static bool QFontEngineFT::*KeepsGlyphs() { return &EngineAccess::cacheEnabled; }
};

// The set it keeps them in is a private member; an explicit instantiation may name it, so this
// template is instantiated with a pointer to it, and the function it befriends hands it out.
template <auto Member>
struct EngineGlyphs
{
    friend QFontEngineFT::QGlyphSet& keptGlyphs(QFontEngineFT& engine) { return engine.*Member; }
};
template struct EngineGlyphs<&QFontEngineFT::defaultGlyphSet>;
QFontEngineFT::QGlyphSet& keptGlyphs(QFontEngineFT& engine);

// A colour bitmap font, drawn scaled.
QFontEngineFT* colourFont(QFontEngine* engine)
{
    if (!engine || engine->type() != QFontEngine::Freetype)
        return nullptr;
    auto* freetype = static_cast<QFontEngineFT*>(engine);
    return freetype->isScalableBitmap() ? freetype : nullptr;
}

// Calls each with every colour font that Font falls back to in the scripts it has been used for
// so far. Each script a text has been itemized into has an engine of its own, which falls back to
// fonts loaded as characters needed them; the colour font is among those, and two scripts may
// share it (each is then called with it once for each).
template <typename Each>
void forEachColourFont(const QFont& Font, Each each)
{
    const QFontPrivate* font = QFontPrivate::get(Font);
    if (!font->engineData)
        font->engineForScript(QChar::Script_Common);
    if (!font->engineData)
        return;
    const auto visit = [&each](QFontEngine* engine) {
        if (QFontEngineFT* colour = colourFont(engine))
            each(colour);
    };
    for (QFontEngine* engine : font->engineData->engines) {
        if (!engine || engine->type() != QFontEngine::Multi) {
            visit(engine);
            continue;
        }
        auto* multi = static_cast<QFontEngineMulti*>(engine);
        for (int i = 0; i <= multi->fallbackFamilyCount(); ++i)
            visit(multi->engine(i));
    }
}

bool keeps(const QFontEngineFT* engine)
{
    return engine->*EngineAccess::KeepsGlyphs();
}

} // namespace

ColourGlyphMetrics::ColourGlyphMetrics(const QFont& Font)
{
    // A font that two scripts share, or that another object keeps already, is set once, by the
    // first to find it, so that it is set back once.
    forEachColourFont(Font, [this](QFontEngineFT* colour) {
        if (keeps(colour))
            return;
        colour->*EngineAccess::KeepsGlyphs() = true;
        FEngines.push_back(colour);
    });
}

ColourGlyphMetrics::~ColourGlyphMetrics()
{
    for (QFontEngine* engine : FEngines)
        static_cast<QFontEngineFT*>(engine)->*EngineAccess::KeepsGlyphs() = false;
}

bool ColourGlyphMetrics::Available()
{
    return true;
}

bool ColourGlyphMetrics::Keeping(const QFont& Font)
{
    bool keeping = false;
    forEachColourFont(Font, [&keeping](QFontEngineFT* colour) { keeping = keeping || keeps(colour); });
    return keeping;
}

bool ColourGlyphMetrics::Holds(const QFont& Font, quint32 Glyph)
{
    bool held = false;
    forEachColourFont(Font, [&held, Glyph](QFontEngineFT* colour) {
        held = held || keptGlyphs(*colour).getGlyph(Glyph) != nullptr;
    });
    return held;
}

void ColourGlyphMetrics::Forget(const QFont& Font)
{
    // Each glyph a font keeps is its own allocation, which the set frees; a font that keeps
    // nothing now does not look at the set, so that it may be emptied at any time but while an
    // object keeps its measures.
    forEachColourFont(Font, [](QFontEngineFT* colour) {
        if (!keeps(colour))
            keptGlyphs(*colour).clear();
    });
}

#else

ColourGlyphMetrics::ColourGlyphMetrics(const QFont&) {}

ColourGlyphMetrics::~ColourGlyphMetrics() = default;

bool ColourGlyphMetrics::Available()
{
    return false;
}

bool ColourGlyphMetrics::Keeping(const QFont&)
{
    return false;
}

bool ColourGlyphMetrics::Holds(const QFont&, quint32)
{
    return false;
}

void ColourGlyphMetrics::Forget(const QFont&) {}

#endif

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

// A colour bitmap font, drawn scaled, that keeps no glyph.
QFontEngineFT* colourFontKeepingNothing(QFontEngine* engine)
{
    if (!engine || engine->type() != QFontEngine::Freetype)
        return nullptr;
    auto* freetype = static_cast<QFontEngineFT*>(engine);
    return freetype->isScalableBitmap() && !(freetype->*EngineAccess::KeepsGlyphs()) ? freetype : nullptr;
}

} // namespace

ColourGlyphMetrics::ColourGlyphMetrics(const QFont& Font)
{
    const QFontPrivate* font = QFontPrivate::get(Font);
    if (!font->engineData)
        font->engineForScript(QChar::Script_Common);
    if (!font->engineData)
        return;
    // Each script a text has been itemized into has an engine of its own, which falls back to
    // fonts loaded as characters needed them; the colour font is among those. A font that two
    // scripts share is set once, so that it is set back once.
    const auto keep = [this](QFontEngine* engine) {
        if (QFontEngineFT* colour = colourFontKeepingNothing(engine)) {
            colour->*EngineAccess::KeepsGlyphs() = true;
            FEngines.push_back(colour);
        }
    };
    for (QFontEngine* engine : font->engineData->engines) {
        if (!engine || engine->type() != QFontEngine::Multi) {
            keep(engine);
            continue;
        }
        auto* multi = static_cast<QFontEngineMulti*>(engine);
        for (int i = 0; i <= multi->fallbackFamilyCount(); ++i)
            keep(multi->engine(i));
    }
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

#else

ColourGlyphMetrics::ColourGlyphMetrics(const QFont&) {}

ColourGlyphMetrics::~ColourGlyphMetrics() = default;

bool ColourGlyphMetrics::Available()
{
    return false;
}

#endif

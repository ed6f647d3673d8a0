/*
 * Device contexts start from the application's font and its text engine; selecting a font fetches
 * a new engine only when the font differs.
 */
#include "platform/DeviceContext.h"

#include <QGuiApplication>

DeviceContext::DeviceContext() : FSelectedFont(QGuiApplication::font())
{
    FEngine = text::TextEngine::ForFont(FSelectedFont);
}

DeviceContext::DeviceContext(QPainter* painter, const QRect& clip) : DeviceContext()
{
    FPainter = painter;
    FClip = clip;
}

void DeviceContext::selectFont(const QFont& font)
{
    if (font == FSelectedFont && font.key() == FSelectedFont.key())
        return;
    FSelectedFont = font;
    FEngine = text::TextEngine::ForFont(font);
}

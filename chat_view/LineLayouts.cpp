#include "chat_view/LineLayouts.h"

#include "text/LineRenderer.h"

#include <QTextLayout>

LineLayouts& LineLayouts::shared()
{
    static LineLayouts layouts;
    return layouts;
}

std::shared_ptr<const QTextLayout> LineLayouts::layOut(const QFont& font, const QString& text, bool rightToLeft)
{
    // The line laid out as the engine lays it out to draw it.
    return text::LineRenderer::layOutLine(font, text, rightToLeft);
}

std::shared_ptr<const QTextLayout> LineLayouts::layout(const QFont& font, const QString& text, bool rightToLeft)
{
    if (text.size() > kLongest)
        return layOut(font, text, rightToLeft);
    // The font's key names what changes how it lays out text, but for its kerning.
    QString key = font.key();
    key += font.kerning() ? u'K' : u'-';
    key += rightToLeft ? u'R' : u'L';
    key += u'\n';
    key += text;
    const auto found = FByKey.constFind(key);
    if (found != FByKey.constEnd()) {
        FLines.splice(FLines.begin(), FLines, found.value());
        return FLines.front().layout;
    }
    if (FLines.size() == kLines) {
        FByKey.remove(FLines.back().key);
        FLines.pop_back();
    }
    FLines.push_front(Line{key, layOut(font, text, rightToLeft)});
    FByKey.insert(FLines.front().key, FLines.begin());
    return FLines.front().layout;
}

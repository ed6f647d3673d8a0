// Everything a layout depends on is checked in one place: a paint never draws bubbles measured
// for other texts, another font or width, and the remembered sizes of messages of any size
// hold until their key changes.
#include "ChatFixture.h"

#include "chat_view/MeasureCache.h"
#include "platform/DrawText.h"
#include "toolkit/TCanvas.h"
#include "toolkit/TStringList.h"

using chat_view::LayoutKey;
using chat_view::MeasureCache;

namespace {

class LayoutKeyTest : public ChatFixture
{
};

// Inside an update block the list notifies nothing; a paint that comes before EndUpdate must
// still see that the texts are other ones (the count alone is the same) and lay them out.
TEST_F(LayoutKeyTest, PaintInsideAnUpdateBlockDrawsTheNewTexts)
{
    for (const char* text : {"a", "b", "c"})
        chat->AddMessage(0, QString::fromLatin1(text));
    const ColourBounds before = boundsOf(clientImage(), kSkyBlue);
    const QString longer = QStringLiteral("a much longer message than before");
    TStringList* list = chat->Strings();
    list->BeginUpdate();
    list->Clear();
    for (int i = 0; i < 3; ++i)
        list->AddObject(longer, nullptr);
    chat->viewport()->repaint();
    const QImage during = chat->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    list->EndUpdate();
    const ColourBounds fill = boundsOf(during, kSkyBlue);
    ASSERT_TRUE(fill.found());
    EXPECT_GT(fill.right, before.right);
    EXPECT_EQ(fill.right - fill.left + 1, textWidth(longer) + 6) << "the bubbles are measured for the new texts";
}

// A message taller than an ordinary entry can hold is remembered too: a second pass under the
// same key takes its size from the cache (shown here by asking with another text, which the
// cache does not look at when it remembers the index).
TEST_F(LayoutKeyTest, SizesOfAnySizeAreRemembered)
{
    TCanvas canvas(chat->palette());
    canvas.SetFont(TFont{chat->font()});
    LayoutKey key;
    key.rewriteCount = 1;
    key.count = 2;
    key.engine = &canvas.Handle()->textEngine();
    key.wrapWidth = 300;
    key.format = DT_WORDBREAK | DT_CALCRECT;
    key.devicePixelRatio = 1;
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"taller than 32,767 pixels", u"two words\n"_qs.repeated(3000)},
        {"wider than 65,533 pixels", QString(20000, u'W')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureCache cache;
        cache.Reserve(2);
        cache.BeginPass(key);
        RECT first{10, 0, 310, 0};
        cache.Measure(0, canvas, c.text, first, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
        ASSERT_TRUE(first.bottom > 32767 || first.right - first.left > 65533);
        cache.BeginPass(key);
        RECT again{10, 0, 310, 0};
        cache.Measure(0, canvas, u"short", again, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
        EXPECT_EQ(again, first) << "measured again instead of remembered";
        // Another key (here another wrapping width, and a text that can break) forgets it.
        LayoutKey wider = key;
        wider.wrapWidth = 400;
        cache.BeginPass(wider);
        RECT afterResize{10, 0, 410, 0};
        cache.Measure(0, canvas, u"short words", afterResize, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
        if (c.text.contains(u' ')) {
            EXPECT_EQ(afterResize.bottom, lineHeight()) << "a text that can break is measured again at a new width";
        }
    }
}

} // namespace

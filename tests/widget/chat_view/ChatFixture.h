#pragma once

#include "chat_view/ChatControl.h"
#include "platform/Messages.h"
#include "text/TextEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A transcript control inside a parent window of a known colour and font, shown on the
// offscreen screen, with helpers to let the event loop paint it and to read its pixels.
class ChatFixture : public ::testing::Test
{
public:
    static constexpr QRgb kFace = 0xFFF0F0F0;

protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        parent->setFont(font);
        QPalette p = parent->palette();
        p.setColor(QPalette::Window, QColor(kFace));
        parent->setPalette(p);
        parent->setAutoFillBackground(true);
        chat = new TChatControl(parent.get());
        chat->SetTabStop(true);
        resizeClient(635, 223);
        parent->show();
        settle();
    }

    void TearDown() override { parent.reset(); }

    // Sizes the control so that its client area (without the scroll bar) is width x height
    // while the bar is hidden.
    void resizeClient(int width, int height)
    {
        parent->resize(width, height);
        chat->setGeometry(0, 0, width, height);
    }

    // Runs the event loop until the control has no paint or layout outstanding.
    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chat->RepaintPending() && !chat->LayoutPending(); }));
    }

    const text::TextEngine& engine() const { return *text::TextEngine::ForFont(chat->font()); }
    int lineHeight() const { return engine().lineHeight(); }
    int textWidth(const QString& text, int maxWidth = 1 << 20) const { return engine().measure(text, maxWidth).width; }

    LRESULT scroll(std::uint16_t command) { return chat->Perform(WM_VSCROLL, command, 0); }

    // Moves to the given position with line steps from the top.
    void scrollTo(int position)
    {
        scroll(SB_TOP);
        for (int i = 0; i < position; ++i)
            scroll(SB_LINEDOWN);
        settle();
    }

    // The client area as painted now.
    QImage clientImage()
    {
        settle();
        return chat->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void addMessages(int count, const QString& text = QStringLiteral("Hello"), std::uint8_t participant = 0)
    {
        for (int i = 0; i < count; ++i)
            chat->AddMessage(participant, text);
    }

    std::unique_ptr<QWidget> parent;
    TChatControl* chat = nullptr;
};

// The first and last column and row of pixels of one colour within an image.
struct ColourBounds
{
    int left = -1, top = -1, right = -1, bottom = -1;
    bool found() const { return left >= 0; }
};

inline ColourBounds boundsOf(const QImage& image, QRgb colour)
{
    ColourBounds b;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != (colour & 0xFFFFFF))
                continue;
            if (!b.found()) {
                b = {x, y, x, y};
            } else {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

constexpr QRgb kSkyBlue = 0xFFA6CAF0;
constexpr QRgb kMoneyGreen = 0xFFC0DCC0;
constexpr QRgb kOutline = 0xFF000000;

// The transcript in the colours of its palette: the background where the palette (or a style
// sheet) says, the text over each bubble readable whatever the palette's text colour, measured
// from the pixels drawn, and the default light palette drawn as it always was.
#include "ChatFixture.h"

#include "toolkit/ColorContrast.h"

#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

QPalette fusionDark()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

QPalette highContrast()
{
    QPalette p(Qt::white, Qt::black);  // white text on black windows and buttons
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0, 255, 255));
    return p;
}

struct PaletteCase
{
    const char* name;
    std::function<void(QWidget* parent, TChatControl* chat)> apply;
    QRgb background;        // what the client area shows around the bubbles
    QRgb bubble[2];         // the bubbles' fill, by participant
    QRgb text[2];           // the colour their text is drawn in
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

const QRgb kBlack = 0xFF000000;
const QRgb kWhite = 0xFFFFFFFF;

std::vector<PaletteCase> paletteCases()
{
    return {
        {"DefaultLight", [](QWidget*, TChatControl*) {}, ChatFixture::kFace, {kSkyBlue, kMoneyGreen}, {kBlack, kBlack}},
        {"FusionDark",
         [](QWidget* parent, TChatControl* chat) {
             QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
             fusion->setParent(parent);
             parent->setStyle(fusion);
             chat->setStyle(fusion);
             parent->setPalette(fusionDark());
         },
         0xFF353535, {kSkyBlue, kMoneyGreen}, {kBlack, kBlack}},
        // The palette's own white text stays where it reads: over navy bubbles.
        {"HighContrastDarkBubbles",
         [](QWidget* parent, TChatControl* chat) {
             parent->setPalette(highContrast());
             chat->SetColor1(QColor(0, 0, 128));
             chat->SetColor2(QColor(255, 255, 0));
         },
         kBlack, {0xFF000080, 0xFFFFFF00}, {kWhite, kBlack}},
        {"HighContrast", [](QWidget* parent, TChatControl*) { parent->setPalette(highContrast()); }, kBlack,
         {kSkyBlue, kMoneyGreen}, {kBlack, kBlack}},
        {"StyleSheetBackground",
         [](QWidget*, TChatControl* chat) { chat->setStyleSheet(QStringLiteral("TChatControl { background-color: #203040; }")); },
         0xFF203040, {kSkyBlue, kMoneyGreen}, {kBlack, kBlack}},
        // A light text colour from a style sheet over the light bubbles gives way to black.
        {"StyleSheetDarkWithLightText",
         [](QWidget* parent, TChatControl*) {
             parent->setStyleSheet(QStringLiteral("QWidget { background-color: #101010; color: #f0f0f0; }"));
         },
         0xFF101010, {kSkyBlue, kMoneyGreen}, {kBlack, kBlack}},
    };
}

class TranscriptPalette : public ChatFixture, public ::testing::WithParamInterface<PaletteCase>
{
protected:
    void fill()
    {
        // Real text with horizontal strokes, which are drawn at full strength.
        chat->AddMessage(0, u"The quick brown fox jumps over the lazy dog. ЭТО ЕЩЁ ТЕКСТ");
        chat->AddMessage(1, u"ΤΕΣΤ — Hebrew עברית and EEE TTT HHH");
        chat->AddMessage(0, u"Generate, then scroll to the End.");
    }
};

// Whether ink is a mix of fill and text, as antialiased text over a fill is: a point of the
// line between the two colours, within rounding.
bool isMix(QRgb ink, QRgb fill, QRgb text)
{
    const double f[3] = {double(qRed(fill)), double(qGreen(fill)), double(qBlue(fill))};
    const double d[3] = {qRed(text) - f[0], qGreen(text) - f[1], qBlue(text) - f[2]};
    const double i[3] = {double(qRed(ink)), double(qGreen(ink)), double(qBlue(ink))};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double a = length > 0 ? ((i[0] - f[0]) * d[0] + (i[1] - f[1]) * d[1] + (i[2] - f[2]) * d[2]) / length : 0;
    a = std::clamp(a, 0.0, 1.0);
    for (int k = 0; k < 3; ++k)
        if (std::abs(f[k] + a * d[k] - i[k]) > 3)
            return false;
    return true;
}

// The pixels inside a bubble's outline, clear of its rounded corners, by colour.
std::map<QRgb, int> pixelsInside(const QImage& image, const QRect& bubble)
{
    const QRect inside = bubble.adjusted(3, 3, -3, -3);
    std::map<QRgb, int> seen;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++seen[image.pixel(x, y)];
    return seen;
}

TEST_P(TranscriptPalette, BackgroundAndReadableTextAsThePaletteSays)
{
    const PaletteCase& c = GetParam();
    c.apply(parent.get(), chat);
    fill();
    const QImage image = clientImage();

    // The background: the margin left of the bubbles, and the empty room above a short transcript.
    const QRect first = chat->MessageBubbleRect(0);
    ASSERT_GT(first.top(), 20);
    for (QPoint at : {QPoint(2, 2), QPoint(chat->ClientWidth() - 3, 2), QPoint(2, first.center().y()),
                      QPoint(chat->ClientWidth() / 2, first.top() - 5)})
        EXPECT_EQ(image.pixel(at), c.background) << "at " << at.x() << "," << at.y();

    for (int i = 0; i < chat->Count(); ++i) {
        SCOPED_TRACE(i);
        const int p = chat->MessageParticipant(i);
        ASSERT_FALSE(chat->MessageBubbleRect(i).adjusted(3, 3, -3, -3).isEmpty());
        const std::map<QRgb, int> seen = pixelsInside(image, chat->MessageBubbleRect(i));
        const QRgb fillColour = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        EXPECT_EQ(fillColour, c.bubble[p]);
        // Every other pixel is ink: a mix of the fill and the text colour, and the strongest of
        // it contrasts with the fill as readable text must.
        double strongest = 1;
        for (const auto& [colour, n] : seen) {
            if (colour == fillColour)
                continue;
            EXPECT_TRUE(isMix(colour, c.bubble[p], c.text[p]))
                << "ink " << QColor(colour).name().toStdString() << " is no mix of "
                << QColor(c.bubble[p]).name().toStdString() << " and " << QColor(c.text[p]).name().toStdString();
            strongest = std::max(strongest, ContrastRatio(QColor(colour), QColor(c.bubble[p])));
        }
        EXPECT_GE(strongest, kReadableContrast) << "the text over bubble " << i << " is not readable";
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, TranscriptPalette, ::testing::ValuesIn(paletteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class TranscriptPaletteChange : public ChatFixture
{
};

TEST_F(TranscriptPaletteChange, APaletteOrStyleChangeRepaintsInTheNewColours)
{
    chat->AddMessage(0, u"Hello");
    const QImage light = clientImage();
    EXPECT_EQ(light.pixel(2, 2), kFace);

    parent->setPalette(fusionDark());
    EXPECT_TRUE(chat->RepaintPending());
    EXPECT_EQ(clientImage().pixel(2, 2), 0xFF353535u);

    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(parent.get());
    chat->setStyle(fusion);
    EXPECT_TRUE(chat->RepaintPending());
    settle();

    chat->setStyleSheet(QStringLiteral("background-color: rgb(10, 60, 20);"));
    EXPECT_TRUE(chat->RepaintPending());
    EXPECT_EQ(clientImage().pixel(2, 2), qRgb(10, 60, 20));

    // Without it, the background is the palette's again.
    chat->setStyleSheet(QString());
    EXPECT_NE(clientImage().pixel(2, 2), qRgb(10, 60, 20));
    EXPECT_EQ(clientImage().pixel(2, 2), chat->palette().color(chat->backgroundRole()).rgb());
}

// Set with the palette's own colours, the transcript is drawn exactly as without: the text
// colour rule changes nothing where the palette's text reads.
TEST_F(TranscriptPaletteChange, ThePalettesOwnReadableTextIsDrawnUnchanged)
{
    chat->AddMessage(0, u"Alpha");
    chat->AddMessage(1, u"Beta, with a longer line of text");
    const QImage before = clientImage();
    QPalette p = parent->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    parent->setPalette(p);
    EXPECT_EQ(clientImage(), before);
    // A dark grey text reads over both bubbles too (contrast above 4.5:1), so it is used as it is.
    p.setColor(QPalette::WindowText, QColor(60, 0, 0));
    ASSERT_GE(ContrastRatio(QColor(60, 0, 0), QColor(kSkyBlue)), kReadableContrast);
    parent->setPalette(p);
    const QImage red = clientImage();
    EXPECT_NE(red, before);
    // Its ink is a mix of the bubble and that red, and not all of it could be black's.
    int notBlack = 0;
    for (const auto& [colour, n] : pixelsInside(red, chat->MessageBubbleRect(0))) {
        if (colour == kSkyBlue)
            continue;
        EXPECT_TRUE(isMix(colour, kSkyBlue, qRgb(60, 0, 0))) << QColor(colour).name().toStdString();
        notBlack += !isMix(colour, kSkyBlue, kBlack);
    }
    EXPECT_GT(notBlack, 0);
}

} // namespace

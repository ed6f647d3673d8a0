#pragma once

#include <QLabel>

#include <climits>

#include <memory>

class QTextLayout;

// A plain-text label whose lines wrap at spaces and, where a word is longer than a line, inside
// the word, so that any text fits any width. Its height follows its width. The text it holds,
// and shows to assistive technology, is exactly the text it was given.
class WrappingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);
    ~WrappingLabel() override;

    // The width of the text's widest line, unwrapped.
    int naturalWidth() const;
    // The same, measuring only as much as a box needs to choose its width: the first lines of
    // the text only, and each of them only until it is atMost wide, atMost being returned then.
    // It costs time in proportion to what those bounds let show, not to the text.
    int naturalWidthUpTo(int atMost, int lines) const;
    // Whether the text wrapped at width is taller than height, as heightForWidth would tell,
    // laying out only as many lines as fit into height and one more.
    bool tallerThan(int width, int height) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The natural size, no larger than the screen: a text taller or wider than the screen is
    // measured only as far as the screen goes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at width (none for a width below 1) and returns its height, stopping
    // after the first line that reaches below stopBelow.
    int layOut(QTextLayout& layout, int width, int stopBelow = INT_MAX) const;
    // The text laid out at width, kept while the text, font and width stay the same, so that a
    // long message is not laid out again for every paint while it is scrolled.
    const QTextLayout& layoutAt(int width) const;

    mutable std::unique_ptr<QTextLayout> FLayout;
    mutable QString FLayoutText;
    mutable QFont FLayoutFont;
    mutable int FLayoutWidth = -1;
    mutable int FLayoutHeight = 0;
    // The natural width without the margins, kept for the same text and font: the box's layout asks for it several
    // times, and each answer lays the whole text out on one line.
    mutable QString FNaturalText;
    mutable QFont FNaturalFont;
    mutable int FNaturalWidth = -1;
    // The size hint, kept for the same text, font and screen: layouts ask for it again and again.
    mutable QSize FHintSize;
    mutable QSize FHintScreen;
    mutable QFont FHintFont;
    mutable QString FHintText;
};

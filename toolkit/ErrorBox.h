#pragma once

#include <QMessageBox>

#include <memory>

class QLabel;
class QScrollArea;
class WrappingLabel;

// The error box: a message box with the error icon, an OK button, the given caption and the
// message as plain text, which always fits the screen. The box is never wider than the screen's
// available width; a long message wraps, inside a word where one is longer than a line, and a
// message taller than the screen scrolls. The text, as the box reports it and as assistive
// technology reads it, is exactly the message. A message of more than kLongestShown characters
// is shown by its beginning and its end, with a line between them that says how many characters
// are left out: laying text out costs time in proportion to its length, and the box comes up
// within a second whatever its message (one of ten million characters took minutes).
class ErrorBox : public QMessageBox
{
    Q_OBJECT

public:
    static constexpr qsizetype kLongestShown = 100000;

    ErrorBox(const QString& title, const QString& message, QWidget* parent = nullptr);

    // What the box shows of message.
    static QString ShownText(const QString& message);
    ~ErrorBox() override;

    // The area that shows the message, and the label in it.
    QScrollArea* messageArea() const { return FArea; }
    WrappingLabel* messageLabel() const { return FLabel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToScreen();

    QScrollArea* FArea = nullptr;
    WrappingLabel* FLabel = nullptr;
    // The message box's own label, which holds the text the box reports but is not shown: it
    // cannot wrap inside words.
    std::unique_ptr<QLabel> FHiddenLabel;
};

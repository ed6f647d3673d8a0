#pragma once

#include <QString>
#include <QValidator>

#include <functional>

// The most characters an edit box holds, checked where text arrives. A paste, a drop or an input
// method's text is checked before the box takes any of it (Admits), so that a box refuses a text
// of any length at once and keeps what it held. As a validator of the box, the limit also catches
// text that reaches the box another way (its text set by a program or by assistive technology):
// the line edit is given a maximum of one character more than the limit, so that it truncates
// such a text cheaply to one character over, and the validator then puts the box's earlier text
// back. Either way OnRefused is told what was refused; the box decides how to say so.
class LengthLimit : public QValidator
{
    Q_OBJECT

public:
    // The length of a refused text, or -1 where only "longer than the limit" is known.
    using RefusedHandler = std::function<void(qsizetype length, qsizetype held)>;

    explicit LengthLimit(QObject* parent = nullptr) : QValidator(parent) {}

    // The limit, at least 1.
    int Limit() const { return FLimit; }
    void SetLimit(int Value) { FLimit = Value < 1 ? 1 : Value; }
    // The maximum to give the line edit: one over the limit, so that what got past it shows.
    int LineEditMaximum() const { return FLimit == kMaximum ? FLimit : FLimit + 1; }

    // Whether a box holding held characters, selected of them selected (replaced by what comes),
    // may take text of length characters; tells OnRefused when not.
    bool Admits(qsizetype held, qsizetype selected, qsizetype length) const;

    // The box's text as last accepted, and its caret there, to put back.
    void Remember(const QString& text, int cursor)
    {
        FAccepted = text;
        FAcceptedCursor = cursor;
    }

    State validate(QString& input, int& pos) const override;

    // The message for a refused text: how long it is (or that it is longer than the limit when
    // length is -1), how much the box already holds where that matters, and the limit.
    static QString Message(qsizetype length, qsizetype held, int limit);

    RefusedHandler OnRefused;
    // Told of each text the limit lets the box take, as the box is about to take it (the line
    // edit asks its validator before it lays a changed text out).
    std::function<void(const QString& text)> OnAccepted;

    // No limit: as many characters as a string holds, less the one the line edit is given more.
    static constexpr int kMaximum = 2147483646;

private:
    int FLimit = kMaximum;
    QString FAccepted;
    int FAcceptedCursor = 0;
};

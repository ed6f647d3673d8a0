#pragma once

#include "toolkit/TForm.h"

class TChatControl;
class TPanel;
class TLabeledEdit;
class TButton;
class TEdit;
namespace Ui { class Form4; }

// The program's window: the transcript between a top panel with the message count and the
// Generate button and a bottom panel with one input box per participant. Its components and
// the bindings of its handlers come from ChatWindow.ui.
class TForm4 : public TForm
{
    Q_OBJECT

public:
    explicit TForm4(QWidget* AOwner = nullptr);
    ~TForm4() override;

    TChatControl* ChatControl1;
    TPanel* Panel1;
    TPanel* Panel2;
    TLabeledEdit* LabeledEdit1;
    TButton* Button1;
    TEdit* Edit1;
    TEdit* Edit2;

public slots:
    // Replaces the transcript with the number of random messages the count box asks for.
    void Button1Click(QObject* Sender);
    // Enter in either input box posts its text as that box's participant (its Tag).
    void Edit2KeyPress(QObject* Sender, QChar& Key);

private:
    Ui::Form4* FUi;
};

extern TForm4* Form4;

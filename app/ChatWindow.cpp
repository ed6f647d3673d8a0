#include "app/ChatWindow.h"

#include "chat_view/ChatControl.h"
#include "common/QuillonCommon.h"
#include "toolkit/Assert.h"
#include "toolkit/Random.h"
#include "toolkit/SysUtils.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TPanel.h"
#include "toolkit/TStringList.h"

#include "ui_ChatWindow.h"

#include <new>

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* AOwner) : TForm(AOwner), FUi(new Ui::Form4)
{
    FUi->setupUi(this);
    BindEventHandlers();
    ChatControl1 = FUi->ChatControl1;
    Panel1 = FUi->Panel1;
    Panel2 = FUi->Panel2;
    LabeledEdit1 = FUi->LabeledEdit1;
    Button1 = FUi->Button1;
    Edit1 = FUi->Edit1;
    Edit2 = FUi->Edit2;
}

TForm4::~TForm4()
{
    delete FUi;
}

void TForm4::Button1Click(QObject* /*Sender*/)
{
    // The transcript is emptied and refilled in one update of its list, so that it, and whoever
    // listens to it, hears of one change rather than of every message.
    TStringList* Messages = ChatControl1->Strings();
    Messages->BeginUpdate();
    try {
        Messages->Clear();
        const int N = StrToInt(LabeledEdit1->Text());
        for (int i = 0; i < N; ++i) {
            const QString T = RandomString(2, 80);
            const int P = Random(2);
            ChatControl1->AddMessage(static_cast<std::uint8_t>(P), T);
        }
        Messages->EndUpdate(); // the one notification; it too may run out of memory
    } catch (const std::bad_alloc&) {
        // A count too large for memory: a transcript that filled the memory would leave the
        // window nothing to work with, so it goes, and the error goes on to the error box.
        Messages->Clear();
        Messages->EndUpdate();
        throw;
    } catch (...) {
        Messages->EndUpdate(); // a count that is not a number: the emptied transcript shows
        throw;
    }
}

void TForm4::Edit2KeyPress(QObject* Sender, QChar& Key)
{
    auto* edit = qobject_cast<TEdit*>(Sender);
    Assert(edit != nullptr);
    if (Key == QChar(13)) {
        const QString Text = edit->Text();
        ChatControl1->AddMessage(static_cast<std::uint8_t>(edit->Tag() & 0xFF), Text);
        Key = QChar(0);
        edit->Clear();
    }
}

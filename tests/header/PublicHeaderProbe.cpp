// A program that includes the installed headers (the control's, and those of the class library's
// controls that the Designer plugin offers), and nothing of the platform layer: none of the
// platform's Windows-style names may be visible to it in the global namespace, since they would
// clash with a program's own (or the real platform's) names, and none of the control's own
// helpers either, which are no part of its interface.
//
// Each probe declares a struct of the name in a namespace of its own and makes it visible with a
// using-directive; naming it then is ambiguous, and does not compile, if the global namespace
// has a type, variable, constant or function of that name too. With CHAT_PROBE_SELF_TEST the
// platform's headers and the control's helpers are made visible first, and every probe must fail
// (the test command checks that it does, name by name). The install test builds it against the
// installed headers alone.
#ifdef CHAT_PROBE_SELF_TEST
#include "chat_view/ChatAccessible.h"
#include "chat_view/ChatAccessibleEvents.h"
#include "chat_view/ChatAccessibleLeaf.h"
#include "chat_view/ChatAccessibleMessage.h"
#include "chat_view/ChatAccessibleMessageText.h"
#include "chat_view/ChatAccessibleNotice.h"
#include "chat_view/ChatContextMenu.h"
#include "chat_view/ChatSelection.h"
#include "chat_view/CurrentMessage.h"
#include "chat_view/LayoutKey.h"
#include "chat_view/LinePositions.h"
#include "chat_view/MeasureCache.h"
#include "chat_view/MessageListWatch.h"
#include "chat_view/ScrollBarScale.h"
#include "chat_view/SelectionGesture.h"
#include "chat_view/SelectionHighlight.h"
#include "chat_view/SelectionMimeData.h"
#include "platform/DrawText.h"
#include "platform/Messages.h"
#include "platform/RoundRect.h"
#include "platform/ScrollBar.h"
#include "toolkit/ColorComponents.h"
using namespace chat_view;
#endif

#include "chat_view/ChatControl.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TPanel.h"

#define CHAT_EXPECT_ABSENT(Name)                                                                   \
    namespace chat_probe_##Name {                                                                  \
    struct Name                                                                                    \
    {                                                                                              \
        char probe[7];                                                                             \
    };                                                                                             \
    }                                                                                              \
    using namespace chat_probe_##Name;                                                             \
    static_assert(sizeof(Name) == 7, "probe " #Name);

// Types
CHAT_EXPECT_ABSENT(UINT)
CHAT_EXPECT_ABSENT(BOOL)
CHAT_EXPECT_ABSENT(WPARAM)
CHAT_EXPECT_ABSENT(LPARAM)
CHAT_EXPECT_ABSENT(LRESULT)
CHAT_EXPECT_ABSENT(RECT)
CHAT_EXPECT_ABSENT(HWND)
CHAT_EXPECT_ABSENT(HDC)
CHAT_EXPECT_ABSENT(SCROLLINFO)
// Functions
CHAT_EXPECT_ABSENT(RGB)
CHAT_EXPECT_ABSENT(GetRValue)
CHAT_EXPECT_ABSENT(LOWORD)
CHAT_EXPECT_ABSENT(HIWORD)
CHAT_EXPECT_ABSENT(MAKEWPARAM)
CHAT_EXPECT_ABSENT(DrawTextW)
CHAT_EXPECT_ABSENT(SetScrollInfo)
CHAT_EXPECT_ABSENT(GetScrollInfo)
CHAT_EXPECT_ABSENT(RoundRect)
// Constants
CHAT_EXPECT_ABSENT(WM_VSCROLL)
CHAT_EXPECT_ABSENT(WM_KEYDOWN)
CHAT_EXPECT_ABSENT(WM_GETDLGCODE)
CHAT_EXPECT_ABSENT(DLGC_WANTARROWS)
CHAT_EXPECT_ABSENT(VK_UP)
CHAT_EXPECT_ABSENT(SB_VERT)
CHAT_EXPECT_ABSENT(SB_LINEUP)
CHAT_EXPECT_ABSENT(SIF_ALL)
CHAT_EXPECT_ABSENT(WS_VSCROLL)
CHAT_EXPECT_ABSENT(WHEEL_DELTA)
CHAT_EXPECT_ABSENT(DT_LEFT)
CHAT_EXPECT_ABSENT(DT_WORDBREAK)
// The control's helpers
CHAT_EXPECT_ABSENT(ChatAccessible)
CHAT_EXPECT_ABSENT(ChatAccessibleEvents)
CHAT_EXPECT_ABSENT(ChatAccessibleLeaf)
CHAT_EXPECT_ABSENT(ChatAccessibleMessage)
CHAT_EXPECT_ABSENT(ChatAccessibleMessageText)
CHAT_EXPECT_ABSENT(ChatAccessibleNotice)
CHAT_EXPECT_ABSENT(ChatContextMenu)
CHAT_EXPECT_ABSENT(ChatSelection)
CHAT_EXPECT_ABSENT(TextPosition)
CHAT_EXPECT_ABSENT(CurrentMessage)
CHAT_EXPECT_ABSENT(LayoutKey)
CHAT_EXPECT_ABSENT(LinePositions)
CHAT_EXPECT_ABSENT(MeasureCache)
CHAT_EXPECT_ABSENT(MessageListWatch)
CHAT_EXPECT_ABSENT(ScrollBarScale)
CHAT_EXPECT_ABSENT(SelectionGesture)
CHAT_EXPECT_ABSENT(SelectionHighlight)
CHAT_EXPECT_ABSENT(SelectionMimeData)

// What the headers are for still works.
inline void useTheControl(QWidget* parent)
{
    auto* chat = new TChatControl(parent);
    chat->SetColor1(QColor(10, 20, 30));
    chat->SetColor2(clMoneyGreen);
    chat->AddMessage(1, u"Hello");
    QObject::connect(chat, &TChatControl::messagesAppended, chat, [](int, int) {});
    auto* panel = new TPanel(parent);
    new TLabeledEdit(panel);
    new TButton(panel);
}

int main() { return 0; }

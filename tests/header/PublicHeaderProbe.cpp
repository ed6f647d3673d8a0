// A program that includes the control's public header, and nothing of the platform layer: none
// of the platform's Windows-style names may be visible to it in the global namespace, since they
// would clash with a program's own (or the real platform's) names.
//
// Each probe declares a struct of the name in a namespace of its own and makes it visible with a
// using-directive; naming it then is ambiguous, and does not compile, if the global namespace
// has a type, variable, constant or function of that name too. With CHAT_PROBE_SELF_TEST the
// platform's headers are included first, and every probe must fail (the test command checks
// that it does, name by name).
#ifdef CHAT_PROBE_SELF_TEST
#include "platform/DrawText.h"
#include "platform/Messages.h"
#include "platform/RoundRect.h"
#include "platform/ScrollBar.h"
#include "toolkit/ColorComponents.h"
#endif

#include "chat_view/ChatControl.h"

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

// What the header is for still works.
inline void useTheControl(QWidget* parent)
{
    auto* chat = new TChatControl(parent);
    chat->SetColor1(QColor(10, 20, 30));
    chat->SetColor2(clMoneyGreen);
    chat->AddMessage(1, u"Hello");
    QObject::connect(chat, &TChatControl::messagesAppended, chat, [](int, int) {});
}

int main() { return 0; }

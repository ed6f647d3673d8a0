#include "app/ChatWindow.h"
#include "toolkit/TApplication.h"

#include <QIcon>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    // The window's icon: the PNG sizes the packages install beside the SVG icon, built into the
    // program, as Qt reads PNG without an image plugin for SVG.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/chat-demo-%1.png").arg(size), QSize(size, size));
    application.setWindowIcon(icon);
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form4);
    return Application->Run();
}

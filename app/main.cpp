#include "app/ChatWindow.h"
#include "toolkit/TApplication.h"

#include <QFont>
#include <QIcon>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    // The form's font is "Tahoma". Where no font of that name is installed, fontconfig picks one
    // for it: DejaVu Sans on a plain Debian system, but Noto Sans (other widths and line heights)
    // once Debian's Latin Noto fonts are installed. The substitute keeps DejaVu Sans, the face the
    // program is laid out and tested with; a real Tahoma, where installed, still comes first.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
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

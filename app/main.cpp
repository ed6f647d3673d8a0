#include "app/ChatWindow.h"
#include "toolkit/TApplication.h"

#include <QFont>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    // The form's font is "Tahoma". Where no font of that name is installed, fontconfig picks one
    // for it: DejaVu Sans on a plain Debian system, but Noto Sans (other widths and line heights)
    // once Debian's Latin Noto fonts are installed. The substitute keeps DejaVu Sans, the face the
    // program is laid out and tested with; a real Tahoma, where installed, still comes first.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form4);
    return Application->Run();
}

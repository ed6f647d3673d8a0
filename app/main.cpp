#include "app/ChatWindow.h"
#include "toolkit/TApplication.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form4);
    return Application->Run();
}

#pragma once

#include "toolkit/Export.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <memory>
#include <functional>

class TForm;

// The application object: the message loop, the error box for exceptions that escape an event
// handler, and the main window.
//
// An exception that escapes a handler is caught here and shown once the handler has unwound:
// its message, with a full stop added where ErrorBoxText says so, as plain text, under the
// application's title with the error icon, in a box that fits the screen (ErrorBox). Running out
// of memory shows "Out of memory.". The loop then goes on.
//
// The main window's closing ends the loop; so does its destruction by another program (on X, a
// client destroying the window), which Qt itself ignores.
class CHAT_EXPORT TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    // The executable's file name without its extension unless set.
    QString Title() const;
    void SetTitle(const QString& Value) { FTitle = Value; }

    bool MainFormOnTaskBar = false;
    TForm* MainForm() const { return FMainForm; }

    // Creates a form; the first one created is the main window.
    template <typename FormClass>
    void CreateForm(FormClass*& Reference)
    {
        Reference = new FormClass(nullptr);
        if (!FMainForm)
            FMainForm = Reference;
    }

    // Shows the main window and runs the message loop until it closes.
    int Run();

    // Shows an exception's message in the error box (or hands it to OnException).
    void ShowException(const QString& Message);

    // Replaces the error box, as tests do.
    std::function<void(const QString& Message)> OnException;

    bool notify(QObject* receiver, QEvent* event) override;

    // The message an escaped exception is shown with.
    static QString ExceptionMessage(std::exception_ptr error);

    // Called in a catch block where Qt calls into the class library: hands the exception to the
    // message loop's error box. Qt's own code does not unwind cleanly, so exceptions from event
    // handlers are stopped before they reach it. Without an application object the exception
    // goes on.
    static void HandleEscapedException();

private:
    class MainWindowWatch;

    void HandleException(std::exception_ptr error);
    void RestoreMemoryReserve();
    // The main window's native window was destroyed by someone else: closes the form, as the
    // user's closing it does, and ends the message loop, nested ones (an open error box) included.
    void MainWindowDestroyed();

    struct FreeMemory
    {
        void operator()(char* block) const { std::free(block); }
    };
    std::unique_ptr<char, FreeMemory> FMemoryReserve;

    QString FTitle;
    TForm* FMainForm = nullptr;
    std::unique_ptr<MainWindowWatch> FMainWindowWatch;
};

// The application object, while one exists.
extern CHAT_EXPORT TApplication* Application;

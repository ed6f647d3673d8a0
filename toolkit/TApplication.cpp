#include "toolkit/TApplication.h"

#include "toolkit/ErrorBox.h"
#include "toolkit/Exception.h"
#include "toolkit/SysUtils.h"
#include "toolkit/TForm.h"

#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

TApplication* Application = nullptr;

namespace {

// Memory kept back while all is well and given up when memory runs out, so that the error box
// and the paints after it can still be had.
constexpr std::size_t kMemoryReserveSize = 16 * 1024 * 1024;

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Application = this;
#if defined(__GLIBC__)
    // Large blocks go back to the system as soon as they are freed. By default the C library
    // raises this threshold each time such a block is freed, so that the blocks of a long paste
    // (its text, its layout in the box) are later taken from the heap and stay resident after
    // the paste was posted and the box emptied.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    RestoreMemoryReserve();
}

void TApplication::RestoreMemoryReserve()
{
    // Not touched, so it costs address space, not resident memory.
    if (!FMemoryReserve)
        FMemoryReserve.reset(static_cast<char*>(std::malloc(kMemoryReserveSize)));
}

TApplication::~TApplication()
{
    delete FMainForm;
    FMainForm = nullptr;
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

QString TApplication::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    return QFileInfo(applicationFilePath()).completeBaseName();
}

int TApplication::Run()
{
    if (!FMainForm)
        return 0;
    FMainForm->show();
    return exec();
}

QString TApplication::ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void TApplication::HandleEscapedException()
{
    if (!Application)
        throw;
    Application->HandleException(std::current_exception());
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        FMemoryReserve.reset();
    } catch (...) {
    }
    QString message;
    try {
        message = ExceptionMessage(error);
    } catch (...) {
        message = QStringLiteral("Out of memory");
    }
    // The box comes up from the loop, after the handler that raised the exception has unwound,
    // so that no paint or key handling is left half done beneath it.
    QTimer::singleShot(0, this, [this, message] {
        // Called from Qt's loop, so nothing may escape it (see Exception.h). Handing a failure
        // of the box back to HandleException would only bring the same box up again.
        try {
            ShowException(message);
        } catch (...) {
            try {
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            } catch (...) {
                std::fputs("Out of memory\n", stderr);
            }
        }
    });
}

void TApplication::ShowException(const QString& Message)
{
    if (OnException) {
        OnException(Message);
        return;
    }
    {
        ErrorBox box(Title(), ErrorBoxText(Message), activeWindow());
        box.exec();
    }
    RestoreMemoryReserve();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return true;
    }
}

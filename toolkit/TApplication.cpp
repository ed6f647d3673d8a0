#include "toolkit/TApplication.h"

#include "toolkit/ErrorBox.h"
#include "toolkit/Exception.h"
#include "toolkit/SysUtils.h"
#include "toolkit/TForm.h"

#include <QAbstractNativeEventFilter>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define CHAT_WATCH_XCB_WINDOWS 1
#endif

TApplication* Application = nullptr;

namespace {

// Memory kept back while all is well and given up when memory runs out, so that the error box
// and the paints after it can still be had.
constexpr std::size_t kMemoryReserveSize = 16 * 1024 * 1024;

} // namespace

// Watches the X events for the destruction of the main window. Qt's xcb platform plugin hands
// every event to the native event filters first; a DestroyNotify for one of its own top-level
// windows it then passes to the window, which does nothing with it, so the program would run on
// without a window. Nothing is done on other platforms.
class TApplication::MainWindowWatch : public QAbstractNativeEventFilter
{
public:
    explicit MainWindowWatch(TApplication& Owner) : FOwner(Owner) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
#if CHAT_WATCH_XCB_WINDOWS
        if (FSeen || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // The notice to the window itself; its parent (the window manager's frame) is told of
        // it too, with the parent in the event field.
        const TForm* form = FOwner.MainForm();
        if (form && destroyed->event == destroyed->window && destroyed->window == form->internalWinId()) {
            FSeen = true;
            // From the loop, once Qt is done with this event.
            QTimer::singleShot(0, &FOwner, [this] { FOwner.MainWindowDestroyed(); });
        }
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
#endif
        return false;
    }

private:
    TApplication& FOwner;
    bool FSeen = false;
};

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Application = this;
    FMainWindowWatch = std::make_unique<MainWindowWatch>(*this);
    installNativeEventFilter(FMainWindowWatch.get());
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

void TApplication::MainWindowDestroyed()
{
    if (FMainForm)
        FMainForm->close();
    quit();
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

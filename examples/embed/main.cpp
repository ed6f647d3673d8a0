// The chat transcript control in a window of its own, without the rest of the demo: a
// QMainWindow whose central widget is a TChatControl, given its colours and a few messages.
//
//     chat-example              shows the window
//     chat-example --grab FILE  saves a picture of the window once it is painted, and ends
#include "chat_view/ChatControl.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype grab = arguments.indexOf(QStringLiteral("--grab"));
    if (grab >= 0 && grab + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: chat-example [--grab FILE]\n");
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Chat example"));
    window.resize(480, 320);

    // The three calls that matter: create the control, give it its colours, add messages.
    auto* chat = new TChatControl(&window);
    chat->SetColor1(clSkyBlue);     // participant 0, on the left
    chat->SetColor2(clMoneyGreen);  // participant 1, on the right
    chat->AddMessage(0, u"Hello! Is this the transcript control?");
    chat->AddMessage(1, u"It is. It stays quick with a million messages, too.");
    chat->AddMessage(0, u"And the long ones wrap at the bubble's width, word by word, like this one does.");
    chat->AddMessage(1, u"Newest at the bottom.");
    window.setCentralWidget(chat);
    window.show();

    if (grab >= 0) {
        // The control measures its messages at its first paint and may then show or hide its
        // scroll bar, which asks for another paint; the picture is taken once nothing is owed.
        const QString file = arguments.at(grab + 1);
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&window, &application, chat, poll, file] {
            if (!window.isVisible() || chat->LayoutPending() || chat->RepaintPending())
                return;
            poll->stop();
            // A timer's callback runs inside Qt's loop, which must not be unwound through.
            bool saved = false;
            try {
                saved = window.grab().toImage().save(file);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            if (!saved)
                std::fprintf(stderr, "could not save %s\n", qPrintable(file));
            application.exit(saved ? 0 : 1);
        });
        poll->start(20);
    }
    return application.exec();
}

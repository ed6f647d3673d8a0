// Loads a form naming a TChatControl with QUiLoader from the plugin folder given, and checks
// that the widget it made is the TChatControl this program links (qobject_cast finds it only
// when the plugin made it from the same shared library) and that the form's messages are in it.
//
//     chat-uiloader-check PLUGIN_FOLDER      (the folder holding designer/)
#include "chat_view/ChatControl.h"

#include <QApplication>
#include <QBuffer>
#include <QUiLoader>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chat-uiloader-check PLUGIN_FOLDER\n");
        return 2;
    }
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/designer"));
    if (!loader.availableWidgets().contains(QStringLiteral("TChatControl"))) {
        std::fprintf(stderr, "FAIL QUiLoader offers no TChatControl from %s/designer\n", argv[1]);
        return 1;
    }
    std::printf("ok   QUiLoader offers TChatControl from the installed plugin\n");

    QByteArray form = R"(<ui version="4.0">
 <widget class="QWidget" name="Form">
  <widget class="TChatControl" name="Chat">
   <property name="Strings" stdset="0">
    <stringlist><string>Alpha</string><string>Beta</string></stringlist>
   </property>
  </widget>
 </widget>
</ui>
)";
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<QWidget> top(loader.load(&buffer));
    if (!top) {
        std::fprintf(stderr, "FAIL QUiLoader could not load the form: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    QWidget* made = top->findChild<QWidget*>(QStringLiteral("Chat"));
    if (!made) {
        std::fprintf(stderr, "FAIL the loaded form has no widget Chat\n");
        return 1;
    }
    std::printf("ok   the form's widget Chat is a %s\n", made->metaObject()->className());
    auto* chat = qobject_cast<TChatControl*>(made);
    if (!chat) {
        std::fprintf(stderr, "FAIL qobject_cast<TChatControl*> gives null for the form's %s: the plugin has a "
                             "class of its own\n", made->metaObject()->className());
        return 1;
    }
    if (made->metaObject() != &TChatControl::staticMetaObject) {
        std::fprintf(stderr, "FAIL the form's control has a meta-object other than the program's TChatControl's\n");
        return 1;
    }
    std::printf("ok   qobject_cast<TChatControl*> finds it, with the program's meta-object\n");
    const int count = chat->Strings()->Count();
    if (count != 2 || chat->Strings()->Strings(0) != QStringLiteral("Alpha") ||
        chat->Strings()->Strings(1) != QStringLiteral("Beta")) {
        std::fprintf(stderr, "FAIL the control holds %d messages, not the form's Alpha and Beta\n", count);
        return 1;
    }
    std::printf("ok   it holds the form's two messages\n");
    return 0;
}

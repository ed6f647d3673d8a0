// How much resident memory posting long texts costs: ten pastes of 1,000,000 characters posted
// with Enter from an input box of the program's window, and the same posts emptied the way a
// line edit clears itself (QLineEdit::clear, which keeps an undoable deletion of every
// character) as the baseline, in the same process.
//
//     ./build/bench/post-memory-bench [--posts N] [--length CHARACTERS]
//
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another one, and prints the
// resident size after each post, its growth since the start of each run and that growth less
// the posted text that the transcript keeps (two bytes a character). At the end of each run the
// allocator is asked to give its free memory back to the system (malloc_trim), which leaves what
// is still in use. Nothing fails on a figure.
#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "toolkit/TApplication.h"
#include "toolkit/TEdit.h"
#include "toolkit/TStringList.h"

#include <QKeyEvent>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void drain(TChatControl* chat)
{
    for (int i = 0; i < 1000 && (chat->RepaintPending() || chat->LayoutPending()); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Posts count texts of length characters from edit, each pasted in and emptied by post; returns
// the resident sizes before and after each post, then after the allocator's free memory went
// back to the system.
std::vector<double> run(TForm4& form, TEdit* edit, int count, int length, const std::function<void(TEdit*)>& post)
{
    std::vector<double> sizes{residentMegabytes()};
    QString text(length, u'a');
    for (int i = 0; i < count; ++i) {
        text[0] = QChar(u'A' + i % 26); // a text of its own each time
        edit->insert(text);             // what a paste does
        post(edit);
        drain(form.ChatControl1);
        sizes.push_back(residentMegabytes());
    }
    malloc_trim(0);
    sizes.push_back(residentMegabytes());
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    int posts = 10;
    int length = 1000000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--posts") == 0)
            posts = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--length") == 0)
            length = std::atoi(argv[++i]);
    }
    if (posts < 1 || length < 1) {
        std::fprintf(stderr, "usage: post-memory-bench [--posts N] [--length CHARACTERS], both at least 1\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    TForm4 form;
    // The texts are longer than a box takes unless told otherwise.
    form.Edit1->SetMaxLength(0);
    form.Edit2->SetMaxLength(0);
    form.show();
    drain(form.ChatControl1);

    // The program's way: Enter in the box, whose handler posts the text and empties the box.
    const auto pressEnter = [](TEdit* edit) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(edit, &press);
    };
    // The baseline: the same post, the box emptied with the line edit's own clear().
    TChatControl* chat = form.ChatControl1;
    const auto clearKeepingHistory = [chat](TEdit* edit) {
        chat->AddMessage(0, edit->Text());
        edit->QLineEdit::clear();
    };

    const std::vector<double> program = run(form, form.Edit2, posts, length, pressEnter);
    chat->Strings()->Clear();
    drain(chat);
    const std::vector<double> baseline = run(form, form.Edit1, posts, length, clearKeepingHistory);

    const double textPerPost = 2.0 * length / (1024.0 * 1024.0);
    std::printf("%d posts of %d characters each; resident size in MB (the posted text that the transcript keeps is "
                "%.1f MB a post)\n\n",
                posts, length, textPerPost);
    std::printf("%-6s | %-33s | %-33s\n", "", "posting (Enter: SetText empties)", "baseline (QLineEdit::clear)");
    std::printf("%-6s | %9s %9s %13s | %9s %9s %13s\n", "post", "resident", "growth", "less text", "resident",
                "growth", "less text");
    for (int i = 0; i <= posts; ++i) {
        const double g1 = program[i] - program[0], g2 = baseline[i] - baseline[0];
        std::printf("%-6d | %9.1f %9.1f %13.1f | %9.1f %9.1f %13.1f\n", i, program[i], g1, g1 - i * textPerPost,
                    baseline[i], g2, g2 - i * textPerPost);
    }
    const int trimmed = posts + 1;
    {
        const double g1 = program[trimmed] - program[0], g2 = baseline[trimmed] - baseline[0];
        std::printf("%-6s | %9.1f %9.1f %13.1f | %9.1f %9.1f %13.1f\n", "trim", program[trimmed], g1,
                    g1 - posts * textPerPost, baseline[trimmed], g2, g2 - posts * textPerPost);
    }
    const double ours = program[posts] - program[0] - posts * textPerPost;
    const double theirs = baseline[posts] - baseline[0] - posts * textPerPost;
    const double oursLastPost = program[posts] - program[posts - 1] - textPerPost;
    const double theirsLastPost = baseline[posts] - baseline[posts - 1] - textPerPost;
    std::printf("\nafter %d posts, beyond the posted text: %.1f MB kept by posting, %.1f MB by the baseline "
                "(%.1fx); the last post alone: %.1f MB and %.1f MB\n",
                posts, ours, theirs, ours > 0.05 ? theirs / ours : 0.0, oursLastPost, theirsLastPost);
    std::printf("(\"trim\": after malloc_trim(0) at the end of the run, what is still in use)\n");
    return 0;
}

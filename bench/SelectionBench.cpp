// Selecting and copying in a long transcript:
//  - Generate, end to end, as in chat-bench: what a selection costs a transcript that has none;
//  - Ctrl+A then Ctrl+C over every random message, until the text is on the clipboard, against
//    the naive way of making that text (one QString per message, joined);
//  - the memory in use at rest after it, less the text the clipboard holds, against before;
//  - for every script, the paints while a drag selects across a full view, against a normal
//    paint of the same view.
//
//     ./build/bench/selection-bench             # 1,000,000 messages
//     ./build/bench/selection-bench --count N
//     ./build/bench/selection-bench --generate  # the Generate row alone
#include "bench/BenchSupport.h"
#include "bench/ScriptTable.h"
#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "toolkit/Random.h"
#include "toolkit/TApplication.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TStringList.h"
#include "common/QuillonCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace bench;

namespace {

constexpr int kFullCount = 1000000;
// The messages of a script's transcript for the drag: enough for any view, cycling its texts.
constexpr int kScriptMessages = 20000;

void key(TChatControl* chat, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(chat, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers);
    QApplication::sendEvent(chat, &release);
}

void mouse(TChatControl* chat, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(chat->viewport()->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(chat->viewport(), &event);
}

// The bytes the allocator has handed out and not had back, over all its arenas.
long long heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

std::string formatMiB(long long bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / 1048576.0);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", CHAT_FONTCONFIG_FILE);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int count = kFullCount;
    bool generateOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            count = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--generate") == 0) {
            generateOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [--count N] [--generate]\n", argv[0]);
            return 2;
        }
    }
    TApplication application(argc, argv);
    const std::string n = formatCount(count);
    std::printf("Selection benchmark: %s messages\ncores: %u, Qt %s, platform %s\n", n.c_str(),
                std::thread::hardware_concurrency(), qVersion(), qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    std::vector<Row> rows;
    std::vector<std::string> notes;
    char note[512];

    // Generate, end to end, in the program's window, as chat-bench measures it.
    progress("Generate, end to end");
    const Figure generate = generateEndToEnd(count, 15.0).endToEnd;
    rows.push_back(timedRow("Generate " + n + " → first frame at the bottom painted (end to end)", generate, {}, "", 0));
    if (generateOnly) {
        printTable(rows);
        return 0;
    }

    progress("filling a transcript with random messages");
    auto transcript = std::make_unique<Transcript>();
    TChatControl* chat = transcript->chat;
    addRandomMessages(chat, count);
    paintUntilSettled(chat);
    drainEvents(chat);
    chat->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();

    progress("baseline: the texts joined, one QString per message");
    const Figure joined = repeat(
        [&] {
            const auto start = Clock::now();
            QStringList texts;
            texts.reserve(chat->Strings()->Count());
            for (int i = 0; i < chat->Strings()->Count(); ++i)
                texts.append(chat->Strings()->Strings(i));
            clipboard->setText(texts.join(u'\n'));
            const double seconds = secondsSince(start);
            clipboard->clear();
            return seconds;
        },
        5.0);
    rows.push_back(timedRow("baseline: every message's text as a QString, joined, to the clipboard", joined, joined, "", 0));

    progress("Ctrl+A, Ctrl+C");
    clipboard->clear();
    drainEvents(chat);
    const long long before = heapInUse();
    long long after = 0, copiedChars = 0;
    const Figure copy = repeat(
        [&] {
            key(chat, Qt::Key_Escape, Qt::NoModifier);
            clipboard->clear();
            drainEvents(chat);
            const auto start = Clock::now();
            key(chat, Qt::Key_A, Qt::ControlModifier);
            key(chat, Qt::Key_C, Qt::ControlModifier);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            after = heapInUse();
            copiedChars = clipboard->text().size();
            return seconds;
        },
        5.0);
    rows.push_back(timedRow("Ctrl+A then Ctrl+C, " + n + " random → text on the clipboard", copy, joined, "≤ 1 s", 1.0));
    {
        const long long growth = after - before;
        const long long lessText = growth - 2 * copiedChars;
        const double fraction = double(lessText) / double(before);
        char figure[64];
        std::snprintf(figure, sizeof figure, "%+.2f %%", 100.0 * fraction);
        rows.push_back(Row{"memory in use at rest afterwards, less the clipboard's text, against before", figure, "1",
                           "-", "≤ 5 %", std::abs(fraction) <= 0.05 ? "yes" : "NO"});
        key(chat, Qt::Key_Escape, Qt::NoModifier);
        clipboard->setText(QStringLiteral("x"));
        drainEvents(chat);
        const long long replaced = heapInUse();
        std::snprintf(note, sizeof note,
                      "memory in use: %s before; %s after Ctrl+A, Ctrl+C, with %s of text (%lld characters) on the "
                      "clipboard; %s grown once the clipboard holds another text and nothing is selected",
                      formatMiB(before).c_str(), formatMiB(after).c_str(), formatMiB(2 * copiedChars).c_str(),
                      copiedChars, formatMiB(replaced - before).c_str());
        notes.push_back(note);
    }
    transcript.reset();
    chat = nullptr;

    // A drag across a full view of each script: the press at the top left, then twelve moves to
    // the bottom right, each painted.
    const std::string corpora = CHAT_TEXT_CORPORA;
    for (const auto& [script, texts] : textsByScript(corpora)) {
        progress(("dragging over " + script).c_str());
        Transcript view;
        TChatControl* c = view.chat;
        for (int i = 0; i < kScriptMessages; ++i)
            c->AddMessage(std::uint8_t(i % 2), texts[std::size_t(i) % texts.size()]);
        paintUntilSettled(c);
        drainEvents(c);
        Figure normal;
        for (int run = 0; run < 9; ++run) {
            const auto start = Clock::now();
            c->viewport()->repaint();
            normal.times.push_back(secondsSince(start));
        }
        Figure dragging;
        const int w = c->ClientWidth(), h = c->ClientHeight();
        mouse(c, QEvent::MouseButtonPress, QPoint(TChatControl::Margin, 2), Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 12; ++step) {
            const QPoint to(TChatControl::Margin + (w - 2 * TChatControl::Margin) * step / 12, 2 + (h - 4) * step / 12);
            mouse(c, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            const auto start = Clock::now();
            c->viewport()->repaint();
            dragging.times.push_back(secondsSince(start));
        }
        mouse(c, QEvent::MouseButtonRelease, QPoint(w - TChatControl::Margin, h - 2), Qt::LeftButton, Qt::NoButton);
        Row row = timedRow("repaint while dragging across a full view, " + script + ", slowest of 12", {}, normal,
                           "≤ 16 ms", 0.016);
        row.figure = formatSeconds(dragging.max());
        row.runs = "12";
        row.ratio = formatRatio(dragging.max() / normal.median());
        row.met = dragging.max() <= 0.016 ? "yes" : "NO";
        rows.push_back(row);
        std::snprintf(note, sizeof note, "%s: normal paint %s, dragging median %s, %lld characters selected at the end",
                      script.c_str(), formatSeconds(normal.median()).c_str(), formatSeconds(dragging.median()).c_str(),
                      static_cast<long long>(c->SelectedText().size()));
        notes.push_back(note);
    }

    printTable(rows);
    for (const std::string& line : notes)
        std::printf("- %s\n", line.c_str());
    return 0;
}

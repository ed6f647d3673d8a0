// Figures for long transcripts: how long the transcript control takes to fill, lay out, post
// into, resize and paint with a million messages, and how much memory a million messages cost.
//
// Every time is the median of several runs, measured in this process with std::chrono's steady
// clock, and is shown next to its ratio to a baseline measured here too: the naive way of
// measuring each message once with Qt's word-wrapping bounding rectangle, over the same
// messages at the same width. The ratios stay meaningful on a busy or slow machine where the
// times alone do not.
//
// Usage: chat-bench [--quick] [--count N] [--scripts] [--accessibility] [--long-runs UNITS]
//   --quick          100,000 messages instead of 1,000,000, for a fast check that everything runs
//   --count N        N messages
//   --scripts        only the per-script table (first layouts of real text in many scripts, warm
//                    and in fresh processes, and repaints with a 1,000,000-character message of
//                    each script in view)
//   --long-runs UNITS  only the table of runs with no space in them, up to UNITS units (the per-script
//                    table ends with it, up to 1,000,000)
//   --accessibility  instead of the table above, what the accessibility bridge costs: Generate on
//                    a real display with the bridge off and on, in child processes (needs an X
//                    display and a session bus; scripts/bench-accessibility.sh provides both)
// The targets are meant for 1,000,000 messages.

#include "bench/BenchSupport.h"
#include "bench/ScriptTable.h"
#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "common/QuillonCommon.h"
#include "platform/Messages.h"
#include "toolkit/Random.h"
#include "toolkit/TApplication.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TStringList.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>
#include <QWidget>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;


constexpr int kFullCount = 1000000;
constexpr int kQuickCount = 100000;
const char* const kFortuneFolder = "/usr/share/games/fortunes";
const char* const kMemoryProbeArgument = "--memory-probe";
const char* const kAccessibilityArgument = "--accessibility";
const char* const kAccessibilityProbeArgument = "--accessibility-probe";


// Lines of the fortune files, each a message of its own: the lines of every fortune, trimmed,
// without the empty ones and the "%" lines that separate fortunes.
struct FortuneLines
{
    std::vector<QString> lines;
    int files = 0;
};

std::optional<FortuneLines> readFortuneLines()
{
    const QDir folder(QString::fromUtf8(kFortuneFolder));
    if (!folder.exists())
        return std::nullopt;
    FortuneLines result;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".dat")) || name.endsWith(QLatin1String(".u8")))
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++result.files;
        const QString content = QString::fromUtf8(file.readAll());
        for (QStringView line : QStringView(content).split(u'\n')) {
            const QStringView trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed == u"%")
                continue;
            result.lines.push_back(trimmed.toString());
        }
    }
    if (result.lines.empty())
        return std::nullopt;
    return result;
}

void addFortuneMessages(TChatControl* chat, const FortuneLines& fortunes, int count)
{
    const std::size_t n = fortunes.lines.size();
    for (int i = 0; i < count; ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i % 2), fortunes.lines[static_cast<std::size_t>(i) % n]);
}


// What the naive baseline found, for the notes below the table.
struct BaselineResult
{
    Figure figure;
    long long heightSum = 0;
    int wrapping = 0;
};

// The naive way: one word-wrapping measurement by Qt per message, summing the heights.
BaselineResult measureBaseline(const TStringList& messages, const QFont& font, int limit)
{
    BaselineResult result;
    result.figure = repeat(
        [&] {
            const auto start = Clock::now();
            const QFontMetrics metrics(font);
            std::map<int, int> heights;
            long long sum = 0;
            for (int i = 0; i < messages.Count(); ++i) {
                const int h = metrics.boundingRect(QRect(0, 0, limit, INT_MAX), Qt::TextWordWrap, messages.Strings(i))
                                  .height();
                sum += h;
                ++heights[h];
            }
            const double seconds = secondsSince(start);
            result.heightSum = sum;
            result.wrapping = 0;
            for (auto it = heights.begin(); it != heights.end(); ++it)
                if (it != heights.begin())
                    result.wrapping += it->second;
            return seconds;
        },
        48.0, 3);
    return result;
}

// The heights of the texts as the control laid them out: the content height without the margins.
long long controlHeightSum(const TChatControl* chat)
{
    const long long count = chat->Strings()->Count();
    return static_cast<long long>(chat->ContentHeight()) - TChatControl::Margin * (count + 1);
}

// A cold layout pass: the list is rewritten first (one item's object set to what it was), so the
// control can use nothing it measured before.
Figure measureColdLayout(Transcript& transcript, double budgetSeconds)
{
    TStringList* strings = transcript.chat->Strings();
    Figure figure = repeat(
        [&] {
            strings->SetObject(0, strings->Objects(0));
            const auto start = Clock::now();
            transcript.chat->viewport()->repaint();
            const double seconds = secondsSince(start);
            drainEvents(transcript.chat);
            return seconds;
        },
        budgetSeconds);
    drainEvents(transcript.chat);
    return figure;
}

long maxResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child process of the memory row: fills the program's window through Generate, paints it
// and reports its peak resident size, alone, so that nothing else measured here adds to it.
int runMemoryProbe(int count)
{
    auto form = std::make_unique<TForm4>();
    form->show();
    drainEvents(form->ChatControl1);
    const long before = maxResidentKiB();
    RandSeed = kSeed;
    form->LabeledEdit1->SetText(QString::number(count));
    form->Button1Click(nullptr);
    paintUntilSettled(form->ChatControl1);
    drainEvents(form->ChatControl1);
    const long peak = maxResidentKiB();
    std::printf("messages %d\nbefore-kib %ld\npeak-kib %ld\n", form->ChatControl1->Strings()->Count(), before, peak);
    std::fflush(stdout);
    return 0;
}

struct MemoryResult
{
    bool ok = false;
    int messages = 0;
    long beforeKiB = 0;
    long peakKiB = 0;
};

MemoryResult measureMemory(int count)
{
    MemoryResult result;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kMemoryProbeArgument), QStringLiteral("--count"), QString::number(count)});
    if (!probe.waitForFinished(300000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return result;
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    for (QStringView line : QStringView(output).split(u'\n')) {
        const auto parts = line.split(u' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == u"messages")
            result.messages = parts[1].toInt();
        else if (parts[0] == u"before-kib")
            result.beforeKiB = parts[1].toLong();
        else if (parts[0] == u"peak-kib")
            result.peakKiB = parts[1].toLong();
    }
    result.ok = result.messages > 0 && result.peakKiB > 0;
    return result;
}


struct Options
{
    int count = kFullCount;
    bool memoryProbe = false;
    bool scriptsOnly = false;
    std::string script; // --script NAME: that script's rows alone
    bool accessibility = false;
    bool accessibilityProbe = false;
    qsizetype longRuns = 0; // --long-runs UNITS: that table alone
    std::string coldProbe; // a child timing one first layout in a fresh process (see ScriptTable.h)
};

// Where the real text in many scripts is: $CHAT_TEXT_CORPORA, or the build's own folder.
std::string corporaFolder()
{
    const QByteArray folder = qgetenv("CHAT_TEXT_CORPORA");
    return folder.isEmpty() ? std::string(CHAT_TEXT_CORPORA) : folder.toStdString();
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            options.count = kQuickCount;
        } else if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            options.count = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--scripts") == 0) {
            options.scriptsOnly = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            options.scriptsOnly = true;
            options.script = argv[++i];
        } else if (std::strcmp(argv[i], "--long-runs") == 0 && i + 1 < argc) {
            options.longRuns = std::max(10000LL, std::atoll(argv[++i]));
        } else if (std::strcmp(argv[i], kMemoryProbeArgument) == 0) {
            options.memoryProbe = true;
        } else if (std::strcmp(argv[i], kAccessibilityArgument) == 0) {
            options.accessibility = true;
        } else if (std::strcmp(argv[i], kColdProbeArgument) == 0 && i + 1 < argc) {
            options.coldProbe = argv[++i];
        } else if (std::strcmp(argv[i], kAccessibilityProbeArgument) == 0) {
            options.accessibilityProbe = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--quick] [--count N] [--scripts | --script NAME] [--accessibility] "
                         "[--long-runs UNITS]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return options;
}

int runBenchmark(int count)
{
    const std::string n = formatCount(count);
    std::printf("Transcript benchmark: %s messages\n", n.c_str());
    std::printf("cores: %u, Qt %s, platform %s\n", std::thread::hardware_concurrency(), qVersion(),
                qPrintable(QGuiApplication::platformName()));
    if (count != kFullCount)
        std::printf("(the targets are meant for %s messages)\n", formatCount(kFullCount).c_str());
    std::fflush(stdout);

    std::vector<std::string> notes;
    char note[512];

    // The memory row runs first, in a process of its own, before this one holds any messages.
    progress("memory (child process)");
    const MemoryResult memory = measureMemory(count);

    // Generate, end to end, in the program's window.
    progress("Generate, end to end");
    const GenerateFigures generated = generateEndToEnd(count, 15.0);
    const Figure& generate = generated.endToEnd;
    std::snprintf(note, sizeof note,
                  "Generate: the button's handler takes %s of it, the paints until settled (%d) the rest; at "
                  "the bottom: scroll position %lld of %lld",
                  formatSeconds(generated.handler.median()).c_str(), generated.paints, generated.scrollPos,
                  generated.bottom);
    notes.push_back(note);

    progress("filling a transcript with random messages");
    auto transcript = std::make_unique<Transcript>();
    TChatControl* chat = transcript->chat;
    addRandomMessages(chat, count);
    paintUntilSettled(chat);
    drainEvents(chat);
    const QFont font = chat->font();
    const int limit = chat->ClientWidth() / 2 - TChatControl::Margin;
    std::snprintf(note, sizeof note, "font: %s %d px (asked for Tahoma); client area %d x %d; wrapping width %d px",
                  qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize(), chat->ClientWidth(),
                  chat->ClientHeight(), limit);
    notes.insert(notes.begin(), note);

    progress("layout pass, measurements cached");
    const Figure layoutCached = repeat(
        [&] {
            chat->InvalidateLayout();
            const auto start = Clock::now();
            chat->viewport()->repaint();
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        5.0);

    progress("layout pass, cold");
    const Figure layoutCold = measureColdLayout(*transcript, 10.0);

    progress("posting one message");
    int postPaints = 0;
    const Figure post = repeat(
        [&] {
            const auto start = Clock::now();
            chat->AddMessage(0, u"See you at the station at eight, then.");
            postPaints = paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        5.0);
    std::snprintf(note, sizeof note, "posting: paints until settled: %d", postPaints);
    notes.push_back(note);

    progress("resize");
    int resizeRun = 0;
    int resizePaints = 0;
    const Figure resize = repeat(
        [&] {
            ++resizeRun;
            const auto start = Clock::now();
            transcript->resizeClient(kClientWidth + (resizeRun % 2 == 1 ? 4 : 0));
            resizePaints = paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        10.0);
    transcript->resizeClient(kClientWidth);
    drainEvents(chat);
    std::snprintf(note, sizeof note, "resize: widths %d and %d; paints until settled: %d", kClientWidth,
                  kClientWidth + 4, resizePaints);
    notes.push_back(note);

    // Normal paints at ten positions from the top to the bottom, reached with page steps.
    progress("normal paints across the transcript");
    Figure paintPerPosition;
    {
        const int page = std::max(chat->ClientHeight(), 1);
        const long long lastPosition = std::max<long long>(chat->ContentHeight() - chat->ClientHeight(), 0);
        std::string positions;
        std::string times;
        for (int k = 0; k <= 9; ++k) {
            const long long pages = std::llround(double(lastPosition) * k / 9.0 / page);
            chat->Perform(WM_VSCROLL, SB_TOP, 0);
            for (long long p = 0; p < pages; ++p)
                chat->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
            drainEvents(chat);
            positions += (k ? ", " : "") + std::to_string(chat->ScrollPos());
            Figure here;
            for (int run = 0; run < 5; ++run) {
                const auto start = Clock::now();
                chat->viewport()->repaint();
                here.times.push_back(secondsSince(start));
            }
            paintPerPosition.times.push_back(here.median());
            times += (k ? ", " : "") + formatSeconds(here.median());
        }
        chat->ScrollToBottom();
        drainEvents(chat);
        notes.push_back("normal paint positions: " + positions);
        notes.push_back("normal paint times there: " + times);
    }

    progress("baseline over the random messages (slow)");
    const BaselineResult baseline = measureBaseline(*chat->Strings(), font, limit);
    std::snprintf(note, sizeof note,
                  "random messages: text heights summed %lld px by the naive measurement, %lld px by the control; "
                  "%d messages wrap",
                  baseline.heightSum, controlHeightSum(chat), baseline.wrapping);
    notes.push_back(note);
    transcript.reset();
    chat = nullptr;

    // Real text: lines of the fortune files, which wrap.
    Figure fortuneCold;
    BaselineResult fortuneBaseline;
    const std::optional<FortuneLines> fortunes = readFortuneLines();
    if (!fortunes) {
        std::snprintf(note, sizeof note, "no fortunes in %s (Debian's package fortunes): real-text rows skipped",
                      kFortuneFolder);
        notes.push_back(note);
    } else {
        progress("filling a transcript with fortune lines");
        auto real = std::make_unique<Transcript>();
        addFortuneMessages(real->chat, *fortunes, count);
        paintUntilSettled(real->chat);
        drainEvents(real->chat);
        progress("layout pass over fortune lines, cold");
        fortuneCold = measureColdLayout(*real, 15.0);
        progress("baseline over the fortune lines (slow)");
        const int realLimit = real->chat->ClientWidth() / 2 - TChatControl::Margin;
        fortuneBaseline = measureBaseline(*real->chat->Strings(), real->chat->font(), realLimit);
        std::snprintf(note, sizeof note,
                      "fortune lines: %zu lines from %d files, cycled; text heights summed %lld px by the naive "
                      "measurement, %lld px by the control; %d messages wrap",
                      fortunes->lines.size(), fortunes->files, fortuneBaseline.heightSum,
                      controlHeightSum(real->chat), fortuneBaseline.wrapping);
        notes.push_back(note);
    }

    std::vector<Row> rows;
    const Figure& base = baseline.figure;
    rows.push_back(timedRow("baseline: naive word-wrap measuring, one Qt call per message, " + n + " random",
                            base, base, "", 0));
    if (fortuneBaseline.figure.measured())
        rows.push_back(timedRow("baseline: the same over " + n + " fortune lines", fortuneBaseline.figure,
                                fortuneBaseline.figure, "", 0));
    rows.push_back(timedRow("Generate " + n + " → first frame at the bottom painted (end to end)", generate, base,
                            "≤ 1.0 s", 1.0));
    rows.push_back(timedRow("layout pass (measurements cached), " + n + " random", layoutCached, base, "", 0));
    rows.push_back(timedRow("layout pass (cold), " + n + " random", layoutCold, base, "≤ 100 ms", 0.1));
    if (fortuneCold.measured())
        rows.push_back(timedRow("layout pass (cold), " + n + " fortune lines (ratio to their baseline)", fortuneCold,
                                fortuneBaseline.figure, "≤ 1.0 s", 1.0));
    rows.push_back(timedRow("post one message into " + n + " → next frame painted", post, base, "≤ 16 ms", 0.016));
    rows.push_back(timedRow("resize with " + n + " random → next frame painted", resize, base, "≤ 100 ms", 0.1));
    {
        Row median = timedRow("normal paint, median over 10 positions", paintPerPosition, base, "≤ 1 ms", 0.001);
        median.runs = "10×5";
        rows.push_back(median);
        Figure worst;
        worst.times.push_back(paintPerPosition.max());
        Row max = timedRow("normal paint, slowest position", worst, base, "≤ 1 ms", 0.001);
        max.runs = "10×5";
        rows.push_back(max);
        Row spread{"normal paint, slowest / fastest position", formatRatio(paintPerPosition.max() / paintPerPosition.min()),
                   "", "-", "≈ 1 (independent of position)", "-"};
        rows.push_back(spread);
    }
    {
        Row row{"memory: peak resident size per message, whole process, " + n + " random", "-", "1", "-", "≤ 150 bytes",
                "-"};
        if (memory.ok) {
            const double perMessage = double(memory.peakKiB) * 1024.0 / memory.messages;
            char text[32];
            std::snprintf(text, sizeof text, "%.0f bytes", perMessage);
            row.figure = text;
            row.met = perMessage <= 150.0 ? "yes" : "NO";
            std::snprintf(note, sizeof note,
                          "memory: peak %.1f MiB for %d messages; %.1f MiB before generating (%.0f bytes per message "
                          "of that)",
                          memory.peakKiB / 1024.0, memory.messages, memory.beforeKiB / 1024.0,
                          double(memory.beforeKiB) * 1024.0 / memory.messages);
            notes.push_back(note);
        } else {
            notes.push_back("memory: the child process gave no answer");
        }
        rows.push_back(row);
    }

    std::printf("\n");
    printTable(rows);
    std::printf("\n");
    for (const std::string& line : notes)
        std::printf("- %s\n", line.c_str());
    std::fflush(stdout);

    runScriptTable(count, corporaFolder());
    return 0;
}

// --- what the accessibility bridge costs -------------------------------------------------------
//
// The bridge to assistive technology is on for a whole process or off, so the two are measured in
// child processes on the same display and bus, taking turns: one with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1,
// as when a screen reader runs, one without. Each does what the Generate row does, in the
// program's window, and reports its times and its resident size.

// The bytes the allocator has handed out and not had back, over all its arenas: unlike the resident
// size, it does not depend on when freed memory goes back to the system.
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The child process: three Generates, each timed to the first frame at the bottom and to the
// moment the event loop has delivered everything queued (the announcement to assistive technology
// among it); the resident size before the first and after the last, at rest; and how long a
// reader's questions about the first and the last message take.
int runAccessibilityProbe(int count)
{
    auto form = std::make_unique<TForm4>();
    form->show();
    TChatControl* chat = form->ChatControl1;
    for (int i = 0; i < 500 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    drainEvents(chat);
    form->LabeledEdit1->SetText(QString::number(count));
    const long before = residentKiB();
    const long long heapBefore = heapInUse();
    std::printf("bridge-active %d\n", QAccessible::isActive() ? 1 : 0);
    for (int run = 0; run < 3; ++run) {
        chat->Strings()->Clear();
        drainEvents(chat);
        RandSeed = kSeed;
        const auto start = Clock::now();
        form->Button1Click(nullptr);
        paintUntilSettled(chat);
        const double frame = secondsSince(start);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        paintUntilSettled(chat);
        const double settled = secondsSince(start);
        std::printf("frame %.9f\nsettled %.9f\n", frame, settled);
        drainEvents(chat);
    }
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("growth-kib %ld\nheap-growth %lld\n", residentKiB() - before, heapInUse() - heapBefore);

    // A reader's questions: the name of the first and of the last message, asked the first time
    // (the item is made then) and again.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(chat);
    const int n = list ? chat->Strings()->Count() : 0; // the messages; the scroll bar comes after them
    for (const int index : {0, n - 1}) {
        if (index < 0)
            continue;
        auto start = Clock::now();
        const QString name = list->child(index)->text(QAccessible::Name);
        const double first = secondsSince(start);
        constexpr int kRepeats = 1000;
        start = Clock::now();
        std::size_t length = static_cast<std::size_t>(name.size());
        for (int r = 0; r < kRepeats; ++r)
            length += list->child(index)->text(QAccessible::Name).size();
        const double again = secondsSince(start) / kRepeats;
        // The length read is printed so that the reads cannot be left out.
        std::printf("read %d %.9f %.9f %zu\n", index, first, again, length / (kRepeats + 1));
    }

    // A reader's walk over the whole list, as a screen reader that counts a list's items makes
    // it: every item asked for, its name and description read; then Generate 10. Three cycles,
    // each timed per item and followed by the resident size at rest.
    for (int cycle = 0; cycle < 3; ++cycle) {
        form->LabeledEdit1->SetText(QString::number(count));
        RandSeed = kSeed;
        form->Button1Click(nullptr);
        paintUntilSettled(chat);
        drainEvents(chat);
        list = QAccessible::queryAccessibleInterface(chat);
        const int messages = chat->Strings()->Count();
        std::size_t length = 0;
        const auto start = Clock::now();
        for (int i = 0; i < messages; ++i) {
            QAccessibleInterface* item = list->child(i);
            length += item->text(QAccessible::Name).size() + item->text(QAccessible::Description).size();
        }
        const double perItem = secondsSince(start) / std::max(messages, 1);
        form->LabeledEdit1->SetText(QStringLiteral("10"));
        form->Button1Click(nullptr);
        paintUntilSettled(chat);
        drainEvents(chat);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::printf("walk %d %.9f %ld %zu\n", cycle, perItem, residentKiB(), length / std::max(messages, 1));
    }
    std::fflush(stdout);
    return 0;
}

struct AccessibilityProbeResult
{
    bool ok = false;
    bool active = false;
    Figure frame;
    Figure settled;
    long growthKiB = 0;
    long long heapGrowth = 0;
    std::vector<std::string> reads;
    std::vector<double> walkPerItem;  // seconds, one per cycle
    std::vector<long> walkResidentKiB; // after each cycle's Generate 10
};

AccessibilityProbeResult probeAccessibility(int count, bool bridgeOn)
{
    AccessibilityProbeResult result;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (bridgeOn)
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kAccessibilityProbeArgument), QStringLiteral("--count"), QString::number(count)});
    if (!probe.waitForFinished(600000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return result;
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    for (QStringView line : QStringView(output).split(u'\n')) {
        const auto parts = line.split(u' ');
        if (parts.size() == 2 && parts[0] == u"bridge-active")
            result.active = parts[1] == u"1";
        else if (parts.size() == 2 && parts[0] == u"frame")
            result.frame.times.push_back(parts[1].toDouble());
        else if (parts.size() == 2 && parts[0] == u"settled")
            result.settled.times.push_back(parts[1].toDouble());
        else if (parts.size() == 2 && parts[0] == u"growth-kib")
            result.growthKiB = parts[1].toLong();
        else if (parts.size() == 2 && parts[0] == u"heap-growth")
            result.heapGrowth = parts[1].toLongLong();
        else if (parts.size() == 5 && parts[0] == u"walk") {
            result.walkPerItem.push_back(parts[2].toDouble());
            result.walkResidentKiB.push_back(parts[3].toLong());
        } else if (parts.size() == 5 && parts[0] == u"read") {
            char text[160];
            std::snprintf(text, sizeof text, "message %s: %.2f µs the first time, %.3f µs again",
                          qPrintable(parts[1].toString()), parts[2].toDouble() * 1e6, parts[3].toDouble() * 1e6);
            result.reads.push_back(text);
        }
    }
    result.ok = result.frame.measured();
    return result;
}

int runAccessibilityCost(int count)
{
    const std::string n = formatCount(count);
    std::printf("Accessibility bridge benchmark: %s messages\n", n.c_str());
    std::printf("cores: %u, Qt %s, display %s\n", std::thread::hardware_concurrency(), qVersion(),
                qPrintable(qEnvironmentVariable("DISPLAY", QStringLiteral("(none)"))));
    std::fflush(stdout);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "chat-bench: --accessibility needs an X display and a session bus; "
                             "scripts/bench-accessibility.sh runs it with both\n");
        return 1;
    }
    // Two children of each kind, taking turns, so that a change in the machine's load falls on both.
    AccessibilityProbeResult off, on;
    std::vector<std::string> notes;
    for (int round = 0; round < 2; ++round) {
        for (const bool bridgeOn : {false, true}) {
            progress(bridgeOn ? "Generate with the accessibility bridge on (child process)"
                              : "Generate with the accessibility bridge off (child process)");
            const AccessibilityProbeResult r = probeAccessibility(count, bridgeOn);
            AccessibilityProbeResult& all = bridgeOn ? on : off;
            if (!r.ok) {
                notes.push_back(std::string("a child process with the bridge ") + (bridgeOn ? "on" : "off") +
                                " gave no answer");
                continue;
            }
            all.ok = true;
            all.active = r.active;
            all.frame.times.insert(all.frame.times.end(), r.frame.times.begin(), r.frame.times.end());
            all.settled.times.insert(all.settled.times.end(), r.settled.times.begin(), r.settled.times.end());
            all.growthKiB = std::max(all.growthKiB, r.growthKiB);
            all.heapGrowth = std::max(all.heapGrowth, r.heapGrowth);
            if (all.reads.empty())
                all.reads = r.reads;
            if (all.walkPerItem.empty()) {
                all.walkPerItem = r.walkPerItem;
                all.walkResidentKiB = r.walkResidentKiB;
            }
        }
    }

    std::vector<Row> rows;
    rows.push_back(timedRow("Generate " + n + " → first frame at the bottom, bridge off", off.frame, off.frame, "", 0));
    Row frameOn = timedRow("Generate " + n + " → first frame at the bottom, bridge on", on.frame, off.frame,
                           "≤ 1.2 × bridge off", 0);
    if (on.frame.measured() && off.frame.measured())
        frameOn.met = on.frame.median() <= 1.2 * off.frame.median() ? "yes" : "NO";
    rows.push_back(frameOn);
    rows.push_back(timedRow("the same until the event loop is idle, bridge off", off.settled, off.frame, "", 0));
    Row settledOn = timedRow("the same until the event loop is idle, bridge on", on.settled, off.frame,
                             "≤ 1.2 × bridge off", 0);
    if (on.settled.measured() && off.settled.measured())
        settledOn.met = on.settled.median() <= 1.2 * off.settled.median() ? "yes" : "NO";
    rows.push_back(settledOn);
    {
        Row row{"memory in use at rest after three Generates, bridge on less bridge off, per message", "-", "2+2",
                "-", "≈ 0 (nothing per message)", "-"};
        if (on.ok && off.ok) {
            const double perMessage = double(on.heapGrowth - off.heapGrowth) / count;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f bytes", perMessage);
            row.figure = text;
            row.met = perMessage <= 1.0 ? "yes" : "NO";
            char note[320];
            std::snprintf(note, sizeof note,
                          "memory in use (the allocator's count, all arenas) grown from before the first Generate to "
                          "after the last, at rest, largest of two children: %.2f MiB with the bridge off, %.2f MiB "
                          "on; resident size grown: %.1f MiB off, %.1f MiB on",
                          off.heapGrowth / 1048576.0, on.heapGrowth / 1048576.0, off.growthKiB / 1024.0,
                          on.growthKiB / 1024.0);
            notes.push_back(note);
        }
        rows.push_back(row);
    }
    if (!on.walkPerItem.empty()) {
        Figure walk;
        walk.times = on.walkPerItem;
        Row row{"a reader's walk over all " + n + " items (name, description), per item, bridge on", "-",
                std::to_string(walk.times.size()), "-", "≤ 100 µs", "-"};
        char text[32];
        std::snprintf(text, sizeof text, "%.2f µs", walk.median() * 1e6);
        row.figure = text;
        row.met = walk.median() <= 100e-6 ? "yes" : "NO";
        rows.push_back(row);
        const long first = on.walkResidentKiB.front();
        long worst = first;
        for (const long kib : on.walkResidentKiB)
            worst = std::max(worst, kib);
        Row memory{"resident size after walk + Generate 10, last cycles less the first", "-",
                   std::to_string(on.walkResidentKiB.size()), "-", "≤ 10 MB", "-"};
        std::snprintf(text, sizeof text, "%+.1f MB", (worst - first) / 1024.0);
        memory.figure = text;
        memory.met = (worst - first) <= 10 * 1024 ? "yes" : "NO";
        rows.push_back(memory);
        std::string sizes;
        for (const long kib : on.walkResidentKiB)
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(kib / 1024) + " MB";
        notes.push_back("resident size after each cycle of a walk over every item and Generate 10, bridge on: " + sizes);
    }
    std::printf("\n");
    printTable(rows);
    std::printf("\n- ratios are to the bridge-off time to the first frame; each child ran Generate 3 times\n");
    std::printf("- bridge active in the children: off %s, on %s%s\n", off.active ? "yes" : "no", on.active ? "yes" : "no",
                on.active ? "" : " (NOT ON: is there a session bus with the accessibility bus on it?)");
    for (const std::string& read : on.reads)
        std::printf("- a reader's question with the bridge on, the name of %s\n", read.c_str());
    for (const std::string& line : notes)
        std::printf("- %s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The project's fonts, so that the figures do not depend on what else the machine has.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", CHAT_FONTCONFIG_FILE);
    const Options options = parseOptions(argc, argv);
    // The accessibility rows need the real display: the offscreen platform has no bridge.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !options.accessibility && !options.accessibilityProbe)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    if (options.memoryProbe)
        return runMemoryProbe(options.count);
    if (!options.coldProbe.empty())
        return runColdProbe(options.coldProbe, options.script, options.count, corporaFolder());
    if (options.accessibilityProbe)
        return runAccessibilityProbe(options.count);
    if (options.accessibility)
        return runAccessibilityCost(options.count);
    if (options.longRuns > 0) {
        std::printf("cores: %u, Qt %s, platform %s\n", std::thread::hardware_concurrency(), qVersion(),
                    qPrintable(QGuiApplication::platformName()));
        runLongRunTable(options.longRuns, corporaFolder());
        return 0;
    }
    if (options.scriptsOnly) {
        std::printf("Transcript benchmark, every script: %s messages\ncores: %u, Qt %s, platform %s\n",
                    formatCount(options.count).c_str(), std::thread::hardware_concurrency(), qVersion(),
                    qPrintable(QGuiApplication::platformName()));
        runScriptTable(options.count, corporaFolder(), options.script);
        return 0;
    }
    return runBenchmark(options.count);
}

// Figures for long transcripts: how long the transcript control takes to fill, lay out, post
// into, resize and paint with a million messages, and how much memory a million messages cost.
//
// Every time is the median of several runs, measured in this process with std::chrono's steady
// clock, and is shown next to its ratio to a baseline measured here too: the naive way of
// measuring each message once with Qt's word-wrapping bounding rectangle, over the same
// messages at the same width. The ratios stay meaningful on a busy or slow machine where the
// times alone do not.
//
// Usage: chat-bench [--quick] [--count N]
//   --quick    100,000 messages instead of 1,000,000, for a fast check that everything runs
//   --count N  N messages
// The targets are meant for 1,000,000 messages.

#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "common/QuillonCommon.h"
#include "platform/Messages.h"
#include "toolkit/Random.h"
#include "toolkit/TApplication.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TStringList.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QWidget>

#include <sys/resource.h>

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

using Clock = std::chrono::steady_clock;

// The random messages come from this seed, so every run of the benchmark measures the same ones.
constexpr std::uint32_t kSeed = 20240611;
constexpr int kFullCount = 1000000;
constexpr int kQuickCount = 100000;
// The transcript's size in the program's window.
constexpr int kClientWidth = 635;
constexpr int kClientHeight = 223;
const char* const kFortuneFolder = "/usr/share/games/fortunes";
const char* const kMemoryProbeArgument = "--memory-probe";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void progress(const char* what)
{
    std::fprintf(stderr, "chat-bench: %s\n", what);
    std::fflush(stderr);
}

// The times of a row's runs.
struct Figure
{
    std::vector<double> times;

    bool measured() const { return !times.empty(); }
    int runs() const { return static_cast<int>(times.size()); }

    double median() const
    {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return *std::min_element(times.begin(), times.end()); }
    double max() const { return *std::max_element(times.begin(), times.end()); }
};

// Runs one timed run, then as many more as fit into budgetSeconds of timed work, up to maxRuns in
// all, so that slow rows are measured fewer times. run() does its own preparation and returns
// only the seconds of what it times.
template <typename Run>
Figure repeat(Run&& run, double budgetSeconds, int maxRuns = 5)
{
    Figure figure;
    figure.times.push_back(run());
    const double first = std::max(figure.times.front(), 1e-9);
    const int runs = std::clamp(static_cast<int>(budgetSeconds / first), 1, maxRuns);
    while (figure.runs() < runs)
        figure.times.push_back(run());
    return figure;
}

// Paints the control the way the event loop would, until it owes nothing: a layout pass asks for
// another paint at the bottom, and the scroll bar coming or going changes the width and asks for
// another layout pass. Returns how many paints it took.
int paintUntilSettled(TChatControl* chat)
{
    int paints = 0;
    while ((chat->RepaintPending() || chat->LayoutPending()) && paints < 32) {
        chat->viewport()->repaint();
        ++paints;
    }
    return paints;
}

// Lets the event loop deliver what it has queued (the update requests that synchronous paints
// leave behind, resize and layout events), outside any timing.
void drainEvents(TChatControl* chat)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    paintUntilSettled(chat);
}

// Fills the transcript the way the Generate button does: the text first, then the participant.
void addRandomMessages(TChatControl* chat, int count)
{
    RandSeed = kSeed;
    for (int i = 0; i < count; ++i) {
        const QString T = RandomString(2, 80);
        const int P = Random(2);
        chat->AddMessage(static_cast<std::uint8_t>(P), T);
    }
}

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

// A transcript control alone in a plain window, sized like the program's transcript and using
// the program's font.
class Transcript
{
public:
    Transcript()
    {
        FParent = std::make_unique<QWidget>();
        QFont font = FParent->font();
        font.setFamily(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        FParent->setFont(font);
        chat = new TChatControl(FParent.get());
        resizeClient(kClientWidth);
        FParent->show();
        drainEvents(chat);
    }

    void resizeClient(int width)
    {
        FParent->resize(width, kClientHeight);
        chat->setGeometry(0, 0, width, kClientHeight);
    }

    TChatControl* chat = nullptr;

private:
    std::unique_ptr<QWidget> FParent;
};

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

std::string formatSeconds(double seconds)
{
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 0.01)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

std::string formatRatio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", ratio);
    return text;
}

std::string formatCount(int n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// One line of the table.
struct Row
{
    std::string work;
    std::string figure;
    std::string runs;
    std::string ratio;
    std::string target;
    std::string met;
};

// The width of UTF-8 text in characters, for lining up the columns.
std::size_t displayWidth(const std::string& text)
{
    std::size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++width;
    return width;
}

void printTable(const std::vector<Row>& rows)
{
    const Row header{"work", "median", "runs", "ratio to baseline", "target", "met"};
    std::vector<std::size_t> widths(6, 0);
    auto cells = [](const Row& row) {
        return std::vector<const std::string*>{&row.work, &row.figure, &row.runs, &row.ratio, &row.target, &row.met};
    };
    for (const Row* row : {&header}) {
        const auto c = cells(*row);
        for (std::size_t i = 0; i < c.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(*c[i]));
    }
    for (const Row& row : rows) {
        const auto c = cells(row);
        for (std::size_t i = 0; i < c.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(*c[i]));
    }
    auto printRow = [&](const Row& row) {
        const auto c = cells(row);
        std::string line = "|";
        for (std::size_t i = 0; i < c.size(); ++i) {
            const bool rightAligned = i >= 1 && i <= 3;
            const std::string padding(widths[i] - displayWidth(*c[i]), ' ');
            line += " " + (rightAligned ? padding + *c[i] : *c[i] + padding) + " |";
        }
        std::printf("%s\n", line.c_str());
    };
    printRow(header);
    std::string rule = "|";
    for (std::size_t i = 0; i < widths.size(); ++i)
        rule += std::string(widths[i] + 2, '-') + "|";
    std::printf("%s\n", rule.c_str());
    for (const Row& row : rows)
        printRow(row);
}

// A timed row: its median, its ratio to the baseline, and whether it meets its target.
Row timedRow(const std::string& work, const Figure& figure, const Figure& baseline, const std::string& target,
             double targetSeconds)
{
    Row row{work, "-", "-", "-", target, "-"};
    if (!figure.measured())
        return row;
    row.figure = formatSeconds(figure.median());
    row.runs = std::to_string(figure.runs());
    if (baseline.measured())
        row.ratio = formatRatio(figure.median() / baseline.median());
    if (targetSeconds > 0)
        row.met = figure.median() <= targetSeconds ? "yes" : "NO";
    return row;
}

struct Options
{
    int count = kFullCount;
    bool memoryProbe = false;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            options.count = kQuickCount;
        } else if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            options.count = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], kMemoryProbeArgument) == 0) {
            options.memoryProbe = true;
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--count N]\n", argv[0]);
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

    // Generate, end to end, in the program's window. Every run starts from an empty transcript,
    // as after start-up, so that it does not also time the clearing of the previous run's list.
    progress("Generate, end to end");
    Figure generate;
    Figure generating; // the button's handler alone, without the paints
    int generatePaints = 0;
    {
        auto form = std::make_unique<TForm4>();
        form->show();
        TChatControl* chat = form->ChatControl1;
        drainEvents(chat);
        form->LabeledEdit1->SetText(QString::number(count));
        generate = repeat(
            [&] {
                chat->Strings()->Clear();
                drainEvents(chat);
                RandSeed = kSeed;
                const auto start = Clock::now();
                form->Button1Click(nullptr);
                generating.times.push_back(secondsSince(start));
                generatePaints = paintUntilSettled(chat);
                const double seconds = secondsSince(start);
                drainEvents(chat);
                return seconds;
            },
            15.0);
        std::snprintf(note, sizeof note,
                      "Generate: the button's handler takes %s of it, the paints until settled (%d) the rest; at "
                      "the bottom: scroll position %lld of %lld",
                      formatSeconds(generating.median()).c_str(), generatePaints, static_cast<long long>(chat->ScrollPos()),
                      static_cast<long long>(chat->ContentHeight() - chat->ClientHeight()));
        notes.push_back(note);
    }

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
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options = parseOptions(argc, argv);
    TApplication application(argc, argv);
    if (options.memoryProbe)
        return runMemoryProbe(options.count);
    return runBenchmark(options.count);
}

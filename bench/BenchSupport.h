#pragma once

// What the benchmarks share: timing runs, painting the transcript until it owes nothing, a
// transcript alone in a window, the random messages and Generate measured end to end, and the
// table the figures are printed in.

#include "app/ChatWindow.h"
#include "chat_view/ChatControl.h"
#include "common/QuillonCommon.h"
#include "toolkit/Random.h"
#include "toolkit/TLabeledEdit.h"
#include "toolkit/TStringList.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// The random messages come from this seed, so every run of a benchmark measures the same ones.
constexpr std::uint32_t kSeed = 20240611;

// The transcript's size in the program's window.
constexpr int kClientWidth = 635;
constexpr int kClientHeight = 223;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline void progress(const char* what)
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
inline int paintUntilSettled(TChatControl* chat)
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
inline void drainEvents(TChatControl* chat)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    paintUntilSettled(chat);
}

// Fills the transcript the way the Generate button does, from kSeed: the text first, then the
// participant.
inline void addRandomMessages(TChatControl* chat, int count)
{
    RandSeed = kSeed;
    for (int i = 0; i < count; ++i) {
        const QString T = RandomString(2, 80);
        const int P = Random(2);
        chat->AddMessage(static_cast<std::uint8_t>(P), T);
    }
}

// Generate of count messages, end to end, in the program's window: from the click to the first
// frame at the bottom painted. Every run starts from an empty transcript, as after start-up, so
// that it does not also time the clearing of the previous run's list, and from kSeed.
struct GenerateFigures
{
    Figure endToEnd;
    Figure handler; // the button's handler alone, without the paints
    int paints = 0; // the paints until settled, in the last run
    long long scrollPos = 0; // where the last run ended, and where the bottom is
    long long bottom = 0;
};

inline GenerateFigures generateEndToEnd(int count, double budgetSeconds)
{
    GenerateFigures figures;
    auto form = std::make_unique<TForm4>();
    form->show();
    TChatControl* chat = form->ChatControl1;
    drainEvents(chat);
    form->LabeledEdit1->SetText(QString::number(count));
    figures.endToEnd = repeat(
        [&] {
            chat->Strings()->Clear();
            drainEvents(chat);
            RandSeed = kSeed;
            const auto start = Clock::now();
            form->Button1Click(nullptr);
            figures.handler.times.push_back(secondsSince(start));
            figures.paints = paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        budgetSeconds);
    figures.scrollPos = chat->ScrollPos();
    figures.bottom = chat->ContentHeight() - chat->ClientHeight();
    return figures;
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

inline std::string formatSeconds(double seconds)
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

inline std::string formatRatio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", ratio);
    return text;
}

inline std::string formatCount(int n)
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
inline std::size_t displayWidth(const std::string& text)
{
    std::size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++width;
    return width;
}

inline void printTable(const std::vector<Row>& rows)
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
inline Row timedRow(const std::string& work, const Figure& figure, const Figure& baseline, const std::string& target,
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

} // namespace bench

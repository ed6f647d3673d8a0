#include "bench/ScriptTable.h"

#include "bench/BenchSupport.h"
#include "platform/Messages.h"
#include "text/TextEngine.h"
#include "toolkit/TStringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>

#include <climits>
#include <cstring>
#include <cstdio>

namespace bench {

namespace {

// At most this many distinct texts of a script are cycled through; the naive loop measures each
// of them once, which costs what it costs for any number of messages cycling through them.
constexpr std::size_t kMostDistinct = 4000;
constexpr qsizetype kLongMessage = 1000000;
// First layouts in a fresh process are of at most this many messages, three runs each: the naive
// loop then takes a second or so a run.
constexpr int kMostCold = 100000;
constexpr int kColdRuns = 3;

struct Script
{
    const char* name;
    const char* file; // in the corpora folder; nullptr: the English fortunes
    double target;    // the first layout's ratio to the naive loop at the most
};

constexpr Script kScripts[] = {
    {"English", nullptr, 0.05},    {"Russian", "russian", 0.05}, {"Hebrew", "hebrew", 0.05},
    {"Chinese", "chinese", 0.05},  {"Japanese", "japanese", 0.05}, {"Korean", "korean", 0.05},
    {"Arabic", "arabic", 0.2},     {"Persian", "persian", 0.2},  {"Hindi", "hindi", 0.2},
    {"Thai", "thai", 0.2},         {"emoji-rich", "emoji", 0.2},
};

// In a fresh process the fonts' files are opened and their glyphs loaded on the way: the targets
// there are looser, and alike for the scripts of each kind.
double coldTarget(const Script& script) { return script.target <= 0.05 ? 0.1 : 0.25; }

const Script* scriptNamed(const std::string& name)
{
    for (const Script& script : kScripts) {
        if (name == script.name)
            return &script;
    }
    return nullptr;
}

// Appends the records of one file to into.
void readRecords(const QString& path, std::vector<QString>& into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString& record : all.split(QStringLiteral("\n%\n"))) {
        const QString text = record.trimmed();
        if (!text.isEmpty())
            into.push_back(text);
    }
}

std::vector<QString> textsOf(const Script& script, const std::string& corpora)
{
    std::vector<QString> texts;
    if (script.file) {
        readRecords(QString::fromStdString(corpora) + u'/' + QString::fromLatin1(script.file) + QStringLiteral(".txt"),
                    texts);
    } else {
        const QDir folder(QStringLiteral("/usr/share/games/fortunes"));
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (info.suffix() != u"dat" && info.suffix() != u"u8")
                readRecords(info.filePath(), texts);
        }
    }
    if (texts.size() > kMostDistinct) {
        // An even spread over the whole corpus.
        std::vector<QString> spread;
        for (std::size_t i = 0; i < kMostDistinct; ++i)
            spread.push_back(texts[i * texts.size() / kMostDistinct]);
        texts = std::move(spread);
    }
    return texts;
}

// Seconds of the naive loop over count messages cycling through texts: Qt's word-wrapping
// bounding rectangle of each.
double naiveLoop(const std::vector<QString>& texts, std::size_t count, const QFont& font, int limit)
{
    const QFontMetrics metrics(font);
    long long sum = 0;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i)
        sum += metrics.boundingRect(QRect(0, 0, limit, INT_MAX), Qt::TextWordWrap, texts[i % texts.size()]).height();
    const double seconds = secondsSince(start);
    if (sum < 0)
        std::printf("?");
    return seconds;
}

// Seconds per message of the naive loop over texts.
double naivePerMessage(const std::vector<QString>& texts, const QFont& font, int limit)
{
    const Figure figure = repeat([&] { return naiveLoop(texts, texts.size(), font, limit); }, 6.0, 3);
    return figure.median() / double(texts.size());
}

// A transcript of count messages cycling through texts, the participants taking turns.
void fill(TChatControl* chat, const std::vector<QString>& texts, int count)
{
    for (int i = 0; i < count; ++i)
        chat->AddMessage(static_cast<std::uint8_t>(i % 2), texts[static_cast<std::size_t>(i) % texts.size()]);
}

// The seconds a child process reports for kind ("first" or "naive"), or a negative number if
// it failed.
double coldRun(const char* kind, const Script& script, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kColdProbeArgument), QString::fromLatin1(kind), QStringLiteral("--script"),
                 QString::fromLatin1(script.name), QStringLiteral("--count"), QString::number(count)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

struct LongMessageTimes
{
    double scroll = 0;
    double post = 0;
    double resize = 0;
    double worst() const { return std::max({scroll, post, resize}); }
};

// A 1,000,000-character message of the texts, one after another with a space between them.
QString longMessageOf(const std::vector<QString>& texts)
{
    QString message;
    message.reserve(kLongMessage + 4096);
    for (std::size_t i = 0; message.size() < kLongMessage; i = (i + 1) % texts.size()) {
        message += texts[i];
        message += u' ';
    }
    message.truncate(kLongMessage);
    return message;
}

// Repaints with the message at the bottom of the view.
LongMessageTimes measureLongMessage(const QString& message)
{
    Transcript transcript;
    TChatControl* chat = transcript.chat;
    chat->AddMessage(0, u"Here it comes:");
    chat->AddMessage(1, message);
    paintUntilSettled(chat);
    drainEvents(chat);
    LongMessageTimes times;
    const Figure scroll = repeat(
        [&] {
            chat->Perform(WM_VSCROLL, SB_PAGEUP, 0);
            const auto start = Clock::now();
            paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            chat->Perform(WM_VSCROLL, SB_BOTTOM, 0);
            drainEvents(chat);
            return seconds;
        },
        2.0);
    const Figure post = repeat(
        [&] {
            const auto start = Clock::now();
            chat->AddMessage(0, u"That was long.");
            paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        2.0);
    // Each run a width not seen before, so that no line breaking of it can be remembered.
    int run = 0;
    const Figure resize = repeat(
        [&] {
            ++run;
            const auto start = Clock::now();
            transcript.resizeClient(kClientWidth + 4 * run);
            paintUntilSettled(chat);
            const double seconds = secondsSince(start);
            drainEvents(chat);
            return seconds;
        },
        2.0);
    times.scroll = scroll.median();
    times.post = post.median();
    times.resize = resize.median();
    return times;
}

// The row of the slowest of a scroll, a post and a resize with what in view, and a note with
// each of the three.
void addRepaintRow(const std::string& what, const std::string& noted, const LongMessageTimes& times,
                   const std::string& target, double targetSeconds, std::vector<Row>& rows,
                   std::vector<std::string>& notes)
{
    Figure worst;
    worst.times.push_back(times.worst());
    Row row = timedRow("repaint with " + what + " in view, slowest", worst, Figure(), target, targetSeconds);
    row.runs = "3×";
    rows.push_back(row);
    notes.push_back(noted + ": scroll " + formatSeconds(times.scroll) + ", post " + formatSeconds(times.post)
                    + ", resize " + formatSeconds(times.resize));
}

// A run of `units` UTF-16 units with no break opportunity in it, of the named kind; empty
// where the kind's text is missing.
QString runOf(const char* kind, qsizetype units, const std::string& corpora)
{
    QString run;
    run.reserve(units + 64);
    if (std::strcmp(kind, "one face") == 0) {
        while (run.size() < units)
            run += u"\U0001F600\u200D"_qs;
    } else if (std::strcmp(kind, "80 faces") == 0) {
        for (char32_t c = 0x1F600; run.size() < units; c = c == 0x1F64F ? 0x1F600 : c + 1) {
            run += QString::fromUcs4(&c, 1);
            run += u'\u200D';
        }
    } else if (std::strcmp(kind, "marks") == 0) {
        run = u"a"_qs + QString(units - 1, QChar(0x0301));
    } else if (std::strcmp(kind, "letters") == 0) {
        run = QString(units, u'm');
    } else if (std::strcmp(kind, "Thai") == 0) {
        const Script* thai = scriptNamed("Thai");
        const std::vector<QString> texts = thai ? textsOf(*thai, corpora) : std::vector<QString>();
        for (std::size_t i = 0; !texts.empty() && run.size() < units; i = (i + 1) % texts.size()) {
            for (QChar c : texts[i]) {
                if (!c.isSpace())
                    run += c;
            }
        }
    }
    run.truncate(units);
    return run;
}

struct FirstLayoutTimes
{
    double first = 0;
    double post = 0;
    double resize = 0;
    double repaint = 0;
};

// The first layout of a message holding run, posted below a short one with nothing measured or
// shaped before: from the post until it is painted; then a post after it, a resize and a repaint
// with it in view.
FirstLayoutTimes measureFirstLayout(const QString& run)
{
    Transcript transcript;
    TChatControl* chat = transcript.chat;
    chat->AddMessage(0, u"Here it comes:");
    paintUntilSettled(chat);
    drainEvents(chat);
    text::TextEngine::ForFont(chat->font())->forget();
    FirstLayoutTimes times;
    auto start = Clock::now();
    chat->AddMessage(1, run);
    paintUntilSettled(chat);
    times.first = secondsSince(start);
    drainEvents(chat);
    start = Clock::now();
    chat->AddMessage(0, u"That was long.");
    paintUntilSettled(chat);
    times.post = secondsSince(start);
    drainEvents(chat);
    start = Clock::now();
    transcript.resizeClient(kClientWidth + 40);
    paintUntilSettled(chat);
    times.resize = secondsSince(start);
    drainEvents(chat);
    times.repaint = repeat(
                        [&] {
                            const auto begin = Clock::now();
                            chat->viewport()->repaint();
                            return secondsSince(begin);
                        },
                        1.0)
                        .median();
    return times;
}

} // namespace

void runLongRunTable(qsizetype mostUnits, const std::string& corpora)
{
    const struct
    {
        const char* kind;
        const char* name;
    } kinds[] = {
        {"one face", "one emoji joined to itself by U+200D"},
        {"80 faces", "80 different emoji joined by U+200D, in turn"},
        {"marks", "a letter and combining marks"},
        {"letters", "a word of letters"},
        {"Thai", "Thai without spaces"},
    };
    std::printf("\nRuns with no space in them, each in a transcript of its own, nothing measured or shaped before "
                "(first: from the post until painted; then a post after it, a resize and a repaint)\n\n");
    std::printf("%-46s %11s %10s %16s %9s %9s %9s\n", "run", "units", "first", "per 100,000 u.", "post", "resize",
                "repaint");
    for (const auto& kind : kinds) {
        for (qsizetype units = 10000; units <= mostUnits; units *= 10) {
            const QString run = runOf(kind.kind, units, corpora);
            if (run.isEmpty()) {
                std::printf("%-46s %11s (no text: scripts/text-corpora.sh makes the corpora)\n", kind.name,
                            formatCount(int(units)).c_str());
                break;
            }
            const FirstLayoutTimes times = measureFirstLayout(run);
            std::printf("%-46s %11s %10s %16s %9s %9s %9s\n", kind.name, formatCount(int(units)).c_str(),
                        formatSeconds(times.first).c_str(), formatSeconds(times.first / double(units) * 1e5).c_str(),
                        formatSeconds(times.post).c_str(), formatSeconds(times.resize).c_str(),
                        formatSeconds(times.repaint).c_str());
            std::fflush(stdout);
        }
    }
}

const char* const kColdProbeArgument = "--cold-probe";

int runColdProbe(const std::string& kind, const std::string& name, int count, const std::string& corpora)
{
    const Script* script = scriptNamed(name);
    if (!script || (kind != "first" && kind != "naive"))
        return 2;
    const std::vector<QString> texts = textsOf(*script, corpora);
    if (texts.empty())
        return 1;
    Transcript transcript;
    TChatControl* chat = transcript.chat;
    double seconds = 0;
    if (kind == "first") {
        fill(chat, texts, count);
        const auto start = Clock::now();
        chat->viewport()->repaint();
        seconds = secondsSince(start);
    } else {
        seconds = naiveLoop(texts, std::size_t(count), chat->font(), chat->ClientWidth() / 2 - TChatControl::Margin);
    }
    std::printf("%.9f\n", seconds);
    std::fflush(stdout);
    return 0;
}

std::vector<std::pair<std::string, std::vector<QString>>> textsByScript(const std::string& corpora)
{
    std::vector<std::pair<std::string, std::vector<QString>>> result;
    for (const Script& script : kScripts) {
        std::vector<QString> texts = textsOf(script, corpora);
        if (!texts.empty())
            result.emplace_back(script.name, std::move(texts));
    }
    return result;
}

void runScriptTable(int count, const std::string& corpora, const std::string& only)
{
    const std::string n = formatCount(count);
    std::vector<Row> rows;
    std::vector<std::string> notes;
    double englishFirst = 0;
    double englishRatio = 0;
    char text[512];
    // Each script's texts, read once for both parts of the table.
    std::vector<std::vector<QString>> textsByScript;
    for (const Script& script : kScripts)
        textsByScript.push_back(only.empty() || only == script.name ? textsOf(script, corpora) : std::vector<QString>());
    for (std::size_t k = 0; k < std::size(kScripts); ++k) {
        const Script& script = kScripts[k];
        const std::vector<QString>& texts = textsByScript[k];
        if (!only.empty() && only != script.name)
            continue;
        if (texts.empty()) {
            std::snprintf(text, sizeof text, "%s: no text (%s): skipped", script.name,
                          script.file ? "scripts/text-corpora.sh makes the corpora" : "Debian's package fortunes");
            notes.push_back(text);
            continue;
        }
        std::snprintf(text, sizeof text, "%s: first layout", script.name);
        progress(text);
        Transcript transcript;
        TChatControl* chat = transcript.chat;
        fill(chat, texts, count);
        const QFont font = chat->font();
        const int limit = chat->ClientWidth() / 2 - TChatControl::Margin;
        text::TextEngine::ForFont(font)->forget();
        Figure first;
        {
            const auto start = Clock::now();
            chat->viewport()->repaint();
            first.times.push_back(secondsSince(start));
        }
        drainEvents(chat);
        std::snprintf(text, sizeof text, "%s: naive loop", script.name);
        progress(text);
        Figure naive;
        naive.times.push_back(naivePerMessage(texts, font, limit) * count);
        const double ratio = first.median() / naive.median();
        std::string target = "≤ " + formatRatio(script.target) + " × naive";
        bool met = ratio <= script.target;
        if (!script.file) {
            englishFirst = first.median();
            englishRatio = ratio;
        } else if (script.target <= 0.05 && englishFirst > 0) {
            target += ", ≤ 2 × English";
            met = met && ratio <= 2 * englishRatio;
        }
        Row row = timedRow("first layout, " + n + " " + script.name + " messages", first, naive, target, 0);
        row.met = met ? "yes" : "NO";
        rows.push_back(timedRow(std::string("naive loop, ") + n + " " + script.name + " messages", naive, naive, "", 0));
        rows.push_back(row);
        std::snprintf(text, sizeof text, "%s: %zu distinct texts cycled, %.1f units each on average; naive loop %.1f µs a message",
                      script.name, texts.size(),
                      [&] {
                          double units = 0;
                          for (const QString& t : texts)
                              units += double(t.size());
                          return units / double(texts.size());
                      }(),
                      naive.median() / count * 1e6);
        notes.push_back(text);
    }
    // The same in fresh processes, the program's first layout and the naive loop each in a
    // process of its own, in turn.
    const int coldCount = std::min(count, kMostCold);
    for (std::size_t k = 0; k < std::size(kScripts); ++k) {
        const Script& script = kScripts[k];
        if (textsByScript[k].empty())
            continue;
        std::snprintf(text, sizeof text, "%s: first layouts in fresh processes", script.name);
        progress(text);
        Figure first;
        Figure naive;
        for (int run = 0; run < kColdRuns; ++run) {
            const double firstSeconds = coldRun("first", script, coldCount);
            const double naiveSeconds = coldRun("naive", script, coldCount);
            if (firstSeconds < 0 || naiveSeconds < 0)
                break;
            first.times.push_back(firstSeconds);
            naive.times.push_back(naiveSeconds);
        }
        const std::string cold = formatCount(coldCount) + " " + script.name + " messages in a fresh process";
        Row row = timedRow("first layout, " + cold, first, naive, "≤ " + formatRatio(coldTarget(script)) + " × naive", 0);
        if (first.measured())
            row.met = first.median() / naive.median() <= coldTarget(script) ? "yes" : "NO";
        else
            row.met = "failed";
        rows.push_back(timedRow("naive loop, " + cold, naive, naive, "", 0));
        rows.push_back(row);
    }
    for (std::size_t k = 0; k < std::size(kScripts); ++k) {
        const Script& script = kScripts[k];
        const std::vector<QString>& texts = textsByScript[k];
        if (texts.empty())
            continue;
        std::snprintf(text, sizeof text, "%s: a 1,000,000-character message", script.name);
        progress(text);
        addRepaintRow(std::string("a 1,000,000-character ") + script.name + " message",
                      std::string(script.name) + " 1,000,000 characters", measureLongMessage(longMessageOf(texts)),
                      "≤ 16 ms", 0.016, rows, notes);
    }
    // Runs with no break in them, which a line cannot end within: each is measured and shaped
    // once, then served from what was kept.
    const struct
    {
        const char* name;
        QString text;
    } runs[] = {
        {"a chain of 100,000 emoji joined by U+200D", u"\U0001F600\u200D"_qs.repeated(100000)},
        {"a letter and 1,000,000 combining marks", u"a"_qs + QString(1000000, QChar(0x0301))},
        {"a word of 1,000,000 letters", QString(1000000, u'm')},
    };
    if (only.empty()) {
        for (const auto& run : runs) {
            progress(run.name);
            addRepaintRow(run.name, run.name, measureLongMessage(run.text), "≤ 100 ms", 0.1, rows, notes);
        }
    }
    std::printf("\nEvery script (first layout: nothing measured or shaped before; the naive loop is Qt's word-wrapping "
                "bounding rectangle once per message over the same texts; in a fresh process: each in a process of "
                "its own, with no font loaded before)\n\n");
    printTable(rows);
    std::printf("\n");
    for (const std::string& line : notes)
        std::printf("- %s\n", line.c_str());
    std::fflush(stdout);
    if (only.empty())
        runLongRunTable(1000000, corpora);
}

} // namespace bench

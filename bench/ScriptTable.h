#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace bench {

// The per-script rows of the benchmark: the first layout of count real messages of each script
// against the naive loop over the same texts, and repaints with a 1,000,000-character message of
// each script in view. Prints its own table and notes. With only named (as the table names it:
// "Chinese", "emoji-rich"), that script's rows alone.
void runScriptTable(int count, const std::string& corpora, const std::string& only = {});

// The first layouts of runs with no space in them (emoji joined by U+200D, a letter with
// combining marks, a word of letters, Thai without spaces) of 10,000 units, ten times as many and
// so on up to mostUnits, each with its time per 100,000 units, and a post, a resize and a repaint
// after it. Prints its own table.
void runLongRunTable(qsizetype mostUnits, const std::string& corpora);

// The argument that starts a child process of the benchmark timing one first layout in a process
// of its own: followed by "first" (the transcript's first layout) or "naive" (the naive loop).
extern const char* const kColdProbeArgument;

// In such a child: times kind for count messages of the named script in this fresh process, with
// nothing measured, shaped or loaded before, and prints the seconds. Returns the exit code.
int runColdProbe(const std::string& kind, const std::string& script, int count, const std::string& corpora);

// The texts the table measures for each script, by the table's name for it (up to 4,000 records
// spread over its corpus); a script whose corpus is missing is left out.
std::vector<std::pair<std::string, std::vector<QString>>> textsByScript(const std::string& corpora);

} // namespace bench

#pragma once

#include <string>
#include <vector>

namespace bench {

// The per-script rows of the benchmark: the first layout of count real messages of each script
// against the naive loop over the same texts, and repaints with a 1,000,000-character message of
// each script in view. Prints its own table and notes.
void runScriptTable(int count, const std::string& corpora);

} // namespace bench

#pragma once

#include <string>
#include <vector>

namespace bench {

// The per-script rows of the benchmark: the first layout of count real messages of each script
// against the naive loop over the same texts, and repaints with a 1,000,000-character message of
// each script in view. Prints its own table and notes. With only named (as the table names it:
// "Chinese", "emoji-rich"), that script's rows alone.
void runScriptTable(int count, const std::string& corpora, const std::string& only = {});

} // namespace bench

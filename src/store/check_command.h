#pragma once
// quentaro --check FILE: the file reader without the screen.

#include <cstdio>
#include <string>

namespace quentaro::store {

// Reads the file and prints one line: the number of definitions (result 0), or the text of the
// reader's message followed by what was wrong and at which byte offset (result 1).
int RunCheckCommand(const std::string& fileName, std::FILE* out, std::FILE* err);

}  // namespace quentaro::store

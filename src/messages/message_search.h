#pragma once
// The load directory and the search path, shared by the parts of the message-file library.

#include <string>

namespace quentaro::messages::search {

// Whether SetLoadDirectory has run since the start (or since ResetLoadDirectory).
bool LoadDirectoryIsSet();

// Empties the load directory but keeps whether it was set.
void ClearLoadDirectory();

// Back to the state at process start: no load directory, not set.
void ResetLoadDirectory();

// The directory part of a program path as SetLoadDirectory takes it: the text before the last
// "/" ("/" for a program in the root), or empty when the path has no "/".
std::string DirectoryOfPath(const std::string& programPath);

}  // namespace quentaro::messages::search

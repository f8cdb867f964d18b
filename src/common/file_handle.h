#pragma once
// The one owner of a C stream in the program: closes the stream when it goes out of scope.
//
// Code that must know whether the close succeeded (the writers of the definition file and of the
// report) releases the stream and closes it itself; everywhere else the handle closes it.

#include <cstdio>
#include <memory>
#include <string>

namespace quentaro::common {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept {
    if (file != nullptr)
      std::fclose(file);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// std::fopen into a handle: null when the file cannot be opened, with errno telling why.
inline FileHandle OpenFile(const char* path, const char* mode) {
  return FileHandle(std::fopen(path, mode));
}
inline FileHandle OpenFile(const std::string& path, const char* mode) {
  return OpenFile(path.c_str(), mode);
}

}  // namespace quentaro::common

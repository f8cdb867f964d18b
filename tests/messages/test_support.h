#pragma once
// Scratch directories, files, environment and the library's state for the message-file tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "messages/message_image.h"

namespace quentaro::messages::testing {

using Bytes = std::vector<unsigned char>;

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quentaro-msg-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty())
    std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in)
    content << in.rdbuf();
  return content.str();
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    Set(value);
  }
  ~ScopedEnvironment() { Set(old_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// Works in another current directory for the life of the object.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& directory)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

// Every test starts from the library's state at process start, with none of the search
// variables set and a scratch directory as the current directory.
class MessageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMessageFiles(); }
  void TearDown() override { ResetMessageFiles(); }

  ScratchDirectory scratch_;
  ScopedEnvironment language_{"LANGUAGE", std::nullopt};
  ScopedEnvironment dpath_{"DPATH", std::nullopt};
  ScopedEnvironment path_{"PATH", std::nullopt};
  ScopedCurrentDirectory cwd_{scratch_.path()};
};

inline Bytes Image(const std::map<int, std::string>& texts) { return EncodeMessageImage(texts); }

// Whether text lies in the slot's image or buffer and ends there, or is the shared empty text.
inline bool TextInsideSlot(int slot, const char* text) {
  if (text == nullptr)
    return false;
  if (*text == '\0')
    return true;
  const SlotStorage storage = SlotTextStorage(slot);
  const auto begin = reinterpret_cast<std::uintptr_t>(storage.data);
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  if (storage.data == nullptr || at < begin || at >= begin + storage.size)
    return false;
  const std::size_t offset = at - begin;
  for (std::size_t i = offset; i < storage.size; ++i) {
    if (storage.data[i] == 0)
      return true;
  }
  return false;
}

}  // namespace quentaro::messages::testing

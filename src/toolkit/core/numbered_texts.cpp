/*
 * Loads a file of numbered texts into one memory image and looks texts up in it. Load reads the
 * bytes and LoadBytes checks the layout and counts the index entries; Text then follows an entry
 * to its text. Both loaders clear the object first, so a failed load leaves no texts from an
 * earlier one.
 */
#include "toolkit/core/numbered_texts.h"

#include <algorithm>
#include <cstring>

#include "common/whole_file.h"

namespace quentaro::toolkit {

namespace {

constexpr unsigned char kHeaderEnd = 0x1A;
constexpr std::size_t kUnusedBytes = 6;
constexpr std::size_t kEntrySize = 4;

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::string& problem) {
  switch (common::ReadWholeFile(path, NumberedTextFile::kMaxSize, bytes)) {
    case common::WholeFileResult::kRead:
      return true;
    case common::WholeFileResult::kCannotOpen:
      problem = path + ": cannot be opened";
      return false;
    case common::WholeFileResult::kTooLarge:
      problem = path + ": too large";
      return false;
    case common::WholeFileResult::kReadError:
      break;
  }
  problem = path + ": read error";
  return false;
}

}  // namespace

bool NumberedTextFile::Load(const std::string& path, std::string& problem) {
  Clear();
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes, problem))
    return false;
  if (!LoadBytes(std::move(bytes), problem)) {
    problem = path + ": " + problem;
    return false;
  }
  return true;
}

bool NumberedTextFile::LoadBytes(std::vector<unsigned char> bytes, std::string& problem) {
  Clear();
  if (bytes.size() > kMaxSize) {
    problem = "too large";
    return false;
  }
  const auto headerEnd = std::find(bytes.begin(), bytes.end(), kHeaderEnd);
  if (headerEnd == bytes.end()) {
    problem = "no end of header";
    return false;
  }
  // With the header's end at position 9, the index starts at 9 + 1 + 6 = 16.
  const auto indexStart = static_cast<std::size_t>(headerEnd - bytes.begin()) + 1 + kUnusedBytes;
  if (indexStart + kEntrySize > bytes.size()) {
    problem = "no index";
    return false;
  }
  // Stored only after the checks, so a failure leaves the object empty.
  image_ = std::move(bytes);
  indexStart_ = indexStart;
  // The index runs until it meets the lowest text offset it has named so far.
  std::size_t textsBegin = image_.size() - indexStart_;
  std::size_t count = 0;
  // With offsets 12, 20 and 30, the first entry sets textsBegin to 12; three entries fit before it
  // and a fourth would need 16, so the count is 3.
  while ((count + 1) * kEntrySize <= textsBegin) {
    textsBegin = std::min(textsBegin, EntryAt(count));
    if ((count + 1) * kEntrySize > textsBegin)
      break;
    ++count;
  }
  entryCount_ = count;
  return true;
}

// Does no range check: the caller must know that entry n lies within the image, as the loop
// condition and the entryCount_ test ensure.
std::size_t NumberedTextFile::EntryAt(std::size_t n) const {
  const std::size_t at = indexStart_ + n * kEntrySize;
  return std::size_t{image_[at]} | std::size_t{image_[at + 1]} << 8 |
         std::size_t{image_[at + 2]} << 16 | std::size_t{image_[at + 3]} << 24;
}

// The pointer leads into image_ and is good only until the next load or Clear.
const char* NumberedTextFile::Text(int n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= entryCount_)
    return "";
  const std::size_t offset = EntryAt(static_cast<std::size_t>(n));
  // Tested before room is computed, as the unsigned subtraction would wrap for a larger offset.
  if (offset >= image_.size() - indexStart_)
    return "";
  const unsigned char* text = image_.data() + indexStart_ + offset;
  const std::size_t room = image_.size() - indexStart_ - offset;
  if (std::memchr(text, 0, room) == nullptr)
    return "";
  return reinterpret_cast<const char*>(text);
}

void NumberedTextFile::Clear() {
  image_.clear();
  indexStart_ = 0;
  entryCount_ = 0;
}

}  // namespace quentaro::toolkit

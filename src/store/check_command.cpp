#include "store/check_command.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "messages/message_files.h"
#include "store/alert_file.h"

namespace quentaro::store {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// The batch command runs without the screen, possibly without its message file: a missing text
// falls back to the English one so that the line is never empty.
const char* MessageText(int number) {
  const char* text = messages::GetMessage(number);
  if (text != nullptr && text[0] != '\0') return text;
  switch (number) {
    case kMalformedFileMessage:
      return "Not a valid alert definition file";
    case kSignatureMessage:
      return "Not an alert definition file";
    case kCannotOpenMessage:
      return "File cannot be opened";
    default:
      return "Error";
  }
}

}  // namespace

int RunCheckCommand(const std::string& fileName, std::FILE* out, std::FILE* err) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(fileName.c_str(), "rb"));
  if (!in) {
    const int reason = errno;
    std::fprintf(err, "quentaro: %s: %s (%s)\n", fileName.c_str(), MessageText(kCannotOpenMessage),
                 std::strerror(reason));
    return 1;
  }
  AlertList list;
  ReadError error;
  if (ReadAlertFile(in.get(), list, nullptr, &error) != 0) {
    std::fprintf(err, "quentaro: %s: %s (%s at byte offset %llu)\n", fileName.c_str(),
                 MessageText(error.message), error.description.c_str(),
                 static_cast<unsigned long long>(error.offset));
    return 1;
  }
  std::fprintf(out, "%zu\n", list.entries.size());
  return 0;
}

}  // namespace quentaro::store

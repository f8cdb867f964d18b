// The frame's disk operations and the questions it asks of names.
#include "frame/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

namespace {

// A descriptor that closes unless given away.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool IsRegular(int fd, int* error) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    *error = errno;
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    *error = kNotRegularFile;
    return false;
  }
  return true;
}

// O_NONBLOCK only kept the open from waiting; reads and writes of a regular file do not care,
// but the stream should see the descriptor as it normally is.
void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

std::FILE* StreamOf(DiskOperations& disk, Descriptor& fd, const char* mode, int* error) {
  std::FILE* stream = disk.streamOf(fd.get(), mode);
  if (stream == nullptr) {
    *error = errno;
    return nullptr;
  }
  fd.release();
  return stream;
}

}  // namespace

int DiskOperations::DefaultOpen(const char* name, int flags, mode_t mode) {
  return ::open(name, flags, mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  struct stat status {};
  if (name.empty() || ::stat(name.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

NameKind KindOf(const std::string& name, int* error) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    if (error != nullptr) *error = errno;
    return errno == ENOENT ? NameKind::kMissing : NameKind::kUnknown;
  }
  return S_ISREG(status.st_mode) ? NameKind::kRegular : NameKind::kOther;
}

bool MissingFolder(int error) { return error == ENOENT || error == ENOTDIR; }

std::string SystemReason(int error) { return std::strerror(error); }

std::string MessageWith(int msg, std::initializer_list<std::string> texts) {
  const std::string text = toolkit::ToolkitText(msg);
  std::string result;
  auto next = texts.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      if (next != texts.end()) result += *next++;
      ++i;
      continue;
    }
    result += text[i];
  }
  return result;
}

std::FILE* OpenRegularForReading(DiskOperations& disk, const std::string& name, int* error) {
  Descriptor fd(disk.openFile(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (fd.get() < 0) {
    *error = errno;
    return nullptr;
  }
  if (!IsRegular(fd.get(), error)) return nullptr;
  ClearNonBlocking(fd.get());
  return StreamOf(disk, fd, "rb", error);
}

std::FILE* CreateForWriting(DiskOperations& disk, const std::string& name, mode_t mode, int* error) {
  Descriptor fd(disk.openFile(name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    *error = errno;
    return nullptr;
  }
  return StreamOf(disk, fd, "wb", error);
}

std::FILE* TruncateForWriting(DiskOperations& disk, const std::string& name, int* error) {
  // Opened without O_TRUNC: a name that turned out to be no regular file is left as it is.
  Descriptor fd(disk.openFile(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0));
  if (fd.get() < 0) {
    *error = errno;
    return nullptr;
  }
  if (!IsRegular(fd.get(), error)) return nullptr;
  if (::ftruncate(fd.get(), 0) != 0) {
    *error = errno;
    return nullptr;
  }
  ClearNonBlocking(fd.get());
  return StreamOf(disk, fd, "wb", error);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace quentaro::frame

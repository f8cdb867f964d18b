// The frame's disk operations and the questions it asks of names.
#include "frame/disk.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include <system_error>

#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

namespace {

// A descriptor that closes unless given away.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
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
  if (flags >= 0)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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
  if (name.empty() || ::stat(name.c_str(), &status) != 0)
    return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool LinkRuleAllows(const DiskOperations& disk, const std::string& link) {
  struct stat linkStatus {};
  if (::lstat(link.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode))
    return true;
  const std::filesystem::path folder = std::filesystem::path(link).parent_path();
  struct stat folderStatus {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &folderStatus) != 0)
    return true;
  const bool shared =
      (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & S_IWOTH) != 0;
  if (!shared)
    return true;
  return linkStatus.st_uid == disk.operatorUser() || linkStatus.st_uid == folderStatus.st_uid;
}

namespace {

// The name made absolute, its folders' links resolved; the last component is kept as it is.
std::string Canonical(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  if (error)
    return name;
  const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
  if (error)
    return absolute.string();
  return (folder / absolute.filename()).string();
}

// More links in a row than the kernel follows make a loop.
constexpr int kMaxLinks = 40;

}  // namespace

ResolvedName ResolveLinks(const DiskOperations& disk, const std::string& name) {
  namespace fs = std::filesystem;
  ResolvedName resolved;
  std::string path = name;
  for (int depth = 0; depth < kMaxLinks; ++depth) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      break;
    if (!LinkRuleAllows(disk, path)) {
      resolved.refusedLink = path;
      break;
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    if (error)
      break;
    path =
        target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
  }
  resolved.target = path;
  resolved.canonical = Canonical(path);
  return resolved;
}

bool OperatorMayWrite(const DiskOperations& disk, const struct stat& status) {
  const uid_t user = disk.operatorUser();
  if (user == 0)
    return true;
  if (status.st_uid == user)
    return (status.st_mode & S_IWUSR) != 0;
  bool inGroup = status.st_gid == ::getegid();
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
      inGroup = inGroup || groups[static_cast<std::size_t>(i)] == status.st_gid;
  }
  return (status.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

std::string OwnerName(uid_t user) {
  const struct passwd* entry = ::getpwuid(user);
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(user);
}

NameKind KindOf(const std::string& name, int* error) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    if (error != nullptr)
      *error = errno;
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
      if (next != texts.end())
        result += *next++;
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
  if (!IsRegular(fd.get(), error))
    return nullptr;
  ClearNonBlocking(fd.get());
  return StreamOf(disk, fd, "rb", error);
}

std::FILE* CreateForWriting(DiskOperations& disk, const std::string& name, mode_t mode,
                            int* error) {
  Descriptor fd(disk.openFile(
      name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    *error = errno;
    return nullptr;
  }
  return StreamOf(disk, fd, "wb", error);
}

std::FILE* TruncateForWriting(DiskOperations& disk, const std::string& name, int* error) {
  // Opened without O_TRUNC: a name that turned out to be no regular file is left as it is.
  Descriptor fd(
      disk.openFile(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0));
  if (fd.get() < 0) {
    *error = errno;
    return nullptr;
  }
  if (!IsRegular(fd.get(), error))
    return nullptr;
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

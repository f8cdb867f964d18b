// The lock file of a definition file.
#include "frame/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quentaro::frame {

namespace {

constexpr const char* kLockSuffix = ".lock";

// A run that ends removes its lock file while it holds the lock. A second run may have opened
// the file just before and locks it after the removal: its lock is then on a file no name leads
// to, and it must try again on the name.
constexpr int kAttempts = 8;

bool StillNamed(int fd, const std::string& name) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0 || ::lstat(name.c_str(), &named) != 0)
    return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

DefinitionLock::~DefinitionLock() { Release(); }

DefinitionLock::DefinitionLock(DefinitionLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      lockFileName_(std::move(other.lockFileName_)) {}

DefinitionLock& DefinitionLock::operator=(DefinitionLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    lockFileName_ = std::move(other.lockFileName_);
  }
  return *this;
}

std::string DefinitionLock::LockFileName(const DiskOperations& disk,
                                         const std::string& definitionName) {
  return ResolveLinks(disk, definitionName).canonical + kLockSuffix;
}

bool DefinitionLock::InUse(const DiskOperations& disk, const std::string& definitionName) {
  const int fd = ::open(LockFileName(disk, definitionName).c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

DefinitionLock::Result DefinitionLock::Take(DiskOperations& disk,
                                            const std::string& definitionName) {
  Release();
  refusedLink_.clear();
  const ResolvedName resolved = ResolveLinks(disk, definitionName);
  if (resolved.refused()) {
    refusedLink_ = resolved.refusedLink;
    return Result::kLinkRefused;
  }
  const std::string name = resolved.canonical + kLockSuffix;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Never through a symbolic link, never blocking on something that is not a file.
    const int fd = disk.openFile(
        name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
      error_ = errno;
      return Result::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error_ = errno;
      ::close(fd);
      return error_ == EWOULDBLOCK ? Result::kInUse : Result::kFailed;
    }
    if (StillNamed(fd, name)) {
      fd_ = fd;
      error_ = 0;
      lockFileName_ = name;
      return Result::kTaken;
    }
    ::close(fd);
  }
  error_ = EAGAIN;
  return Result::kInUse;
}

bool DefinitionLock::Guards(const DiskOperations& disk, const std::string& definitionName) const {
  if (fd_ < 0)
    return false;
  struct stat held {};
  struct stat other {};
  if (::fstat(fd_, &held) != 0 || ::stat(LockFileName(disk, definitionName).c_str(), &other) != 0) {
    return false;
  }
  return held.st_dev == other.st_dev && held.st_ino == other.st_ino;
}

void DefinitionLock::Release() {
  if (fd_ < 0)
    return;
  // Removed while still locked, so no other run can take a lock on the file that goes.
  ::unlink(lockFileName_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace quentaro::frame

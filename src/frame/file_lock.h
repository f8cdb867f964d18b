#pragma once
// The lock that keeps two runs of the program off one definition file.
//
// A lock on the definition file itself would not serve: start-up renames that file to its
// backup name (the lock moves with it), the name is absent for a moment, and a lock of fcntl
// drops at the first close of any descriptor of the file. So each definition file has a lock
// file of its own beside it, its name with ".lock" appended, locked with flock for the whole run
// and removed when the run ends. Only the lock counts: a lock file left by a run that was killed
// is taken over.
//
// The lock belongs to the file a save really writes: a name that is a symbolic link is followed
// (as far as the link rule of disk.h lets) and the lock file lies beside the file it leads to,
// so a run on the link and a run on the file itself take one lock.

#include <string>

#include "frame/disk.h"

namespace quentaro::frame {

class DefinitionLock {
 public:
  enum class Result { kTaken, kInUse, kFailed, kLinkRefused };

  DefinitionLock() = default;
  ~DefinitionLock();
  DefinitionLock(const DefinitionLock&) = delete;
  DefinitionLock& operator=(const DefinitionLock&) = delete;
  DefinitionLock(DefinitionLock&& other) noexcept;
  DefinitionLock& operator=(DefinitionLock&& other) noexcept;

  // The name of the lock file of a definition file, beside the file its links lead to.
  static std::string LockFileName(const DiskOperations& disk, const std::string& definitionName);

  // Takes the lock of definitionName without waiting. kInUse: another run holds it. kFailed: the
  // lock file cannot be created or locked (error() tells why). kLinkRefused: the name is a link
  // the link rule does not follow (refusedLink() names it). A lock already held is released
  // first.
  Result Take(DiskOperations& disk, const std::string& definitionName);

  // Whether another run holds the lock of definitionName now (without taking it).
  static bool InUse(const DiskOperations& disk, const std::string& definitionName);

  // Whether this lock guards the same lock file as the one of definitionName (a second spelling
  // of the same file).
  bool Guards(const DiskOperations& disk, const std::string& definitionName) const;

  // Removes the lock file and drops the lock. Does nothing when none is held.
  void Release();

  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }
  const std::string& lockFileName() const { return lockFileName_; }
  const std::string& refusedLink() const { return refusedLink_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string lockFileName_;
  std::string refusedLink_;
};

}  // namespace quentaro::frame

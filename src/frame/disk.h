#pragma once
// The disk as the frame sees it: the operations that open, move and delete files, and what the
// frame asks of a name before it touches it.
//
// Every operation that start-up, saving and leaving take goes through DiskOperations, so a test
// can make a disk refuse (the tests run as root, where permissions refuse nothing). The program
// leaves every member at its default: the system calls.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace quentaro::frame {

struct DiskOperations {
  // std::rename and std::remove: 0 for success, else errno tells why.
  std::function<int(const char* from, const char* to)> renameFile =
      [](const char* from, const char* to) { return std::rename(from, to); };
  std::function<int(const char* name)> removeFile = [](const char* name) {
    return std::remove(name);
  };
  // open(2): a descriptor, or -1 with errno set.
  std::function<int(const char* name, int flags, mode_t mode)> openFile = DefaultOpen;
  // The stream over a descriptor just opened (mode "rb" or "wb"); it owns the descriptor. Null
  // with errno set when it cannot be made (the descriptor is then still the caller's).
  std::function<std::FILE*(int fd, const char* mode)> streamOf = [](int fd, const char* mode) {
    return fdopen(fd, mode);
  };
  // The user the program acts for: whose links it follows in a shared folder and whose files it
  // may write. A test run as root stands for another user through it.
  std::function<uid_t()> operatorUser = [] { return ::geteuid(); };

  static int DefaultOpen(const char* name, int flags, mode_t mode);
};

// Who a file is: equal identities are one file under two names.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a name leads to (symbolic links followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& name);

// Whether the symbolic link link may be followed: in a folder that is sticky and writable by
// everyone (a shared scratch folder) only a link of the operator's own or of the folder's owner
// is, as the kernel's protected-symlinks rule has it, so that another user's link never leads a
// write into the operator's files; elsewhere every link is.
bool LinkRuleAllows(const DiskOperations& disk, const std::string& link);

// Where a name leads once the symbolic links of its last component are followed.
struct ResolvedName {
  std::string target;       // the file a write through the name writes (the name when no link)
  std::string canonical;    // the same, absolute, with every folder's links resolved
  std::string refusedLink;  // the link the rule above refused to follow, or empty
  bool refused() const { return !refusedLink.empty(); }
};
// Follows every link of the name's last component (also one that leads nowhere yet), each only
// when LinkRuleAllows it.
ResolvedName ResolveLinks(const DiskOperations& disk, const std::string& name);

// Whether the operator may write the file of status (its mode, for the operator's user and the
// process's groups); the privileged user may write every file.
bool OperatorMayWrite(const DiskOperations& disk, const struct stat& status);

// The name of the user user, or its number when it has none.
std::string OwnerName(uid_t user);

// What a name is on disk, symbolic links followed.
enum class NameKind {
  kMissing,  // nothing of that name (its folder exists, or not: ENOENT)
  kRegular,  // a regular file
  kOther,    // a folder, a device, a pipe, a socket
  kUnknown,  // it cannot be told (errno of stat in error)
};
NameKind KindOf(const std::string& name, int* error = nullptr);

// Whether errno value error says that a folder on the way to a name is missing.
bool MissingFolder(int error);

// The system's reason for errno value error, in its own words.
std::string SystemReason(int error);

// The text of message msg with each "%s" replaced by the next of the given texts, in order
// (a message that has fewer leaves the rest out). The texts are taken as they stand: a "%" in
// them, or any other "%" sequence in the message, is not read as a format.
std::string MessageWith(int msg, std::initializer_list<std::string> texts);

// The error value of the openers below for a name that is no regular file (errno values are
// positive).
inline constexpr int kNotRegularFile = -1;

// Opens name for binary reading without ever blocking in the open (a FIFO or a device would
// block): the name must be a regular file, which is checked on the open descriptor. Returns the
// stream, or null with *error the errno value or kNotRegularFile.
std::FILE* OpenRegularForReading(DiskOperations& disk, const std::string& name, int* error);

// Creates name for binary writing; it must not exist (O_EXCL: an existing file is never
// truncated, a symbolic link never followed). Null with *error the errno value.
std::FILE* CreateForWriting(DiskOperations& disk, const std::string& name, mode_t mode, int* error);

// Opens the regular file name for binary writing from its start (truncated), never following a
// symbolic link and never blocking. Null with *error the errno value or kNotRegularFile.
std::FILE* TruncateForWriting(DiskOperations& disk, const std::string& name, int* error);

// The mode a new file gets: 0666 without the bits of the process's umask.
mode_t NewFileMode();

}  // namespace quentaro::frame

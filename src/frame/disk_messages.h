#pragma once
// The numbers of the program messages about files on disk that the frame shows besides those of
// frame_messages.h: files that cannot be read or locked, names that are no files, extensions
// that cannot name four different files, and a disk that cannot be put back.

namespace quentaro::frame {

enum DiskMessage : int {
  kMsgReportExtension = 212,
  kMsgFileNotReadable = 300,        // %s: the system's reason
  kMsgNotRegularFile = 301,
  kMsgExtensionsUnusable = 302,
  kMsgBackupIsLoadedFile = 303,
  kMsgFileInUse = 304,
  kMsgLockNotCreated = 305,         // %s: the system's reason
  kMsgDefaultFileNotEmpty = 306,    // %s: the default file's name
  kMsgEmptyBesideBackup = 307,      // %s: the backup's name, %s: the file's name
  kMsgBackupNotMadeNorUndone = 308, // %s: the file that could not be put back
  kMsgNotPutBack = 309,             // %s: the file that could not be put back, %s: the reason
};

}  // namespace quentaro::frame

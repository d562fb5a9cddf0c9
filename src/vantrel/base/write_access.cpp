/*
 * Tells in advance, without writing, whether a planned write would be refused, giving a fault
 * number and a reason in words; an empty optional means no objection was found. The kind of write
 * picks the check: writing into a file asks about the file, replacing it asks about the directory
 * where the rename happens. A missing file or folder is judged by its parent directory. The answer
 * holds only for the moment of asking, so the write itself can still fail. Beside this, the code
 * names file kinds and hands a directory tree to another user.
 */
#include "vantrel/base/write_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"

namespace vantrel {

namespace {

using Problem = std::optional<WriteProblem>;

std::string UserName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr)
    return entry->pw_name;
  // A uid without a passwd entry is still reported, as "uid 1234" for example.
  return "uid " + std::to_string(uid);
}

std::string OwnerAndMode(const struct stat& info) {
  char mode[8];
  // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 is
  // shown as "0644".
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return "it belongs to " + UserName(info.st_uid) + " (mode " + mode + ")";
}

std::string DoorUser() {
  return "the door's user (" + RunningUserName() + ")";
}

bool MayAccess(const std::string& path, int mode) {
  // AT_EACCESS tests the effective ids, which open and rename go by too; without it the real ids
  // would count, and the answer could differ in a set-id program.
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

Problem Denied(std::string reason) {
  return WriteProblem{kPermissionDenied, std::move(reason)};
}

Problem Unusable(std::string reason) {
  return WriteProblem{kPathFileAccessError, std::move(reason)};
}

Problem StatFailed(const std::string& what, int err) {
  // ENOENT becomes 76 here, since the callers pass it on only for a directory; FaultNumberForErrno
  // would make it 53, a missing file.
  return WriteProblem{err == ENOENT || err == ENOTDIR ? kPathNotFound : FaultNumberForErrno(err),
                      what + ": " + ErrnoText(err)};
}

// A directory as the sysop finds it, whatever the door's current directory is.
std::string Shown(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(directory, error);
  // A path that cannot be resolved is used as it was given.
  return error ? directory : full.string();
}

// Whether a new file can be made in the directory.
Problem DirectoryRefusal(const std::string& relative) {
  const std::string directory = Shown(relative);
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) return StatFailed("its directory " + directory, errno);
  if (!S_ISDIR(info.st_mode)) return Unusable(directory + " is not a directory");
  // Making an entry needs both rights: write to change the directory and search to reach names in
  // it.
  if (!MayAccess(directory, W_OK | X_OK))
    return Denied(DoorUser() + " may not make files in " + directory + "; " + OwnerAndMode(info));
  return std::nullopt;
}

// A file that exists is written as it is; a missing one is made in its directory.
Problem FileRefusal(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return StatFailed("it cannot be used", errno);
    return DirectoryRefusal(ParentDirectory(path));
  }
  if (S_ISDIR(info.st_mode)) return Unusable("it is a directory");
  if (!MayAccess(path, W_OK))
    return Denied(DoorUser() + " may not write it; " + OwnerAndMode(info));
  return std::nullopt;
}

Problem ReplaceRefusal(const std::string& path) {
  // The rename lands on the link's final target, so that file's directory is the one whose rights
  // count, not the link's.
  const std::string target = FollowLinks(path);
  const std::string directory = ParentDirectory(target);
  if (Problem problem = DirectoryRefusal(directory)) return problem;
  struct stat info {};
  // With no old file to replace, the directory check above settles it.
  if (::stat(target.c_str(), &info) != 0) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return Unusable("it is a directory");
  // In a directory with the sticky bit (/tmp), only the file's owner may rename over it.
  struct stat folder {};
  const uid_t me = ::geteuid();
  // Root and the directory's owner are exempt as well. In a sticky directory of uid 0, a file of
  // uid 1000 can be replaced by uid 1000 but not by uid 1001.
  if (::stat(directory.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 && me != 0 &&
      me != info.st_uid && me != folder.st_uid)
    return Denied(DoorUser() + " may not replace it in " + directory + "; " + OwnerAndMode(info));
  return std::nullopt;
}

Problem FolderRefusal(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return StatFailed("it cannot be used", errno);
    // A folder that does not exist would have to be made, so its parent must allow new entries.
    return DirectoryRefusal(ParentDirectory(path));
  }
  if (!S_ISDIR(info.st_mode)) return Unusable("it is not a directory");
  if (!MayAccess(path, W_OK | X_OK))
    return Denied(DoorUser() + " may not make files in it; " + OwnerAndMode(info));
  return std::nullopt;
}

}  // namespace

std::string RunningUserName() {
  // The effective user, to match the ids MayAccess tests.
  return UserName(::geteuid());
}

std::optional<std::string> OtherThanRegularFile(const std::string& path) {
  struct stat info {};
  // A path that cannot be examined gives the same empty answer as a regular file, so that answer
  // does not prove the file exists. Links are followed: a link to a device is named as the device.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return std::string("a directory");
  if (S_ISCHR(info.st_mode)) return std::string("a character device");
  if (S_ISBLK(info.st_mode)) return std::string("a block device");
  if (S_ISFIFO(info.st_mode)) return std::string("a FIFO");
  if (S_ISSOCK(info.st_mode)) return std::string("a socket");
  return std::string("not a regular file");
}

bool UserExists(const std::string& user) {
  return ::getpwnam(user.c_str()) != nullptr;
}

std::optional<std::string> GiveTreeTo(const std::string& directory, const std::string& user) {
  const passwd* entry = ::getpwnam(user.c_str());
  if (entry == nullptr) return "there is no user " + user;
  // Copied out at once, because entry points to storage that a later passwd lookup may overwrite.
  const uid_t uid = entry->pw_uid;
  const gid_t gid = entry->pw_gid;
  auto give = [&](const std::string& path) -> std::optional<std::string> {
    // lchown changes a link itself, so a link in the tree does not give away a file outside it.
    if (::lchown(path.c_str(), uid, gid) != 0)
      return "cannot give " + path + " to " + user + ": " + ErrnoText(errno);
    return std::nullopt;
  };
  // The iterator below does not yield the top directory, so it is given separately. The first
  // failure ends the work, and what was already given stays given.
  if (std::optional<std::string> failed = give(directory)) return failed;
  std::error_code error;
  for (const auto& item : std::filesystem::recursive_directory_iterator(directory, error))
    if (std::optional<std::string> failed = give(item.path().string())) return failed;
  if (error) return "cannot read " + directory + ": " + error.message();
  return std::nullopt;
}

std::optional<WriteProblem> WriteRefusal(const std::string& path, WriteWay way) {
  // Without this test an empty path would count as a missing file and be judged by the current
  // directory, as ParentDirectory gives "." for it.
  if (path.empty()) return Unusable("no path is given");
  switch (way) {
    case WriteWay::Append:
    case WriteWay::InPlace:
      return FileRefusal(path);
    case WriteWay::Replace:
      return ReplaceRefusal(path);
    case WriteWay::Directory:
      return FolderRefusal(path);
  }
  return std::nullopt;
}

}  // namespace vantrel

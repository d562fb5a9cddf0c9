#pragma once
// The operating-system questions the door asks: drive and directory, whether files and
// directories are there, the system's version, the sysop's shell. None of them throws;
// a failure comes back as the answer (false, an error number).
//
// Names are byte strings; a name ends at its first NUL byte, so callers that append
// one, as they did for the system call, are understood as well.
#include <string>
#include <string_view>

namespace vantrel {

// Linux has no drive letters; the door's paths all live on drive "C".
std::string GetCurrentDrive();

struct CurrentDirectory {
  std::string path;  // from the root with "/" separators; the root is "/"; empty on failure
  int error = 0;     // errno of the failure, 0 on success
};
CurrentDirectory GetCurrentDirectory();

// Whether the current directory could be changed to path (an existing directory that
// may be searched). The current directory is not touched. An empty path is false.
bool DirectoryExists(std::string_view path);

// Whether the file can be opened for reading; a directory is not a file. As on the
// door's original file system, a name that differs only in the case of its letters
// from an existing entry names that entry (see FindFileIgnoringCase).
bool FileExists(std::string_view name);
// Whether the name is empty or has no directory entry; a directory is not missing.
bool FileMissing(std::string_view name);

struct OsVersion {
  int major = 1;
  int minor = 0;
  bool operator==(const OsVersion&) const = default;
};
// The kernel's version; a major version of 0 is reported as 1.
OsVersion GetDosVersion();
// The version at the start of a kernel release text such as "6.8.0-45-generic".
OsVersion ParseKernelRelease(std::string_view release);

// Runs the sysop's shell ($SHELL when it names a program, else /bin/sh) on the
// terminal of the given descriptors and waits until it ends. While it runs, the
// terminal's interrupt and quit keys reach the shell, not the door. Returns the exit
// status, 128 + the signal number when a signal ended it, 127 when it could not be
// started, -1 when no process could be made.
int RunShell(int terminalIn = 0, int terminalOut = 1);

// Both return 0 on success, otherwise the errno of the failure (for FaultNumberForErrno).
// DeleteFile finds its file as FileExists does.
int DeleteFile(std::string_view name);
int MakeDirectory(std::string_view path);
// MakeDirectory where a directory already there is success, also one that another
// node made at the same moment; a file of that name is still EEXIST.
int EnsureDirectory(std::string_view path);

}  // namespace vantrel

/*
 * Checks the text, record and whole-file helpers against real files. The fixture gives each test a
 * new directory under /tmp and deletes it afterwards, so tests share no files. Expected failures
 * run through FaultOf, which turns a thrown RuntimeFault into its number, so one comparison covers
 * both the fault and its kind. Where a file must be kept or replaced, the tests compare inode,
 * mode and owner from before and after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/unprivileged.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/file_ops.h"
#include "vantrel/base/record_file.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"

namespace vantrel {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the finished name in place of the X's.
    char pattern[] = "/tmp/qzm-files-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Gives 0 when the action throws nothing; an exception of another type passes through and fails
  // the test.
  static int FaultOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const RuntimeFault& fault) {
      return fault.number;
    }
    return 0;
  }
  std::string dir_;
};

TEST_F(FilesTest, ReaderTakesCrLfBareLfAndStopsAtCtrlZ) {
  // The hex escape ends at the j, which is no hex digit, so the text holds byte 1A and then
  // "junk".
  WriteTextFile(Path("a.txt"), "one\r\ntwo\nthree\r\n\r\nfive\x1Ajunk", WriteMode::Replace);
  TextFileReader reader(Path("a.txt"), 4096);
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_EQ(reader.ReadLine(), "three");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "five");
  // The end is reached with "junk" still in the file: nothing after Ctrl-Z counts as text, and
  // another read is a fault.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(FaultOf([&] { reader.ReadLine(); }), kInputPastEnd);
}

TEST_F(FilesTest, WriterUsesCrLfAndAppends) {
  WriteTextLines(Path("b.txt"), {"x", "y"}, WriteMode::Replace);
  WriteTextLines(Path("b.txt"), {"z"}, WriteMode::Append);
  EXPECT_EQ(ReadWholeFile(Path("b.txt")), "x\r\ny\r\nz\r\n");
  WriteTextLines(Path("b.txt"), {"new"}, WriteMode::Replace);
  EXPECT_EQ(ReadWholeFile(Path("b.txt")), "new\r\n");
}

TEST_F(FilesTest, FaultNumbersOfFailedOpens) {
  EXPECT_EQ(FaultOf([&] { TextFileReader r(Path("missing"), 4096); }), kFileNotFound);
  // A directory exists but cannot be read as text, so its fault differs from that of a missing
  // file.
  EXPECT_EQ(FaultOf([&] { TextFileReader r(dir_, 4096); }), kPathFileAccessError);
  EXPECT_EQ(FaultOf([&] { WriteTextFile(Path("no/such/x"), "a", WriteMode::Replace); }),
            kPathNotFound);
  EXPECT_EQ(FaultOf([&] { WriteTextFile(Path("no/such/x"), "a", WriteMode::Append); }),
            kPathNotFound);
  // A directory the door's user may not write into, whoever runs the suite.
  chmod(dir_.c_str(), 0500);
  // Root is not held back by permission bits, so the attempt is made without privileges. The inner
  // function gives an empty text on success, otherwise the fault it met.
  EXPECT_EQ(test::RunUnprivileged(
                dir_,
                [&] {
                  int fault = FaultOf([&] { WriteTextFile(Path("x"), "a", WriteMode::Replace); });
                  return fault == kPermissionDenied ? std::string()
                                                    : "fault " + std::to_string(fault);
                }),
            "");
  // Without write permission on the directory, an ordinary user's TearDown could not delete what
  // is in it.
  chmod(dir_.c_str(), 0700);
}

TEST_F(FilesTest, ReadsAreBoundedAndOnlyOfRegularFiles) {
  WriteTextFile(Path("ten"), "0123456789", WriteMode::Replace);
  EXPECT_EQ(ReadFileAtMost(Path("ten"), 10), "0123456789");
  // Ten bytes against a limit of nine: too long is a fault, never a shortened result.
  EXPECT_EQ(FaultOf([&] { ReadFileAtMost(Path("ten"), 9); }), kPathFileAccessError);
  EXPECT_EQ(FaultOf([&] { TextFileReader r(Path("ten"), 9); }), kPathFileAccessError);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  // The link itself is harmless to open by name, but it leads to a device that never ends.
  std::filesystem::create_symlink("/dev/zero", Path("zero"));
  for (const char* name : {"pipe", "zero"}) {
    SCOPED_TRACE(name);
    // Opened for every use a reader or a record file has, none of them waits for a writer.
    EXPECT_EQ(FaultOf([&] { ReadFileAtMost(Path(name), 1 << 20); }), kPathFileAccessError);
    for (RecordAccess access :
         {RecordAccess::ReadOnly, RecordAccess::ReadWrite, RecordAccess::UpdateExisting})
      EXPECT_EQ(FaultOf([&] { RecordFile r(Path(name), 64, access); }), kPathFileAccessError);
    EXPECT_EQ(FaultOf([&] { WriteFileSynced(Path(name), "x"); }), kPathFileAccessError);
  }
  // A named pipe nobody reads is a fault for a log, not a wait.
  EXPECT_NE(FaultOf([&] { WriteTextFile(Path("pipe"), "x", WriteMode::Append); }), 0);
}

TEST_F(FilesTest, ReplaceWritesThroughLinksAndKeepsModeAndGroup) {
  std::filesystem::create_directory(Path("board"));
  WriteTextFile(Path("board/DOOR.SYS"), "old\r\n", WriteMode::Replace);
  // 0600 differs from the 0644 a newly created file gets in the dangling link test, so a lost mode
  // would show.
  ASSERT_EQ(chmod(Path("board/DOOR.SYS").c_str(), 0600), 0);
  // A relative link to an absolute link to the board's file.
  ASSERT_EQ(symlink(Path("board/DOOR.SYS").c_str(), Path("abs.lnk").c_str()), 0);
  ASSERT_EQ(symlink("abs.lnk", Path("DOOR.SYS").c_str()), 0);
  // Another owner (as root) or another group of ours shows they are carried over.
  if (geteuid() == 0) {
    // The ids need no account behind them; they only have to differ from root's own.
    ASSERT_EQ(chown(Path("board/DOOR.SYS").c_str(), 4321, 4321), 0);
  } else {
    gid_t groups[64];
    int count = getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
      // An ordinary user may hand a file to another group they belong to; the -1 leaves the owner
      // alone. With no such group the test goes on, and the group check then compares the
      // unchanged group.
      if (groups[i] != getegid() &&
          chown(Path("board/DOOR.SYS").c_str(), static_cast<uid_t>(-1), groups[i]) == 0)
        break;
    }
  }
  // Taken after the changes of mode and owner, so that it holds what the replacement must carry
  // over.
  struct stat before {};
  ASSERT_EQ(stat(Path("board/DOOR.SYS").c_str(), &before), 0);

  WriteTextFile(Path("DOOR.SYS"), "new\r\n", WriteMode::Replace);

  struct stat link {
  }, after{};
  // lstat looks at the link itself, where stat would follow it; a link overwritten by the new file
  // would show up here as a regular file.
  ASSERT_EQ(lstat(Path("DOOR.SYS").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(lstat(Path("abs.lnk").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadWholeFile(Path("board/DOOR.SYS")), "new\r\n");
  ASSERT_EQ(stat(Path("board/DOOR.SYS").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_NE(after.st_ino, before.st_ino);  // still replaced whole, never rewritten in place
  // The temporary file was made beside the target, not beside the link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("board")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FilesTest, ReplaceThroughADanglingLinkCreatesItsTarget) {
  ASSERT_EQ(symlink(Path("later.txt").c_str(), Path("link.txt").c_str()), 0);
  WriteTextFile(Path("link.txt"), "x", WriteMode::Replace);
  EXPECT_EQ(ReadWholeFile(Path("later.txt")), "x");
  struct stat info {};
  ASSERT_EQ(stat(Path("later.txt").c_str(), &info), 0);
  // There is no earlier file to take a mode from, so this is the mode for new files.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(FilesTest, RecordFileIsOneBasedAndReadsZerosPastTheEnd) {
  RecordFile file(Path("r.dat"), 4, RecordAccess::ReadWrite);
  // Record 2 goes first, at offset 4, and leaves a gap that record 1 then fills: "aa" is padded to
  // four bytes, which makes 8 bytes and two records.
  file.Write(2, "bbbb");
  file.Write(1, "aa");
  EXPECT_EQ(file.LengthBytes(), 8);
  EXPECT_EQ(file.RecordCount(), 2);
  // The length is given because a plain literal would end at its first zero byte.
  EXPECT_EQ(file.Read(1), std::string("aa\0\0", 4));
  EXPECT_EQ(file.Read(2), "bbbb");
  // Record 3 would start at byte 8, exactly the end of the file; reading there gives zeros and no
  // fault.
  EXPECT_EQ(file.Read(3), std::string(4, '\0'));
  EXPECT_EQ(FaultOf([&] { file.Read(0); }), kBadRecordNumber);
  EXPECT_EQ(FaultOf([&] { RecordFile f(Path("none"), 4, RecordAccess::ReadOnly); }), kFileNotFound);
}

TEST_F(FilesTest, RecordFileRewrittenInPlaceKeepsItsIdentity) {
  WriteTextFile(Path("r.dat"), "aaaabbbbcc", WriteMode::Replace);
  EXPECT_EQ(FaultOf([&] { RecordFile f(Path("none"), 4, RecordAccess::UpdateExisting); }),
            kFileNotFound);
  // The failed open must not leave an empty file behind.
  EXPECT_FALSE(PathExists(Path("none")));
  RecordFile file(Path("r.dat"), 4, RecordAccess::UpdateExisting);
  struct stat before {};
  ASSERT_EQ(::stat(Path("r.dat").c_str(), &before), 0);
  EXPECT_EQ(file.ReadAll(), "aaaabbbbcc");
  // Ten bytes shrink to four here and grow to eight below, so both the cut and the extension are
  // covered.
  file.Rewrite("bbbb");
  EXPECT_EQ(ReadWholeFile(Path("r.dat")), "bbbb");
  file.Rewrite("ccccdddd");
  EXPECT_EQ(file.ReadAll(), "ccccdddd");
  struct stat after {};
  ASSERT_EQ(::stat(Path("r.dat").c_str(), &after), 0);
  // The same inode is the opposite of what WriteMode::Replace does, which puts a new file under
  // the name.
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(FilesTest, SyncedWritesRenamesAndRemovals) {
  WriteFileSynced(Path("a"), "first");
  // Shorter than "first" on purpose: if the old bytes were not emptied out, the file would read
  // "newst".
  WriteFileSynced(Path("a"), "new");
  EXPECT_EQ(ReadWholeFile(Path("a")), "new");
  WriteTextFile(Path("b"), "old", WriteMode::Replace);
  RenameFile(Path("a"), Path("b"));
  EXPECT_EQ(ReadWholeFile(Path("b")), "new");
  EXPECT_FALSE(PathExists(Path("a")));
  // The rename above already moved "a" away, so there is no source left.
  EXPECT_EQ(FaultOf([&] { RenameFile(Path("a"), Path("c")); }), kFileNotFound);
  EXPECT_EQ(FaultOf([&] { WriteFileSynced(Path("no/such"), "x"); }), kPathNotFound);
  EXPECT_TRUE(RemoveFile(Path("b")));
  EXPECT_FALSE(RemoveFile(Path("b")));
}

// A regular file is read in one go sized by its length, and still whole when longer.
TEST_F(FilesTest, ReadFileAtMostTakesFilesAndDevicesWholeUpToTheLimit) {
  std::string big(100000, 'x');
  // Every seventh byte gets a letter, running a, h, o, v, c and so on, so that a piece lost or put
  // in the wrong place changes the text.
  for (size_t k = 0; k < big.size(); k += 7) big[k] = static_cast<char>('a' + k % 26);
  struct Case {
    const char* name;
    std::string content;
    size_t limit;
    int fault;
  } kCases[] = {
      {"empty", "", 10, 0},
      {"small", "DOOR\r\n", 6, 0},
      {"over the limit by one", "DOOR\r\n", 5, kPathFileAccessError},
      {"larger than a read at a time", big, big.size(), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteTextFile(Path("f"), c.content, WriteMode::Replace);
    std::string got;
    EXPECT_EQ(FaultOf([&] { got = ReadFileAtMost(Path("f"), c.limit); }), c.fault);
    // After a fault nothing was assigned to got, so there is no content to compare.
    if (!c.fault) {
      EXPECT_EQ(got, c.content);
    }
  }
  // A device has no length to go by: read in pieces, and stopped at the limit.
  EXPECT_EQ(FaultOf([] { ReadFileAtMost("/dev/zero", 40000); }), kPathFileAccessError);
}

TEST_F(FilesTest, NamesSameFileSeesThroughLinksDotsAndHardLinks) {
  std::filesystem::create_directory(Path("sub"));
  WriteTextFile(Path("MASTER.DAT"), "x", WriteMode::Replace);
  ASSERT_EQ(symlink(Path("MASTER.DAT").c_str(), Path("sub/bank.lnk").c_str()), 0);
  // A hard link has a path of its own that resolves to itself, so only device and inode can match
  // it.
  ASSERT_EQ(link(Path("MASTER.DAT").c_str(), Path("hard.dat").c_str()), 0);
  ASSERT_EQ(symlink(Path("sub").c_str(), Path("dirlink").c_str()), 0);
  EXPECT_TRUE(NamesSameFile(Path("MASTER.DAT"), Path("sub/../MASTER.DAT")));
  EXPECT_TRUE(NamesSameFile(Path("MASTER.DAT"), Path("sub/bank.lnk")));
  EXPECT_TRUE(NamesSameFile(Path("MASTER.DAT"), Path("hard.dat")));
  // With no file to stat, the resolved paths decide: dirlink leads to sub and the dot drops out,
  // which leaves the same path twice.
  EXPECT_TRUE(NamesSameFile(Path("sub/NEW.TXT"), Path("dirlink/./NEW.TXT")));  // neither made yet
  // One file exists and the other does not, so this pair is also settled by resolved paths, and
  // they differ.
  EXPECT_FALSE(NamesSameFile(Path("MASTER.DAT"), Path("sub/MASTER.DAT")));
  EXPECT_FALSE(NamesSameFile(Path("MASTER.DAT"), ""));
}

TEST_F(FilesTest, FindsAFileWhoseNameDiffersOnlyInCase) {
  WriteTextFile(Path("door.sys"), "", WriteMode::Replace);
  // The result carries the spelling found in the directory, not the one asked for.
  EXPECT_EQ(FindFileIgnoringCase(Path("DOOR.SYS")), Path("door.sys"));
  EXPECT_EQ(FindFileIgnoringCase(Path("door.sys")), Path("door.sys"));
  // Names must match in full; the start of a name is not enough.
  EXPECT_FALSE(FindFileIgnoringCase(Path("DOOR.SY")));
  EXPECT_FALSE(FindFileIgnoringCase(Path("nodir/DOOR.SYS")));
  // With no match the name comes back unchanged, where FindFileIgnoringCase gives nothing.
  EXPECT_EQ(ResolveFileName(Path("X.DAT")), Path("X.DAT"));
}

}  // namespace
}  // namespace vantrel

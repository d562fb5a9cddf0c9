#pragma once
// PCBoard files as a board writes them, written out offset by offset for the tests: a
// PCBOARD.SYS of the 148-byte kind, a USERS.SYS with the board's data after its record,
// a PCBOARD.DAT, and a user file whose record 7 is the caller's.
#include <string>
#include <string_view>

namespace vantrel::test {

// Record 7 in the user file; the caller is node 2, came on at 11:40 with 55 minutes left.
inline constexpr int kSampleUserRecord = 7;

std::string SamplePcboardSys();  // 148 bytes
std::string SampleUsersSys();    // 288 bytes
// 100 lines; lines 29 and 30 are the user file and caller-log paths given.
std::string SamplePcboardDat(std::string_view usersFile, std::string_view callerLog);
// Records 1 to 7 of 400 bytes; others are blank records of other callers.
std::string SampleUserFile();

// The bytes at offset replaced (the image must reach that far).
void Overwrite(std::string& image, size_t offset, std::string_view bytes);

}  // namespace vantrel::test

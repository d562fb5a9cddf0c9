#include "e2e/door_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qzm::test {

namespace fs = std::filesystem;

std::vector<std::string> DoorSysLines(const std::string& comPort) {
  return {comPort,  // 1
          "19200",
          "8",
          "3",
          "19200",
          "Y",
          "N",
          "N",
          "Y",  // 9: the caller alarm
          kCallerName,
          "Harbour Town, ST",
          "555-0100",
          "555-0101",
          "SECRET",
          "110",
          "42",
          "12/19/26",  // 17: the last call
          "2700",
          "45",  // 19: minutes left
          "GR",
          "24",
          "N",
          "1,2,3",
          "1",
          "12/31/99",
          "7",
          "Z",
          "3",
          "5",
          "0",
          "1024",
          "01/01/70",
          "C:\\BBS",
          "C:\\BBS\\GEN",
          "Sam Sysop",
          "Mira",
          "00:00",
          "N",
          "Y",
          "Y",
          "7",
          "0",
          "12/19/26",
          "20:00",
          "19:00",
          "9999",
          "0",
          "120",
          "340",
          "Test caller",
          "3",
          "12"};
}

ProcessStart QzmStart(const DoorDirectory& directory, const std::vector<std::string>& arguments) {
  ProcessStart start{.arguments = {QZM_BINARY}, .directory = directory.Path()};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  return start;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

DoorDirectory::DoorDirectory(const DoorSetup& setup) {
  char pattern[] = "/tmp/qzm-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  path_ = pattern;
  Write("QZM.CFG",
        CrLfLines({setup.dropFile, "The Test Board", "Sam", "Sysop", "0", "0",
                   std::to_string(setup.questionsPerGame), "BULLETIN.TXT", "BULLETIN.ASC", "N"}));
  Write("DOOR.SYS", CrLfLines(DoorSysLines(setup.comPort)));
  std::error_code screensError;
  std::error_code bankError;
  fs::copy(QZM_SCREENS_DIR, PathOf("SCREENS"), fs::copy_options::recursive, screensError);
  fs::copy_file(QZM_MASTER_DAT, PathOf("MASTER.DAT"), bankError);
  ready_ = !screensError && !bankError && Exists("DOOR.SYS") && Exists("QZM.CFG");
}

DoorDirectory::~DoorDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

bool DoorDirectory::Exists(const std::string& name) const {
  std::error_code ignored;
  return fs::exists(PathOf(name), ignored);
}

std::string DoorDirectory::Read(const std::string& name) const {
  std::ifstream file(PathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void DoorDirectory::Write(const std::string& name, const std::string& content) const {
  std::ofstream(PathOf(name), std::ios::binary) << content;
}

std::vector<std::string> DoorDirectory::Lines(const std::string& name) const {
  const std::string text = Read(name);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace qzm::test

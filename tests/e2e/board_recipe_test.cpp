// The README's "Running under your BBS" lines, run as each board runs them: the line read
// from the README itself, its placeholders filled in as the board fills them, the drop
// file where the board writes it, started in the board's own directory (or the start-up
// directory the recipe sets), and played to the menu and back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_side.h"
#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"

namespace qzm::test {
namespace {

namespace fs = std::filesystem;

// The code spans of the last cell of the README row whose first cell is label.
std::vector<std::string> ReadmeRow(const std::string& label) {
  std::ifstream readme(QZM_README);
  const std::string prefix = "| " + label + " |";
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with(prefix)) continue;
    const std::string last = line.substr(line.rfind(" | ") + 3);
    std::vector<std::string> spans;
    const std::regex span("`([^`]*)`");
    for (std::sregex_iterator at(last.begin(), last.end(), span), end; at != end; ++at)
      spans.push_back((*at)[1]);
    return spans;
  }
  return {};
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

enum class HandOver { StdioOnPty, InheritedSocket, ConnectTcp, UnixSocket, Device };
enum class Form { CommandLine, Enigma, Script };

struct Recipe {
  const char* row;  // the first cell of the README's row
  Form form;
  HandOver handOver;
  const char* dropFile;  // where the board writes the node's drop file, under its root
  // The board's placeholders and what it puts there: ROOT is the board's directory,
  // LISTEN the port or UNIX socket path it listens on.
  std::vector<std::pair<std::string, std::string>> placeholders;
  bool startUpDirectorySet = false;  // the recipe has the board start the door there
};

const Recipe kRecipes[] = {
    {"ENiGMA½, `io: stdio`",
     Form::Enigma,
     HandOver::StdioOnPty,
     "drop/node1/DOOR.SYS",
     {{"{dropFilePath}", "ROOT/drop/node1/DOOR.SYS"}}},
    {"ENiGMA½, `io: socket`",
     Form::Enigma,
     HandOver::ConnectTcp,
     "drop/node1/DOOR.SYS",
     {{"{dropFilePath}", "ROOT/drop/node1/DOOR.SYS"}, {"{srvPort}", "LISTEN"}}},
    {"WWIV, exec mode DOOR32 (Socket) (recommended)",
     Form::CommandLine,
     HandOver::InheritedSocket,
     "e/1/temp/door.sys",
     {{"%R", "ROOT/e/1/temp/door.sys"}, {"%H", "3"}}},
    {"WWIV, exec mode STDIO",
     Form::CommandLine,
     HandOver::StdioOnPty,
     "e/1/temp/door.sys",
     {{"%R", "ROOT/e/1/temp/door.sys"}}},
    {"WWIV, exec mode Listen UNIX Socket",
     Form::CommandLine,
     HandOver::UnixSocket,
     "e/1/temp/door.sys",
     {{"%R", "ROOT/e/1/temp/door.sys"}, {"%Z", "LISTEN"}}},
    {"WWIV, exec mode Listen Socket Port",
     Form::CommandLine,
     HandOver::ConnectTcp,
     "e/1/temp/door.sys",
     {{"%R", "ROOT/e/1/temp/door.sys"}, {"%Z", "LISTEN"}}},
    {"Synchronet, I/O method Standard",
     Form::CommandLine,
     HandOver::StdioOnPty,
     "node1/DOOR.SYS",
     {{"%f", "ROOT/node1/DOOR.SYS"}},
     true},
    {"Synchronet, I/O method Socket",
     Form::CommandLine,
     HandOver::InheritedSocket,
     "node1/DOOR.SYS",
     {{"%f", "ROOT/node1/DOOR.SYS"}, {"%h", "3"}},
     true},
    {"Synchronet, I/O method Socket, DOOR32.SYS",
     Form::CommandLine,
     HandOver::InheritedSocket,
     "node1/DOOR32.SYS",
     {{"%f", "ROOT/node1/DOOR32.SYS"}},
     true},
    {"Mystic",
     Form::CommandLine,
     HandOver::StdioOnPty,
     "temp1/door32.sys",
     {{"%P", "ROOT/temp1/"}}},
    // The script's $1 and $2 are the node number and the socket, filled by the shell.
    {"Magicka", Form::Script, HandOver::InheritedSocket, "node1/door32.sys", {}},
    {"Maximus", Form::CommandLine, HandOver::StdioOnPty, "max/node1/DOOR.SYS", {{"%K", "1"}}},
    {"A serial line with a modem", Form::CommandLine, HandOver::Device, "node1/DOOR.SYS", {}},
};

void PrintTo(const Recipe& recipe, std::ostream* out) {
  *out << recipe.row;
}

// Synchronet cuts an external program's command line at 100 characters without a word.
constexpr size_t kSynchronetCommandField = 100;

class BoardRecipeTest : public testing::TestWithParam<Recipe> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qzm-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The README's line with the board's placeholders filled; the sysop's own paths
  // (/bbs/...) lead into the board's directory, the door's into the door directory.
  std::string Filled(std::string text, const Recipe& recipe, const std::string& listen) const {
    ReplaceAll(text, "/usr/bin/qzm", QZM_BINARY);
    ReplaceAll(text, "/bbs/doors/qzm", directory_->Path());
    for (const auto& [placeholder, value] : recipe.placeholders) {
      std::string filled = value;
      ReplaceAll(filled, "ROOT", root_);
      ReplaceAll(filled, "LISTEN", listen);
      ReplaceAll(text, placeholder, filled);
    }
    ReplaceAll(text, "/bbs/", root_ + "/");
    ReplaceAll(text, "/dev/ttyUSB0", line_ ? line_->DevicePath() : "");
    return text;
  }

  std::vector<std::string> Arguments(const Recipe& recipe, const std::vector<std::string>& spans,
                                     const std::string& listen) {
    switch (recipe.form) {
      case Form::CommandLine:
        return Words(Filled(spans.at(0), recipe, listen));
      case Form::Enigma: {
        // cmd: PROGRAM, then args: [ "...", ... ]
        std::vector<std::string> arguments = {Filled(spans.at(0).substr(5), recipe, listen)};
        const std::string& args = spans.at(1);
        const std::regex quoted("\"([^\"]*)\"");
        for (std::sregex_iterator at(args.begin(), args.end(), quoted), end; at != end; ++at)
          arguments.push_back(Filled((*at)[1], recipe, listen));
        return arguments;
      }
      case Form::Script: {
        const std::string script = root_ + "/qzm.sh";
        std::ofstream(script) << "#!/bin/sh\n" << Filled(spans.at(0), recipe, listen) << "\n";
        return {"sh", script, "1", "3"};
      }
    }
    return {};
  }

  std::string root_;
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  const Deadline deadline_ = SecondsFromNow(20);
};

TEST_P(BoardRecipeTest, TheReadmeLinePlaysToTheMenuAndBack) {
  const Recipe& recipe = GetParam();
  const std::vector<std::string> spans = ReadmeRow(recipe.row);
  ASSERT_FALSE(spans.empty()) << "no README row \"" << recipe.row << "\"";
  if (std::string(recipe.row).starts_with("Synchronet")) {
    EXPECT_LE(spans[0].size(), kSynchronetCommandField) << spans[0];
  }

  // The board writes the node's drop file in its own directory.
  const fs::path dropFile = fs::path(root_) / recipe.dropFile;
  fs::create_directories(dropFile.parent_path());
  const bool door32 = dropFile.filename().string().find("32") != std::string::npos;
  const std::string dropFileText = door32 ? Door32Sys("2", "3") : CrLfLines(DoorSysLines("COM1:"));
  std::ofstream(dropFile, std::ios::binary) << dropFileText;

  std::string listen;
  int listener = -1;
  switch (recipe.handOver) {
    case HandOver::StdioOnPty:
    case HandOver::Device:
      line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
      break;
    case HandOver::InheritedSocket:
      line_ = std::make_unique<CallerLine>(LineKind::SocketPair);
      break;
    case HandOver::ConnectTcp:
      listener = ListenTcp(listen);
      listen = listen.substr(listen.find(':') + 1);
      break;
    case HandOver::UnixSocket:
      listen = root_ + "/e/1/temp/node1.sock";
      fs::create_directories(fs::path(listen).parent_path());
      listener = ListenUnix(listen);
      break;
  }
  ProcessStart start{.arguments = Arguments(recipe, spans, listen),
                     .directory = recipe.startUpDirectorySet ? directory_->Path() : root_};
  if (recipe.handOver == HandOver::StdioOnPty)
    start.standardInput = start.standardOutput = line_->DoorFd();
  if (recipe.handOver == HandOver::InheritedSocket) start.inheritedDescriptor = line_->DoorFd();
  std::string shown;
  for (const std::string& argument : start.arguments) shown += argument + " ";
  SCOPED_TRACE(shown);

  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  if (recipe.handOver == HandOver::ConnectTcp || recipe.handOver == HandOver::UnixSocket) {
    ASSERT_GE(listener, 0);
    const int connection = AcceptBy(listener, deadline_);
    ::close(listener);
    ASSERT_GE(connection, 0) << "the door did not connect back";
    line_ = std::make_unique<CallerLine>(connection);
  } else {
    line_->ReleaseDoorFd();
  }

  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  line_->Type("q");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(*line_, "Thank you for using", deadline_));
  ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, *line_, 0, deadline_));

  // The drop file went back where the board wrote it; the door's own files are in the
  // door directory, and the board's directory holds only what the board put there.
  std::ifstream written(dropFile, std::ios::binary);
  const std::string back{std::istreambuf_iterator<char>(written), {}};
  if (door32) {
    EXPECT_EQ(back.substr(0, 4), "2\n3\n") << back;
  } else {
    EXPECT_NE(back, dropFileText) << "the drop file was not written back";
  }
  EXPECT_TRUE(directory_->Exists("QZM.LOG"));
  const std::string top = fs::path(recipe.dropFile).begin()->string();
  for (const auto& entry : fs::directory_iterator(root_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == top || name == "qzm.sh") << "made in the board's directory: " << name;
  }
}

std::string RecipeName(const testing::TestParamInfo<Recipe>& info) {
  std::string name;
  for (const char c : std::string(info.param.row))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Readme, BoardRecipeTest, testing::ValuesIn(kRecipes), RecipeName);

}  // namespace
}  // namespace qzm::test

// Every byte a caller receives in a scripted game, compared with the streams kept in
// testdata: the guard for work on how the door produces its output, which must never
// change what reaches the line. QZM_UPDATE_GOLDEN=1 writes the files anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "support/scripted_random.h"
#include "vantrel/base/text_file.h"
#include "vantrel/platform/line/transport_port.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

std::string GoldenPath(const std::string& name) {
  return std::string(QZM_GAME_TESTDATA) + "/" + name;
}

std::string Readable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// The stream equals the golden file, or the first place where they part is shown.
testing::AssertionResult MatchesGoldenStream(const std::string& stream, const std::string& name) {
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("QZM_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << stream;
    return testing::AssertionSuccess();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return testing::AssertionFailure()
           << "no golden stream " << path << " (QZM_UPDATE_GOLDEN=1 writes it)";
  }
  const std::string golden((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  if (golden == stream) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < golden.size() && at < stream.size() && golden[at] == stream[at]) ++at;
  const size_t from = at > 60 ? at - 60 : 0;
  return testing::AssertionFailure()
         << name << ": " << stream.size() << " bytes against the golden " << golden.size()
         << "; they part at byte " << at << "\n  golden " << Readable(golden.substr(from, 120))
         << "\n  stream " << Readable(stream.substr(from, 120));
}

// A bank whose questions carry code page 437's upper half and a 0xFF, so that the line
// layers have work to do on them.
void WriteBank(const std::string& path) {
  std::map<int, QuestionRecord> records;
  for (int n = 1; n <= 1750; ++n) {
    records[n] = {"Which \xB3 box " + std::to_string(n) + " holds the @key@?",
                  "Pick \xFF one of *~four~",
                  {"One \xDB", "Two", "Three \x9C", "Four"},
                  static_cast<char>('1' + n % 4)};
  }
  test::WriteQuestionBank(path, records);
}

struct Played {
  test::DoorHarness h;
  test::ScriptedRandom random{{0.1f, 0.5f, 0.9f, 0.3f, 0.7f, 0.2f, 0.6f}};
  Game game{h.door, random};
  std::vector<std::string> pieces;
};

struct Case {
  const char* name;
  bool colour;
  std::vector<std::string> keys;
};

TEST(CallerStreamTest, AScriptedGameSendsTheGoldenBytes) {
  std::vector<std::string> game = {"\r", "y", "\r", "R", "3"};
  for (const char* answer : {"1", "R", "2", "3", "4", "1", "2", "x", "3", "4", "1", "2"})
    game.push_back(answer);
  game.insert(game.end(), {"\r", "\r"});
  const Case kCases[] = {
      {"caller_stream_colour.bin", true, game},
      {"caller_stream_plain.bin", false, game},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Played run;
    fs::create_directory(run.h.Path("SCREENS"));
    for (const auto& entry : fs::directory_iterator(QZM_SCREENS_DIR))
      fs::copy_file(entry.path(), run.h.Path("SCREENS") + "/" + entry.path().filename().string());
    WriteBank(run.h.Path("MASTER.DAT"));
    const std::string earlier = "\"Earlier Caller\",2,\"06-14-2026\",\"23:59:59\"\r\n";
    WriteTextFile(run.h.Path("QZM.LOG"), earlier, WriteMode::Replace);
    run.h.serial.onSend = [&run](std::string_view text) { run.pieces.emplace_back(text); };
    test::PrepareDoor(run.h, {.colour = c.colour});
    test::TypeInTurn(run.h, c.keys);
    EXPECT_EQ(run.h.RunToEnd([&] { RunGame(run.game); }), 0);
    const std::string& sent = run.h.serial.Sent();
    ASSERT_NE(sent.find("Thank you for using"), std::string::npos) << "the game did not end";
    EXPECT_TRUE(MatchesGoldenStream(sent, c.name));

    if (!c.colour) continue;
    // The same pieces through the layers of a socket line: as UTF-8, and with the
    // telnet escape doubled and blanked.
    struct Layers {
      const char* name;
      LineLayers layers;
    };
    const Layers kLayers[] = {
        {"caller_stream_utf8.bin", {.utf8 = true}},
        {"caller_stream_iac_doubled.bin", {.iacOutput = IacOutput::Doubled}},
        {"caller_stream_iac_blank.bin", {.iacOutput = IacOutput::Blank}},
    };
    for (const Layers& l : kLayers) {
      SCOPED_TRACE(l.name);
      test::FakeClock clock;
      auto line = std::make_unique<test::FakeSerial>(clock);
      test::FakeSerial& received = *line;
      TransportPort port(std::move(line), l.layers);
      port.SerialOpen({.port = 1});
      for (size_t i = 0; i < run.pieces.size(); ++i) {
        // Held and released now and then, as screen updates are.
        if (i % 7 == 0) port.HoldOutput();
        port.SerialSendText(run.pieces[i]);
        if (i % 7 == 6 || i + 1 == run.pieces.size()) port.ReleaseOutput();
      }
      EXPECT_TRUE(MatchesGoldenStream(received.Sent(), l.name));
    }
  }
}

}  // namespace
}  // namespace qzm

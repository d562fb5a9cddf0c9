/*
 * Checks how argument lists, given without the program name, become LaunchOptions, and how the
 * usage text is laid out. The tables pair arguments with expected fields or with a fragment of the
 * error, so that wording around the fragment may change. Paths and descriptors are only text to
 * the parser, so none of them has to exist. Options of a door's own write through pointers into
 * locals of the test, which therefore have to live until the parse is done.
 */
#include "vantrel/door/launch_options.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LaunchOptions, LongOptionsAreTakenOutAndTheRestIsKeptInOrder) {
  // Values are given both as a separate argument and joined by "=". The "/5" stands right behind
  // the value of --device, so it would be lost from the door's arguments if that option took more
  // than one value.
  LaunchOptions o = ParseLaunchOptions({"/bbs/QZM.CFG", "--device", "/dev/ttyUSB0", "/5",
                                        "--local-console=off", "--drop-file", "/bbs/n3/DOOR.SYS"});
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.transport, Transport::Device);
  EXPECT_EQ(o.transportValue, "/dev/ttyUSB0");
  EXPECT_EQ(o.localConsole, LocalConsoleMode::Off);
  // An empty optional never equals a string, so this also proves that the option was recorded as
  // given.
  EXPECT_EQ(o.dropFile, "/bbs/n3/DOOR.SYS");
  EXPECT_EQ(o.doorArguments, (std::vector<std::string>{"/bbs/QZM.CFG", "/5"}));
  // A board that passes the switch inside the path's argument keeps it there.
  EXPECT_EQ(ParseLaunchOptions({"QZM.CFG /5", "--stdio"}).doorArguments,
            (std::vector<std::string>{"QZM.CFG /5"}));
}

// Each row holds exactly one door argument, QZM.CFG, placed before or after the options. The first
// row gives no transport and expects the DropFile default with an empty value; descriptor 0 is
// valid, as only negative numbers are refused.
TEST(LaunchOptions, Transports) {
  struct Case {
    std::vector<std::string> args;
    Transport transport;
    std::string value;
  } cases[] = {
      {{"QZM.CFG"}, Transport::DropFile, ""},
      {{"QZM.CFG", "--stdio"}, Transport::Stdio, ""},
      {{"QZM.CFG", "--socket", "5", "--telnet"}, Transport::Socket, "5"},
      {{"--socket=0", "QZM.CFG"}, Transport::Socket, "0"},
      {{"QZM.CFG", "--connect", "127.0.0.1:4000"}, Transport::Connect, "127.0.0.1:4000"},
      {{"QZM.CFG", "--connect", "[::1]:65535"}, Transport::Connect, "[::1]:65535"},
      {{"QZM.CFG", "--unix", "/run/bbs/node1.sock", "--utf8"},
       Transport::Unix,
       "/run/bbs/node1.sock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const LaunchOptions o = ParseLaunchOptions(c.args);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.transport, c.transport);
    EXPECT_EQ(o.transportValue, c.value);
    EXPECT_EQ(o.doorArguments, (std::vector<std::string>{"QZM.CFG"}));
  }
  // Leaving out the configuration path is no error to the parser. The default is -1, so the 5 can
  // only come from the converted text.
  EXPECT_EQ(ParseLaunchOptions({"--socket", "5"}).socketFd, 5);
  EXPECT_TRUE(ParseLaunchOptions({"--socket", "5", "--telnet"}).telnet);
  EXPECT_TRUE(ParseLaunchOptions({"--stdio", "--utf8"}).utf8);
}

// Rows fail at different stages: CLI11 itself refuses an unknown option, a missing value or a word
// outside the console's three, while the checks after the parse refuse two transports, a bad
// descriptor, a bad address, or telnet on a tty.
TEST(LaunchOptions, Errors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message
  } cases[] = {
      {{"--device"}, "--device"},
      {{"--local-console", "maybe"}, "maybe"},
      {{"--colour"}, "--colour"},
      {{"--stdio", "--device=/dev/x"}, "choose one of"},
      {{"--socket", "x3"}, "--socket needs a descriptor number"},
      {{"--socket", "-2"}, "--socket"},
      {{"--device", "/dev/ttyS1", "--telnet"}, "--telnet is for sockets"},
      {{"--drop-file"}, "--drop-file"},
      // A port the system would take modulo 65536 (99999 is 34463), or by name.
      {{"--connect", "127.0.0.1:99999"}, "the port must be a number from 1 to 65535"},
      {{"--connect", "127.0.0.1:65536"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:0"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:-23"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:+23"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:telnet"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:2323 "}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1:0000000000023"}, "from 1 to 65535"},
      {{"--connect", "127.0.0.1"}, "is not HOST:PORT"},
      {{"--connect", ":2323"}, "names no host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string error = ParseLaunchOptions(c.args).error;
    // No expected fragment is empty, so a command line that was wrongly accepted, with its empty
    // error, fails here as well.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A door's own options go through the same parser as the launch options: in any order
// among them and the door's arguments, with the value joined by "=" or not, and left
// alone when not given.
TEST(LaunchOptions, TheDoorsOwnOptions) {
  struct Case {
    std::vector<std::string> args;
    bool latest;
    std::string rounds;
  } cases[] = {
      {{"QZM.CFG", "--stdio"}, false, "unset"},
      {{"--latest", "QZM.CFG", "--stdio"}, true, "unset"},
      {{"QZM.CFG", "--rounds", "3", "/5", "--stdio"}, false, "3"},
      {{"QZM.CFG", "--stdio", "--rounds=7", "--latest"}, true, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Set afresh for each row. No row passes "unset" as a value, so finding it afterwards shows
    // that the parser left the string alone.
    bool latest = false;
    std::string rounds = "unset";
    // The list holds addresses of the two locals above, and the parse writes through them.
    const std::vector<DoorOption> doorOptions = {
        {.name = "--latest", .help = "keep the latest", .flag = &latest},
        {.name = "--rounds", .help = "rounds", .value = &rounds, .valueName = "N"}};
    const LaunchOptions o = ParseLaunchOptions(c.args, doorOptions);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.transport, Transport::Stdio);
    EXPECT_EQ(latest, c.latest);
    EXPECT_EQ(rounds, c.rounds);
    // Only the front is compared, because one row also carries "/5" behind the configuration path.
    EXPECT_EQ(o.doorArguments.front(), "QZM.CFG");
  }
}

// ParseLaunchOptions turns the parser's exceptions into error text; one that escaped would fail
// the test. The last row is refused while options are still being registered, before any argument
// is read, which is why its arguments need not mention --stdio.
TEST(LaunchOptions, DoorOptionsThatCannotBeTakenAreRefusedNotThrown) {
  bool flag = false;
  std::string value;
  struct Case {
    std::vector<std::string> args;
    std::vector<DoorOption> doorOptions;
    const char* error;  // a part of the message
  } cases[] = {
      // Another door's option, or this door's without its value.
      {{"QZM.CFG", "--latest"}, {}, "--latest"},
      {{"QZM.CFG", "--rounds"}, {{.name = "--rounds", .value = &value}}, "--rounds"},
      // A door that names its option like a launch option learns so at its first start.
      {{"QZM.CFG"}, {{.name = "--stdio", .flag = &flag}}, "--stdio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string error = ParseLaunchOptions(c.args, c.doorOptions).error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(LaunchOptions, TheUsageListsTheDoorsOptionsAndCommands) {
  // LaunchUsage only looks at whether the value pointer is set, to decide if a value name is
  // shown; it neither reads nor writes these variables.
  bool flag = false;
  std::string value;
  const std::string usage =
      LaunchUsage("topten",
                  {{.name = "--latest", .help = "keep each caller's latest score", .flag = &flag},
                   {.name = "--bulletin-directory",
                    .help = "where the bulletins go\n(the door's own: .)",
                    .value = &value,
                    .valueName = "DIR"}},
                  "  --reset                            empty the list\n");
  EXPECT_NE(usage.find("Usage: topten CONFIG [/N]"), std::string::npos) << usage;
  // The 14 blanks are "Usage: " (7), "topten" (6) and one more, which puts both continuation lines
  // under CONFIG. The door's options follow in the order of the list.
  EXPECT_NE(usage.find("\n              [--local-console auto|on|off]\n"
                       "              [--latest] [--bulletin-directory DIR]\n"),
            std::string::npos)
      << usage;
  // A name too long for the help column puts the help on the next line.
  EXPECT_NE(usage.find("\nThe door's own options:\n"
                       "  --latest               keep each caller's latest score\n"
                       "  --bulletin-directory DIR\n"
                       "                         where the bulletins go\n"
                       "                         (the door's own: .)\n"),
            std::string::npos)
      << usage;
  // The door's commands stand between --version and --attach, and the newline at their end is the
  // caller's own.
  EXPECT_NE(usage.find("  --version                          the name and version\n"
                       "  --reset                            empty the list\n"
                       "  --attach [DIR] [--node N]"),
            std::string::npos)
      << usage;
  // Without options of its own a door has no section for them.
  EXPECT_EQ(LaunchUsage("qzm").find("The door's own options"), std::string::npos);
}

}  // namespace
}  // namespace vantrel

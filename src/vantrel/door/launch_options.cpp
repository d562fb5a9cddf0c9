/*
 * Turns a board's command line into the settings a door starts with, and writes the usage text
 * that describes it. ParseLaunchOptions registers the launch options and the door's own with one
 * CLI11 parser, then checks what that parser cannot and reports failures as text in the error
 * field. ChoiceOf carries the result into the request for services; AttachLaunch needs those
 * services already built and hooks them to the door. LaunchUsage does no parsing but takes the
 * same DoorOption list, so a door describes its options once.
 */
#include "vantrel/door/launch_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "vantrel/door/door.h"
#include "vantrel/platform/line/socket_line.h"

namespace vantrel {

namespace {

struct TransportOption {
  const char* name;
  Transport transport;
  const char* value;  // nullptr for a flag
};
// Transport::DropFile has no row because it is what remains when none of these is given. The names
// are also written out by hand in the "choose one of" message and in LaunchUsage, so a new row
// means changing both.
constexpr TransportOption kTransports[] = {
    {"--stdio", Transport::Stdio, nullptr},         {"--socket", Transport::Socket, "FD"},
    {"--connect", Transport::Connect, "HOST:PORT"}, {"--unix", Transport::Unix, "PATH"},
    {"--device", Transport::Device, "PATH"},
};

}  // namespace

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments,
                                 const std::vector<DoorOption>& doorOptions) {
  LaunchOptions options;
  CLI::App app;
  // The usage is the door's own text; Windows-style options stay off, so "/5" is the
  // door's interrupt-line switch and never an option.
  app.set_help_flag();
  // Must come after the built-in help flag is removed, since CLI11 refuses a name registered
  // twice. As an ordinary flag it only sets help and parsing goes on, where the built-in one would
  // end it with an exception.
  app.add_flag("--help", options.help);
  std::string values[std::size(kTransports)];
  bool flags[std::size(kTransports)] = {};
  // Parallel to kTransports, index for index. The count of each option tells one given with an
  // empty value from one not given at all.
  std::vector<CLI::Option*> given;
  for (size_t i = 0; i < std::size(kTransports); ++i) {
    const TransportOption& t = kTransports[i];
    given.push_back(t.value ? app.add_option(t.name, values[i])->type_name(t.value)
                            : app.add_flag(t.name, flags[i]));
  }
  app.add_flag("--telnet", options.telnet);
  app.add_flag("--utf8", options.utf8);
  std::string dropFile;
  CLI::Option* dropFileOption = app.add_option("--drop-file", dropFile)->type_name("PATH");
  std::string console = "auto";
  app.add_option("--local-console", console)->check(CLI::IsMember({"auto", "on", "off"}));
  app.add_option("arguments", options.doorArguments);
  for (const DoorOption& option : doorOptions) {
    // An entry with both pointers set registers its name twice and is refused here; one with
    // neither registers nothing.
    try {
      if (option.flag) app.add_flag(option.name, *option.flag);
      if (option.value) app.add_option(option.name, *option.value)->type_name(option.valueName);
    } catch (const CLI::Error& error) {
      // Named like a launch option, or not like an option at all: the door's own fault.
      options.error = "the door's own option " + option.name + ": " + error.what();
      return options;
    }
  }

  // CLI11 takes arguments from the back of the vector it is given, so they go in last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    options.error = error.what();
    return options;
  }

  int chosen = 0;
  for (size_t i = 0; i < std::size(kTransports); ++i) {
    if (given[i]->count() == 0) continue;
    ++chosen;
    options.transport = kTransports[i].transport;
    options.transportValue = values[i];
    if (kTransports[i].value && values[i].empty())
      options.error = std::string(kTransports[i].name) + " needs " + kTransports[i].value;
  }
  // Counted over the whole table first, so this replaces any message about an empty value.
  if (chosen > 1) options.error = "choose one of --stdio, --socket, --connect, --unix and --device";
  if (options.error.empty() && options.transport == Transport::Socket) {
    try {
      size_t used = 0;
      // stoi stops at the first character that is no digit: "5x" gives 5 with used 1 against a
      // size of 2, and is refused. Text without a number, or a number too big for an int, throws
      // by itself and ends in the same message.
      options.socketFd = std::stoi(options.transportValue, &used);
      if (used != options.transportValue.size() || options.socketFd < 0) throw std::exception();
    } catch (...) {
      options.error = "--socket needs a descriptor number, not \"" + options.transportValue + "\"";
    }
  }
  if (options.error.empty() && options.transport == Transport::Connect)
    options.error = ParseTcpAddress(options.transportValue).error;
  if (options.error.empty() && options.telnet && options.transport == Transport::Device)
    options.error = "--telnet is for sockets, not for a tty device";
  if (dropFileOption->count() != 0) {
    if (dropFile.empty()) options.error = "--drop-file needs PATH";
    // Assigned only when the option was given, so an empty optional still means that the
    // configuration names the drop file.
    options.dropFile = dropFile;
  }
  options.localConsole = console == "on"    ? LocalConsoleMode::On
                         : console == "off" ? LocalConsoleMode::Off
                                            : LocalConsoleMode::Auto;
  return options;
}

ServiceChoice ChoiceOf(const LaunchOptions& options) {
  ServiceChoice choice;
  choice.transport = options.transport;
  // The address takes the value whatever the transport, so a UNIX socket's path travels there too;
  // only a tty path also goes into device.
  if (options.transport == Transport::Device) choice.device = options.transportValue;
  choice.address = options.transportValue;
  choice.socketFd = options.socketFd;
  choice.telnet = options.telnet;
  choice.utf8 = options.utf8;
  choice.localConsole = options.localConsole;
  return choice;
}

// The callbacks keep references to services and to its serial line, so both must outlive the
// door's use of them. The telnet flag is copied first, which frees the callbacks from options.
void AttachLaunch(Door& door, RealServices& services, const LaunchOptions& options) {
  TransportPort& line = *services.serial;
  door.reportToSysop = [&services](const std::string& text) { services.boardReport.Add(text); };
  door.launch.dropFilePath = options.dropFile;
  door.launch.transportChosen = options.transport != Transport::DropFile;
  const bool telnet = options.telnet;
  door.launch.adoptSocket = [&line, telnet](int handle, std::string& why) {
    return line.AdoptSocket(handle, telnet, why);
  };
  if (door.launch.transportChosen) {
    door.launch.tellCallerBeforeOpen = [&line](std::string_view text) {
      // Asked at the time of the call, not when attaching. False tells the door that the line has
      // been open before and nothing was sent this way.
      if (line.EverOpened()) return false;
      line.TellCaller(text);
      return true;
    };
  }
}

namespace {

// Counted from zero. The fixed lines in LaunchUsage are spaced to this column by hand, so they
// must change with it.
constexpr size_t kHelpColumn = 25;

// "  --name VALUE" and the help from the help column on, each further line of the help
// under the first.
std::string OptionLines(const DoorOption& option) {
  std::string lines = "  " + option.name + (option.value ? " " + option.valueName : "");
  // "  --latest" is 10 long and gets 15 blanks. A length of 24 still leaves one blank; from 25 on
  // the help starts on a new line, which also keeps the subtraction from going below zero.
  lines += lines.size() + 1 > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ')
                                          : std::string(kHelpColumn - lines.size(), ' ');
  for (const char c : option.help)
    lines += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
  return lines + "\n";
}

}  // namespace

std::string LaunchUsage(const std::string& programName, const std::vector<DoorOption>& doorOptions,
                        const std::string& doorCommands) {
  // "Usage: " and the blank after the program name make the 8, so continuation lines start under
  // CONFIG: 14 blanks for "topten".
  const std::string indent(programName.size() + 8, ' ');
  std::string synopsis;
  std::string doorOptionLines;
  for (const DoorOption& option : doorOptions) {
    synopsis += " [" + option.name + (option.value ? " " + option.valueName : "") + "]";
    doorOptionLines += OptionLines(option);
  }
  // The first entry's leading blank is dropped because the indent already reaches the column.
  if (!synopsis.empty()) synopsis = "\n" + indent + synopsis.substr(1);
  if (!doorOptionLines.empty()) doorOptionLines = "\nThe door's own options:\n" + doorOptionLines;
  // The doorCommands text goes in as it stands, so it must end with its own newline or --attach
  // would run on behind it.
  return "Usage: " + programName +
         " CONFIG [/N] [TRANSPORT] [--telnet] [--utf8] [--drop-file PATH]\n" + indent +
         "[--local-console auto|on|off]" + synopsis +
         "\n"
         "\n"
         "  CONFIG                 the door configuration file (line 1 names the drop file)\n"
         "  /N                     the serial port's interrupt line, a slash and one digit\n"
         "\n"
         "How the board hands the caller over (at most one; without one, the drop file's\n"
         "COM port is the tty /dev/ttyS0-/dev/ttyS3, or the socket a DOOR32.SYS names).\n"
         "With one of these the caller is remote whatever the drop file's port says:\n"
         "  --stdio                the caller is on standard input and output\n"
         "  --socket FD            the caller is on the inherited socket descriptor FD\n"
         "  --connect HOST:PORT    connect to the board's TCP port ([ADDRESS]:PORT for IPv6)\n"
         "  --unix PATH            connect to the board's UNIX socket PATH\n"
         "  --device PATH          the caller's tty device, whatever port the drop file names\n"
         "\n"
         "  --telnet               the socket carries the caller's raw telnet connection\n"
         "  --utf8                 the caller's terminal speaks UTF-8, not code page 437\n"
         "  --drop-file PATH       the node's drop file, in place of the configuration's line 1\n"
         "  --local-console MODE   draw the sysop's console: on, off, or auto (when standard\n"
         "                         output is a terminal and the caller is not on it)\n"
         "  --help                 this text\n" +
         doorOptionLines +
         "\n"
         "The sysop's other commands:\n"
         "  --version                          the name and version\n" +
         doorCommands +
         "  --attach [DIR] [--node N]          list the nodes running in the door\n"
         "                                     directory DIR, or watch and take over one\n";
}

}  // namespace vantrel

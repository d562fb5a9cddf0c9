#include "door/launch_options.h"

namespace qzm {

namespace {
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               std::string& value) {
  const std::string& arg = args[i];
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (arg == name && i + 1 < args.size()) {
    value = args[++i];
    return true;
  }
  return false;
}
}  // namespace

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg.rfind("--", 0) != 0) {
      options.doorArguments.push_back(arg);
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--stdio") {
      options.stdio = true;
    } else if (arg.rfind("--device", 0) == 0) {
      if (!TakeValue(args, i, "--device", value) || value.empty()) {
        options.error = "--device needs the path of a tty device";
      } else {
        options.device = value;
      }
    } else if (arg.rfind("--local-console", 0) == 0) {
      if (!TakeValue(args, i, "--local-console", value)) value.clear();
      if (value == "auto")
        options.localConsole = LocalConsoleMode::Auto;
      else if (value == "on")
        options.localConsole = LocalConsoleMode::On;
      else if (value == "off")
        options.localConsole = LocalConsoleMode::Off;
      else
        options.error = "--local-console takes auto, on or off";
    } else {
      options.error = "unknown option " + arg;
    }
    if (!options.error.empty()) break;
  }
  if (options.error.empty() && options.stdio && options.device)
    options.error = "--stdio and --device cannot be used together";
  return options;
}

std::string LaunchUsage(const std::string& programName) {
  return "Usage: " + programName +
         " CONFIG [/N] [--stdio | --device PATH] [--local-console auto|on|off]\n"
         "\n"
         "  CONFIG                 the door configuration file (line 1 names the drop file)\n"
         "  /N                     the serial port's interrupt line, a slash and one digit\n"
         "  --device PATH          the caller's tty device (default: COM1-COM4 are\n"
         "                         /dev/ttyS0-/dev/ttyS3, as the drop file names the port)\n"
         "  --stdio                the caller is on standard input and output\n"
         "  --local-console MODE   draw the sysop's console: on, off, or auto (when standard\n"
         "                         output is a terminal and the caller is not on it)\n"
         "  --help                 this text\n";
}

}  // namespace qzm

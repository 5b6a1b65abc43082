/*
 * Turns the program's arguments into one CommandLine in a single pass from left to right, and
 * builds the texts that answer the help and version options. The first two addresses are collected
 * and later ones set aside for a warning, while an option ends the pass at once and drops the
 * addresses already read. Nothing is printed here: the caller acts on the returned action and
 * message.
 */
#include "mainwindow/command_line.h"

#include "engine/address.h"

namespace zlv {

CommandLine ReadCommandLine(const std::vector<std::string>& args, const std::string& folder,
                            const std::function<bool(const std::string&)>& path_exists) {
  CommandLine line;
  std::vector<std::string> left_out;
  // Cleared by a bare "--", after which a leading dash is plain text: "-- -h" gives one address,
  // while "-h" alone gives Help.
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && (arg == "--help" || arg == "-h")) return {CommandLine::Action::Help, {}, ""};
    if (options && arg == "--version") return {CommandLine::Action::Version, {}, ""};
    if (options && !arg.empty() && arg[0] == '-')
      return {CommandLine::Action::Error, {}, "unknown option " + arg + "\nTry 'ZLV --help'."};
    // An empty argument (a launcher's field with nothing in it) asks for nothing.
    if (arg.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    (line.addresses.size() < 2 ? line.addresses : left_out).push_back(CommandLineAddress(arg, folder, path_exists));
  }
  // The action stays Run, so the first two addresses still open and the message is only a warning.
  if (!left_out.empty()) {
    line.message = "two addresses at most, one for each pane; not opened:";
    for (const std::string& a : left_out) line.message += " " + a;
  }
  return line;
}

std::string UsageText() {
  return "Usage: ZLV [ADDRESS [ADDRESS]]\n"
         "Zelvane: two web browser panes in one window.\n"
         "The first address opens in the top pane, the second in the bottom pane; a pane\n"
         "given none shows its home page. An address is a web address or a file's path;\n"
         "other words are searched for, as in the navigate box.\n"
         "\n"
         "  -h, --help     show this help and end\n"
         "      --version  show the version and end\n";
}

std::string VersionText(int major, int minor) {
  return "Zelvane " + std::to_string(major) + "." + std::to_string(minor) + "\n";
}

}  // namespace zlv

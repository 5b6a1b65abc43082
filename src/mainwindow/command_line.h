#pragma once
// What the program is asked to do when it starts: open addresses in its panes, or only
// answer with its usage or version.
#include <functional>
#include <string>
#include <vector>

namespace zlv {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  // For Run: at most two, the top pane's and then the bottom pane's.
  std::vector<std::string> addresses;
  // For Error, what was wrong; for Run, a warning ("" when there is none).
  std::string message;
};

// The arguments after the program's name. `folder` is the folder relative paths are
// taken from (the current one); `path_exists` tells whether a file or folder is there.
CommandLine ReadCommandLine(const std::vector<std::string>& args, const std::string& folder,
                            const std::function<bool(const std::string&)>& path_exists);

std::string UsageText();
std::string VersionText(int major, int minor);

}  // namespace zlv

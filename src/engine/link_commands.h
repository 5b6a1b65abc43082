#pragma once
// Commands that open a page's link somewhere else (the other pane, a pane from a
// pop-up window), offered in the page's context menu beside the engine's own entries.
#include <webkit/webkit.h>

#include <functional>
#include <string>
#include <vector>

namespace zlv {

struct LinkCommand {
  std::string label;
  std::function<void(const std::string& uri)> run;
};

enum class LinkCommandsIn {
  // A pane: a middle click or Ctrl+click on a link runs the first command instead of
  // the engine's own handling, and the view itself goes nowhere.
  Pane,
  // A pane that follows links into the other: a plain click by the user on a link to
  // another page runs the first command too. A link within the page, a form and a
  // page's own script stay with the engine.
  FollowingPane,
  // A page's new window, which opens no further windows: the engine's "Open Link in
  // New Window" entry goes, and clicks are the engine's.
  PageWindow,
};

// Adds the commands to the view's context menu whenever it opens on a link that may be
// opened elsewhere. Given again, the new commands replace the old.
void AddLinkCommands(WebKitWebView* view, std::vector<LinkCommand> commands, LinkCommandsIn where);

}  // namespace zlv

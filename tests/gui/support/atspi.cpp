/*
 * Takes a snapshot of this process's accessible tree through a Python helper and examines it.
 * ReadTree turns the helper's tab-separated lines into a flat list in which depth alone carries
 * the nesting. Count, Below and Dump work on that list, so they show the moment of the reading and
 * no later change; NameFault judges a single node.
 */
#include "support/atspi.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "support/gui_test.h"

namespace zlv_test {

std::vector<Node> ReadTree() {
  const std::string out = zlv_test::MakeTempFolder("atspi") + "/tree.txt";
  const std::string command = "/usr/bin/python3 " ZLV_SUPPORT "/atspi_tree.py " + std::to_string(getpid()) + " > " + out;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  // DO_NOT_REAP_CHILD leaves the child to the waitpid below, which polls with WNOHANG: a blocking
  // wait would stop the main loop that has to answer the helper.
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                     &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return {};
  }
  int status = -1;
  EXPECT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "atspi_tree.py failed";
  std::vector<Node> nodes;
  std::string text = zlv_test::ReadFile(out);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    size_t f = at;
    // Ends at a tab of a later line or at npos, neither of which is below the line's end. Empty
    // fields are kept, so a full line has five tabs even when its description and value are empty.
    for (size_t tab; (tab = text.find('\t', f)) < end; f = tab + 1) fields.push_back(text.substr(f, tab - f));
    fields.push_back(text.substr(f, end - f));
    // Lines with another number of fields are dropped without a test failure. The first field must
    // be a number, or stoi throws.
    if (fields.size() == 6)
      nodes.push_back({std::stoi(fields[0]), fields[1], fields[2], fields[3], fields[4], fields[5]});
    at = end + 1;
  }
  return nodes;
}

size_t Count(const std::vector<Node>& tree, const std::string& role, const std::string& name) {
  return std::count_if(tree.begin(), tree.end(), [&](const Node& n) { return n.role == role && n.name == name; });
}

std::vector<Node> Below(const std::vector<Node>& tree, const std::string& role, const std::string& name) {
  auto it = std::find_if(tree.begin(), tree.end(), [&](const Node& n) { return n.role == role && n.name == name; });
  std::vector<Node> below;
  if (it == tree.end()) return below;
  // With depths 1, 2, 3, 2, 1 and the match at the first, the middle three are taken; the next
  // node no deeper than the match ends its subtree.
  for (auto c = it + 1; c != tree.end() && c->depth > it->depth; ++c) below.push_back(*c);
  return below;
}

std::string Dump(const std::vector<Node>& tree) {
  std::string s;
  for (const Node& n : tree)
    s += std::string(2 * n.depth, ' ') + n.role + ": '" + n.name + "' " + n.description + " " + n.value + " [" + n.states +
         "]\n";
  return s;
}


// The first check that hits gives the answer, so "_Delete Delete" is reported for its underscore
// and not for its doubled text.
std::string NameFault(const Node& n) {
  // The toolkit's or a binding's class name: what it says when a widget has no name.
  static const std::regex kClass("(^|\\s)(gtkmm__|Gtk[A-Z]|Zlv[A-Z]|WebKit[A-Z]|gtkmm__CustomObject)");
  if (std::regex_search(n.name, kClass)) return "a class name";
  // Controls a user works: each needs a name that says what it does.
  static const char* kNamed[] = {"push button", "toggle button", "check box", "radio button", "text", "password text",
                                 "page tab", "combo box", "slider", "spin button", "list", "list box", "image",
                                 "menu item", "link", "scroll pane", "alert", "dialog", "frame", "tree table",
                                 "table", "entry"};
  const bool named = std::find(std::begin(kNamed), std::end(kNamed), n.role) != std::end(kNamed);
  std::string trimmed = n.name;
  // In a name of spaces alone the search gives npos, which erases the whole text, so it counts as
  // no name.
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  if (named && trimmed.empty()) return "no name";
  // A mnemonic's mark read out, and its text twice: "_Delete Delete".
  static const std::regex kMnemonic("(^|\\s)_[^_\\s]|[^_\\s]_[A-Za-z]");
  // Matches "_Save", "Save _As" and "E_xit"; a doubled underscore, as in "a__b", passes.
  if (std::regex_search(n.name, kMnemonic)) return "a mnemonic's underscore";
  // "Delete Delete" has 13 characters: half is 6, the space, and characters 0 to 5 equal 7 to 12.
  // The lower limit on the size leaves out a single space, whose two empty halves would be equal.
  const size_t half = n.name.size() / 2;
  if (n.name.size() > 2 && n.name.size() % 2 == 1 && n.name[half] == ' ' &&
      n.name.compare(0, half, n.name, half + 1, std::string::npos) == 0)
    return "its text twice";
  return "";
}

}  // namespace zlv_test

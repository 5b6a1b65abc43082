#pragma once
// The program's keys for its window commands, as one table: the menus show them and the
// keyboard shortcuts window lists them from it.
#include <string>
#include <string_view>
#include <vector>

namespace zlv {

struct KeyOfCommand {
  std::string action;  // "win.name"
  std::string keys;    // alternatives divided by '|'
  std::string title;   // what the command does, as the shortcuts window says it
};
std::vector<KeyOfCommand> KeyTable();

// The keys of an action, "" when it has none; and the first of them, as a menu shows it.
std::string KeysOf(std::string_view action);
std::string MenuKeysOf(std::string_view action);

}  // namespace zlv

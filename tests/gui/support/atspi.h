#pragma once
// What a screen reader reads of this program, through AT-SPI (run the test under
// under-atspi.sh, which gives it a bus of its own).
#include <string>
#include <vector>

namespace zlv_test {

struct Node {
  int depth;
  std::string role, name, description, value, states;
  bool Has(const std::string& state) const { return (" " + states + " ").find(" " + state + " ") != std::string::npos; }
};

// The program's accessible objects as the AT-SPI registry hands them out, in tree order.
// The reader is another process; this one keeps answering it meanwhile.
std::vector<Node> ReadTree();
size_t Count(const std::vector<Node>& tree, const std::string& role, const std::string& name);
// The objects below the first one with that role and name.
std::vector<Node> Below(const std::vector<Node>& tree, const std::string& role, const std::string& name);
std::string Dump(const std::vector<Node>& tree);

// What is wrong with one object's name for a screen reader, "" when nothing: the
// toolkit's class name in place of a name, a control without one, a mnemonic's
// underscore or a text said twice ("_Delete Delete").
std::string NameFault(const Node& node);

}  // namespace zlv_test

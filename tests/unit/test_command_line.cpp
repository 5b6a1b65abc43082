// What the program is asked to do at start: the addresses for its panes, or an answer only.
#include "mainwindow/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/address.h"

namespace zlv {
namespace {

// Files "there" in a made-up folder tree.
const std::set<std::string> kFiles = {"/home/me/page.html", "/home/me/Two words.html", "/home/me/docs",
                                      "/tmp/x.pdf", "/home/me/example.org"};
// Answers from the fixed set, so the results do not depend on the disk. The match is exact:
// "./page.html" and "../me/docs" are found only once they have been joined to the current folder
// and tidied to /home/me/page.html and /home/me/docs.
bool Exists(const std::string& path) { return kFiles.count(path) > 0; }

TEST(CommandLine, AddressesGoToTheTopPaneThenTheBottomPane) {
  using V = std::vector<std::string>;
  // An empty message means that nothing was left out. Arguments that are empty or blank take up no
  // pane, so the address after them still goes to the top one, and a third address is named in the
  // message while the first two are kept.
  const struct {
    const char* what;
    V args, addresses;
    std::string message;
  } cases[] = {
      {"nothing: both panes go home", {}, {}, ""},
      {"one address: the top pane", {"http://127.0.0.1:8000/a.html"}, {"http://127.0.0.1:8000/a.html"}, ""},
      {"two: top, then bottom", {"https://a.example/", "b.example"}, {"https://a.example/", "b.example"}, ""},
      {"a third is not opened, and said so",
       {"a.example", "b.example", "c.example"},
       {"a.example", "b.example"},
       "two addresses at most, one for each pane; not opened: c.example"},
      {"an empty argument asks for nothing", {"", "  ", "a.example"}, {"a.example"}, ""},
      {"after -- an argument is an address", {"--", "--help"}, {"--help"}, ""},
      {"a relative path is taken from the current folder", {"page.html"}, {"file:///home/me/page.html"}, ""},
      {"./ and ../ too", {"./page.html", "../me/docs"}, {"file:///home/me/page.html", "file:///home/me/docs"}, ""},
      {"a name with blanks is escaped", {"Two words.html"}, {"file:///home/me/Two%20words.html"}, ""},
      {"an absolute path", {"/tmp/x.pdf"}, {"file:///tmp/x.pdf"}, ""},
      {"a file by a host's name wins, as in a file manager", {"example.org"}, {"file:///home/me/example.org"}, ""},
      {"a missing file stays as typed, to be completed when opened", {"missing.html"}, {"missing.html"}, ""},
      {"an address with a scheme is never a file", {"file:///tmp/x.pdf", "javascript:alert(1)"},
       {"file:///tmp/x.pdf", "javascript:alert(1)"}, ""},
      {"a host with a port is no scheme", {"localhost:8000"}, {"localhost:8000"}, ""},
      {"bytes that are no text are made valid", {"a\xFF.example"}, {"a\xEF\xBF\xBD.example"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The current folder is passed in, not asked of the system, which is why relative names come
    // out under /home/me wherever the test runs.
    const CommandLine line = ReadCommandLine(c.args, "/home/me", Exists);
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_EQ(line.addresses, c.addresses);
    EXPECT_EQ(line.message, c.message);
  }
}

TEST(CommandLine, HelpAndVersionAnswerAndUnknownOptionsAreRefused) {
  using A = CommandLine::Action;
  // The first option that asks for an answer decides: with --version before --help the action is
  // Version. An address given before such an option is dropped, since the program answers and
  // opens no page.
  const struct {
    std::vector<std::string> args;
    A action;
  } cases[] = {
      {{"--help"}, A::Help},
      {{"-h"}, A::Help},
      {{"https://a.example/", "--help"}, A::Help},
      {{"--version"}, A::Version},
      {{"--version", "--help"}, A::Version},
      {{"--verbose"}, A::Error},
      {{"-x", "a.example"}, A::Error},
      {{"-"}, A::Error},
  };
  for (const auto& c : cases) {
    // Needs at least one argument in each row. The same first argument is looked for in the
    // message of a refused row, so the refused option has to stand first there.
    SCOPED_TRACE(c.args[0]);
    const CommandLine line = ReadCommandLine(c.args, "/home/me", Exists);
    EXPECT_EQ(line.action, c.action);
    EXPECT_TRUE(line.addresses.empty());
    if (c.action == A::Error) EXPECT_NE(line.message.find(c.args[0]), std::string::npos) << line.message;
  }
  EXPECT_EQ(VersionText(1, 2), "Zelvane 1.2\n");
  // Searching backwards from position 0 can match at position 0 alone, so this asks whether the
  // text begins with the usage line, leaving the rest of the help free to change.
  EXPECT_EQ(UsageText().rfind("Usage: ZLV [ADDRESS [ADDRESS]]\n", 0), 0u);
}

// What the command line hands over becomes the address a typed one would.
TEST(CommandLine, AddressesAreThenCompletedAsTyped) {
  // The two steps share the work. A name that exists, page.html, becomes a file address in
  // ReadCommandLine and passes through CompleteAddress unchanged. The other two leave the first
  // step as typed and get their scheme in the second: https for a host name, http for the local
  // address with a port.
  const std::pair<const char*, const char*> cases[] = {
      {"example.net", "https://example.net"},
      {"127.0.0.1:8000/a.html", "http://127.0.0.1:8000/a.html"},
      {"page.html", "file:///home/me/page.html"},
  };
  for (auto [arg, uri] : cases) {
    SCOPED_TRACE(arg);
    const CommandLine line = ReadCommandLine({arg}, "/home/me", Exists);
    // Stops this test before addresses[0] is read from an empty list.
    ASSERT_EQ(line.addresses.size(), 1u);
    EXPECT_EQ(CompleteAddress(line.addresses[0], nullptr), uri);
  }
}

}  // namespace
}  // namespace zlv

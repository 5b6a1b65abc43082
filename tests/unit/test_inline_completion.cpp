// What an edit means while the navigate box shows a completed address: the completed
// rest never stays behind in the user's text, however the edit came.
#include "search/inline_completion.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(InlineCompletion, AnEditAppliesToTheTypedTextAlone) {
  struct Case {
    const char* why;
    std::string typed, shown, after;
    std::string text;
    size_t cursor;
  } cases[] = {
      // The toolkit replaces the selected rest: first the rest goes, then the key comes.
      {"the rest deleted as a selection", "exa", "example.com/", "exa", "exa", 3},
      // The selection lost, the cursor after the typed text: the key lands before the rest.
      {"a key before the rest", "exa", "example.com/", "exammple.com/", "exam", 4},
      {"keys before the rest", "127.0.0.1:8/target3.html?d=", "127.0.0.1:8/target3.html?d=3",
       "127.0.0.1:8/target3.html?d=103", "127.0.0.1:8/target3.html?d=10", 29},
      // The selection lost, the cursor at the end: the key lands after the rest.
      {"a key after the rest", "/p11.html", "/p11.html?d5", "/p11.html?d5?", "/p11.html?", 10},
      {"BackSpace before the rest", "exa", "example.com/", "exmple.com/", "ex", 2},
      {"BackSpace at the end", "exa", "example.com/", "example.com", "exa", 3},
      {"Delete at the rest's start", "exa", "example.com/", "exaple.com/", "exa", 3},
      {"everything selected and replaced", "exa", "example.com/", "x", "x", 1},
      {"everything deleted", "exa", "example.com/", "", "", 0},
      {"a paste before the rest", "a/", "a/b.html", "a/x/yb.html", "a/x/y", 5},
      {"an edit inside the typed text", "exa", "example.com/", "eXxample.com/", "eXxa", 2},
      // A character of several bytes is never cut.
      {"after a wide character", "caf\xc3\xa9", "caf\xc3\xa9s.example/", "caf\xc3\xa9" "as.example/",
       "caf\xc3\xa9" "a", 6},
      {"a wide key before a rest that begins alike", "caf", "caf\xc3\xa9s.example/",
       "caf\xc3\xa8\xc3\xa9s.example/", "caf\xc3\xa8", 5},
      // Not a completion of the typed text: the edit stands as it is.
      {"a shown text the typed one does not begin", "abc", "xbc.example", "xbc.examplez", "xbc.examplez", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const TypedEdit edit = TypedAfterEdit(c.typed, c.shown, c.after);
    EXPECT_EQ(edit.text, c.text);
    EXPECT_EQ(edit.cursor, c.cursor);
  }
}

}  // namespace
}  // namespace zlv

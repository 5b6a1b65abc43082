#pragma once
// The rest of an address completed in a navigate box after what the user typed, and what
// an edit made while it stood means. Knows nothing of the toolkit.
#include <cstddef>
#include <string>

namespace zlv {

struct TypedEdit {
  std::string text;  // the user's own text after the edit
  size_t cursor;     // in bytes: where the edit ended
};

// The box showed `shown`, which is `typed` and a completed rest after it; an edit made
// it `after`. The same edit applied to `typed` alone: the completed rest goes whatever
// the edit was, so no part of it can stay behind in what the user types. An edit that
// replaced the rest gives `after` itself.
TypedEdit TypedAfterEdit(const std::string& typed, const std::string& shown, const std::string& after);

}  // namespace zlv

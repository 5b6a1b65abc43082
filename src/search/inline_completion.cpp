#include "search/inline_completion.h"

#include <algorithm>

namespace zlv {
namespace {

bool Continues(const std::string& s, size_t at) {
  return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
}

}  // namespace

TypedEdit TypedAfterEdit(const std::string& typed, const std::string& shown, const std::string& after) {
  if (shown.compare(0, typed.size(), typed) != 0) return {after, after.size()};
  // The edit: what lies between the parts before and after it that did not change,
  // compared by whole characters, so that neither part ends inside one.
  const size_t limit = std::min(shown.size(), after.size());
  size_t same = 0;
  while (same < limit) {
    size_t n = 1;
    while (Continues(shown, same + n)) ++n;
    if (same + n > limit || shown.compare(same, n, after, same, n) != 0) break;
    same += n;
  }
  size_t sameEnd = 0;
  while (sameEnd < limit - same) {
    size_t start = shown.size() - sameEnd - 1;
    while (start > 0 && Continues(shown, start)) --start;
    const size_t n = shown.size() - sameEnd - start;
    if (sameEnd + n > limit - same || shown.compare(start, n, after, after.size() - sameEnd - n, n) != 0) break;
    sameEnd += n;
  }
  const std::string inserted = after.substr(same, after.size() - sameEnd - same);
  const size_t from = std::min(same, typed.size()), to = std::min(shown.size() - sameEnd, typed.size());
  return {typed.substr(0, from) + inserted + typed.substr(to), from + inserted.size()};
}

}  // namespace zlv

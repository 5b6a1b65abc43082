/*
 * Finds the host by narrowing a byte range, from the authority past any user part to the port's
 * colon.
 */
#include "search/host_span.h"

#include <algorithm>

namespace zlv {

std::pair<size_t, size_t> HostSpan(const std::string& uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string::npos || uri.find_first_of("/?#") < scheme) return {0, 0};
  size_t start = scheme + 3;
  const size_t end = std::min(uri.find_first_of("/?#", start), uri.size());
  const size_t at = uri.rfind('@', end == 0 ? 0 : end - 1);
  if (at != std::string::npos && at >= start && at < end) start = at + 1;
  size_t stop = end;
  if (start < end && uri[start] == '[') {
    const size_t close = uri.find(']', start);
    if (close != std::string::npos && close < end) stop = close + 1;
  } else {
    const size_t colon = uri.find(':', start);
    if (colon != std::string::npos && colon < end) stop = colon;
  }
  if (stop <= start) return {0, 0};
  return {start, stop};
}

}  // namespace zlv

#pragma once
// Where the host stands in an address, so that the box can stress it. Knows nothing of
// the toolkit.
#include <cstddef>
#include <string>
#include <utility>

namespace zlv {

// The byte range [first, second) of the host in "scheme://user@host:port/...": the part
// that says whose page it is. {0, 0} for an address without one.
std::pair<size_t, size_t> HostSpan(const std::string& uri);

}  // namespace zlv

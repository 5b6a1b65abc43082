#pragma once
// Completes what a user typed into an address, the way an address bar does.
#include <functional>
#include <string>

namespace zlv {

// An absolute URI stays as it is; an existing local path becomes a file:// URI; any
// other text is taken as a host (and path) and gets "https://". Surrounding blanks are
// ignored; a text of blanks alone gives "about:blank".
std::string CompleteAddress(const std::string& typed,
                            const std::function<bool(const std::string&)>& path_exists);

}  // namespace zlv

#pragma once
// Which links a page may have opened somewhere else than where it shows (the other
// pane, from a pop-up window into a pane).
#include <string>

namespace zlv {

// Web addresses always; a local file only from a local page, as the engine itself
// allows. Never script or data addresses: those would run in the page they open over.
bool OpensElsewhere(const std::string& link, const std::string& fromPage);

}  // namespace zlv

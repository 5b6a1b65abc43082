#pragma once
// Opens what a user typed in a navigate box: the address, or a search for the words
// with the engine chosen in Internet Options.
#include <memory>
#include <string>

namespace zlv {

class WebBrowser;

// A single word that could name a host on the local network is looked up first (off
// the user-interface thread); it opens as an address only if the name resolves. The
// lookup's answer is dropped once `alive` has expired.
void OpenTyped(WebBrowser& browser, const std::string& text, std::weak_ptr<void> alive);

// How the row of the typed text reads in the suggestions: "Search DuckDuckGo for ..."
// for words, "Go to ..." for an address.
std::string DescribeTyped(const std::string& text);

}  // namespace zlv

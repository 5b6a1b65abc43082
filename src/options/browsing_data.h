#pragma once
// Delete browsing data: every site's cookies and site data, the cache, and the
// back/forward history of the panes.
#include <functional>
#include <vector>

namespace zlv {

class WebBrowser;

// Each browser keeps showing its page on a history that holds that page alone (the page
// is loaded again, now without its cookies); the pages kept for the next start go too.
// `done` runs once everything is gone.
void DeleteBrowsingData(const std::vector<WebBrowser*>& browsers, std::function<void()> done);

}  // namespace zlv

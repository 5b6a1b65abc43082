#pragma once
// Which visited pages (and favorites) suit what a user has typed, best first: matched by
// the words of the title and by the address without its scheme and "www.", ranked by
// how often and how recently the page was visited. Knows nothing of the toolkit.
#include <cstdint>
#include <string>
#include <vector>

#include "history/history_store.h"

namespace zlv {

struct Suggestion {
  std::string url, title;
  double score = 0;
  // The typed text begins the address as matched ("exa" of "https://www.example.com/"):
  // the rest of it may be completed in the box.
  bool beginsAddress = false;
};

// "https://www.example.com/a" gives "example.com/a".
std::string AddressForMatching(const std::string& url);

// How much a page's visits weigh: each counts less the longer ago the last one was.
double Frecency(int64_t visits, int64_t lastVisit, int64_t now);

// The pages that match every typed word, best first, at most `limit`. A page that
// several sources offer (both panes' history, a favorite) is listed once.
std::vector<Suggestion> RankSuggestions(const std::vector<HistoryPage>& pages, const std::string& typed, int64_t now,
                                        size_t limit);

// The typed words, lower case, for matching and for the store's narrowing.
std::vector<std::string> TypedWordsOf(const std::string& typed);

}  // namespace zlv

#pragma once
// Which visited pages (and favorites) suit what a user has typed, best first: matched by
// the words of the title and by the address without its scheme and "www.", ranked by
// how often and how recently the page was visited. Knows nothing of the toolkit.
#include <cstdint>
#include <string>
#include <string_view>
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

// The text in lower case, for matching.
std::string LowerCase(const std::string& s);
// The same as SuitsWords, for an address as matched and a title already in lower case.
bool SuitsLowerCase(std::string_view address, std::string_view title, const std::vector<std::string>& words);

// A page suits the typed words (lower case): each begins the address as matched, or a
// word of it or of the title.
bool SuitsWords(const std::string& url, const std::string& title, const std::vector<std::string>& words);

// The words a page is found by, lower case, each at most kIndexWordBytes long: those of
// its address as matched and of its title, each once, at most kIndexWordsPerPage.
constexpr size_t kIndexWordBytes = 24, kIndexWordsPerPage = 48;
std::vector<std::string> IndexWordsOf(const std::string& url, const std::string& title);
// What index words of a suiting page begin with, for a typed word: its runs of letters
// and digits ("python.o" gives "python" and "o"; "?" gives none).
std::vector<std::string> IndexKeysOf(const std::string& typedWord);

}  // namespace zlv

/*
 * Matches typed text against page addresses and titles and orders the pages that suit. Both sides
 * go through LowerCase, and addresses through AddressForMatching, before SuitsLowerCase compares
 * them byte by byte. RankSuggestions splits the typed text, drops pages that fail a word, then
 * scores, merges and sorts the rest. IndexWordsOf cuts pages and typed words by the same rule,
 * which is what lets a key from IndexKeysOf be looked up as the beginning of a stored word. No
 * state is kept between calls.
 */
#include "history/ranking.h"

#include <glib.h>

#include <algorithm>
#include <map>

#include "platform/text.h"

namespace zlv {
namespace {

constexpr int64_t kDay = int64_t{86400} * 1000000;

// Bytes from 0x80 up belong to UTF-8 characters outside ASCII and count as part of a word, so no
// such character is split.
bool IsWordBreak(char c) { return !g_ascii_isalnum(c) && !(static_cast<unsigned char>(c) & 0x80); }

// The word begins a word of the text (after a blank, a dot, a slash...).
bool BeginsAWord(std::string_view text, std::string_view word) {
  // A hit inside a word does not end the search: "co" in "disco.com" is refused at 3, after the
  // "s", and accepted at 6, after the dot.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if (at == 0 || IsWordBreak(text[at - 1])) return true;
  return false;
}

bool IsWordByte(char c) { return !IsWordBreak(c); }

}  // namespace

std::string LowerCase(const std::string& s) {
  gchar* l = g_utf8_strdown(s.c_str(), static_cast<gssize>(s.size()));
  std::string out = l ? l : s;
  g_free(l);
  return out;
}

bool SuitsLowerCase(std::string_view address, std::string_view title, const std::vector<std::string>& words) {
  // Without words the loop refuses nothing, so every page suits.
  for (const std::string& w : words)
    if (!(address.substr(0, w.size()) == w || BeginsAWord(address, w) || BeginsAWord(title, w))) return false;
  return true;
}

std::string AddressForMatching(const std::string& url) {
  std::string s = url;
  const size_t scheme = s.find("://");
  if (scheme != std::string::npos && s.find_first_of("/?#") > scheme) s = s.substr(scheme + 3);
  if (g_ascii_strncasecmp(s.c_str(), "www.", 4) == 0) s = s.substr(4);
  return s;
}

double Frecency(int64_t visits, int64_t lastVisit, int64_t now) {
  // A last visit later than `now`, as after the clock was set back, counts as age 0.
  const int64_t age = std::max<int64_t>(0, now - lastVisit);
  // Three visits, the last two days ago, give 300 and outrank twenty that ended 100 days ago, at
  // 200.
  const double weight = age < 4 * kDay ? 100 : age < 14 * kDay ? 70 : age < 31 * kDay ? 50 : age < 90 * kDay ? 30 : 10;
  return static_cast<double>(std::max<int64_t>(visits, 1)) * weight;
}

std::vector<std::string> TypedWordsOf(const std::string& typed) {
  std::vector<std::string> words;
  std::string current;
  for (char c : LowerCase(typed)) {
    if (g_ascii_isspace(c)) {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

bool SuitsWords(const std::string& url, const std::string& title, const std::vector<std::string>& words) {
  return SuitsLowerCase(LowerCase(AddressForMatching(url)), LowerCase(title), words);
}

std::vector<std::string> IndexWordsOf(const std::string& url, const std::string& title) {
  std::vector<std::string> out;
  // The address comes first, so when the limit is reached it is the title's words that are left
  // out.
  for (const std::string& text : {LowerCase(AddressForMatching(url)), LowerCase(title)}) {
    size_t i = 0;
    while (i < text.size() && out.size() < kIndexWordsPerPage) {
      while (i < text.size() && !IsWordByte(text[i])) ++i;
      size_t j = i;
      while (j < text.size() && IsWordByte(text[j])) ++j;
      if (j > i) {
        std::string w(Utf8Cut(text.substr(i, j - i), kIndexWordBytes));
        if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(std::move(w));
      }
      i = j;
    }
  }
  return out;
}

std::vector<std::string> IndexKeysOf(const std::string& typedWord) {
  // A run begins a word of the text wherever the typed word is found at a word's start:
  // the first where the typed word does, each other after the same break as in it.
  return IndexWordsOf("", typedWord);
}

std::vector<Suggestion> RankSuggestions(const std::vector<HistoryPage>& pages, const std::string& typed, int64_t now,
                                        size_t limit) {
  const std::vector<std::string> words = TypedWordsOf(typed);
  // For text of blanks only, npos + 1 wraps to 0 and this is empty; the return below keeps it from
  // matching the start of every address.
  const std::string whole = LowerCase(typed.substr(0, typed.find_last_not_of(" \t") + 1));
  std::map<std::string, Suggestion> best;  // by address
  if (words.empty()) return {};
  for (const HistoryPage& p : pages) {
    const std::string address = LowerCase(AddressForMatching(p.url));
    if (!SuitsLowerCase(address, LowerCase(p.title), words)) continue;
    Suggestion s{p.url, p.title, Frecency(p.visits, p.lastVisit, now), address.rfind(whole, 0) == 0};
    // The page whose address the text begins is what the user most likely means.
    if (s.beginsAddress) s.score *= 4;
    // A repeated address adds to the first entry's score: 100 and 70 become 170.
    auto [it, added] = best.emplace(p.url, s);
    if (!added) {
      it->second.score += s.score;
      if (it->second.title.empty()) it->second.title = s.title;
    }
  }
  std::vector<Suggestion> out;
  for (auto& [url, s] : best) out.push_back(std::move(s));
  // The map hands the entries over sorted by address, and the stable sort keeps that order where
  // score and length are equal.
  std::stable_sort(out.begin(), out.end(), [](const Suggestion& a, const Suggestion& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.url.size() < b.url.size();  // the shorter address is the site itself
  });
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace zlv

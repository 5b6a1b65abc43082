/*
 * Generates a repeatable browsing history and the texts that search it. FillHistory and
 * TypedPrefixes each seed a generator of their own, so neither depends on the other having run;
 * their results match because both draw on the one word list and on Site, which turns a number
 * into a fixed host name. Only the visit times differ between runs, as they count back from the
 * current clock.
 */
#include "history_fill.h"

#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "history/history_store.h"

namespace zlv_bench {
namespace {

// In microseconds, the unit of g_get_real_time; the product, 86,400,000,000, does not fit in 32
// bits.
constexpr int64_t kDay = int64_t{86400} * 1000000;
constexpr size_t kWords = 4000, kSites = 3000;

// Made-up words of two to four syllables, the same on every run.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    static const char* syllables[] = {"ka", "lo", "mi", "ner", "tu", "sha", "po", "ri", "van", "el", "dor", "qui",
                                      "ba", "zen", "fi", "gul", "hor", "ju", "wex", "ty", "pra", "on", "sel", "mu"};
    std::mt19937 random(7);
    std::vector<std::string> out;
    while (out.size() < kWords) {
      std::string w;
      const int n = 2 + static_cast<int>(random() % 3);
      for (int i = 0; i < n; ++i) w += syllables[random() % G_N_ELEMENTS(syllables)];
      // Repeats are kept, so there may be fewer distinct words than kWords.
      out.push_back(w);
    }
    return out;
  }();
  return words;
}

const std::string& Word(std::mt19937& random) {
  // A few words are common, most rare, as in real titles.
  const double u = std::uniform_real_distribution<double>(0, 1)(random);
  // Squaring u favours low indexes: u = 0.5 gives word 1000, so half the draws fall in the first
  // quarter of the list.
  return Words()[static_cast<size_t>(u * u * kWords) % kWords];
}

std::string Site(size_t k) {
  const std::vector<std::string>& w = Words();
  static const char* tlds[] = {"com", "org", "net", "de", "io"};
  return (k % 3 == 0 ? "www." : "") + w[(k * 7) % kWords] + (k % 2 ? "-" + w[(k * 13 + 5) % kWords] : "") + "." +
         tlds[k % G_N_ELEMENTS(tlds)];
}

std::string Capitalized(std::string w) {
  if (!w.empty()) w[0] = g_ascii_toupper(w[0]);
  return w;
}

}  // namespace

bool FillHistory(const std::string& path, size_t pages) {
  std::string why;
  zlv::HistoryStore::Remove(path, &why);
  auto store = zlv::HistoryStore::Open(path, zlv::HistoryStore::Access::ReadWrite, &why);
  if (!store) {
    std::fprintf(stderr, "history_fill: %s (%s)\n", why.c_str(), path.c_str());
    return false;
  }
  std::mt19937 random(11);
  const int64_t now = g_get_real_time();
  if (!store->Begin()) return false;
  for (size_t i = 0; i < pages; ++i) {
    // Some sites hold many of the pages.
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    // Cubing puts half the pages on the first 375 of the 3000 sites.
    const std::string site = Site(static_cast<size_t>(u * u * u * kSites));
    std::string url = std::string(i % 5 ? "https://" : "http://") + site + "/";
    const int depth = static_cast<int>(random() % 4);
    for (int d = 0; d < depth; ++d) url += Word(random) + (d + 1 < depth ? "/" : "");
    // The page number keeps every URL distinct: i = 4 ends in "?id=4", i = 5 in "5.html".
    url += (depth ? "/" : "") + (i % 4 == 0 ? "?id=" + std::to_string(i) : std::to_string(i) + ".html");
    std::string title = Capitalized(Word(random));
    const int words = 2 + static_cast<int>(random() % 7);
    for (int k = 0; k < words; ++k) title += " " + (k % 3 ? Word(random) : Capitalized(Word(random)));
    // Most pages once, a few many times; the last visit within three months.
    const int visits = random() % 4 ? 1 : 1 + static_cast<int>(random() % (random() % 10 ? 4 : 60));
    for (int v = 0; v < visits; ++v) {
      // Whole hours back, 0 to 2159, so visits come in no time order.
      const int64_t when = now - static_cast<int64_t>(random() % (90 * 24)) * (kDay / 24);
      if (!store->AddVisit(url, title, when)) {
        std::fprintf(stderr, "history_fill: %s\n", store->LastError().c_str());
        return false;
      }
    }
  }
  if (store->Commit()) return true;
  std::fprintf(stderr, "history_fill: %s\n", store->LastError().c_str());
  return false;
}

std::vector<std::string> TypedPrefixes() {
  std::mt19937 random(23);
  std::vector<std::string> wholes;
  for (int i = 0; i < 8; ++i) {
    // Low numbers are the sites with the most pages.
    std::string site = Site(static_cast<size_t>(random() % 200));
    // Without this, a third of the sites would begin with the same four keys.
    if (site.rfind("www.", 0) == 0) site = site.substr(4);
    wholes.push_back(site.substr(0, 12));
    wholes.push_back(Word(random));
    wholes.push_back(Word(random) + " " + Word(random).substr(0, 4));
  }
  std::vector<std::string> out;
  // "kalo" yields "k", "ka", "kal", "kalo"; the text is all ASCII, so no cut splits a character.
  for (const std::string& w : wholes)
    for (size_t n = 1; n <= w.size(); ++n) out.push_back(w.substr(0, n));
  return out;
}

}  // namespace zlv_bench

// The suggestions' work for one key with 100,000 stored pages: the store's candidates
// for the typed words and their ranking, over the prefixes a user types.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <memory>
#include <string>

#include "history/history_store.h"
#include "history/ranking.h"
#include "history_fill.h"

namespace {

// Pages the suggestions ask the store for (as the navigate box does).
constexpr size_t kCandidates = 100;

zlv::HistoryStore* Reader() {
  static std::unique_ptr<zlv::HistoryStore> reader = []() -> std::unique_ptr<zlv::HistoryStore> {
    gchar* dir = g_dir_make_tmp("zlv-bench-history-XXXXXX", nullptr);
    const std::string path = std::string(dir ? dir : "/tmp") + "/history.db";
    g_free(dir);
    if (!zlv_bench::FillHistory(path, 100000)) return nullptr;
    std::string why;
    return zlv::HistoryStore::Open(path, zlv::HistoryStore::Access::ReadOnly, &why);
  }();
  return reader.get();
}

void BM_HistorySuggestOneKey(benchmark::State& state) {
  zlv::HistoryStore* store = Reader();
  if (!store) return state.SkipWithError("the history could not be made");
  const std::vector<std::string> typed = zlv_bench::TypedPrefixes();
  size_t i = 0;
  const int64_t now = g_get_real_time();
  for (auto _ : state) {
    const std::string& text = typed[i++ % typed.size()];
    const auto pages = store->PagesWith(zlv::TypedWordsOf(text), kCandidates);
    benchmark::DoNotOptimize(zlv::RankSuggestions(pages, text, now, 8));
  }
}
BENCHMARK(BM_HistorySuggestOneKey)->Unit(benchmark::kMicrosecond);

}  // namespace

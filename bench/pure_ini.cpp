// config.ini at start-up (27 reads) and at close (29 writes under the save lock),
// on a real file in a scratch folder.
#include <cstdio>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include "settings/ini_file.h"
#include "settings/stored_settings.h"

namespace {

struct ScratchConfig {
  ScratchConfig() {
    gchar* d = g_dir_make_tmp("zlv-bench-XXXXXX", nullptr);
    dir = d ? d : "/tmp";
    g_free(d);
    path = dir + "/config.ini";
  }
  ~ScratchConfig() {
    g_unlink(path.c_str());
    g_rmdir(dir.c_str());
  }
  std::string dir, path;
};

std::array<zlv::FavoriteSlot, zlv::kFavoriteCount> Slots() {
  std::array<zlv::FavoriteSlot, zlv::kFavoriteCount> slots;
  for (int k = 0; k < zlv::kFavoriteCount; ++k)
    slots[k] = {"https://www.example" + std::to_string(k) + ".org/some/page.html", "Favourite " + std::to_string(k)};
  return slots;
}

void Save(const std::string& path) {
  const zlv::IniWriter write = [&](std::string_view s, std::string_view k, const std::optional<std::string>& v) {
    if (!zlv::IniWrite(path, s, k, v)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  };
  zlv::IniSaveLock lock(path);
  zlv::WriteFavorites(Slots(), write);
  zlv::WriteSize({true, 10560, 8220, 735.0f, 165.0f}, 3240, write);
  zlv::WriteOptions(false, true, write);
}

void BM_Load27Keys(benchmark::State& state) {
  ScratchConfig config;
  Save(config.path);
  const zlv::IniReader read = [&](std::string_view s, std::string_view k) {
    return zlv::IniRead(config.path, s, k);
  };
  for (auto _ : state) benchmark::DoNotOptimize(zlv::ReadStoredSettings(read));
}
BENCHMARK(BM_Load27Keys)->Unit(benchmark::kMicrosecond);

// Alternating values, so every write really changes the file. A close holds the lock and
// one batch, as the program's shut-down does; the second figure shows what the same
// save costs with each key replacing the file on its own.
void SaveAlternating(benchmark::State& state, bool batched) {
  ScratchConfig config;
  Save(config.path);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const zlv::IniWriter write = [&](std::string_view s, std::string_view k, const std::optional<std::string>& v) {
      if (!zlv::IniWrite(config.path, s, k, v)) state.SkipWithError("cannot write the scratch config.ini");
    };
    zlv::IniSaveLock lock(config.path);
    std::optional<zlv::IniWriteBatch> batch;
    if (batched) batch.emplace(config.path);
    const zlv::IniWriter into = batch ? batch->Writer() : write;
    auto slots = Slots();
    for (auto& slot : slots) slot.URL += flip ? "?a" : "?b";
    zlv::WriteFavorites(slots, into);
    zlv::WriteSize({true, flip ? 10560.0f : 10561.0f, 8220, 735.0f, 165.0f}, flip ? 3240.0f : 3241.0f, into);
    zlv::WriteOptions(flip, !flip, into);
    if (batch && !batch->Commit()) state.SkipWithError("cannot write the scratch config.ini");
  }
}
void BM_Save29Writes(benchmark::State& state) { SaveAlternating(state, true); }
void BM_Save29WritesOneFileEach(benchmark::State& state) { SaveAlternating(state, false); }
BENCHMARK(BM_Save29Writes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save29WritesOneFileEach)->Unit(benchmark::kMillisecond);

}  // namespace

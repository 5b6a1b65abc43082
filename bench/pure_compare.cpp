/*
 * Times zlv::CompareBlocks on two block lists of one long page. Version builds both from the loop
 * counter alone, so each run compares the same text, and both are built before the timed loop,
 * leaving only the comparison and the freeing of its result in the figure.
 */
#include "compare/block_match.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Two versions of a 3 MB documentation page, about 10,000 blocks a side: a section
// inserted, one removed, a word changed in every hundredth paragraph.
std::vector<zlv::TextBlock> Version(bool second) {
  std::vector<zlv::TextBlock> page;
  double top = 0;
  auto add = [&](zlv::BlockKind kind, std::string text) {
    page.push_back({kind, std::move(text), top, 40});
    top += 40;
  };
  for (int n = 0; n < 10000; ++n) {
    // Skips 20 blocks, two of them headings (6000 and 6012), before add moves top on, so what
    // follows sits 800 higher than it otherwise would.
    if (second && n >= 6000 && n < 6020) continue;
    if (n % 12 == 0) {
      add(zlv::BlockKind::Heading, "Section " + std::to_string(n / 12) + ": options of the command line");
      continue;
    }
    std::string text = "Paragraph " + std::to_string(n) +
                       " describes how the option behaves when it is given twice, what it writes to the "
                       "log, which files it reads at start-up and how it interacts with the other settings "
                       "that the program keeps in its configuration file; see also the examples below and "
                       "the notes on compatibility with older releases of the program, number " +
                       std::to_string(n * 31);
    // Such an n is odd, so never a heading; 6007 is among the skipped blocks, which leaves 99
    // changed paragraphs.
    if (second && n % 100 == 7) text.replace(text.find("twice"), 5, "three times");
    add(zlv::BlockKind::Paragraph, std::move(text));
    if (second && n == 3000)
      for (int k = 0; k < 30; ++k) add(zlv::BlockKind::Paragraph, "A new paragraph on colour themes, number " + std::to_string(k));
  }
  return page;
}

void BM_CompareBlocks(benchmark::State& state) {
  const std::vector<zlv::TextBlock> a = Version(false), b = Version(true);
  for (auto _ : state) {
    zlv::Comparison c = zlv::CompareBlocks(a, b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_CompareBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

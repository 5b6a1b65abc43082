#pragma once
// A large history for the benchmarks, made with the program's own store in one
// transaction: pages of a few thousand sites with titles of made-up words, visited
// over three months, some often. The same pages on every run.
#include <cstddef>
#include <string>
#include <vector>

namespace zlv_bench {

// Writes `pages` pages into the history file at `path` (made anew); false, with a
// message on stderr, when the store refused.
bool FillHistory(const std::string& path, size_t pages);

// What a user types to find those pages again, one key at a time: every prefix of a
// site's name, of a title's word, and of two words, as the box holds them after each key.
std::vector<std::string> TypedPrefixes();

}  // namespace zlv_bench

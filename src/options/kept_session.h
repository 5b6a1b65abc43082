#pragma once
// A pane's history as the engine serializes it, made fit to keep on disk: the addresses,
// titles and scroll places stay; what was typed into forms, what pages stored in their
// history entries and the bodies of posted forms go. An entry that came from a posted
// form is kept by its address alone.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

// nullopt when the bytes are no session state of a version this program knows: such a
// state is not kept at all, since what it holds cannot be told.
std::optional<std::string> WithoutFormData(const std::string& serialized);

// The addresses of a session state's history, oldest first; empty for bytes that are no
// session state of a version this program knows.
std::vector<std::string> HistoryAddresses(const std::string& serialized);

// What a pane keeps on disk: its pages in order, each a cleaned session state (its own
// back and forward list), and which one it shows.
struct KeptPages {
  std::vector<std::string> pages;
  size_t current = 0;
  bool operator==(const KeptPages&) const = default;
};
// The file's bytes: a mark of their own, then the pages. Read back, they give the same;
// a lone session state (as a pane's file held before it could hold several pages) reads
// as one page. nullopt for anything else, or when the mark is wrong or `current` lies
// past the pages.
std::string FormatKeptPages(const KeptPages& kept);
std::optional<KeptPages> ParseKeptPages(const std::string& bytes);

}  // namespace zlv

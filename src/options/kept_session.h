#pragma once
// A pane's history as the engine serializes it, made fit to keep on disk: the addresses,
// titles and scroll places stay; what was typed into forms, what pages stored in their
// history entries and the bodies of posted forms go. An entry that came from a posted
// form is kept by its address alone.
#include <optional>
#include <string>

namespace zlv {

// nullopt when the bytes are no session state of a version this program knows: such a
// state is not kept at all, since what it holds cannot be told.
std::optional<std::string> WithoutFormData(const std::string& serialized);

}  // namespace zlv

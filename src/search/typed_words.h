#pragma once
// What a navigate box makes of the text typed into it: an address to open, words to
// give to the search engine, or a single word that may name a host on the local network.
// Knows nothing of the toolkit.
#include <string>

namespace zlv {

enum class TypedKind {
  Address,    // open it as typed (completed as an address bar completes it)
  Words,      // search for it
  MaybeHost,  // one word like "intranet": an address only if the name resolves
};

struct Typed {
  TypedKind kind = TypedKind::Address;
  std::string text;  // what to open or search for: blanks around it gone; a leading "?" gone
};

// A text with a blank inside, or without a dot, a known scheme, a port, a path or a
// local host name, is words; "?" in front makes any text words.
Typed ClassifyTyped(const std::string& typed);

// The search address: every "%s" in the template replaced by the words, percent-encoded
// (each byte other than a letter, digit or one of "-._~").
std::string SearchURI(const std::string& address_template, const std::string& words);

}  // namespace zlv

#pragma once
// What a navigate box makes of the text typed into it: an address to open, words to
// give to the search engine, or a single word that may name a host on the local network.
// Knows nothing of the toolkit.
#include <string>

#include "engine/address.h"

namespace zlv {

enum class TypedKind {
  Address,    // open it as typed (completed as an address bar completes it)
  Words,      // search for it
  MaybeHost,  // "intranet", "5/2": an address only if the name (`host`) resolves
};

struct Typed {
  TypedKind kind = TypedKind::Address;
  // What to open or search for: blanks around it gone; a leading "?" gone; blanks inside
  // an address encoded.
  std::string text;
  std::string host;  // MaybeHost: the name to look up
};

// A text with a blank inside, or without a dot, a known scheme, a port, a path or a
// local host name, is words; "?" in front makes any text words. A known scheme and ":"
// make an address even with blanks in it; credentials ("user:pass@host") always do, so
// that no password goes to a search engine. A number for a host with a path ("5/2") is
// a name to look up, not an address. "~name" is a path only where that user exists.
Typed ClassifyTyped(const std::string& typed, const HomeFolderOf& homeOf = SystemHomeFolder);

// The search address: every "%s" in the template replaced by the words, percent-encoded
// (each byte other than a letter, digit or one of "-._~").
std::string SearchURI(const std::string& address_template, const std::string& words);

}  // namespace zlv

#include "search/typed_words.h"

#include <glib.h>

#include <array>
#include <cctype>
#include <string_view>

#include "engine/address.h"
#include "platform/text.h"

namespace zlv {
namespace {

// Schemes a person types as an address; anything else before a colon ("note: buy
// milk", "javascript:...") is words or a host with a port.
constexpr std::array<std::string_view, 13> kTypedSchemes = {"http",  "https", "file",  "about",       "data",
                                                            "zelvane", "ftp", "mailto", "view-source", "blob",
                                                            "ws",    "wss",   "resource"};

bool HasKnownScheme(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = text.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view known : kTypedSchemes)
    if (scheme == known) return true;
  return false;
}

bool IsPath(const std::string& text) {
  return text[0] == '/' || text[0] == '~' || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0;
}

// One label of a host name: letters (any script), digits and inner hyphens.
bool IsLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (unsigned char c : label)
    if (c < 0x80 && !std::isalnum(c) && c != '-') return false;
  return true;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// "a.b.c" of valid labels, a trailing dot allowed; numbers alone only as an IPv4 address.
bool IsDottedHost(const std::string& host) {
  if (host.size() > 254) return false;
  std::string_view h = host;
  if (!h.empty() && h.back() == '.') h.remove_suffix(1);
  if (h.empty()) return false;
  bool numeric = true;
  size_t start = 0;
  while (true) {
    const size_t dot = h.find('.', start);
    const std::string_view label = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!IsLabel(label)) return false;
    numeric = numeric && AllDigits(label);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return !numeric || g_hostname_is_ip_address(std::string(h).c_str());
}

}  // namespace

Typed ClassifyTyped(const std::string& typed, const HomeFolderOf& homeOf) {
  const std::string text(Trim(typed));
  if (text.empty()) return {TypedKind::Address, text};
  if (text[0] == '?') {
    const std::string rest(Trim(text.substr(1)));
    return {TypedKind::Words, rest.empty() ? text : rest};
  }
  // "~name" of a user this machine does not have is no folder.
  if (text[0] == '~' && !TildeExpanded(text.substr(0, text.find_first_of(" \t")), homeOf))
    return {TypedKind::Words, text};
  if (IsPath(text)) return {TypedKind::Address, text};
  if (HasKnownScheme(text)) return {TypedKind::Address, BlanksEncoded(text)};
  for (unsigned char c : text)
    if (IsBlank(c)) return {TypedKind::Words, text};

  // Host, port and the rest, as typed without a scheme: "user@host:8000/path".
  const size_t rest_at = text.find_first_of("/?#");
  std::string authority = text.substr(0, rest_at);
  const size_t at = authority.rfind('@');
  // Credentials go with an address, whatever its host: never to a search engine.
  const bool credentials = at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos;
  if (at != std::string::npos) authority = authority.substr(at + 1);
  std::string host = authority, port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return {TypedKind::Words, text};
    host = authority.substr(1, close - 1);
    return {g_hostname_is_ip_address(host.c_str()) ? TypedKind::Address : TypedKind::Words, text};
  }
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (!AllDigits(port) || port.size() > 5) return {TypedKind::Words, text};
  }
  if (credentials && (IsLabel(host) || IsDottedHost(host))) return {TypedKind::Address, text};
  if (host.find('.') != std::string::npos)
    return {IsDottedHost(host) ? TypedKind::Address : TypedKind::Words, text};
  if (!IsLabel(host)) return {TypedKind::Words, text};
  // A number is no host name: "5/2" and "6008/32768" are sums and ratios unless a name
  // server says otherwise.
  if (AllDigits(host) && port.empty()) return {TypedKind::MaybeHost, text, host};
  // A lone word is an address only when something says so: a port, a path, or a name
  // that is always this machine's ("why?" is still a question).
  const bool path = rest_at != std::string::npos && text[rest_at] == '/';
  if (!port.empty() || path || IsLocalHost(host)) return {TypedKind::Address, text};
  return {TypedKind::MaybeHost, text, host};
}

std::string SearchURI(const std::string& address_template, const std::string& words) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(words.size() * 3);
  for (unsigned char c : words) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  std::string out;
  for (size_t i = 0; i < address_template.size(); ++i) {
    if (address_template.compare(i, 2, "%s") == 0) {
      out += encoded;
      ++i;
    } else {
      out += address_template[i];
    }
  }
  return out;
}

}  // namespace zlv

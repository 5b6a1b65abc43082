/*
 * Turns typed text into a URI by testing for blank text, a scheme and then a path, with a web host
 * as the last resort. The order matters: a text with a scheme returns before the path and host
 * rules could alter it.
 */
#include "platform/address.h"

#include <glib.h>

#include <cctype>

namespace zlv {
namespace {

std::string Trim(const std::string& s) {
  // Blanks alone bring b up to e, which gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// "localhost:8080/x" has the form of a scheme but is a host with a port.
bool HasScheme(const std::string& s) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = s[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  const std::string rest = s.substr(colon + 1);
  if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
    size_t i = 0;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
    // Digits that run to the end or to a path, query or fragment are a port; "tel:555-1234" stops
    // at the dash and keeps its scheme.
    if (i == rest.size() || rest[i] == '/' || rest[i] == '?' || rest[i] == '#') return false;
  }
  return true;
}

}  // namespace

std::string CompleteAddress(const std::string& typed,
                            const std::function<bool(const std::string&)>& path_exists) {
  const std::string text = Trim(typed);
  if (text.empty()) return "about:blank";
  if (HasScheme(text)) return text;
  if ((text[0] == '/' || text[0] == '~' || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0)) {
    std::string path = text;
    if (path[0] == '~') path = std::string(g_get_home_dir()) + path.substr(1);
    // With a null base, "./a" resolves against the current working directory; g_filename_to_uri
    // needs the absolute result.
    gchar* abs = g_canonicalize_filename(path.c_str(), nullptr);
    std::string absolute = abs;
    g_free(abs);
    if (path_exists && path_exists(absolute)) {
      gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
      if (uri) {
        std::string out = uri;
        g_free(uri);
        return out;
      }
    }
    if (text[0] == '/' || text[0] == '~' || text[0] == '.') {
      gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
      // The URI is null when the path cannot be converted; g_free accepts that too.
      std::string out = uri ? uri : "about:blank";
      g_free(uri);
      return out;
    }
  }
  return "https://" + text;
}

}  // namespace zlv

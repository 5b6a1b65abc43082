/*
 * Judges a link by its scheme alone, once GLib accepts it as a valid address; the linking page's
 * scheme counts only for file links.
 */
#include "engine/link_rules.h"

#include <glib.h>

namespace zlv {
namespace {

// Lower-cased, so "HTTPS" matches "https"; an address with no scheme gives "".
std::string SchemeOf(const std::string& uri) {
  char* scheme = g_uri_parse_scheme(uri.c_str());
  if (!scheme) return "";
  gchar* lower = g_ascii_strdown(scheme, -1);
  std::string s = lower;
  g_free(lower);
  g_free(scheme);
  return s;
}

}  // namespace

bool OpensElsewhere(const std::string& link, const std::string& fromPage) {
  if (!g_uri_is_valid(link.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  const std::string scheme = SchemeOf(link);
  if (scheme == "http" || scheme == "https") return true;
  if (scheme == "file") return SchemeOf(fromPage) == "file";
  return false;
}

}  // namespace zlv

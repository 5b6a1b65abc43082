#include "engine/address.h"

#include <glib.h>

#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/text.h"

namespace zlv {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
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
    if (i == rest.size() || rest[i] == '/' || rest[i] == '?' || rest[i] == '#') return false;
  }
  return true;
}

// The host of a text typed without a scheme: "user@[::1]:8000/x" gives "::1".
std::string TypedHost(const std::string& text) {
  std::string authority = text.substr(0, text.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority[0] == '[') return authority.substr(1, authority.find(']') - 1);
  return authority.substr(0, authority.find(':'));
}

std::optional<std::array<int, 4>> IPv4(const std::string& host) {
  std::array<int, 4> parts{};
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = pos;
    while (end < host.size() && std::isdigit(static_cast<unsigned char>(host[end]))) ++end;
    if (end == pos || end - pos > 3) return std::nullopt;
    parts[i] = std::atoi(host.substr(pos, end - pos).c_str());
    if (parts[i] > 255) return std::nullopt;
    if (i < 3 && (end >= host.size() || host[end] != '.')) return std::nullopt;
    pos = end + 1;
    if (i == 3 && end != host.size()) return std::nullopt;
  }
  return parts;
}

std::optional<std::string> PathURI(const std::string& text, const std::function<bool(const std::string&)>& exists) {
  if (!(text[0] == '/' || text[0] == '~' || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0))
    return std::nullopt;
  std::string path = text;
  if (path[0] == '~') path = std::string(g_get_home_dir()) + path.substr(1);
  gchar* abs = g_canonicalize_filename(path.c_str(), nullptr);
  const std::string absolute = abs;
  g_free(abs);
  (void)exists;  // a path is a path whether or not it is there yet: the load says so
  gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "about:blank";
  g_free(uri);
  return out;
}

}  // namespace

bool IsLocalHost(const std::string& raw) {
  std::string host = Lower(raw);
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost" || g_str_has_suffix(host.c_str(), ".localhost") || g_str_has_suffix(host.c_str(), ".local"))
    return true;
  if (auto ip = IPv4(host)) {
    const auto& a = *ip;
    return a[0] == 127 || a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168) ||
           (a[0] == 169 && a[1] == 254);
  }
  if (host.find(':') != std::string::npos) {  // IPv6: loopback, unique-local, link-local
    if (host == "::1") return true;
    return g_str_has_prefix(host.c_str(), "fc") || g_str_has_prefix(host.c_str(), "fd") ||
           g_str_has_prefix(host.c_str(), "fe8") || g_str_has_prefix(host.c_str(), "fe9") ||
           g_str_has_prefix(host.c_str(), "fea") || g_str_has_prefix(host.c_str(), "feb");
  }
  return false;
}

std::string CompleteAddress(const std::string& typed,
                            const std::function<bool(const std::string&)>& path_exists) {
  const std::string text(Trim(typed));
  if (text.empty()) return "about:blank";
  if (HasScheme(text)) return text;
  if (auto uri = PathURI(text, path_exists)) return *uri;
  return (IsLocalHost(TypedHost(text)) ? "http://" : "https://") + text;
}

std::string CommandLineAddress(const std::string& text, const std::string& folder,
                               const std::function<bool(const std::string&)>& path_exists) {
  if (!text.empty() && !HasScheme(text)) {
    std::string path = text;
    if (path[0] == '~' && (path.size() == 1 || path[1] == '/')) path = std::string(g_get_home_dir()) + path.substr(1);
    gchar* abs = g_canonicalize_filename(path.c_str(), folder.empty() ? nullptr : folder.c_str());
    const std::string absolute = abs;
    g_free(abs);
    if (path_exists(absolute)) {
      gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
      if (uri) {
        std::string out = uri;
        g_free(uri);
        return out;
      }
    }
  }
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out = valid;
  g_free(valid);
  return out;
}

std::optional<std::string> PlainHttpForm(const std::string& uri) {
  if (Lower(uri.substr(0, 8)) != "https://") return std::nullopt;
  return "http://" + uri.substr(8);
}

std::optional<AddressParts> SplitAddress(const std::string& uri) {
  GUri* parsed = g_uri_parse(uri.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_HAS_PASSWORD | G_URI_FLAGS_ENCODED),
                             nullptr);
  if (!parsed) return std::nullopt;
  AddressParts parts;
  parts.scheme = Lower(g_uri_get_scheme(parsed));
  if (const char* user = g_uri_get_user(parsed)) {
    gchar* plain = g_uri_unescape_string(user, nullptr);
    parts.user = plain ? plain : user;
    g_free(plain);
  }
  if (const char* host = g_uri_get_host(parsed)) parts.host = host;
  parts.hasPassword = g_uri_get_password(parsed) != nullptr;
  g_uri_unref(parsed);
  return parts;
}

std::string WithoutPassword(const std::string& uri) {
  const size_t start = uri.find("://");
  if (start == std::string::npos) return uri;
  const size_t from = start + 3;
  const size_t end = uri.find_first_of("/?#", from);
  const std::string authority = uri.substr(from, end == std::string::npos ? std::string::npos : end - from);
  const size_t at = authority.rfind('@');
  if (at == std::string::npos) return uri;
  const size_t colon = authority.find(':');
  if (colon == std::string::npos || colon > at) return uri;
  return uri.substr(0, from + colon) + uri.substr(from + at);
}

}  // namespace zlv

/*
 * Turns text typed by the user or given on the command line into an address, and answers questions
 * about addresses: is the host local, what are its parts, how does it read without its password. A
 * typed text is tried as an address with a scheme, then as a path, then taken as a host, so the
 * scheme test has to turn down hosts that merely contain a colon. The command line shares that
 * test but takes a path only when it exists. No state is kept between calls; path checks and the
 * homes of named users come in through callbacks.
 */
#include "engine/address.h"

#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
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

// What may follow "@" in credentials typed without a scheme: a host name or address,
// and a port.
bool LooksLikeHostAndPort(const std::string& s) {
  if (s.empty()) return false;
  // Bytes from 0x80 up pass, so a host typed in UTF-8 counts; brackets and colons let "[::1]:8000"
  // through.
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']' || c >= 0x80)) return false;
  return true;
}

// "user:pass@host/x" has the form of a scheme, but names a host with credentials: what
// follows the "@" is a host, and no "/" comes first. The few schemes written with a
// user and host and no slashes ("mailto:a@b.org") stay what they are.
bool IsCredentials(const std::string& s, size_t colon) {
  static constexpr const char* kUserAtHost[] = {"mailto", "xmpp", "sip", "sips", "im", "news"};
  const size_t end = std::min(s.find_first_of("/?#", colon + 1), s.size());
  // The last "@" counts, so a password may itself contain one.
  const size_t at = s.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < colon || at >= end) return false;
  if (!LooksLikeHostAndPort(s.substr(at + 1, end - at - 1))) return false;
  const std::string scheme = Lower(s.substr(0, colon));
  for (const char* known : kUserAtHost)
    if (scheme == known) return false;
  return true;
}

// "localhost:8080/x" has the form of a scheme but is a host with a port.
bool HasScheme(const std::string& s) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (IsCredentials(s, colon)) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = s[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // Digits that run to the end or to "/", "?" or "#" are a port: "localhost:8080/x" stops at the
  // slash and has no scheme, while in "x:80a" the letter ends the run and "x" stays a scheme.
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
  // Cut before looking for "@", which may also occur in a path or query.
  std::string authority = text.substr(0, text.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  // With no closing bracket the length becomes huge and substr takes all that follows the "[".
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

std::optional<std::string> PathURI(const std::string& text, const std::function<bool(const std::string&)>& exists,
                                   const HomeFolderOf& homeOf) {
  // Nothing returned means "not a path", and the caller goes on to read the text as a host;
  // "docs/x" ends up there.
  if (!(text[0] == '/' || text[0] == '~' || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0))
    return std::nullopt;
  std::string path = text;
  // "~name" of no such user is a file of that name here, as a shell leaves it.
  if (path[0] == '~') path = TildeExpanded(path, homeOf).value_or(path);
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

// Expects the host alone, without port or brackets, as TypedHost gives it.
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
  // The colon is required first, or a name such as "feb.example" would match the prefixes below.
  if (host.find(':') != std::string::npos) {  // IPv6: loopback, unique-local, link-local
    if (host == "::1") return true;
    return g_str_has_prefix(host.c_str(), "fc") || g_str_has_prefix(host.c_str(), "fd") ||
           g_str_has_prefix(host.c_str(), "fe8") || g_str_has_prefix(host.c_str(), "fe9") ||
           g_str_has_prefix(host.c_str(), "fea") || g_str_has_prefix(host.c_str(), "feb");
  }
  return false;
}

// The entry's strings lie in `buffer`, so the folder is copied out before returning. A failed
// lookup and an unknown user both give nothing.
std::optional<std::string> SystemHomeFolder(const std::string& user) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(static_cast<size_t>(size > 0 ? size : 16384), '\0');
  struct passwd entry, *found = nullptr;
  if (getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  return std::string(found->pw_dir);
}

std::optional<std::string> TildeExpanded(const std::string& path, const HomeFolderOf& homeOf) {
  if (path.empty() || path[0] != '~') return std::nullopt;
  const size_t slash = path.find('/');
  // "~ann/x" splits into "ann" and "/x"; "~/x" leaves the user empty, which means our own home.
  const std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash);
  if (user.empty()) return std::string(g_get_home_dir()) + rest;
  const std::optional<std::string> home = homeOf ? homeOf(user) : std::nullopt;
  if (!home) return std::nullopt;
  return *home + rest;
}

// Only blanks change, each to "%" and two hex digits, high half first: 0x20 gives "%20". A "%"
// already there stays, so existing escapes are not encoded twice.
std::string BlanksEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (IsBlank(static_cast<char>(c))) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string CompleteAddress(const std::string& typed,
                            const std::function<bool(const std::string&)>& path_exists,
                            const HomeFolderOf& homeOf) {
  const std::string text(Trim(typed));
  if (text.empty()) return "about:blank";
  if (HasScheme(text)) return BlanksEncoded(text);
  if (auto uri = PathURI(text, path_exists, homeOf)) return *uri;
  return (IsLocalHost(TypedHost(text)) ? "http://" : "https://") + text;
}

std::string CommandLineAddress(const std::string& text, const std::string& folder,
                               const std::function<bool(const std::string&)>& path_exists) {
  if (!text.empty() && !HasScheme(text)) {
    std::string path = text;
    // Only our own home is expanded here; "~ann" stays a file name.
    if (path[0] == '~' && (path.size() == 1 || path[1] == '/')) path = std::string(g_get_home_dir()) + path.substr(1);
    gchar* abs = g_canonicalize_filename(path.c_str(), folder.empty() ? nullptr : folder.c_str());
    const std::string absolute = abs;
    g_free(abs);
    // Existence decides: a bare "notes.html" becomes a file address only if it is there, else the
    // text is returned without a scheme added. `path_exists` must be set, as it is called
    // untested.
    if (path_exists(absolute)) {
      gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
      if (uri) {
        std::string out = uri;
        g_free(uri);
        return out;
      }
    }
  }
  // What is returned as text is always valid UTF-8; bad bytes are replaced.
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
  // The flags split the password from the user and leave escapes in place, so the user name is
  // decoded below; if that fails, its raw form is kept.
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
  // The strings belong to `parsed`, so they are copied before this.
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

#include "options/engine_options.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <memory>
#include <utility>

#include "engine/address.h"
#include "platform/text.h"

namespace zlv {
namespace {

// Far more than any address a person types; a longer text is a paste gone wrong.
constexpr size_t kMaxAddress = 4096;
// An options file is a few hundred bytes; anything this large is not one.
constexpr goffset kMaxFileSize = 1 << 20;

template <typename Enum>
struct Named {
  Enum value;
  const char* name;
};
constexpr std::array<Named<HomePage>, 3> kHomeNames = {{
    {HomePage::StartPage, "start-page"}, {HomePage::Blank, "blank"}, {HomePage::Address, "address"}}};
constexpr std::array<Named<AtStart>, 2> kAtStartNames = {{
    {AtStart::HomePage, "home-page"}, {AtStart::LastPages, "last-pages"}}};
constexpr std::array<Named<CookiePolicy>, 3> kCookieNames = {{
    {CookiePolicy::Always, "always"}, {CookiePolicy::VisitedOnly, "visited-only"}, {CookiePolicy::Never, "never"}}};
constexpr std::array<Named<ProxyMode>, 3> kProxyNames = {{
    {ProxyMode::System, "system"}, {ProxyMode::None, "none"}, {ProxyMode::Manual, "manual"}}};

constexpr std::array<Named<SearchEngine>, 5> kSearchNames = {{
    {kSearchEngines[0].engine, kSearchEngines[0].key}, {kSearchEngines[1].engine, kSearchEngines[1].key},
    {kSearchEngines[2].engine, kSearchEngines[2].key}, {kSearchEngines[3].engine, kSearchEngines[3].key},
    {kSearchEngines[4].engine, kSearchEngines[4].key}}};

template <typename Enum, size_t N>
const char* NameOf(const std::array<Named<Enum>, N>& names, Enum value) {
  for (const auto& n : names)
    if (n.value == value) return n.name;
  return names[0].name;
}

std::string Quoted(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

bool HasControlCharacter(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Letters, digits and hyphens in dot-separated labels, after international names are
// put in their ASCII form; or an IP address.
bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  if (g_hostname_is_ip_address(host.c_str())) return true;
  gchar* ascii = g_hostname_to_ascii(host.c_str());
  if (!ascii) return false;
  const std::string h = ascii;
  g_free(ascii);
  size_t label = 0;
  for (size_t i = 0; i <= h.size(); ++i) {
    if (i == h.size() || h[i] == '.') {
      if (label == 0 && i != h.size()) return false;  // an empty label inside
      if (label > 63) return false;
      if (label > 0 && (h[i - 1] == '-' || h[i - label] == '-')) return false;
      label = 0;
      continue;
    }
    const unsigned char c = h[i];
    if (!std::isalnum(c) && c != '-') return false;
    ++label;
  }
  return h.front() != '.';
}

// One bypass entry as the engine's proxy resolver takes it: "host", "*.domain",
// ".domain", an address, or "address/prefix", each with an optional ":port".
bool IsBypassEntry(const std::string& entry) {
  std::string e = entry;
  if (e.rfind("*.", 0) == 0) e = e.substr(2);
  else if (e.rfind('.', 0) == 0) e = e.substr(1);
  const size_t slash = e.find('/');
  if (slash != std::string::npos) {
    const std::string prefix = e.substr(slash + 1);
    if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos)
      return false;
    return g_hostname_is_ip_address(e.substr(0, slash).c_str());
  }
  if (IsHostName(e)) return true;
  if (!e.empty() && e[0] == '[') {
    const size_t close = e.find(']');
    return close != std::string::npos && g_hostname_is_ip_address(e.substr(1, close - 1).c_str());
  }
  const size_t colon = e.rfind(':');
  return colon != std::string::npos && ParseProxyPort(e.substr(colon + 1)) && IsHostName(e.substr(0, colon));
}

std::string GetString(GKeyFile* file, const char* group, const char* key, bool* found) {
  GError* error = nullptr;
  gchar* value = g_key_file_get_string(file, group, key, &error);
  *found = value != nullptr;
  std::string out = value ? value : "";
  g_free(value);
  g_clear_error(&error);
  return out;
}

// A key that is absent leaves `value` as it is; one that is neither true nor false spoils it.
bool ReadBoolean(GKeyFile* file, const char* group, const char* key, bool* value, std::string* why) {
  if (!g_key_file_has_key(file, group, key, nullptr)) return true;
  GError* error = nullptr;
  const bool read = g_key_file_get_boolean(file, group, key, &error);
  if (error) {
    g_clear_error(&error);
    *why = std::string(key) + " is neither true nor false";
    return false;
  }
  *value = read;
  return true;
}

template <typename Enum, size_t N>
bool ReadChoice(GKeyFile* file, const char* group, const char* key, const std::array<Named<Enum>, N>& names,
                Enum* out, std::string* why) {
  bool found = false;
  const std::string value = GetString(file, group, key, &found);
  if (!found) return true;
  for (const auto& n : names) {
    if (value == n.name) {
      *out = n.value;
      return true;
    }
  }
  *why = std::string(key) + "=" + value + " is not a known choice";
  return false;
}

struct KeyFileDeleter {
  void operator()(GKeyFile* f) const { g_key_file_free(f); }
};

// Reads a whole regular file of a sensible size; a FIFO or device is never opened for
// reading in a way that could block or run on forever.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, bool* missing, std::string* why) {
  *missing = false;
  const int fd = g_open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    *missing = errno == ENOENT;
    *why = g_strerror(errno);
    return std::nullopt;
  }
  struct stat st{};
  std::optional<std::string> text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "not a regular file";
  } else if (st.st_size > kMaxFileSize) {
    *why = "too large to be an options file";
  } else {
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = read(fd, data.data() + got, data.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got == data.size()) text = std::move(data);
    else *why = "could not be read whole";
  }
  close(fd);
  return text;
}

}  // namespace

std::string HomePageURI(const EngineOptions& o) {
  switch (o.home) {
    case HomePage::Blank:
      return kBlankPageURI;
    case HomePage::Address:
      if (!o.homeAddress.empty()) return o.homeAddress;
      break;
    case HomePage::StartPage:
      break;
  }
  return kStartPageURI;
}

std::string SearchTemplate(const EngineOptions& o) {
  if (o.search == SearchEngine::Own && !o.searchAddress.empty()) return o.searchAddress;
  for (const SearchEngineChoice& c : kSearchEngines)
    if (c.engine == o.search && *c.address) return c.address;
  return kSearchEngines[0].address;
}

Checked CheckSearchAddress(const std::string& typed) {
  const std::string text(Trim(typed));
  if (text.empty()) return {"", "Type the search address, with %s where the words go."};
  if (text.size() > kMaxAddress) return {"", "That address is too long."};
  if (HasControlCharacter(text)) return {"", "An address cannot hold control characters."};
  if (text.find("%s") == std::string::npos) return {"", "Put %s in the address where the words go."};
  const std::string uri = CompleteAddress(text, nullptr);
  std::string sample = uri;
  for (size_t at; (at = sample.find("%s")) != std::string::npos;) sample.replace(at, 2, "words");
  GUri* parsed = g_uri_parse(sample.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return {"", Quoted(text) + " is not an address."};
  const std::string scheme = g_uri_get_scheme(parsed);
  const std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  g_uri_unref(parsed);
  if (scheme != "http" && scheme != "https") return {"", "A search address must be a web (http or https) address."};
  if (!IsHostName(host)) return {"", Quoted(text) + " does not name a host."};
  return {uri, ""};
}

std::vector<std::string> SpellingLanguages(const std::vector<std::string>& localeNames) {
  std::vector<std::string> withCountry, bare;
  for (const std::string& name : localeNames) {
    const std::string language = name.substr(0, name.find_first_of(".@"));
    const size_t underscore = language.find('_');
    const std::string code = language.substr(0, underscore);
    if (code.size() < 2 || code.size() > 3 || code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
      continue;  // C, POSIX, or no language code at all
    auto& list = underscore == std::string::npos ? bare : withCountry;
    if (std::find(list.begin(), list.end(), language) == list.end()) list.push_back(language);
  }
  std::vector<std::string> out = withCountry;
  for (const std::string& b : bare) {
    const bool covered = std::any_of(withCountry.begin(), withCountry.end(),
                                     [&](const std::string& w) { return w.rfind(b + "_", 0) == 0; });
    if (!covered) out.push_back(b);
  }
  if (out.empty()) out.push_back("en_US");
  return out;
}

Checked CheckHomeAddress(const std::string& typed, const std::function<bool(const std::string&)>& path_exists) {
  const std::string text(Trim(typed));
  if (text.empty()) return {"", "Type the address of the home page."};
  if (text.size() > kMaxAddress) return {"", "That address is too long."};
  if (HasControlCharacter(text)) return {"", "An address cannot hold control characters."};
  const std::string uri = CompleteAddress(text, path_exists);
  GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return {"", Quoted(text) + " is not an address."};
  const std::string scheme = g_uri_get_scheme(parsed);
  const std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  const std::string path = g_uri_get_path(parsed);
  g_uri_unref(parsed);
  if (scheme == "http" || scheme == "https") {
    if (!IsHostName(host)) return {"", Quoted(text) + " does not name a host."};
  } else if (scheme == "file") {
    if (path.empty() || path == "/") return {"", Quoted(text) + " does not name a file."};
  } else {
    return {"", "A home page must be a web (http or https) or file address."};
  }
  return {uri, ""};
}

Checked CheckProxyHost(const std::string& typed) {
  std::string host(Trim(typed));
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return {"", "Type the proxy's host."};
  if (!IsHostName(host)) return {"", Quoted(std::string(Trim(typed))) + " is not a host name or address."};
  return {host, ""};
}

std::optional<int> ParseProxyPort(const std::string& typed) {
  const std::string text(Trim(typed));
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::optional<std::vector<std::string>> ParseBypassHosts(const std::string& typed) {
  std::vector<std::string> hosts;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) hosts.push_back(current);
    current.clear();
  };
  for (char c : typed) {
    if (c == ',' || c == ';' || IsBlank(c))
      flush();
    else
      current += c;
  }
  flush();
  for (const std::string& h : hosts)
    if (h.size() > 255 || !IsBypassEntry(h)) return std::nullopt;
  return hosts;
}

std::string JoinBypassHosts(const std::vector<std::string>& hosts) {
  std::string out;
  for (const std::string& h : hosts) out += (out.empty() ? "" : ", ") + h;
  return out;
}

std::string ProxyURI(const EngineOptions& o) {
  const bool v6 = o.proxyHost.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + o.proxyHost + "]" : o.proxyHost) + ":" + std::to_string(o.proxyPort);
}

std::string FormatEngineOptions(const EngineOptions& o) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  GKeyFile* f = file.get();
  g_key_file_set_string(f, "General", "HomePage", NameOf(kHomeNames, o.home));
  g_key_file_set_string(f, "General", "HomeAddress", o.homeAddress.c_str());
  g_key_file_set_string(f, "General", "AtStart", NameOf(kAtStartNames, o.atStart));
  g_key_file_set_string(f, "Privacy", "Cookies", NameOf(kCookieNames, o.cookies));
  g_key_file_set_boolean(f, "Privacy", "JavaScript", o.javaScript);
  g_key_file_set_boolean(f, "General", "SpellChecking", o.spellChecking);
  g_key_file_set_string(f, "Privacy", "DownloadFolder", o.downloadFolder.c_str());
  g_key_file_set_string(f, "Connections", "Proxy", NameOf(kProxyNames, o.proxy));
  g_key_file_set_string(f, "Connections", "ProxyHost", o.proxyHost.c_str());
  g_key_file_set_integer(f, "Connections", "ProxyPort", o.proxyPort);
  std::vector<const gchar*> bypass;
  for (const std::string& h : o.proxyBypass) bypass.push_back(h.c_str());
  g_key_file_set_string_list(f, "Connections", "ProxyBypass", bypass.data(), bypass.size());
  g_key_file_set_string(f, "Search", "Engine", NameOf(kSearchNames, o.search));
  g_key_file_set_string(f, "Search", "Address", o.searchAddress.c_str());
  g_key_file_set_integer(f, "History", "Days", o.historyDays);
  g_key_file_set_boolean(f, "Layout", "SideBySide", o.sideBySide);
  g_key_file_set_integer(f, "Layout", "SeparatorLeft", o.sideSeparatorLeft);
  gsize length = 0;
  gchar* data = g_key_file_to_data(f, &length, nullptr);
  std::string out(data, length);
  g_free(data);
  return out;
}

std::optional<EngineOptions> ParseEngineOptions(const std::string& text, std::string* why) {
  std::string reason;
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  GKeyFile* f = file.get();
  GError* error = nullptr;
  EngineOptions o;
  auto fail = [&](std::string r) -> std::optional<EngineOptions> {
    if (why) *why = std::move(r);
    return std::nullopt;
  };
  if (!g_key_file_load_from_data(f, text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
    std::string r = error->message;
    g_error_free(error);
    return fail(r);
  }
  if (!ReadChoice(f, "General", "HomePage", kHomeNames, &o.home, &reason) ||
      !ReadChoice(f, "General", "AtStart", kAtStartNames, &o.atStart, &reason) ||
      !ReadChoice(f, "Privacy", "Cookies", kCookieNames, &o.cookies, &reason) ||
      !ReadChoice(f, "Connections", "Proxy", kProxyNames, &o.proxy, &reason) ||
      !ReadChoice(f, "Search", "Engine", kSearchNames, &o.search, &reason))
    return fail(reason);

  bool found = false;
  const std::string home = GetString(f, "General", "HomeAddress", &found);
  if (!home.empty()) {
    // Stored as this program completed it; it must still read as the same address.
    const Checked c = CheckHomeAddress(home, nullptr);
    if (!c.ok() || c.value != home) return fail("HomeAddress is not a usable address");
    o.homeAddress = home;
  }
  if (o.home == HomePage::Address && o.homeAddress.empty()) return fail("HomePage=address without an address");

  if (!ReadBoolean(f, "Privacy", "JavaScript", &o.javaScript, &reason)) return fail(reason);
  if (!ReadBoolean(f, "General", "SpellChecking", &o.spellChecking, &reason)) return fail(reason);
  o.downloadFolder = GetString(f, "Privacy", "DownloadFolder", &found);
  if (!o.downloadFolder.empty() &&
      (!g_path_is_absolute(o.downloadFolder.c_str()) || HasControlCharacter(o.downloadFolder)))
    return fail("DownloadFolder is not an absolute path");

  const std::string host = GetString(f, "Connections", "ProxyHost", &found);
  if (!host.empty()) {
    const Checked c = CheckProxyHost(host);
    if (!c.ok() || c.value != host) return fail("ProxyHost is not a host");
    o.proxyHost = host;
  }
  if (g_key_file_has_key(f, "Connections", "ProxyPort", nullptr)) {
    const std::string port = GetString(f, "Connections", "ProxyPort", &found);
    if (port != "0") {
      const auto p = ParseProxyPort(port);
      if (!p) return fail("ProxyPort is not a port");
      o.proxyPort = *p;
    }
  }
  if (o.proxy == ProxyMode::Manual && (o.proxyHost.empty() || o.proxyPort == 0))
    return fail("Proxy=manual without a host and port");
  gsize n = 0;
  gchar** bypass = g_key_file_get_string_list(f, "Connections", "ProxyBypass", &n, nullptr);
  std::string joined;
  for (gsize i = 0; i < n; ++i) joined += std::string(bypass[i]) + ",";
  g_strfreev(bypass);
  const auto hosts = ParseBypassHosts(joined);
  if (!hosts) return fail("ProxyBypass holds something that is not a host");
  o.proxyBypass = *hosts;

  const std::string search = GetString(f, "Search", "Address", &found);
  if (!search.empty()) {
    const Checked c = CheckSearchAddress(search);
    if (!c.ok() || c.value != search) return fail("Search Address is not a usable search address");
    o.searchAddress = search;
  }
  if (o.search == SearchEngine::Own && o.searchAddress.empty()) return fail("Engine=own without an address");
  if (g_key_file_has_key(f, "History", "Days", nullptr)) {
    const std::string days = GetString(f, "History", "Days", &found);
    if (days.empty() || days.size() > 4 || days.find_first_not_of("0123456789") != std::string::npos)
      return fail("History Days is not a number of days");
    o.historyDays = std::stoi(days);
    if (o.historyDays < 1 || o.historyDays > kHistoryDaysMax) return fail("History Days is out of range");
  }
  if (!ReadBoolean(f, "Layout", "SideBySide", &o.sideBySide, &reason)) return fail(reason);
  if (g_key_file_has_key(f, "Layout", "SeparatorLeft", nullptr)) {
    const std::string left = GetString(f, "Layout", "SeparatorLeft", &found);
    if (left.empty() || left.size() > 6 || left.find_first_not_of("0123456789") != std::string::npos)
      return fail("Layout SeparatorLeft is not a number of twips");
    o.sideSeparatorLeft = std::stoi(left);
  }
  return o;
}

EngineOptions LoadEngineOptions(const std::string& path, const EngineOptions& fallback) {
  bool missing = false;
  std::string why;
  const std::optional<std::string> text = ReadSmallRegularFile(path, &missing, &why);
  if (!text) {
    if (!missing) g_warning("Ignoring the options file %s (%s)", path.c_str(), why.c_str());
    return fallback;
  }
  const std::optional<EngineOptions> options = ParseEngineOptions(*text, &why);
  if (!options) {
    g_warning("Ignoring the damaged options file %s (%s)", path.c_str(), why.c_str());
    return fallback;
  }
  return *options;
}

bool SaveEngineOptions(const std::string& path, const EngineOptions& options) {
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  const std::string text = FormatEngineOptions(options);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    g_warning("Could not write the options file %s: %s", path.c_str(), error->message);
    g_error_free(error);
    return false;
  }
  return true;
}

EngineOptions MergeChangedOptions(EngineOptions onDisk, const EngineOptions& before, const EngineOptions& after) {
  auto take = [&](auto EngineOptions::*field) {
    if (before.*field != after.*field) onDisk.*field = after.*field;
  };
  take(&EngineOptions::home);
  take(&EngineOptions::homeAddress);
  take(&EngineOptions::atStart);
  take(&EngineOptions::cookies);
  take(&EngineOptions::javaScript);
  take(&EngineOptions::spellChecking);
  take(&EngineOptions::downloadFolder);
  take(&EngineOptions::proxy);
  take(&EngineOptions::proxyHost);
  take(&EngineOptions::proxyPort);
  take(&EngineOptions::proxyBypass);
  take(&EngineOptions::search);
  take(&EngineOptions::searchAddress);
  take(&EngineOptions::historyDays);
  take(&EngineOptions::sideBySide);
  take(&EngineOptions::sideSeparatorLeft);
  // A manual proxy taken from one copy and a host from the other would not match.
  if (onDisk.proxy == ProxyMode::Manual && (onDisk.proxyHost.empty() || onDisk.proxyPort == 0)) onDisk = after;
  if (onDisk.home == HomePage::Address && onDisk.homeAddress.empty()) onDisk = after;
  if (onDisk.search == SearchEngine::Own && onDisk.searchAddress.empty()) onDisk = after;
  return onDisk;
}

std::string ChooseDownloadFolder(const std::string& configured, const std::string& home) {
  auto bare = [](std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  if (!configured.empty() && bare(configured) != bare(home)) return configured;
  return bare(home) + "/Downloads";
}

}  // namespace zlv

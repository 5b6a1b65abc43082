/*
 * Turns a set of engine options into key file text and back, judges values a person types, and
 * answers questions the options decide, such as the home page or whether a site may show ads.
 * Reading runs from ReadEngineOptions through ReadSmallRegularFile to ParseEngineOptions, which
 * puts stored addresses and hosts through the checks that typed ones get. A value that fails is
 * noted and its field keeps its default. Writing is driven by the kKeys table, either for a whole
 * set or merged into the file as it stands. The table does not drive reading, so a new option
 * needs a row there and a line in ParseEngineOptions.
 */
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

// Pairs an enum value with its spelling in the file. The same tables serve NameOf when writing and
// KeyReader::Choice when reading, so a changed spelling makes files already saved lose that
// choice.
template <typename Enum>
struct Named {
  Enum value;
  const char* name;
};
// The first row of each of these tables is also what NameOf falls back to, so its place matters.
constexpr std::array<Named<HomePage>, 3> kHomeNames = {{
    {HomePage::StartPage, "start-page"}, {HomePage::Blank, "blank"}, {HomePage::Address, "address"}}};
constexpr std::array<Named<AtStart>, 2> kAtStartNames = {{
    {AtStart::HomePage, "home-page"}, {AtStart::LastPages, "last-pages"}}};
constexpr std::array<Named<CookiePolicy>, 3> kCookieNames = {{
    {CookiePolicy::Always, "always"}, {CookiePolicy::VisitedOnly, "visited-only"}, {CookiePolicy::Never, "never"}}};
constexpr std::array<Named<ProxyMode>, 3> kProxyNames = {{
    {ProxyMode::System, "system"}, {ProxyMode::None, "none"}, {ProxyMode::Manual, "manual"}}};

// Built from kSearchEngines so that the keys are spelled in one place. An engine added there needs
// a row here too: without it NameOf would write the first engine's key in its stead, and Choice
// would not know its name.
constexpr std::array<Named<SearchEngine>, 5> kSearchNames = {{
    {kSearchEngines[0].engine, kSearchEngines[0].key}, {kSearchEngines[1].engine, kSearchEngines[1].key},
    {kSearchEngines[2].engine, kSearchEngines[2].key}, {kSearchEngines[3].engine, kSearchEngines[3].key},
    {kSearchEngines[4].engine, kSearchEngines[4].key}}};

// A value without a row gets the first name, so that a name which can be read back is written in
// every case.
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

// Works on bytes: everything below 0x20 and 0x7f counts, while the bytes of multi-byte UTF-8
// characters are 0x80 or more and pass.
bool HasControlCharacter(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool IsFilterListAddress(const std::string& a) {
  return (a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0 || a.rfind("file:///", 0) == 0) &&
         a.size() < 2048 && !HasControlCharacter(a) && a.find_first_of(" \t,") == std::string::npos;
}

// Letters, digits and hyphens in dot-separated labels, after international names are
// put in their ASCII form; or an IP address.
bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  // Must come before the label loop, which would refuse the colons of an IPv6 address.
  if (g_hostname_is_ip_address(host.c_str())) return true;
  gchar* ascii = g_hostname_to_ascii(host.c_str());
  if (!ascii) return false;
  const std::string h = ascii;
  g_free(ascii);
  size_t label = 0;
  // Runs one step past the last character so that the final label is checked by the same code as
  // those that end in a dot. For "a-.b" the dot at 2 finds a label of length 2 whose last
  // character is a hyphen, and the name is refused.
  for (size_t i = 0; i <= h.size(); ++i) {
    if (i == h.size() || h[i] == '.') {
      // Two dots in a row or a leading dot are refused, but "example.org." passes: its empty label
      // is met only at the end of the text.
      if (label == 0 && i != h.size()) return false;  // an empty label inside
      if (label > 63) return false;
      // h[i - 1] is the last character of the label and h[i - label] its first. The test for a
      // label above zero keeps both indexes inside the string.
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
  // The wildcard is taken off first, so "*.example.org" and ".example.org" are both judged as
  // "example.org".
  if (e.rfind("*.", 0) == 0) e = e.substr(2);
  else if (e.rfind('.', 0) == 0) e = e.substr(1);
  const size_t slash = e.find('/');
  if (slash != std::string::npos) {
    const std::string prefix = e.substr(slash + 1);
    if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos)
      return false;
    return g_hostname_is_ip_address(e.substr(0, slash).c_str());
  }
  // A bare IPv6 address such as "::1" is accepted here, before its colons could be taken for the
  // start of a port.
  if (IsHostName(e)) return true;
  if (!e.empty() && e[0] == '[') {
    const size_t close = e.find(']');
    return close != std::string::npos && g_hostname_is_ip_address(e.substr(1, close - 1).c_str());
  }
  // The last colon parts host from port: "example.org:8080" gives port 8080 and host
  // "example.org", and both must hold.
  const size_t colon = e.rfind(':');
  return colon != std::string::npos && ParseProxyPort(e.substr(colon + 1)) && IsHostName(e.substr(0, colon));
}

// The value as the file has it, fit to quote in a sentence: valid UTF-8, one line, short.
std::string Shown(GKeyFile* file, const char* group, const char* key) {
  gchar* raw = g_key_file_get_value(file, group, key, nullptr);
  std::string value = raw ? raw : "";
  g_free(raw);
  // Comes before the length is measured and the text cut, since the g_utf8 functions below need
  // valid UTF-8.
  gchar* valid = g_utf8_make_valid(value.c_str(), static_cast<gssize>(value.size()));
  value = valid;
  g_free(valid);
  for (char& c : value)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (g_utf8_strlen(value.c_str(), -1) > 40) {
    // Cuts after 40 characters, not 40 bytes, so that a multi-byte character is not split in half.
    const gchar* cut = g_utf8_offset_to_pointer(value.c_str(), 40);
    value = value.substr(0, static_cast<size_t>(cut - value.c_str())) + "\u2026";
  }
  return std::string(key) + "=" + value + " in [" + group + "]";
}

// One read of the file's keys: each value that cannot be used is noted, and its field
// keeps what it had.
class KeyReader {
 public:
  // Both pointers are borrowed and must outlive the reader. The notes are added to the caller's
  // list as they arise, in the order the keys are read.
  KeyReader(GKeyFile* file, std::vector<std::string>* ignored) : file_(file), ignored_(ignored) {}

  bool Has(const char* group, const char* key) const { return g_key_file_has_key(file_, group, key, nullptr); }

  // The value, or nullopt when the key is absent or not valid text (the latter noted).
  std::optional<std::string> String(const char* group, const char* key) {
    if (!Has(group, key)) return std::nullopt;
    GError* error = nullptr;
    // Decodes the key file's escapes and fails on bytes that are not UTF-8. Ignore then quotes the
    // raw value, which can be had without decoding.
    gchar* value = g_key_file_get_string(file_, group, key, &error);
    if (!value) {
      g_clear_error(&error);
      Ignore(group, key);
      return std::nullopt;
    }
    std::string out = value;
    g_free(value);
    return out;
  }

  // Takes just the two spellings that g_key_file_set_boolean writes; anything else, "yes" for
  // instance, is noted and leaves *value alone.
  void Boolean(const char* group, const char* key, bool* value) {
    const auto text = String(group, key);
    if (!text) return;
    if (*text == "true") *value = true;
    else if (*text == "false") *value = false;
    else Ignore(group, key);
  }

  // The match is exact, case included. With no match *out stays as it was, which during a parse is
  // the default.
  template <typename Enum, size_t N>
  void Choice(const char* group, const char* key, const std::array<Named<Enum>, N>& names, Enum* out) {
    const auto text = String(group, key);
    if (!text) return;
    for (const auto& n : names) {
      if (*text == n.name) {
        *out = n.value;
        return;
      }
    }
    Ignore(group, key);
  }

  // Digits only, within the range: no sign, no blanks, nothing past what an int holds.
  void Number(const char* group, const char* key, int lowest, int highest, int* out) {
    const auto text = String(group, key);
    if (!text) return;
    // Nine digits reach 999999999 at most, which fits an int, so std::stoi below cannot throw.
    // "1234567890" has ten and is noted here; "007" passes and reads as 7.
    if (text->empty() || text->size() > 9 || text->find_first_not_of("0123456789") != std::string::npos) {
      Ignore(group, key);
      return;
    }
    const int n = std::stoi(*text);
    // A number outside the range is noted, not moved to the nearest limit. Both limits are
    // themselves allowed.
    if (n < lowest || n > highest) Ignore(group, key);
    else *out = n;
  }

  void Ignore(const char* group, const char* key) { ignored_->push_back(Shown(file_, group, key)); }

  GKeyFile* file() const { return file_; }

 private:
  GKeyFile* file_;
  std::vector<std::string>* ignored_;
};

// Lets a unique_ptr own the key file, so it is freed on each way out of the functions that use
// one.
struct KeyFileDeleter {
  void operator()(GKeyFile* f) const { g_key_file_free(f); }
};

// Reads a whole regular file of a sensible size; a FIFO or device is never opened for
// reading in a way that could block or run on forever.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, bool* missing, std::string* why) {
  *missing = false;
  // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; what was
  // opened is checked afterwards. *missing is set for ENOENT alone, so a caller can tell a first
  // start from a file it may not read.
  const int fd = g_open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    *missing = errno == ENOENT;
    *why = g_strerror(errno);
    return std::nullopt;
  }
  struct stat st{};
  std::optional<std::string> text;
  // Asks about the open descriptor, not the path, so the file that is judged is the one that is
  // read, even if the path is replaced in between.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "not a regular file";
  } else if (st.st_size > kMaxFileSize) {
    *why = "too large to be an options file";
  } else {
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // read may return less than was asked for, hence the loop. If the file has shrunk since fstat,
    // read gives 0, got stays below the size, and the text is refused rather than passed on cut
    // short.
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

// Address without an address breaks out of the switch and ends at the start page, so the result
// does not depend on the two fields agreeing.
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

// Own with an empty address falls through to the table. A row with an empty address is passed over
// there, and the first engine serves when nothing fits.
std::string SearchTemplate(const EngineOptions& o) {
  if (o.search == SearchEngine::Own && !o.searchAddress.empty()) return o.searchAddress;
  for (const SearchEngineChoice& c : kSearchEngines)
    if (c.engine == o.search && *c.address) return c.address;
  return kSearchEngines[0].address;
}

// Returns the completed address with %s still in it, or an empty value and a sentence to show.
// ParseEngineOptions runs stored addresses through here as well and compares the result with its
// input, so an accepted address must come out the same when checked again.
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

// Turns locale names into dictionary names, those with a country first. {"de_AT.UTF-8", "de",
// "en", "C"} gives "de_AT" and "en": the encoding is cut off, "de" is covered by "de_AT", and "C"
// is too short for a language code. The result is never empty.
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
    // The underscore in the prefix makes the whole code match, so a two-letter code is not taken
    // as covered by a three-letter one that starts with it.
    const bool covered = std::any_of(withCountry.begin(), withCountry.end(),
                                     [&](const std::string& w) { return w.rfind(b + "_", 0) == 0; });
    if (!covered) out.push_back(b);
  }
  if (out.empty()) out.push_back("en_US");
  return out;
}

// Checks as CheckSearchAddress does, but also takes file addresses. path_exists is handed on to
// CompleteAddress and may be null, as it is when a stored address is checked.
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
    // A file address needs a path beyond the root; web addresses need a host instead, and their
    // path may be empty.
    if (path.empty() || path == "/") return {"", Quoted(text) + " does not name a file."};
  } else {
    return {"", "A home page must be a web (http or https) or file address."};
  }
  return {uri, ""};
}

Checked CheckProxyHost(const std::string& typed) {
  std::string host(Trim(typed));
  // The host is kept without brackets, "[::1]" as "::1", because ProxyURI adds them itself.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return {"", "Type the proxy's host."};
  if (!IsHostName(host)) return {"", Quoted(std::string(Trim(typed))) + " is not a host name or address."};
  return {host, ""};
}

std::optional<int> ParseProxyPort(const std::string& typed) {
  const std::string text(Trim(typed));
  // At most five digits reach std::stoi, so it cannot overflow; "99999" gets that far and is
  // refused by the range. Zero is refused too, since a port of 0 means in these options that none
  // is set.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::optional<std::vector<std::string>> ParseBypassHosts(const std::string& typed) {
  std::vector<std::string> hosts;
  std::string current;
  // Does nothing when no text has gathered, so a comma followed by a blank makes no empty entry.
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
  // The last entry has no separator after it and would be lost without this call.
  flush();
  for (const std::string& h : hosts)
    if (h.size() > 255 || !IsBypassEntry(h)) return std::nullopt;
  return hosts;
}

// Uses separators that ParseBypassHosts splits at, so the joined text can be parsed again into the
// same list.
std::string JoinBypassHosts(const std::vector<std::string>& hosts) {
  std::string out;
  for (const std::string& h : hosts) out += (out.empty() ? "" : ", ") + h;
  return out;
}

std::string ProxyURI(const EngineOptions& o) {
  const bool v6 = o.proxyHost.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + o.proxyHost + "]" : o.proxyHost) + ":" + std::to_string(o.proxyPort);
}

namespace {

// Each key of the file: where it stands, how it is written, and whether two sets of
// options differ in it. Keys of one `part` are written together, since one without the
// others would not read back (a manual proxy without its host).
struct KeyOf {
  const char* group;
  const char* key;
  // Also an index into partChanged in SaveChangedOptions, whose array must grow with a fourth
  // part.
  int part;  // 0: on its own
  void (*write)(GKeyFile*, const char*, const char*, const EngineOptions&);
  bool (*differs)(const EngineOptions&, const EngineOptions&);
};

// These are macros because the table holds plain function pointers: a lambda converts to one only
// if it captures nothing, so the field's name has to be written into its body.
#define ZLV_DIFFERS(field) [](const EngineOptions& a, const EngineOptions& b) { return a.field != b.field; }
#define ZLV_STRING(field) \
  [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) { g_key_file_set_string(f, g, k, o.field.c_str()); }
#define ZLV_BOOLEAN(field) \
  [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) { g_key_file_set_boolean(f, g, k, o.field); }
#define ZLV_INTEGER(field) \
  [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) { g_key_file_set_integer(f, g, k, o.field); }
// The items point into the strings of `o`, which outlive the call; the key file makes its own
// joined text of them.
#define ZLV_LIST(field)                                                                   \
  [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) {                  \
    std::vector<const gchar*> items;                                                       \
    for (const std::string& item : o.field) items.push_back(item.c_str());                 \
    g_key_file_set_string_list(f, g, k, items.data(), items.size());                       \
  }
#define ZLV_CHOICE(field, names) \
  [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) { g_key_file_set_string(f, g, k, NameOf(names, o.field)); }

constexpr int kHomePart = 1, kProxyPart = 2, kSearchPart = 3;
// The order of rows is the order in which a new file gets its groups and keys. Group and key must
// be spelled as ParseEngineOptions reads them, or the option is saved but not found again.
const KeyOf kKeys[] = {
    {"General", "HomePage", kHomePart, ZLV_CHOICE(home, kHomeNames), ZLV_DIFFERS(home)},
    {"General", "HomeAddress", kHomePart, ZLV_STRING(homeAddress), ZLV_DIFFERS(homeAddress)},
    {"General", "AtStart", 0, ZLV_CHOICE(atStart, kAtStartNames), ZLV_DIFFERS(atStart)},
    {"Privacy", "Cookies", 0, ZLV_CHOICE(cookies, kCookieNames), ZLV_DIFFERS(cookies)},
    {"Privacy", "JavaScript", 0, ZLV_BOOLEAN(javaScript), ZLV_DIFFERS(javaScript)},
    {"General", "SpellChecking", 0, ZLV_BOOLEAN(spellChecking), ZLV_DIFFERS(spellChecking)},
    {"Privacy", "DownloadFolder", 0, ZLV_STRING(downloadFolder), ZLV_DIFFERS(downloadFolder)},
    {"Connections", "Proxy", kProxyPart, ZLV_CHOICE(proxy, kProxyNames), ZLV_DIFFERS(proxy)},
    {"Connections", "ProxyHost", kProxyPart, ZLV_STRING(proxyHost), ZLV_DIFFERS(proxyHost)},
    {"Connections", "ProxyPort", kProxyPart, ZLV_INTEGER(proxyPort), ZLV_DIFFERS(proxyPort)},
    {"Connections", "ProxyBypass", 0,
     [](GKeyFile* f, const char* g, const char* k, const EngineOptions& o) {
       std::vector<const gchar*> bypass;
       for (const std::string& h : o.proxyBypass) bypass.push_back(h.c_str());
       g_key_file_set_string_list(f, g, k, bypass.data(), bypass.size());
     },
     ZLV_DIFFERS(proxyBypass)},
    {"Search", "Engine", kSearchPart, ZLV_CHOICE(search, kSearchNames), ZLV_DIFFERS(search)},
    {"Search", "Address", kSearchPart, ZLV_STRING(searchAddress), ZLV_DIFFERS(searchAddress)},
    {"History", "Days", 0, ZLV_INTEGER(historyDays), ZLV_DIFFERS(historyDays)},
    {"Privacy", "BlockAds", 0, ZLV_BOOLEAN(blockAds), ZLV_DIFFERS(blockAds)},
    {"Privacy", "FilterLists", 0, ZLV_LIST(filterLists), ZLV_DIFFERS(filterLists)},
    {"Privacy", "AdsAllowedOn", 0, ZLV_LIST(adsAllowedOn), ZLV_DIFFERS(adsAllowedOn)},
    {"Layout", "SideBySide", 0, ZLV_BOOLEAN(sideBySide), ZLV_DIFFERS(sideBySide)},
    {"Layout", "SeparatorLeft", 0, ZLV_INTEGER(sideSeparatorLeft), ZLV_DIFFERS(sideSeparatorLeft)},
    {"Window", "Maximized", 0, ZLV_BOOLEAN(maximized), ZLV_DIFFERS(maximized)},
};
#undef ZLV_DIFFERS
#undef ZLV_STRING
#undef ZLV_BOOLEAN
#undef ZLV_INTEGER
#undef ZLV_CHOICE
#undef ZLV_LIST

std::string KeyFileText(GKeyFile* f) {
  gsize length = 0;
  gchar* data = g_key_file_to_data(f, &length, nullptr);
  std::string out(data, length);
  g_free(data);
  return out;
}

// Replaces the file atomically, creating its folder; false, with the reason, when it
// could not be written.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* why) {
  // The folder and the file are made for the owner alone (0700 and 0600). The result of making the
  // folder is not looked at: if it is not there, the write below fails and gives the reason.
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    const std::string reason = error->message;
    g_warning("Could not write the options file %s: %s", path.c_str(), reason.c_str());
    g_error_free(error);
    if (why) *why = reason;
    return false;
  }
  return true;
}

}  // namespace

// Writes every row of the table, also for options that have their default.
std::string FormatEngineOptions(const EngineOptions& o) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  for (const KeyOf& k : kKeys) k.write(file.get(), k.group, k.key, o);
  return KeyFileText(file.get());
}

// Starts from the defaults and overwrites a field only with a value that passes. Text that is no
// key file leaves all defaults and sets `unreadable`; single bad values go to `ignored` and do not
// stop the rest.
OptionsRead ParseEngineOptions(const std::string& text) {
  OptionsRead out;
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  GKeyFile* f = file.get();
  GError* error = nullptr;
  if (!g_key_file_load_from_data(f, text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
    out.unreadable = error->message;
    g_error_free(error);
    return out;
  }
  EngineOptions& o = out.values;
  KeyReader r(f, &out.ignored);
  r.Choice("General", "HomePage", kHomeNames, &o.home);
  r.Choice("General", "AtStart", kAtStartNames, &o.atStart);
  r.Choice("Privacy", "Cookies", kCookieNames, &o.cookies);
  r.Choice("Connections", "Proxy", kProxyNames, &o.proxy);
  r.Choice("Search", "Engine", kSearchNames, &o.search);

  // Addresses and hosts are stored as this program completed them; each must still
  // read as the same.
  if (const auto home = r.String("General", "HomeAddress"); home && !home->empty()) {
    const Checked c = CheckHomeAddress(*home, nullptr);
    // The check may complete or trim what it is given. A stored address that would come out
    // different was not written in its finished form, so it is noted rather than quietly changed.
    if (c.ok() && c.value == *home) o.homeAddress = *home;
    else r.Ignore("General", "HomeAddress");
  }
  // Can be decided only after the address has been read. HomePage=address with an address that
  // failed above notes both keys and goes back to the default home page.
  if (o.home == HomePage::Address && o.homeAddress.empty()) {
    r.Ignore("General", "HomePage");
    o.home = EngineOptions{}.home;
  }

  r.Boolean("Privacy", "JavaScript", &o.javaScript);
  r.Boolean("General", "SpellChecking", &o.spellChecking);
  if (const auto folder = r.String("Privacy", "DownloadFolder"); folder && !folder->empty()) {
    if (g_path_is_absolute(folder->c_str()) && !HasControlCharacter(*folder)) o.downloadFolder = *folder;
    else r.Ignore("Privacy", "DownloadFolder");
  }

  if (const auto host = r.String("Connections", "ProxyHost"); host && !host->empty()) {
    const Checked c = CheckProxyHost(*host);
    // "[::1]" in the file is noted here, since the check gives back "::1", the form this program
    // stores.
    if (c.ok() && c.value == *host) o.proxyHost = *host;
    else r.Ignore("Connections", "ProxyHost");
  }
  // 0 is what gets written while no port is set, so it is passed over without a note.
  if (const auto port = r.String("Connections", "ProxyPort"); port && *port != "0") {
    if (const auto p = ParseProxyPort(*port)) o.proxyPort = *p;
    else r.Ignore("Connections", "ProxyPort");
  }
  // A manual proxy needs both halves. Without them the mode returns to its default, though a host
  // or port that did read is kept.
  if (o.proxy == ProxyMode::Manual && (o.proxyHost.empty() || o.proxyPort == 0)) {
    r.Ignore("Connections", "Proxy");
    o.proxy = EngineOptions{}.proxy;
  }
  if (r.Has("Connections", "ProxyBypass")) {
    gsize n = 0;
    gchar** bypass = g_key_file_get_string_list(f, "Connections", "ProxyBypass", &n, nullptr);
    std::string joined;
    // The items are joined with commas so that the parser for typed text can judge them; it skips
    // the empty piece after the last comma.
    for (gsize i = 0; i < n; ++i) joined += std::string(bypass[i]) + ",";
    g_strfreev(bypass);
    if (const auto hosts = ParseBypassHosts(joined)) o.proxyBypass = *hosts;
    else r.Ignore("Connections", "ProxyBypass");
  }

  if (const auto search = r.String("Search", "Address"); search && !search->empty()) {
    const Checked c = CheckSearchAddress(*search);
    if (c.ok() && c.value == *search) o.searchAddress = *search;
    else r.Ignore("Search", "Address");
  }
  if (o.search == SearchEngine::Own && o.searchAddress.empty()) {
    r.Ignore("Search", "Engine");
    o.search = EngineOptions{}.search;
  }
  r.Number("History", "Days", 1, kHistoryDaysMax, &o.historyDays);
  r.Boolean("Privacy", "BlockAds", &o.blockAds);
  // A list of addresses or of sites: kept whole when every item reads, else left out.
  auto list = [&](const char* key, bool (*fits)(const std::string&), std::vector<std::string>* into) {
    if (!r.Has("Privacy", key)) return;
    gsize n = 0;
    gchar** items = g_key_file_get_string_list(f, "Privacy", key, &n, nullptr);
    std::vector<std::string> read;
    // A null list means the key could not be read as a list, which is noted. This differs from a
    // list without items, which replaces the field with an empty one.
    bool all = items != nullptr;
    for (gsize i = 0; all && i < n; ++i) {
      if (fits(items[i])) read.emplace_back(items[i]);
      else all = false;
    }
    g_strfreev(items);
    if (all) *into = std::move(read);
    else r.Ignore("Privacy", key);
  };
  list("FilterLists", IsFilterListAddress, &o.filterLists);
  // A site must already be in the form SiteOf returns: "Example.org" comes back in lower case and
  // "example.org/news" without its path, so either one drops the list.
  list("AdsAllowedOn", [](const std::string& h) { return !h.empty() && SiteOf("http://" + h + "/") == h; },
       &o.adsAllowedOn);
  r.Boolean("Layout", "SideBySide", &o.sideBySide);
  r.Number("Layout", "SeparatorLeft", 0, kSeparatorLeftMax, &o.sideSeparatorLeft);
  r.Boolean("Window", "Maximized", &o.maximized);
  return out;
}

// Splits at runs of blanks and commas, keeps the order and drops repeats. One address that does
// not fit refuses the whole text, while text without any gives an empty list.
std::optional<std::vector<std::string>> ParseFilterLists(const std::string& typed) {
  std::vector<std::string> out;
  gchar** parts = g_regex_split_simple("[\\s,]+", typed.c_str(), G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT);
  bool all = true;
  for (gchar** p = parts; p && *p; ++p) {
    // Blanks or commas at either end of the text leave an empty piece there, which is not an
    // address.
    if (!**p) continue;
    if (!IsFilterListAddress(*p)) all = false;
    else if (std::find(out.begin(), out.end(), *p) == out.end()) out.emplace_back(*p);
  }
  g_strfreev(parts);
  if (!all) return std::nullopt;
  return out;
}

std::string SiteOf(const std::string& uri) {
  GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return "";
  const char* host = g_uri_get_host(parsed);
  std::string site = host ? host : "";
  g_uri_unref(parsed);
  for (char& c : site) c = g_ascii_tolower(c);
  if (site.size() > 253) return "";
  for (char c : site)
    if (!g_ascii_isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return "";
  return site;
}

bool AdsAllowed(const EngineOptions& o, const std::string& uri) {
  const std::string site = SiteOf(uri);
  if (site.empty()) return false;
  for (const std::string& allowed : o.adsAllowedOn) {
    if (site == allowed) return true;
    // Allows subdomains, but only at a dot. With "example.org" allowed, "news.example.org" has a
    // dot at 16 - 11 - 1 = 4 and matches; "myexample.org" has an "e" at 13 - 11 - 1 = 1 and does
    // not. The size test comes first so that the subtraction cannot wrap round.
    if (site.size() > allowed.size() && site.compare(site.size() - allowed.size(), allowed.size(), allowed) == 0 &&
        site[site.size() - allowed.size() - 1] == '.')
      return true;
  }
  return false;
}

// A file that is not there is an ordinary first start: defaults, no warning and an empty
// `unreadable`. Other failures to read it also give defaults, with the reason in `unreadable`.
OptionsRead ReadEngineOptions(const std::string& path) {
  bool missing = false;
  std::string why;
  const std::optional<std::string> text = ReadSmallRegularFile(path, &missing, &why);
  if (!text) {
    OptionsRead out;
    if (!missing) {
      g_warning("Ignoring the options file %s (%s)", path.c_str(), why.c_str());
      out.unreadable = why;
    }
    return out;
  }
  OptionsRead read = ParseEngineOptions(*text);
  if (!read.unreadable.empty())
    g_warning("Ignoring the damaged options file %s (%s)", path.c_str(), read.unreadable.c_str());
  for (const std::string& key : read.ignored)
    g_warning("Ignoring %s of the options file %s", key.c_str(), path.c_str());
  return read;
}

// For callers that need just the values; what was ignored still goes to the log as a warning.
EngineOptions LoadEngineOptions(const std::string& path) { return ReadEngineOptions(path).values; }

// Writes a fresh file holding these options alone, so comments and unknown keys of the old one go.
// SaveChangedOptions is the one that keeps them.
bool SaveEngineOptions(const std::string& path, const EngineOptions& options, std::string* why) {
  return ReplaceFile(path, FormatEngineOptions(options), why);
}

bool SaveChangedOptions(const std::string& path, const EngineOptions& before, const EngineOptions& after,
                        std::string* why) {
  // The file as it stands: what another copy wrote, a value this one could not read and
  // a key it does not know all stay. A file that is no key file at all is kept aside
  // first, since nothing in it could be kept otherwise.
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  GKeyFile* f = file.get();
  bool missing = false;
  std::string unread;
  const std::optional<std::string> text = ReadSmallRegularFile(path, &missing, &unread);
  // The whole file is written out again at the end, so comments have to be loaded with it or they
  // would be lost.
  const bool loaded =
      text && g_key_file_load_from_data(f, text->data(), text->size(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
  if (text && !loaded) {
    const std::string aside = path + ".unreadable";
    // ENOENT means the file went away after it was read; nothing is left to keep, and saving goes
    // on. Any other failure stops before the original is overwritten.
    if (g_rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      if (why) *why = std::string("the unreadable ") + path + " could not be kept aside: " + g_strerror(errno);
      g_warning("Could not write the options file %s: %s", path.c_str(), g_strerror(errno));
      return false;
    }
    g_warning("Kept the unreadable options file %s as %s", path.c_str(), aside.c_str());
  }
  if (!loaded) {
    // A failed load may have left some groups behind in the key file, so a new, empty one takes
    // its place.
    file.reset(g_key_file_new());
    f = file.get();
  }
  std::array<bool, 4> partChanged{};
  // A first pass over all rows, because a row may have to be written for a change in a later row
  // of its part.
  for (const KeyOf& k : kKeys)
    if (k.differs(before, after)) partChanged[static_cast<size_t>(k.part)] = true;
  // The companions of a choice that needs them (a manual proxy's host and port) go with
  // it; otherwise only what changed is written.
  auto whole = [&](int part) {
    // If only the port of a manual proxy changes, its mode and host are written too, so the file
    // cannot pair this port with a host another copy saved. On a change from manual to system,
    // only the mode is written and the stored host and port stay.
    if (!partChanged[static_cast<size_t>(part)]) return false;
    return (part == kHomePart && after.home == HomePage::Address) ||
           (part == kProxyPart && after.proxy == ProxyMode::Manual) ||
           (part == kSearchPart && after.search == SearchEngine::Own);
  };
  for (const KeyOf& k : kKeys) {
    const bool written = k.differs(before, after) || (k.part && whole(k.part));
    // A file that holds none of the keys yet gets all of them, as a first save does.
    if (written || !loaded) k.write(f, k.group, k.key, after);
  }
  return ReplaceFile(path, KeyFileText(f), why);
}

// The home folder itself is not taken as a download folder: with home "/home/user", a configured
// "/home/user/" gives "/home/user/Downloads". Trailing slashes are dropped for the comparison
// only; another configured folder is returned as it was given.
std::string ChooseDownloadFolder(const std::string& configured, const std::string& home) {
  auto bare = [](std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  if (!configured.empty() && bare(configured) != bare(home)) return configured;
  return bare(home) + "/Downloads";
}

}  // namespace zlv

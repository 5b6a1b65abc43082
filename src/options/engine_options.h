#pragma once
// The web engine's options that both panes share (the Internet Options window edits
// them), their defaults, the checks on what a user types, and their file of their own.
// Knows nothing of the toolkit or the engine.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

enum class HomePage { StartPage, Blank, Address };
enum class AtStart { HomePage, LastPages };
enum class CookiePolicy { Always, VisitedOnly, Never };
enum class ProxyMode { System, None, Manual };
enum class SearchEngine { DuckDuckGo, Google, Bing, Startpage, Own };

// The engines offered by name; "%s" stands for the words.
struct SearchEngineChoice {
  SearchEngine engine;
  const char* key;    // in the options file
  const char* title;  // as the user sees it
  const char* address;
};
inline constexpr SearchEngineChoice kSearchEngines[] = {
    {SearchEngine::DuckDuckGo, "duckduckgo", "DuckDuckGo", "https://duckduckgo.com/?q=%s"},
    {SearchEngine::Google, "google", "Google", "https://www.google.com/search?q=%s"},
    {SearchEngine::Bing, "bing", "Bing", "https://www.bing.com/search?q=%s"},
    {SearchEngine::Startpage, "startpage", "Startpage", "https://www.startpage.com/do/search?q=%s"},
    {SearchEngine::Own, "own", "My own address", ""},
};

inline constexpr int kHistoryDaysDefault = 90;
inline constexpr int kHistoryDaysMax = 3650;

struct EngineOptions {
  HomePage home = HomePage::StartPage;
  std::string homeAddress;  // kept while another home page is chosen, so it comes back
  AtStart atStart = AtStart::HomePage;
  CookiePolicy cookies = CookiePolicy::VisitedOnly;
  bool javaScript = true;
  bool spellChecking = true;  // in text fields, for the languages of the user's locale
  std::string downloadFolder;  // "" for the user's download folder
  ProxyMode proxy = ProxyMode::System;
  std::string proxyHost;
  int proxyPort = 0;
  std::vector<std::string> proxyBypass;
  SearchEngine search = SearchEngine::DuckDuckGo;
  std::string searchAddress;  // the user's own, with "%s"; kept while another is chosen
  int historyDays = kHistoryDaysDefault;
  // The main window's panes left and right rather than one above the other, and the
  // vertical separator's left edge in twips (0 until the user has placed it).
  bool sideBySide = false;
  int sideSeparatorLeft = 0;

  bool operator==(const EngineOptions&) const = default;
};

// The user's download folder: the configured one, unless none is set (or it is the home
// folder itself, the XDG fallback), then "Downloads" in the home folder.
std::string ChooseDownloadFolder(const std::string& configured, const std::string& home);

// The built-in start page.
inline constexpr const char* kStartPageURI = "zelvane://start/";
inline constexpr const char* kHomeURI = kStartPageURI;
inline constexpr const char* kBlankPageURI = "about:blank";

// The address that Home and the start open.
std::string HomePageURI(const EngineOptions& options);

// The search address of the chosen engine, with "%s" for the words.
std::string SearchTemplate(const EngineOptions& options);

// The spelling languages for a locale, from its names as GLib lists them ("de_AT.UTF-8",
// "de_AT", "de", "C"): each language with its country ("de_AT") once, a language named
// without a country only where no name gives one; "en_US" when the locale names none
// (C, POSIX).
std::vector<std::string> SpellingLanguages(const std::vector<std::string>& localeNames);

// A check of something the user typed: the value to keep, or why it is refused.
struct Checked {
  std::string value;
  std::string error;  // "" when accepted
  bool ok() const { return error.empty(); }
};

// A typed home page becomes a full http, https or file address, as the navigate box
// would complete it; anything else (other schemes, blanks inside a host, control
// characters, very long texts) is refused with a sentence for the user.
Checked CheckHomeAddress(const std::string& typed, const std::function<bool(const std::string&)>& path_exists);
// A search address of the user's own: a web address holding "%s" where the words go.
Checked CheckSearchAddress(const std::string& typed);
// A proxy host: a host name or an IP address, without scheme or port.
Checked CheckProxyHost(const std::string& typed);
// A port: 1 to 65535.
std::optional<int> ParseProxyPort(const std::string& typed);
// Hosts that go without the proxy, separated by commas, semicolons or blanks; each a
// host, "*.domain", an address or an address range. nullopt when one is not.
std::optional<std::vector<std::string>> ParseBypassHosts(const std::string& typed);
std::string JoinBypassHosts(const std::vector<std::string>& hosts);
// "http://host:port", with brackets around an IPv6 address.
std::string ProxyURI(const EngineOptions& options);

// The options as key-file text, and back. Missing keys take their defaults; a text that
// is not a key file, or any value that is not one this program writes, makes the whole
// text unusable (nullopt) so that no half-understood file is ever applied.
std::string FormatEngineOptions(const EngineOptions& options);
std::optional<EngineOptions> ParseEngineOptions(const std::string& text, std::string* why = nullptr);

// The file: a missing one gives the fallback (the defaults) quietly; a damaged or
// unreadable one gives it with a warning on standard error.
EngineOptions LoadEngineOptions(const std::string& path, const EngineOptions& fallback = {});
// Replaces the file atomically (creating its folder); false when it could not be written.
bool SaveEngineOptions(const std::string& path, const EngineOptions& options);

// What another running copy wrote since this one loaded stays: `onDisk` takes only the
// options that changed from `before` to `after`.
EngineOptions MergeChangedOptions(EngineOptions onDisk, const EngineOptions& before, const EngineOptions& after);

}  // namespace zlv

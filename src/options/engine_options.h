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

// Eyeo's EasyList in the engine's content-blocker format.
inline constexpr const char* kEasyListAddress =
    "https://easylist-downloads.adblockplus.org/easylist_min_content_blocker.json";

inline constexpr int kHistoryDaysDefault = 90;
inline constexpr int kHistoryDaysMax = 3650;
// Far beyond any screen's width in twips.
inline constexpr int kSeparatorLeftMax = 999999;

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
  // Ads and trackers blocked by the engine's content filters, from lists at these
  // addresses (http, https or file), except on the sites allowed (host names: each
  // also allows its subdomains).
  bool blockAds = true;
  std::vector<std::string> filterLists{kEasyListAddress};
  std::vector<std::string> adsAllowedOn;
  // The main window's panes left and right rather than one above the other, and the
  // vertical separator's left edge in twips (0 until the user has placed it).
  bool sideBySide = false;
  int sideSeparatorLeft = 0;
  // The main window was maximized when it last closed (config.ini keeps only its
  // normal place and size).
  bool maximized = false;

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
// Filter lists' addresses as typed, divided by blanks or commas: each an http, https or
// file address. nullopt when one is not.
std::optional<std::vector<std::string>> ParseFilterLists(const std::string& typed);
// Whether ads may show on the page at that address: its host or a domain above it is
// allowed.
bool AdsAllowed(const EngineOptions& options, const std::string& uri);
// The host of an address as the allowed sites hold it ("" for an address with none).
std::string SiteOf(const std::string& uri);
// "http://host:port", with brackets around an IPv6 address.
std::string ProxyURI(const EngineOptions& options);

// The options as key-file text.
std::string FormatEngineOptions(const EngineOptions& options);

// What a read of the options found: every value it could use, and for each key it
// could not ("SeparatorLeft=-500 in [Layout]") a note; that option keeps its default.
// A text that is no key file at all gives the defaults and says why.
struct OptionsRead {
  EngineOptions values;
  std::vector<std::string> ignored;
  std::string unreadable;  // "" when the text was read as a key file
};
OptionsRead ParseEngineOptions(const std::string& text);

// The file: a missing one gives the defaults quietly; what cannot be read is also
// written to standard error.
OptionsRead ReadEngineOptions(const std::string& path);
EngineOptions LoadEngineOptions(const std::string& path);
// Replaces the file atomically with every option (creating its folder); false, with the
// reason, when it could not be written.
bool SaveEngineOptions(const std::string& path, const EngineOptions& options, std::string* why = nullptr);
// Writes into the file only the options that changed from `before` to `after`: what
// another running copy wrote since, a value this copy could not read and a key it does
// not know all stay as they are. A file that is no key file at all is kept beside it
// (".unreadable") and replaced by all of `after`.
bool SaveChangedOptions(const std::string& path, const EngineOptions& before, const EngineOptions& after,
                        std::string* why = nullptr);

}  // namespace zlv

/*
 * Keeps the program's one copy of the engine options and carries it between the options file and
 * the shared WebKit objects. The first Get reads the file and applies every option; later, Change
 * and ReadFileAgain replace the values and hand the old ones to Apply, which sends on only what
 * differs. Spelling waits for a second condition besides its option: the dictionaries load once
 * PageMayBeTyped has been called and checking is on, in whichever order the two come.
 */
#include "options/internet_options.h"

#include <glib.h>

#include <vector>

#include "engine/web_session.h"

namespace zlv {
namespace {

WebKitCookieAcceptPolicy ToWebKit(CookiePolicy p) {
  switch (p) {
    case CookiePolicy::Always:
      return WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS;
    case CookiePolicy::Never:
      return WEBKIT_COOKIE_POLICY_ACCEPT_NEVER;
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case CookiePolicy::VisitedOnly:
      break;
  }
  return WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
}

void ApplyProxy(const EngineOptions& o) {
  WebKitNetworkSession* session = SharedNetworkSession();
  switch (o.proxy) {
    case ProxyMode::System:
      webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_DEFAULT, nullptr);
      return;
    case ProxyMode::None:
      webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
      return;
    case ProxyMode::Manual:
      break;
  }
  // Borrows the text of o.proxyBypass, which outlives the call. WebKit finds the end by the null
  // added last, so two hosts give three elements.
  std::vector<const gchar*> bypass;
  for (const std::string& h : o.proxyBypass) bypass.push_back(h.c_str());
  bypass.push_back(nullptr);
  WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(ProxyURI(o).c_str(), bypass.data());
  webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
  webkit_network_proxy_settings_free(settings);
}

// Whether a page has had the keyboard yet: the dictionaries wait for that.
bool g_typing_possible = false;

// The engine checks spelling through enchant, with the dictionaries installed (hunspell's).
// Setting the languages loads them; checking follows the option from the start.
void ApplySpelling(bool on) {
  WebKitWebContext* context = ProgramWebContext();
  webkit_web_context_set_spell_checking_enabled(context, on);
  // Until a page can be typed into, only the switch above is set; PageMayBeTyped calls again
  // later.
  if (!on || !g_typing_possible) return;
  // The static initializer runs once per process, so turning checking off and on does not load the
  // dictionaries again. It yields true even when none was found, so the warning is not repeated
  // and there is no second try.
  static const bool languages_set = [context] {
    std::vector<std::string> names;
    for (const gchar* const* n = g_get_language_names(); *n; ++n) names.emplace_back(*n);
    const std::vector<std::string> languages = SpellingLanguages(names);
    std::vector<const gchar*> list;
    for (const std::string& l : languages) list.push_back(l.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
    // The engine keeps only the languages it has a dictionary for.
    const gchar* const* loaded = webkit_web_context_get_spell_checking_languages(context);
    if (!loaded || !*loaded) {
      std::string wanted;
      for (const std::string& l : languages) wanted += (wanted.empty() ? "" : ", ") + l;
      g_warning("No spelling dictionary for %s (webkit_web_context_set_spell_checking_languages): "
                "install the hunspell dictionary of your language",
                wanted.c_str());
    }
    return true;
  }();
  (void)languages_set;
}

}  // namespace

InternetOptions& InternetOptions::Get() {
  static InternetOptions* options = new InternetOptions();  // lives as long as the process
  return *options;
}

InternetOptions::InternetOptions() {
  Read();
  Apply(nullptr);
}

void InternetOptions::ReadFileAgain() {
  const EngineOptions before = values_;
  Read();
  Apply(&before);
  changed_.emit();
}

void InternetOptions::Read() {
  const OptionsRead read = ReadEngineOptions(FilePath());
  values_ = read.values;
  // Cleared first, so a problem from an earlier read does not outlast a good one.
  read_problem_.clear();
  if (!read.unreadable.empty()) {
    read_problem_ = "Your Internet Options could not be read (" + read.unreadable + "), so the defaults apply; at the first change the file is kept beside the new one.";
  } else if (!read.ignored.empty()) {
    std::string keys;
    for (const std::string& k : read.ignored) keys += (keys.empty() ? "" : ", ") + k;
    read_problem_ = "Some Internet Options could not be read and keep their defaults: " + keys +
                    ". The other options apply.";
  }
}

std::string InternetOptions::Folder() {
  gchar* p = g_build_filename(g_get_user_config_dir(), "zelvane", nullptr);
  std::string out = p;
  g_free(p);
  return out;
}

std::string InternetOptions::FilePath() { return Folder() + "/internet-options.ini"; }

void InternetOptions::Change(const EngineOptions& next) {
  if (next == values_) return;
  const EngineOptions before = values_;
  // Must come before Apply, which takes the new values from values_ and compares them with the
  // copy in before.
  values_ = next;
  Apply(&before);
  // Another running copy may have changed other options since this one started, and
  // what this copy could not read stays as the user wrote it: only the change is written.
  std::string why;
  const bool saved = SaveChangedOptions(FilePath(), before, next, &why);
  changed_.emit();
  if (!saved) save_failed_.emit(why);
}

// A null before means nothing was applied yet, so everything is sent.
void InternetOptions::Apply(const EngineOptions* before) {
  const EngineOptions& o = values_;
  if (!before || before->javaScript != o.javaScript)
    g_object_set(SharedWebSettings(), "enable-javascript", o.javaScript, nullptr);
  if (!before || before->cookies != o.cookies)
    webkit_cookie_manager_set_accept_policy(webkit_network_session_get_cookie_manager(SharedNetworkSession()),
                                            ToWebKit(o.cookies));
  if (!before || before->spellChecking != o.spellChecking) ApplySpelling(o.spellChecking);
  // The proxy fields reach WebKit as one setting, so a change in one sends them all: a port going
  // from 8080 to 3128 on the same host calls ApplyProxy again.
  const bool proxy_changed = !before || before->proxy != o.proxy || before->proxyHost != o.proxyHost ||
                             before->proxyPort != o.proxyPort || before->proxyBypass != o.proxyBypass;
  if (proxy_changed) ApplyProxy(o);
}

void PageMayBeTyped() {
  if (g_typing_possible) return;
  // Set before the call below, since ApplySpelling returns without loading while this is false.
  g_typing_possible = true;
  ApplySpelling(InternetOptions::Get().Values().spellChecking);
}

std::string DownloadFolderPath() {
  const std::string chosen = InternetOptions::Get().Values().downloadFolder;
  if (!chosen.empty()) return chosen;
  // GLib answers null when no download folder is configured; an empty string is passed on in its
  // place.
  const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return ChooseDownloadFolder(xdg ? xdg : "", g_get_home_dir());
}

}  // namespace zlv

#include "options/last_pages.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "options/internet_options.h"
#include "options/kept_session.h"
#include "engine/web_browser.h"
#include "engine/web_session.h"

namespace zlv {
namespace {

constexpr const char kPrefix[] = "last-pages-";
// A pane's history is a few hundred kilobytes at most.
constexpr goffset kMaxKeptSize = 64 << 20;
constexpr const char kSuffix[] = ".session";

std::string KeptPath(const std::string& pane) { return InternetOptions::Folder() + "/" + kPrefix + pane + kSuffix; }

// Removes a kept state; one that stays (and would open again) is logged.
void Forget(const std::string& path) {
  if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
    g_warning("Cannot remove the last pages kept in %s: %s", path.c_str(), g_strerror(errno));
}

bool Wanted() { return InternetOptions::Get().Values().atStart == AtStart::LastPages && !SessionIsEphemeral(); }

// The kept state, or null when there is none or it is not one the engine reads.
WebKitWebViewSessionState* ReadKept(const std::string& pane) {
  const std::string path = KeptPath(pane);
  GStatBuf st;
  if (g_stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  if (st.st_size > kMaxKeptSize) {
    g_warning("Ignoring the last pages kept in %s: too large", path.c_str());
    return nullptr;
  }
  gchar* data = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &data, &length, &error)) {
    g_warning("Cannot read the last pages kept in %s: %s", path.c_str(), error->message);
    g_error_free(error);
    return nullptr;
  }
  GBytes* bytes = g_bytes_new_take(data, length);
  WebKitWebViewSessionState* state = webkit_web_view_session_state_new(bytes);
  g_bytes_unref(bytes);
  if (!state) g_warning("Ignoring the damaged last pages kept in %s", path.c_str());
  return state;
}

}  // namespace

void StartBrowser(WebBrowser& browser, const std::string& pane, const std::function<void()>& open) {
  WebKitWebViewSessionState* state = Wanted() ? ReadKept(pane) : nullptr;
  if (!state) {
    if (open)
      open();
    else
      browser.GoHome();
    return;
  }
  WebKitWebView* view = browser.view();
  webkit_web_view_restore_session_state(view, state);
  webkit_web_view_session_state_unref(state);
  if (open) {
    open();
    return;
  }
  // The state holds the history; the page itself is loaded as Back or Forward would,
  // so a page that fails shows the engine's error page in the pane.
  WebKitBackForwardListItem* current =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
  if (current)
    webkit_web_view_go_to_back_forward_list_item(view, current);
  else
    browser.GoHome();
}

void KeepBrowserSession(WebBrowser& browser, const std::string& pane) {
  if (SessionIsEphemeral()) return;
  const std::string path = KeptPath(pane);
  if (!Wanted() || browser.LocationURL().empty()) {
    Forget(path);
    return;
  }
  WebKitWebViewSessionState* state = webkit_web_view_get_session_state(browser.view());
  GBytes* bytes = webkit_web_view_session_state_serialize(state);
  webkit_web_view_session_state_unref(state);
  gsize length = 0;
  const auto* data = static_cast<const gchar*>(g_bytes_get_data(bytes, &length));
  // What was typed into forms and posted never reaches the disk.
  const std::optional<std::string> kept = WithoutFormData(std::string(data, length));
  g_bytes_unref(bytes);
  if (!kept) {
    g_warning("Not keeping the last pages in %s: the engine's history is in a form this program cannot clean",
              path.c_str());
    Forget(path);
    return;
  }
  g_mkdir_with_parents(InternetOptions::Folder().c_str(), 0700);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), kept->data(), static_cast<gssize>(kept->size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    g_warning("Cannot keep the last pages in %s: %s", path.c_str(), error->message);
    g_error_free(error);
  }
}

void ForgetBrowserSessions() {
  if (SessionIsEphemeral()) return;
  GDir* dir = g_dir_open(InternetOptions::Folder().c_str(), 0, nullptr);
  if (!dir) return;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, kPrefix) && g_str_has_suffix(name, kSuffix))
      Forget(InternetOptions::Folder() + "/" + name);
  }
  g_dir_close(dir);
}

}  // namespace zlv

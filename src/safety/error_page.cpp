/*
 * Fills the placeholders of an HTML template with the texts and links of one ErrorPage. The kind
 * decides the wording and which links appear: a stopped page and a download bring their own
 * sentences and get no buttons, and the warning link needs both the Untrusted kind and an address
 * to go on to. Texts stay raw until they are put into the markup, where they are escaped once.
 */
#include "safety/error_page.h"

#include <gio/gio.h>

#include "platform/resources.h"

namespace zlv {
namespace {

// Escapes quotes as well as angle brackets and ampersands, so the result fits both in text and
// inside a quoted attribute.
std::string Escape(const std::string& s) {
  gchar* e = g_markup_escape_text(s.c_str(), -1);
  std::string out = e;
  g_free(e);
  return out;
}

// Fills only the first place where the key stands. A key the template lacks is passed over, as
// @ADDRESS@ and @CLASS@ are with the plain fallback template.
void Replace(std::string& text, const std::string& key, const std::string& value) {
  const size_t at = text.find(key);
  if (at != std::string::npos) text.replace(at, key.size(), value);
}

std::string Template() {
  RegisterResources();
  GError* error = nullptr;
  GBytes* bytes = g_resources_lookup_data((std::string(kResourcePrefix) + "/error.html").c_str(),
                                          G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (!bytes) {
    // A program built without its pages still says what failed, plainly.
    g_warning("error_page: the page template is not in the program's resources: %s", error->message);
    g_error_free(error);
    return "<!DOCTYPE html><title>@TITLE@</title><h1>@HEADING@</h1><p>@REASON@</p>@ACTIONS@@DANGER@";
  }
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string out(data, size);
  g_bytes_unref(bytes);
  return out;
}

}  // namespace

std::string ErrorPageHtml(const ErrorPage& page) {
  std::string html = Template();
  const bool stopped = page.kind == ErrorPageKind::Stopped;
  const bool downloading = page.kind == ErrorPageKind::Downloading;
  // Without a continue address there is no link to offer, so an Untrusted page then looks like an
  // ordinary failed load.
  const bool unsafe = page.kind == ErrorPageKind::Untrusted && !page.continueURI.empty();
  std::string title = stopped ? "Page stopped" : page.title;
  std::string heading = stopped ? "This page stopped" : page.title;
  std::string reason = stopped ? "The page stopped because " + page.reason +
                                     ". Choose Refresh in this pane's menu to load it again."
                               : page.reason;
  if (downloading) {
    title = "Downloading " + page.title;
    heading = page.title;
    reason = "This address leads to a file that cannot be shown here, so it is downloaded instead. "
             "The Downloads window (File, Downloads, or Ctrl+Shift+Y) shows where it goes.";
  }
  std::string actions;
  // Try Again makes no sense for these two: a stopped page points to Refresh, and retrying a
  // download would only fetch the file again.
  if (!stopped && !downloading) {
    actions = "<a class=\"button\" id=\"retry\" href=\"" + Escape(page.retryURI) + "\">Try Again</a>";
    if (page.canGoBack)
      actions += "<a class=\"button plain\" id=\"back\" href=\"javascript:history.back()\">Back</a>";
  }
  std::string danger;
  if (unsafe) {
    danger = "<p class=\"danger\">Only if you know why this happens and accept the risk: <a id=\"continue\" href=\"" +
             Escape(page.continueURI) + "\">Continue to " + Escape(page.host) +
             " (unsafe)</a>. This is allowed until the program closes and never remembered.</p>";
  }
  // From the last placeholder to the first: a text put in lies after every placeholder
  // still to fill, so nothing a page or address holds is taken for one.
  Replace(html, "@DANGER@", danger);
  // The actions and the danger text are markup built above with their parts already escaped, so
  // they go in as they are; escaping them here would show the tags as text.
  Replace(html, "@ACTIONS@", actions);
  Replace(html, "@ADDRESS@", Escape(page.address));
  Replace(html, "@REASON@", Escape(reason));
  Replace(html, "@HEADING@", Escape(heading));
  Replace(html, "@CLASS@", unsafe ? "unsafe" : "");
  Replace(html, "@TITLE@", Escape(title));
  return html;
}

}  // namespace zlv

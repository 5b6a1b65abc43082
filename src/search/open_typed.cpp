#include "search/open_typed.h"

#include <gio/gio.h>

#include "engine/address.h"
#include "engine/web_browser.h"
#include "options/internet_options.h"
#include "search/typed_words.h"

namespace zlv {
namespace {

// A name the local resolver does not know at once is searched for: the user waits no
// longer than this for the answer.
constexpr guint kLookupLimitMs = 1500;

void Search(WebBrowser& browser, const std::string& words) {
  browser.Navigate(SearchURI(SearchTemplate(InternetOptions::Get().Values()), words));
}

struct Lookup {
  WebBrowser* browser;
  std::string word;  // what was typed: opened, or searched for
  std::string host;  // the name looked up
  std::weak_ptr<void> alive;
  GCancellable* cancel = g_cancellable_new();
  guint timer = 0;
  bool answered = false;

  void Answer(bool resolves) {
    if (answered) return;
    answered = true;
    // Checked before the browser pointer is used, as the browser may be gone by now.
    if (alive.expired()) return;
    if (resolves)
      browser->Navigate(word);
    else
      Search(*browser, word);
  }
};

void Resolved(GObject* source, GAsyncResult* result, gpointer data) {
  auto* lookup = static_cast<Lookup*>(data);
  GError* error = nullptr;
  GList* addresses = g_resolver_lookup_by_name_finish(G_RESOLVER(source), result, &error);
  // GLib answers no for a number ("5" is not taken as 0.0.0.5): only a name it knows counts.
  const bool named = addresses != nullptr;
  if (addresses) g_resolver_free_addresses(addresses);
  const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  if (lookup->timer) g_source_remove(lookup->timer);
  if (!cancelled) lookup->Answer(named);
  g_object_unref(lookup->cancel);
  delete lookup;
}

}  // namespace

std::string DescribeTyped(const std::string& text) {
  const Typed typed = ClassifyTyped(text);
  if (typed.kind == TypedKind::Address) {
    // A password typed in the box is not said again beside it.
    const bool scheme = typed.text.find("://") != std::string::npos;
    const std::string shown = scheme ? WithoutPassword(typed.text) : WithoutPassword("x://" + typed.text).substr(4);
    return "Go to " + shown;
  }
  const EngineOptions& o = InternetOptions::Get().Values();
  std::string engine;
  for (const SearchEngineChoice& c : kSearchEngines)
    if (c.engine == o.search && o.search != SearchEngine::Own) engine = std::string(c.title) + " ";
  return "Search " + engine + "for \u201C" + typed.text + "\u201D";
}

void OpenTyped(WebBrowser& browser, const std::string& text, std::weak_ptr<void> alive) {
  const Typed typed = ClassifyTyped(text);
  switch (typed.kind) {
    case TypedKind::Address:
      browser.Navigate(typed.text);
      return;
    case TypedKind::Words:
      Search(browser, typed.text);
      return;
    case TypedKind::MaybeHost:
      break;
  }
  auto* lookup = new Lookup{&browser, typed.text, typed.host, std::move(alive)};
  lookup->timer = g_timeout_add(
      kLookupLimitMs,
      [](gpointer data) -> gboolean {
        auto* l = static_cast<Lookup*>(data);
        l->timer = 0;
        l->Answer(false);
        g_cancellable_cancel(l->cancel);  // Resolved frees it
        return G_SOURCE_REMOVE;
      },
      lookup);
  GResolver* resolver = g_resolver_get_default();
  g_resolver_lookup_by_name_async(resolver, typed.host.c_str(), lookup->cancel, Resolved, lookup);
  g_object_unref(resolver);
}

}  // namespace zlv

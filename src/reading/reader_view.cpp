/*
 * Switches a web view between a page and its reader version. Going in, it runs the Readability
 * source together with a short extraction script in the view, turns the returned object into an
 * Article, has HTML made of it and loads that under a reader address. Going out, it steps back in
 * the history or loads the address held inside the reader address. The evaluation is asynchronous,
 * so its state travels in a heap object that the callback owns.
 */
#include "reading/reader_view.h"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/own_world.h"
#include "engine/web_session.h"
#include "platform/resources.h"
#include "reading/reader_page.h"

namespace zlv {
namespace {


// Reads the script from the resources on the first call and keeps it for the run. A failed lookup
// is kept too, as "", which the caller takes as missing.
const std::string& Readability() {
  static const std::string source = [] {
    RegisterResources();
    GBytes* bytes = g_resources_lookup_data(kReadabilityResource, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) return std::string();
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data, size);
    g_bytes_unref(bytes);
    return text;
  }();
  return source;
}

// Runs on a copy of the document, which it may change freely; null for no article.
constexpr char kExtract[] = R"JS(
(() => {
  try {
    const article = new Readability(document.cloneNode(true)).parse();
    if (!article || !article.content || (article.textContent || '').trim().length < 200) return null;
    return {title: article.title || document.title || '', byline: article.byline || '',
            siteName: article.siteName || '', content: article.content, dir: article.dir || '',
            lang: article.lang || document.documentElement.lang || ''};
  } catch (e) {
    return null;
  }
})();
)JS";

// Reads one string property of a script object; a property that is absent or of another type gives
// "". Both the value and its text are owned here and must be released.
std::string Property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string out;
  if (value && jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    out = text ? text : "";
    g_free(text);
  }
  if (value) g_object_unref(value);
  return out;
}

}  // namespace

bool ShowsReaderView(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri && g_str_has_prefix(uri, (std::string(kReaderScheme) + ":").c_str());
}

void ToggleReaderView(WebKitWebView* view, bool dark, std::function<void(bool)> done) {
  if (ShowsReaderView(view)) {
    // The page it was made of stands before it; after a restart it may not.
    if (webkit_web_view_can_go_back(view)) {
      webkit_web_view_go_back(view);
    } else {
      // Skips the scheme and its colon, so what follows them in the reader address is loaded: for
      // a scheme of 6 letters, the text from the 8th character on.
      webkit_web_view_load_uri(view, webkit_web_view_get_uri(view) + std::string(kReaderScheme).size() + 1);
    }
    done(true);
    return;
  }
  const std::string& readability = Readability();
  if (readability.empty()) {
    g_warning("reader_view.cpp: %s is missing from the program's resources", kReadabilityResource);
    done(false);
    return;
  }
  struct Asked {
    GWeakRef view;
    bool dark;
    std::function<void(bool)> done;
  };
  // Freed by the callback, through its unique_ptr. The weak reference is set up only after the
  // allocation, as a GWeakRef must stay at one place in memory while in use.
  auto* asked = new Asked{{}, dark, std::move(done)};
  g_weak_ref_init(&asked->view, view);
  // The library comes first because the extraction uses its Readability class; the extraction
  // comes last because the script's last value is the result.
  const std::string script = readability + "\n" + kExtract;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), static_cast<gssize>(script.size()), kOwnWorld, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Asked> a(static_cast<Asked*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        std::optional<Article> article;
        // The script gives null when there is no article, when its trimmed text is under 200
        // characters or when it throws. Null is not an object, so all three end in done(false)
        // without an error.
        if (value && jsc_value_is_object(value)) {
          article = Article{Property(value, "title"), Property(value, "byline"), Property(value, "siteName"),
                            Property(value, "content"), Property(value, "dir"), Property(value, "lang")};
        } else if (error) {
          g_debug("reader_view.cpp: the article could not be read: %s", error->message);
        }
        if (value) g_object_unref(value);
        if (error) g_error_free(error);
        auto* v = static_cast<WebKitWebView*>(g_weak_ref_get(&a->view));
        // Cleared before the early return, since deleting Asked does not release the weak
        // reference by itself.
        g_weak_ref_clear(&a->view);
        if (!v) return;
        if (article && !article->content.empty()) {
          // An address of its own, so that the page keeps its place in the history before it.
          const char* uri = webkit_web_view_get_uri(v);
          const std::string reader = KeepReaderPage(uri ? uri : "", ReaderPageHtml(*article, a->dark));
          webkit_web_view_load_uri(v, reader.c_str());
          a->done(true);
        } else {
          a->done(false);
        }
        g_object_unref(v);
      },
      asked);
}

}  // namespace zlv

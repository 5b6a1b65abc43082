/*
 * Saves a view's page, and makes the context menu's download entries go through an action of its
 * own. SavePageAs asks for a place and hands the answer to SavePageTo, which lets the engine write
 * an archive or fetches the main resource's bytes and writes them through GIO. Those asynchronous
 * steps pass along one Saving object, which reports and deletes itself in Finish. OfferSaveAs
 * hooks a view's menu: OnContextMenu swaps the entries, and choosing one starts a download of the
 * address it carries.
 */
#include "downloads/save_page.h"

#include <functional>
#include <vector>

#include "downloads/download_names.h"
#include "downloads/save_chooser.h"
#include "engine/page_gestures.h"

namespace zlv {
namespace {

// The order matters: SavePageAs takes index 0 as the web archive and any other index as HTML only.
const std::vector<SaveFormat>& PageFormats() {
  static const std::vector<SaveFormat> formats = {
      {"Web Archive, single file (*.mhtml)", ".mhtml"},
      {"Web Page, HTML only (*.html)", ".html"},
  };
  return formats;
}

// The page's title as a file name without its extension; the address's last part when
// the page has no title.
std::string OfferedName(WebKitWebView* view) {
  const char* title = webkit_web_view_get_title(view);
  std::string base = title ? title : "";
  // Slashes become dashes, so that a title such as "A/B" stays one name, "A-B", instead of looking
  // like a path.
  for (char& c : base)
    if (c == '/' || c == '\\') c = '-';
  if (base.find_first_not_of(" \t") == std::string::npos) {
    const char* uri = webkit_web_view_get_uri(view);
    base = SafeFileName(uri ? uri : "");
    // "index.html" is cut to "index". A dot in first place is kept, as cutting there would leave
    // nothing.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
  }
  // The name goes through SafeFileName with a temporary two-character ending, which the next line
  // cuts off again. This relies on SafeFileName leaving that ending in place.
  std::string name = SafeFileName(base + ".x");
  return name.substr(0, name.size() - 2);
}

// Owns one reference to the view and one to the file, so both outlast the asynchronous work. It
// must be made with new, because Finish deletes it.
struct Saving {
  WebKitWebView* view;
  GFile* file;
  std::function<void(const std::string&)> done;
  ~Saving() {
    g_object_unref(view);
    g_object_unref(file);
  }
  // Takes over the error, which may be null for success. The callback runs before the error is
  // freed, and nothing may touch the object after this call.
  void Finish(GError* error) {
    if (error) g_warning("save_page: %s could not be saved: %s", g_file_peek_path(file), error->message);
    if (done) done(error ? error->message : "");
    if (error) g_error_free(error);
    delete this;
  }
};

struct SaveEntry {
  WebKitContextMenuAction stock;
  const char* label;
};
// The underscore in a label marks its mnemonic letter. Menu items whose stock action is not in
// this table are left as the engine made them.
const SaveEntry kSaveEntries[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, "Save _Image As..."},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, "Save Lin_k As..."},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, "Save _Video As..."},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, "Save A_udio As..."},
};

const char* AddressFor(WebKitContextMenuAction stock, WebKitHitTestResult* hit) {
  switch (stock) {
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK: return webkit_hit_test_result_get_image_uri(hit);
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK: return webkit_hit_test_result_get_link_uri(hit);
    // Video and audio share this case, as the hit test has a single media address for both.
    default: return webkit_hit_test_result_get_media_uri(hit);
  }
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult* hit, gpointer action) {
  for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
    WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
    const WebKitContextMenuAction stock = webkit_context_menu_item_get_stock_action(item);
    for (const SaveEntry& e : kSaveEntries) {
      if (stock != e.stock) continue;
      const char* uri = AddressFor(stock, hit);
      // Without an address the engine's own item stays in the menu.
      if (!uri) break;
      // One item goes out and one comes in at the same index, so the count and the positions still
      // to be visited do not shift.
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(
          menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), e.label, g_variant_new_string(uri)),
          static_cast<gint>(i));
      break;
    }
  }
  return FALSE;
}

}  // namespace

// The callback usually runs later from the main loop, but for HTML in a view without a main
// resource it runs before this function returns.
void SavePageTo(WebKitWebView* view, const std::string& path, PageFormat format,
                std::function<void(const std::string& error)> done) {
  auto* s = new Saving{WEBKIT_WEB_VIEW(g_object_ref(view)), g_file_new_for_path(path.c_str()), std::move(done)};
  if (format == PageFormat::WebArchive) {
    webkit_web_view_save_to_file(view, s->file, WEBKIT_SAVE_MODE_MHTML, nullptr,
                                 +[](GObject* source, GAsyncResult* result, gpointer data) {
                                   GError* error = nullptr;
                                   webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(source), result, &error);
                                   static_cast<Saving*>(data)->Finish(error);
                                 },
                                 s);
    return;
  }
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
  if (!resource) {
    // Finish frees the error and deletes s, so returning straight away is required.
    s->Finish(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "the pane holds no page"));
    return;
  }
  webkit_web_resource_get_data(
      resource, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* s = static_cast<Saving*>(data);
        GError* error = nullptr;
        gsize length = 0;
        guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, &error);
        // No bytes means the fetch failed, and the error goes to Finish without the target file
        // being touched.
        if (!bytes) return s->Finish(error);
        // The GBytes takes over the buffer, which therefore is not freed separately. The write
        // holds its own reference, so this one can be dropped as soon as the write has been
        // started.
        GBytes* contents = g_bytes_new_take(bytes, length);
        g_file_replace_contents_bytes_async(
            s->file, contents, nullptr, FALSE, G_FILE_CREATE_REPLACE_DESTINATION, nullptr,
            +[](GObject* file, GAsyncResult* result, gpointer data) {
              GError* error = nullptr;
              g_file_replace_contents_finish(G_FILE(file), result, nullptr, &error);
              static_cast<Saving*>(data)->Finish(error);
            },
            s);
        g_bytes_unref(contents);
      },
      s);
}

void SavePageAs(WebKitWebView* view) {
  // Keeps the view alive while the chooser is open; the callback releases it whether or not a
  // place was chosen.
  g_object_ref(view);
  ChooseSavePlace(WindowOf(GTK_WIDGET(view)), "Save Page As", OfferedName(view), PageFormats(),
                  [view](std::optional<SavePlace> place) {
                    // No callback is passed on, so a failed save shows up just as the warning
                    // logged in Finish.
                    if (place)
                      SavePageTo(view, place->path, place->format == 0 ? PageFormat::WebArchive : PageFormat::HtmlOnly,
                                 nullptr);
                    g_object_unref(view);
                  });
}

void OfferSaveAs(WebKitWebView* view) {
  GSimpleAction* action = g_simple_action_new("save-as", G_VARIANT_TYPE_STRING);
  g_signal_connect(action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* parameter, gpointer view) {
                     if (!parameter) return;
                     const std::string uri = g_variant_get_string(parameter, nullptr);
                     auto* v = WEBKIT_WEB_VIEW(view);
                     // Noted before the download is started, so the note is already there when the
                     // engine begins to handle it.
                     NoteUserSavesAs(v, uri);
                     // The call returns a reference of the caller's own, which is not needed here
                     // and is given back at once.
                     if (WebKitDownload* d = webkit_web_view_download_uri(v, uri.c_str())) g_object_unref(d);
                   }),
                   view);
  // The menu holds the action while it is open; the view holds it for its life.
  g_object_set_data_full(G_OBJECT(view), "zelvane-save-as-action", action, g_object_unref);
  g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), action);
}

}  // namespace zlv

/*
 * Prints a web view's page into a temporary PDF and shows that PDF's pages as pictures in a
 * scrolling window. The constructor builds the widgets, makes a folder and starts the print. The
 * callback then runs Show, which either writes the failure into the label or renders the sheets
 * and enables the Print button. That button prints from the web view itself, held weakly, and not
 * from the PDF. The destructor removes the file and the folder.
 */
#include "reading/print_preview.h"

#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <gtkmm/picture.h>
#include <poppler.h>

#include <cmath>

#include "engine/page_print.h"
#include "platform/accessible.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

// A sheet's width on screen, in pixels: large enough to read a page's headings.
constexpr int kSheetWidth = 520;

// Holds the window between calls, since no caller owns it; null when no preview is kept.
std::unique_ptr<frmPrintPreview>& Shown() {
  static std::unique_ptr<frmPrintPreview> shown;
  return shown;
}

// One page of the PDF drawn white, at the sheet's width.
Glib::RefPtr<Gdk::Texture> Sheet(PopplerPage* page) {
  // The page's height follows from its width: a page of 595 by 842 points gets the scale 520 / 595
  // = 0.874 and a height of 735.9, rounded up to 736 so that the last row is not cut off.
  double width = 0, height = 0;
  poppler_page_get_size(page, &width, &height);
  if (width <= 0 || height <= 0) return {};
  const double scale = kSheetWidth / width;
  const int w = kSheetWidth, h = static_cast<int>(std::ceil(height * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  poppler_page_render_for_printing(page, cr);
  cairo_destroy(cr);
  // Drawing still pending must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // g_bytes_new copies the pixels, so the surface can be destroyed before the texture is made. The
  // stride, not the width, gives the length of a row, as Cairo may pad rows.
  GBytes* bytes = g_bytes_new(cairo_image_surface_get_data(surface), static_cast<gsize>(stride) * h);
  cairo_surface_destroy(surface);
  // Cairo's ARGB32 is the toolkit's default memory format.
  GdkTexture* texture = gdk_memory_texture_new(w, h, GDK_MEMORY_DEFAULT, bytes, static_cast<gsize>(stride));
  // The texture holds its own reference to the bytes, and wrap takes over the one reference to the
  // texture, so neither is released again.
  g_bytes_unref(bytes);
  return Glib::wrap(texture);
}

}  // namespace

frmPrintPreview::frmPrintPreview(WebKitWebView* view) {
  // The page's view can go away while the preview is open, so the preview must not keep it alive
  // or hold a bare pointer to it.
  g_weak_ref_init(&view_, view);
  set_title("Print Preview");
  set_name("frmPrintPreview");
  if (auto* root = GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(view)))) gtk_window_set_transient_for(gobj(), root);
  set_default_size(kSheetWidth + 80, 720);
  frame_.set_margin(12);
  state_.set_text("Preparing the preview...");
  state_.set_xalign(0);
  frame_.append(state_);
  sheets_.set_halign(Gtk::Align::CENTER);
  scroll_.set_child(sheets_);
  scroll_.set_vexpand(true);
  scroll_.set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::AUTOMATIC);
  SetAccessibleName(scroll_, "The pages as they will be printed");
  frame_.append(scroll_);
  print_.set_label("_Print...");
  print_.set_use_underline(true);
  // Stays off until Show has counted at least one page, so after a failure only Close can be used.
  print_.set_sensitive(false);
  close_.set_label("_Close");
  close_.set_use_underline(true);
  buttons_.set_halign(Gtk::Align::END);
  buttons_.append(print_);
  buttons_.append(close_);
  frame_.append(buttons_);
  set_child(frame_);
  print_.signal_clicked().connect([this] {
    // g_weak_ref_get gives a strong reference or null: the view lives through PrintPage, and the
    // reference must be given back afterwards.
    if (auto* v = static_cast<WebKitWebView*>(g_weak_ref_get(&view_))) {
      PrintPage(v);
      g_object_unref(v);
    }
    close();
  });
  close_.signal_clicked().connect([this] { close(); });
  OurWindow(*this);

  gchar* folder = g_dir_make_tmp("zelvane-preview-XXXXXX", nullptr);
  // An empty folder_ stands for "none made"; the destructor tests for it before removing anything.
  folder_ = folder ? folder : "";
  g_free(folder);
  if (folder_.empty()) {
    Show("The preview could not be made: no temporary folder.");
    return;
  }
  pdf_ = folder_ + "/preview.pdf";
  // The callback holds only a weak pointer to alive_, which goes with the window, so a result that
  // comes after the window is gone is dropped before `this` is used.
  PrintPageToPdf(view, pdf_, [this, alive = std::weak_ptr<bool>(alive_)](const std::string& failure) {
    if (alive.lock()) Show(failure);
  });
}

frmPrintPreview::~frmPrintPreview() {
  *alive_ = false;
  g_weak_ref_clear(&view_);
  // The file goes first, because g_rmdir removes only an empty folder.
  if (!pdf_.empty()) g_remove(pdf_.c_str());
  if (!folder_.empty()) g_rmdir(folder_.c_str());
}

void frmPrintPreview::Show(const std::string& failure) {
  if (!failure.empty()) {
    state_.set_text("The preview could not be made: " + failure);
    return;
  }
  gchar* uri = g_filename_to_uri(pdf_.c_str(), nullptr, nullptr);
  GError* error = nullptr;
  PopplerDocument* document = uri ? poppler_document_new_from_file(uri, nullptr, &error) : nullptr;
  g_free(uri);
  if (!document) {
    state_.set_text(std::string("The preview could not be made: ") + (error ? error->message : "no pages"));
    if (error) g_error_free(error);
    return;
  }
  // Counts the document's pages, so one that cannot be drawn is left out of the sheets but still
  // counts in the total and in the numbering.
  pages_ = poppler_document_get_n_pages(document);
  for (int i = 0; i < pages_; ++i) {
    PopplerPage* page = poppler_document_get_page(document, i);
    if (!page) continue;
    if (auto texture = Sheet(page)) {
      auto* sheet = Gtk::make_managed<Gtk::Picture>(texture);
      // Keeps each picture at its full size, so that the window scrolls instead of squeezing the
      // sheets.
      sheet->set_can_shrink(false);
      sheet->add_css_class("zlv-sheet");
      SetAccessibleName(*sheet, "Page " + std::to_string(i + 1) + " of " + std::to_string(pages_));
      sheets_.append(*sheet);
    }
    g_object_unref(page);
  }
  g_object_unref(document);
  state_.set_text(pages_ == 1 ? "1 page" : std::to_string(pages_) + " pages");
  print_.set_sensitive(pages_ > 0);
  print_.grab_focus();
}

void ShowPrintPreview(WebKitWebView* view) {
  auto& shown = Shown();
  if (shown) shown->close();
  shown = std::make_unique<frmPrintPreview>(view);
  shown->signal_close_request().connect(
      [] {
        // Gone after the close, not inside its own handler.
        Glib::signal_idle().connect_once([] { Shown().reset(); });
        return false;
      },
      false);
  shown->present();
}

frmPrintPreview* ShownPrintPreview() { return Shown().get(); }

}  // namespace zlv

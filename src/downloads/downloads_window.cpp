#include "downloads/downloads_window.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/separator.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <sys/stat.h>

#include "downloads/download_names.h"
#include "downloads/downloads.h"
#include "platform/accessible.h"
#include "platform/window_frame.h"
#include "platform/x11_window.h"
#include "platform/our_window.h"

namespace zlv {

struct DownloadsWindow::Row {
  Gtk::Box box{Gtk::Orientation::VERTICAL, 4};
  Gtk::Label name, status;
  Gtk::ProgressBar progress;
  Gtk::Box buttons{Gtk::Orientation::HORIZONTAL, 6};
  Gtk::Button cancel{"Cancel"}, folder{"Open Folder"};
  // Empty until OnCreated stores the path; while it is empty, the folder button's handler falls
  // back to DownloadFolder().
  std::string destination;
  // Set by the first of OnFinished and SetFailed to arrive; after that, progress and further
  // results are ignored.
  bool done = false;
  bool runs = false;  // the desktop would run it when opened
};

namespace {

// Wide enough for a name and its status at any font size; a longer one wraps rather
// than being cut.
constexpr int kTextChars = 44, kTextMaxChars = 64;
// Lines of text the list has room for before it scrolls.
constexpr int kRowsShown = 14;

void WrapText(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_wrap(true);
  label.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  label.set_width_chars(kTextChars);
  label.set_max_width_chars(kTextMaxChars);
}

// GLib counts in units of 1000, so 1500000 comes out as 1.5 MB. The C string is newly allocated,
// hence the copy and the g_free.
std::string Size(guint64 bytes) {
  gchar* s = g_format_size(bytes);
  std::string out = s;
  g_free(s);
  return out;
}

// "/home/u/a.pdf" gives "/home/u"; a path without a slash gives ".".
std::string FolderOf(const std::string& path) {
  gchar* dir = g_path_get_dirname(path.c_str());
  std::string out = dir;
  g_free(dir);
  return out;
}

}  // namespace

DownloadsWindow& DownloadsWindow::Get() {
  static DownloadsWindow* window = new DownloadsWindow();  // lives as long as the program
  return *window;
}

void DownloadsWindow::Listen() {
  // The connecting happens in the initialiser of a static, so a second call to Listen adds no
  // second pair of handlers.
  static const bool listening = [] {
    signal_download_placed().connect([](WebKitDownload* d, const std::string& name) { Get().Add(d, name); });
    signal_download_failed().connect([](WebKitDownload* d, const std::string& why) { Get().SetFailed(d, why); });
    return true;
  }();
  (void)listening;
}

DownloadsWindow::DownloadsWindow() {
  set_name("Downloads");
  set_title("Downloads");
  set_icon_name("zelvane");
  set_hide_on_close(true);
  OurWindow(*this);
  CentreOverOwner(*this);
  list_.set_margin(10);
  list_.set_spacing(8);
  SetAccessibleRole(list_, Gtk::Accessible::Role::LIST);
  SetAccessibleName(list_, "Downloads");
  empty_.set_name("DownloadsEmpty");
  WrapText(empty_);
  empty_.set_justify(Gtk::Justification::CENTER);
  empty_.set_xalign(0.5);
  empty_.set_vexpand(true);
  list_.append(empty_);
  // As tall as its rows, up to the screen's room; a longer list scrolls.
  scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
  scroll_.set_propagate_natural_width(true);
  scroll_.set_propagate_natural_height(true);
  scroll_.set_vexpand(true);
  scroll_.set_child(list_);
  SetAccessibleName(scroll_, "Downloads list");
  close_.set_name("DownloadsClose");
  close_.set_halign(Gtk::Align::END);
  close_.set_margin(10);
  close_.signal_clicked().connect([this] { close(); });
  outer_.append(scroll_);
  outer_.append(*Gtk::make_managed<Gtk::Separator>());
  outer_.append(close_);
  set_child(outer_);
  set_default_widget(close_);
  signal_show().connect([this] { FitWorkArea(); });
}

void DownloadsWindow::FitWorkArea() {
  // Room for a few rows at the font in use, opening before the first row is there.
  const Pango::FontMetrics metrics = get_pango_context()->get_metrics(get_pango_context()->get_font_description());
  const int line = (metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
  int height = kRowsShown * line;
  if (const auto area = WorkAreaAt(*this, std::nullopt)) {
    // Room for the Close button, the frame and the window manager's caption.
    const int room = static_cast<int>(area->height / 15) - 4 * line - 80;
    const int across = static_cast<int>(area->width / 15) - 40;
    if (room > 0) {
      scroll_.set_max_content_height(room);
      height = std::min(height, room);
    }
    if (across > 0) scroll_.set_max_content_width(across);
  }
  scroll_.set_min_content_height(height);
}

void DownloadsWindow::Add(WebKitDownload* download, const std::string& name) {
  if (rows_.count(download)) return;
  auto* row = new Row();
  g_object_ref(download);
  rows_[download] = row;
  empty_.set_visible(false);
  row->runs = RunsWhenOpened(name);
  // Marked, so the user knows opening it would run it.
  row->name.set_text(row->runs ? "\u26A0 " + name : name);
  if (row->runs) row->name.set_tooltip_text("Opening this file may run it as a program");
  WrapText(row->name);
  // Bold at the size of the desktop's font: the heading style keeps a small size of its own.
  auto bold = Pango::AttrList();
  auto weight = Pango::Attribute::create_attr_weight(Pango::Weight::BOLD);
  bold.insert(weight);
  row->name.set_attributes(bold);
  // In the text's own colour: a dimmed status is too faint to read.
  WrapText(row->status);
  row->status.set_text("Starting\u2026");
  SetAccessibleRole(row->box, Gtk::Accessible::Role::LIST_ITEM);
  SetAccessibleName(row->box, name);
  row->buttons.set_halign(Gtk::Align::END);
  row->buttons.append(row->cancel);
  row->buttons.append(row->folder);
  row->folder.set_sensitive(false);
  row->box.append(row->name);
  row->box.append(row->progress);
  row->box.append(row->status);
  row->box.append(row->buttons);
  if (rows_.size() > 1) list_.append(*Gtk::make_managed<Gtk::Separator>());
  list_.append(row->box);

  row->cancel.signal_clicked().connect([download] { webkit_download_cancel(download); });
  row->folder.signal_clicked().connect([this, row] {
    const std::string folder = row->destination.empty() ? DownloadFolder() : FolderOf(row->destination);
    gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
    if (uri) g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, nullptr, nullptr);
    g_free(uri);
  });
  g_signal_connect(download, "notify::estimated-progress", G_CALLBACK(OnProgress), this);
  g_signal_connect(download, "created-destination", G_CALLBACK(OnCreated), this);
  g_signal_connect(download, "finished", G_CALLBACK(OnFinished), this);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), this);
  // Opened over the window whose page started the download, leaving the keyboard where
  // the user is typing.
  if (!get_visible()) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    GtkRoot* root = view ? gtk_widget_get_root(GTK_WIDGET(view)) : nullptr;
    if (root && GTK_IS_WINDOW(root) && GTK_WINDOW(root) != gobj())
      gtk_window_set_transient_for(gobj(), GTK_WINDOW(root));
    ShowWithoutFocus(*this);
  }
}

std::string DownloadsWindow::NameOf(WebKitDownload* download) const {
  auto it = rows_.find(download);
  return it == rows_.end() ? "" : std::string(it->second->name.get_text());
}

std::string DownloadsWindow::StatusOf(WebKitDownload* download) const {
  auto it = rows_.find(download);
  return it == rows_.end() ? "" : std::string(it->second->status.get_text());
}

void DownloadsWindow::OnCreated(WebKitDownload* download, gchar* destination, gpointer self) {
  auto* w = static_cast<DownloadsWindow*>(self);
  Row* row = w->rows_.at(download);
  row->destination = destination ? destination : "";
  row->folder.set_sensitive(true);
  row->status.set_text("Saving in " + FolderOf(row->destination));
}

void DownloadsWindow::OnProgress(GObject* object, GParamSpec*, gpointer self) {
  auto* download = WEBKIT_DOWNLOAD(object);
  Row* row = static_cast<DownloadsWindow*>(self)->rows_.at(download);
  // Progress reported after the end must not replace the final status text.
  if (row->done) return;
  row->progress.set_fraction(webkit_download_get_estimated_progress(download));
  row->status.set_text(Size(webkit_download_get_received_data_length(download)) + ", saving in " +
                       FolderOf(row->destination));
}

void DownloadsWindow::OnFinished(WebKitDownload* download, gpointer self) {
  Row* row = static_cast<DownloadsWindow*>(self)->rows_.at(download);
  if (row->done) return;  // a failure is followed by "finished" too
  row->done = true;
  // Whatever mode the engine gave the file, nothing in it may run by a double click.
  GStatBuf st;
  // Masking with 0666 keeps the read and write bits: 0755 becomes 0644 and 0700 becomes 0600. A
  // file that cannot be examined is skipped, and a failed change is logged without altering the
  // row's result.
  if (!row->destination.empty() && g_stat(row->destination.c_str(), &st) == 0 && (st.st_mode & 0111) &&
      g_chmod(row->destination.c_str(), st.st_mode & 0666) != 0)
    g_warning("downloads_window: cannot take the execute bits off %s", row->destination.c_str());
  row->progress.set_fraction(1.0);
  row->status.set_text("Done, " + Size(webkit_download_get_received_data_length(download)) + ", in " +
                       FolderOf(row->destination));
  // The status text names just the folder, so the full path is given as the tooltip.
  row->status.set_tooltip_text(row->destination);
  row->progress.set_visible(false);
  row->cancel.set_visible(false);
}

void DownloadsWindow::OnFailed(WebKitDownload* download, GError* error, gpointer self) {
  // A cancel arrives as an error like any other and is told apart by its domain and code.
  const bool cancelled = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  static_cast<DownloadsWindow*>(self)->SetFailed(download, cancelled ? "Cancelled" : std::string("Failed: ") +
                                                                                       error->message);
}

void DownloadsWindow::SetFailed(WebKitDownload* download, const std::string& why) {
  auto it = rows_.find(download);
  // Called from signal_download_failed as well as from OnFailed, so the download may have no row,
  // or one that has already ended; both are ignored.
  if (it == rows_.end() || it->second->done) return;
  Row* row = it->second;
  row->done = true;
  row->status.set_text(why);
  row->progress.set_visible(false);
  row->cancel.set_visible(false);
}

}  // namespace zlv

/*
 * Asks the user for a place and a format through GTK's save dialog and hands the answer to a
 * callback. ChooseSavePlace builds the dialog together with a heap-allocated Question that its
 * handlers share, and returns once the dialog is presented. A response, or the dialog becoming
 * hidden, leads to Answer, which passes on the first result and lets an idle callback destroy the
 * dialog and the Question.
 */
#include "downloads/save_chooser.h"

#include <giomm/file.h>
#include <glibmm/main.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/filefilter.h>

#include <memory>

#include "downloads/downloads.h"

namespace zlv {
namespace {

struct Question {
  Gtk::FileChooserDialog* dialog = nullptr;  // the toolkit's own, not a derived type
  std::vector<SaveFormat> formats;
  // filters[i] is made from formats[i], so one index serves both and is what SavePlace::format
  // reports.
  std::vector<Glib::RefPtr<Gtk::FileFilter>> filters;
  std::function<void(std::optional<SavePlace>)> done;
  bool answered = false;
};

// From ".mhtml" to ".html", "page.mhtml" becomes "page.html", while "notes.txt" stays as it is
// because it does not end in the old extension. The comparison is case-sensitive.
std::string WithExtension(const std::string& name, const std::string& from, const std::string& to) {
  if (name.size() >= from.size() && name.compare(name.size() - from.size(), from.size(), from) == 0)
    return name.substr(0, name.size() - from.size()) + to;
  return name;
}

void Answer(Question* q, std::optional<SavePlace> place) {
  if (q->answered) return;
  // Set before hide(), because hiding fires the visibility handler, which calls Answer again with
  // no place; that inner call must find the question answered.
  q->answered = true;
  auto done = std::move(q->done);
  q->dialog->hide();
  // The dialog is still inside its own signal: it goes once that has returned.
  Glib::signal_idle().connect_once([q] {
    gtk_window_destroy(GTK_WINDOW(q->dialog->gobj()));
    delete q;
  });
  if (done) done(std::move(place));
}

}  // namespace

Gtk::Window* WindowOf(GtkWidget* widget) {
  GtkRoot* root = widget ? gtk_widget_get_root(widget) : nullptr;
  return root && GTK_IS_WINDOW(root) ? Glib::wrap(GTK_WINDOW(root)) : nullptr;
}

void ChooseSavePlace(Gtk::Window* owner, const std::string& title, const std::string& name,
                     const std::vector<SaveFormat>& formats, std::function<void(std::optional<SavePlace>)> done) {
  auto* q = new Question;
  q->formats = formats;
  q->done = std::move(done);
  q->dialog = Glib::wrap(GTK_FILE_CHOOSER_DIALOG(gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr)));
  Gtk::FileChooserDialog& d = *q->dialog;
  d.set_name("SaveDialog");
  if (owner) d.set_transient_for(*owner);
  d.set_modal(true);
  // Closing hides the dialog instead of destroying it, so q->dialog stays usable until the idle in
  // Answer.
  d.set_hide_on_close(true);
  d.add_button("_Cancel", Gtk::ResponseType::CANCEL);
  d.add_button("_Save", Gtk::ResponseType::ACCEPT);
  d.set_default_response(Gtk::ResponseType::ACCEPT);
  for (const SaveFormat& f : formats) {
    auto filter = Gtk::FileFilter::create();
    filter->set_name(f.description);
    // add_suffix wants the suffix without its dot, so ".mhtml" is passed as "mhtml". An empty or
    // one-character extension gets a filter that matches every file.
    if (f.extension.size() > 1)
      filter->add_suffix(f.extension.substr(f.extension[0] == '.' ? 1 : 0));
    else
      filter->add_pattern("*");
    d.add_filter(filter);
    q->filters.push_back(filter);
  }
  // Chosen before the change handler is connected, so the handler's starting index 0 agrees with
  // the filter and with the extension offered below.
  if (!q->filters.empty()) d.set_filter(q->filters.front());
  try {
    d.set_current_folder(Gio::File::create_for_path(DownloadFolder()));
  } catch (const Glib::Error& e) {
    g_warning("save_chooser: the download folder cannot be shown: %s", e.what());
  }
  d.set_current_name(name + (formats.empty() ? "" : formats.front().extension));

  // Another format: the name typed so far takes its extension.
  auto shown = std::make_shared<size_t>(0);
  d.property_filter().signal_changed().connect([q, shown] {
    const auto filter = q->dialog->get_filter();
    for (size_t i = 0; i < q->filters.size(); ++i) {
      // Nothing is rewritten when the filter is the one already applied; otherwise the extension
      // of format *shown is swapped for that of format i.
      if (q->filters[i] != filter || i == *shown) continue;
      const std::string typed = q->dialog->get_current_name();
      q->dialog->set_current_name(WithExtension(typed, q->formats[*shown].extension, q->formats[i].extension));
      *shown = i;
    }
  });
  d.signal_response().connect([q](int response) {
    if (response != Gtk::ResponseType::ACCEPT) return Answer(q, std::nullopt);
    const auto file = q->dialog->get_file();
    // A location without a local path cannot be put into SavePlace and counts as a cancel.
    if (!file || file->get_path().empty()) return Answer(q, std::nullopt);
    // Format 0 stands unless the current filter is one of those offered.
    SavePlace place{file->get_path(), 0};
    const auto filter = q->dialog->get_filter();
    for (size_t i = 0; i < q->filters.size(); ++i)
      if (q->filters[i] == filter) place.format = i;
    Answer(q, place);
  });
  // Hidden some other way (with the main window): a cancel.
  d.property_visible().signal_changed().connect([q] {
    if (!q->dialog->get_visible()) Answer(q, std::nullopt);
  });
  d.present();
}

}  // namespace zlv

#include "panes/frm_source.h"

#include <glib.h>
#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include "mainwindow/frm_main.h"
#include "settings/module1.h"

namespace zlv {

frmSource::frmSource() {
  set_title("View Source Code");
  set_icon_name("source");
  set_default_size(4680 / 15, 3195 / 15);
  set_hide_on_close(true);
  txtSource.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
  txtSource.set_editable(true);
  txtSource.set_monospace(false);
  // Shown as text only: the markup is never rendered or run. The text box takes UTF-8
  // alone, so anything else is mended rather than dropped.
  gchar* text = g_utf8_make_valid(SourceHTML.data(), static_cast<gssize>(SourceHTML.size()));
  txtSource.get_buffer()->set_text(text);
  g_free(text);
  scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::ALWAYS);
  scroller_.set_child(txtSource);
  set_child(scroller_);
}

void frmMain::ViewSource_Click(Pane p) {
  // The read is asynchronous: the window opens when the text arrives, or empty when
  // there was nothing to read.
  Controls(p).WB->ReadSource([this](std::optional<std::string> html) {
    // A read that ends after the main window has closed opens nothing.
    if (unloaded_once_) return;
    SourceHTML = html.value_or("");
    sourceWindow.reset();
    sourceWindow = std::make_unique<frmSource>();
    frmSource* opened = sourceWindow.get();
    opened->signal_close_request().connect(
        [this, opened] {
          // Discarded once its own close has finished. The reset is tied to this window:
          // if a later View Source has replaced it meanwhile, the reset goes with it and
          // cannot discard the new window.
          Glib::signal_idle().connect_once(sigc::track_object([this] { sourceWindow.reset(); }, *opened));
          return false;
        },
        false);
    opened->present();
  });
}

}  // namespace zlv

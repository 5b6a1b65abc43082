#include <glibmm/main.h>
#include "panes/frm_source.h"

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
  // Shown as text only: the markup is never rendered or run.
  txtSource.get_buffer()->set_text(SourceHTML);
  scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::ALWAYS);
  scroller_.set_child(txtSource);
  set_child(scroller_);
}

void frmMain::ViewSource_Click(Pane p) {
  // The read is asynchronous: the window opens when the text arrives, or empty when
  // there was nothing to read.
  Controls(p).WB->ReadSource([this](std::optional<std::string> html) {
    SourceHTML = html.value_or("");
    sourceWindow.reset();
    sourceWindow = std::make_unique<frmSource>();
    sourceWindow->signal_close_request().connect(
        [this] {
          Glib::signal_idle().connect_once([this] { sourceWindow.reset(); });
          return false;
        },
        false);
    sourceWindow->present();
  });
}

}  // namespace zlv

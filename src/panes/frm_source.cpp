#include "panes/frm_source.h"

#include <glib.h>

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

}  // namespace zlv

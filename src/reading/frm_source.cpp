#include "reading/frm_source.h"

#include <glib.h>
#include <gtkmm/shortcutcontroller.h>

#include "platform/accessible.h"
#include "reading/caret_browsing.h"
#include "platform/our_window.h"

namespace zlv {

frmSource::frmSource(const std::string& html) {
  set_name("frmSource");
  set_title("View Source Code");
  set_icon_name("source");
  set_default_size(4680 / 15, 3195 / 15);
  set_hide_on_close(true);
  txtSource.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
  txtSource.set_editable(true);
  SetAccessibleName(txtSource, "Page source");
  txtSource.set_monospace(false);
  // Shown as text only: the markup is never rendered or run. The text box takes UTF-8
  // alone, so anything else is mended rather than dropped.
  gchar* text = g_utf8_make_valid(html.data(), static_cast<gssize>(html.size()));
  auto buffer = txtSource.get_buffer();
  buffer->set_text(text);
  g_free(text);
  // A wrap inside a word must not show a hyphen the text does not have: the whole text,
  // and whatever is typed into it later, is set without hyphenation.
  auto plain = buffer->create_tag(kNoHyphensTag);
  plain->property_insert_hyphens() = false;
  buffer->apply_tag(plain, buffer->begin(), buffer->end());
  // The handler reaches the buffer through the iterator: holding it would keep the
  // buffer, and all its text, alive after the window has gone.
  buffer->signal_insert().connect(
      [](const Gtk::TextBuffer::iterator& end, const Glib::ustring& inserted, int) {
        auto start = end;
        start.backward_chars(static_cast<int>(inserted.size()));
        end.get_buffer()->apply_tag_by_name(kNoHyphensTag, start, end);
      },
      true);
  // The text keeps clear of the window's edges, as a page's text does.
  txtSource.set_left_margin(8);
  txtSource.set_right_margin(8);
  txtSource.set_top_margin(6);
  txtSource.set_bottom_margin(6);
  scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::ALWAYS);
  scroller_.set_child(txtSource);
  scroller_.set_vexpand(true);
  frame_.append(scroller_);
  cmdClose.set_halign(Gtk::Align::END);
  cmdClose.set_margin(8);
  cmdClose.signal_clicked().connect([this] { close(); });
  frame_.append(cmdClose);
  set_child(frame_);
  // F7 is the program's, here as in the main window: the text box's own binding would
  // hide its cursor.
  auto keys = Gtk::ShortcutController::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->add_shortcut(CaretBrowsingShortcut(*this));
  add_controller(keys);
  OurWindow(*this);
}

}  // namespace zlv

#include "safety/page_prompt.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>

#include "platform/x11_window.h"

namespace zlv {
namespace {

struct Options {
  bool quiet = false;  // the page asks: offer "no more", keep the focus where it is
};

PagePromptNote Ask(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                   const std::string& no, Options options, std::function<void(bool, bool)> answer) {
  auto* w = new Gtk::Window();
  w->set_name("PagePrompt");
  w->set_title(title);
  w->set_resizable(false);
  w->set_default_size(380, -1);
  w->set_hide_on_close(true);
  if (near) {
    if (auto* root = dynamic_cast<Gtk::Window*>(near->get_root())) w->set_transient_for(*root);
  }
  auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
  outer->set_margin(16);
  auto* label = Gtk::make_managed<Gtk::Label>(question);
  label->set_wrap(true);
  label->set_max_width_chars(48);
  label->set_xalign(0);
  auto* note = Gtk::make_managed<Gtk::Label>();
  note->set_name("PagePromptNote");
  note->set_wrap(true);
  note->set_xalign(0);
  note->add_css_class("dim-label");
  note->set_visible(false);
  auto* noMore = Gtk::make_managed<Gtk::CheckButton>("Don't allow more from this page");
  noMore->set_name("PagePromptNoMore");
  noMore->set_visible(options.quiet);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
  row->set_halign(Gtk::Align::END);
  auto* yesButton = Gtk::make_managed<Gtk::Button>(yes);
  auto* noButton = Gtk::make_managed<Gtk::Button>(no);
  yesButton->set_name("PagePromptYes");
  noButton->set_name("PagePromptNo");
  for (auto* b : {yesButton, noButton}) b->set_size_request(90, -1);
  row->append(*yesButton);
  row->append(*noButton);
  outer->append(*label);
  outer->append(*note);
  outer->append(*noMore);
  outer->append(*row);
  w->set_child(*outer);

  // The safe answer is the one a stray Enter gives.
  auto given = std::make_shared<bool>(false);
  auto finish = [w, given, noMore, answer = std::move(answer)](bool yesAnswer) {
    if (*given) return;
    *given = true;
    const bool more = noMore->get_active();
    w->hide();
    answer(yesAnswer, more);
    Glib::signal_idle().connect_once([w] { delete w; });
  };
  yesButton->signal_clicked().connect([finish] { finish(true); });
  noButton->signal_clicked().connect([finish] { finish(false); });
  w->property_visible().signal_changed().connect([w, finish] {
    if (!w->get_visible()) finish(false);
  });
  auto keys = Gtk::EventControllerKey::create();
  keys->signal_key_pressed().connect(
      [finish](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Escape) return false;
        finish(false);
        return true;
      },
      false);
  w->add_controller(keys);
  w->set_default_widget(*noButton);
  noButton->grab_focus();
  if (options.quiet)
    ShowWithoutFocus(*w);
  else
    w->present();
  return {[given, note](const std::string& text) {
            if (*given) return;
            note->set_text(text);
            note->set_visible(!text.empty());
          },
          [given, finish] {
            if (!*given) finish(false);
          }};
}

}  // namespace

void AskForPage(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                const std::string& no, std::function<void(bool)> answer) {
  Ask(near, title, question, yes, no, {}, [answer = std::move(answer)](bool y, bool) { answer(y); });
}

PagePromptNote AskForPageQuietly(Gtk::Widget* near, const std::string& title, const std::string& question,
                                 const std::string& yes, const std::string& no,
                                 std::function<void(bool, bool)> answer) {
  return Ask(near, title, question, yes, no, {true}, std::move(answer));
}

}  // namespace zlv

/*
 * Builds small question windows and delivers one yes or no from each. The public functions fill in
 * an Options, adapt the caller's callback and hand both to Ask, which lays out the window and
 * wires its ways of being answered to one closure, finish. A flag shared by finish and the
 * returned handle marks the question as answered, so later clicks, hides or closes change nothing.
 * Once answered, the window is hidden, the callback runs, and the window is deleted from the main
 * loop.
 */
#include "safety/page_prompt.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <vector>

#include "platform/x11_window.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

// The pointers are borrowed: fields joins the window's widget tree, and first and submit must
// point to widgets that live as long as it does.
struct Options {
  bool quiet = false;  // the page asks: offer "no more", keep the focus where it is
  bool offerNoMore = false;
  Gtk::Widget* fields = nullptr;       // under the question: what the answer carries
  Gtk::Widget* first = nullptr;        // has the keyboard when the window takes it
  std::vector<Gtk::Entry*> submit;     // Enter in these gives the first button
  bool yesFirst = false;  // the user asked for it: Enter says Yes
};

// The window is a plain heap object that only finish deletes, so a caller may drop the returned
// handle and the question still works.
PagePromptNote Ask(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                   const std::string& no, Options options, std::function<void(bool, bool)> answer) {
  auto* w = new Gtk::Window();
  w->set_name("PagePrompt");
  w->set_title(title);
  w->set_resizable(false);
  w->set_default_size(380, -1);
  // A close then shows up as a change of visibility, which the handler below turns into No, and
  // the window stays alive until finish deletes it.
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
  noMore->set_visible(options.offerNoMore);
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
  if (options.fields) outer->append(*options.fields);
  outer->append(*note);
  outer->append(*noMore);
  outer->append(*row);
  w->set_child(*outer);

  // The safe answer is the one a stray Enter gives, unless the user asked for what the
  // question offers.
  auto given = std::make_shared<bool>(false);
  // The flag is set before hide() and the callback, because both can lead back here: hiding fires
  // the visibility handler, and the callback may call the handle's close.
  auto finish = [w, given, noMore, answer = std::move(answer)](bool yesAnswer) {
    if (*given) return;
    *given = true;
    const bool more = noMore->get_active();
    w->hide();
    answer(yesAnswer, more);
    // Deleting at once would destroy the window while a signal of its own button or entry is still
    // running. Waiting for idle also keeps the fields readable during the callback.
    Glib::signal_idle().connect_once([w] { delete w; });
  };
  yesButton->signal_clicked().connect([finish] { finish(true); });
  noButton->signal_clicked().connect([finish] { finish(false); });
  // This fires on showing as well, hence the check. A hide done by finish itself gets here too and
  // stops at the flag.
  w->property_visible().signal_changed().connect([w, finish] {
    if (!w->get_visible()) finish(false);
  });
  OurWindow(*w);  // hidden on close: the answer is No
  Gtk::Button* first = options.yesFirst ? yesButton : noButton;
  w->set_default_widget(*first);
  first->grab_focus();
  // Moves only the focus; the default widget stays the button chosen above.
  if (options.first) options.first->grab_focus();
  // An entry does not pass Enter to the default button unless told to, so these answer Yes
  // directly even where No is the default.
  for (Gtk::Entry* entry : options.submit) entry->signal_activate().connect([finish] { finish(true); });
  if (options.quiet) {
    ShowWithoutFocus(*w);
  } else {
    w->present();
    w->set_focus_visible(true);  // the button Enter presses shows it
  }
  // Both closures test the flag before anything else, since note and the window may already be
  // deleted once it is set. The flag itself is shared, so it outlives them.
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
  // Empty options make No the default, let the window take the keyboard and keep the check box
  // hidden, so its state is dropped here.
  Ask(near, title, question, yes, no, {}, [answer = std::move(answer)](bool y, bool) { answer(y); });
}

void AskYesFirst(Gtk::Widget* near, const std::string& title, const std::string& question, const std::string& yes,
                 const std::string& no, std::function<void(bool)> answer) {
  Options options;
  options.yesFirst = true;
  Ask(near, title, question, yes, no, options, [answer = std::move(answer)](bool y, bool) { answer(y); });
}

PagePromptNote AskForPageQuietly(Gtk::Widget* near, const std::string& title, const std::string& question,
                                 const std::string& yes, const std::string& no,
                                 std::function<void(bool, bool)> answer) {
  Options options;
  options.quiet = options.offerNoMore = true;
  return Ask(near, title, question, yes, no, options, std::move(answer));
}

PagePromptNote AskToSignIn(Gtk::Widget* near, const std::string& question, const std::string& user,
                           bool takeKeyboard, std::function<void(std::optional<SignIn>)> answer) {
  // The grid and entries are managed: the window owns them once Ask has appended the grid, and
  // they go with it.
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(8);
  grid->set_column_spacing(10);
  auto* userLabel = Gtk::make_managed<Gtk::Label>("User name:");
  auto* passwordLabel = Gtk::make_managed<Gtk::Label>("Password:");
  auto* userEntry = Gtk::make_managed<Gtk::Entry>();
  auto* passwordEntry = Gtk::make_managed<Gtk::Entry>();
  passwordEntry->set_visibility(false);
  passwordEntry->set_input_purpose(Gtk::InputPurpose::PASSWORD);
  userEntry->set_name("SignInUser");
  passwordEntry->set_name("SignInPassword");
  userEntry->set_text(user);
  for (auto* l : {userLabel, passwordLabel}) l->set_xalign(0);
  for (auto* e : {userEntry, passwordEntry}) e->set_hexpand(true);
  // Each field is read by its prompt.
  gtk_accessible_update_relation(GTK_ACCESSIBLE(userEntry->gobj()), GTK_ACCESSIBLE_RELATION_LABELLED_BY,
                                 userLabel->gobj(), nullptr, -1);
  gtk_accessible_update_relation(GTK_ACCESSIBLE(passwordEntry->gobj()), GTK_ACCESSIBLE_RELATION_LABELLED_BY,
                                 passwordLabel->gobj(), nullptr, -1);
  grid->attach(*userLabel, 0, 0);
  grid->attach(*userEntry, 1, 0);
  grid->attach(*passwordLabel, 0, 1);
  grid->attach(*passwordEntry, 1, 1);
  Options options;
  options.quiet = !takeKeyboard;
  options.fields = grid;
  // The cursor starts at the first thing left to type: with "ann" given it is the password, with
  // no name the user field. In a quiet window this takes effect when the user turns to it.
  options.first = user.empty() ? userEntry : passwordEntry;
  options.submit = {userEntry, passwordEntry};
  // The fields are read when the answer comes, before the window goes.
  return Ask(near, "Sign in", question, "Sign In", "Cancel", options,
             [userEntry, passwordEntry, answer = std::move(answer)](bool yes, bool) {
               if (!yes) {
                 answer(std::nullopt);
                 return;
               }
               // Fields left blank still give a SignIn, with empty strings; only a No gives
               // nullopt.
               answer(SignIn{userEntry->get_text(), passwordEntry->get_text()});
             });
}

}  // namespace zlv

/*
 * Builds small modal windows as local variables and holds the caller in a nested main loop until
 * they hide. Both boxes assemble their widgets, then pass the window to RunModal, which returns on
 * any hide, so a button handler stores its result first and hides the window last. Other events of
 * the program are still dispatched meanwhile, so state the caller read before the call may have
 * changed after it.
 */
#include "platform/dialogs.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "platform/our_window.h"

namespace zlv {

void RunModal(Gtk::Window& window, Gtk::Window* owner) {
  if (owner) window.set_transient_for(*owner);
  // Escape closes a box the way its Cancel (or only) button does.
  OurWindow(window);
  window.set_modal(true);
  // Closing from the title bar then hides the window instead of destroying it, which both ends the
  // loop below and leaves the caller's object valid.
  window.set_hide_on_close(true);
  auto loop = Glib::MainLoop::create();
  auto conn = window.property_visible().signal_changed().connect([&] {
    if (!window.get_visible()) loop->quit();
  });
  window.present();
  window.set_focus_visible(true);  // the control that has the keyboard shows it
  // If a handler has already hidden the window, quit() came before run() and would not stop it, so
  // the loop must not start.
  if (window.get_visible()) loop->run();
  conn.disconnect();
}

void MsgBoxInformation(Gtk::Window* owner, const std::string& text, const std::string& caption) {
  Gtk::Window w;
  w.set_name("MsgBox");
  w.set_title(caption);
  w.set_resizable(false);
  Gtk::Box outer(Gtk::Orientation::VERTICAL, 12);
  outer.set_margin(16);
  Gtk::Box row(Gtk::Orientation::HORIZONTAL, 12);
  Gtk::Image icon;
  icon.set_from_icon_name("dialog-information");
  icon.set_icon_size(Gtk::IconSize::LARGE);
  Gtk::Label label(text);
  label.set_wrap(true);
  label.set_xalign(0);
  row.append(icon);
  row.append(label);
  Gtk::Button ok("OK");
  ok.set_halign(Gtk::Align::CENTER);
  ok.set_size_request(90, -1);
  ok.signal_clicked().connect([&] { w.hide(); });
  outer.append(row);
  outer.append(ok);
  w.set_child(outer);
  w.set_default_widget(ok);
  ok.grab_focus();
  RunModal(w, owner);
  w.unset_default_widget();  // the button is destroyed before the window
}

std::optional<std::string> InputBox(Gtk::Window* owner, const std::string& prompt,
                                    const std::string& title, const std::string& offered) {
  // Stays nullopt unless OK is clicked: Cancel, Escape and the title bar only hide the window. OK
  // on an emptied entry gives "", not nullopt.
  std::optional<std::string> answer;
  Gtk::Window w;
  w.set_name("InputBox");
  w.set_title(title);
  w.set_resizable(false);
  w.set_default_size(360, -1);
  Gtk::Box outer(Gtk::Orientation::VERTICAL, 10);
  outer.set_margin(14);
  Gtk::Box top(Gtk::Orientation::HORIZONTAL, 12);
  Gtk::Label label(prompt);
  label.set_wrap(true);
  label.set_xalign(0);
  label.set_valign(Gtk::Align::START);
  label.set_hexpand(true);
  Gtk::Box buttons(Gtk::Orientation::VERTICAL, 6);
  Gtk::Button ok("OK"), cancel("Cancel");
  ok.set_size_request(90, -1);
  buttons.append(ok);
  buttons.append(cancel);
  top.append(label);
  top.append(buttons);
  Gtk::Entry entry;
  entry.set_name("InputBoxText");
  entry.set_text(offered);
  // Enter in the entry activates the default widget, so it takes the same path as a click on OK.
  entry.set_activates_default(true);
  // Read with its prompt, as the eye reads it.
  gtk_accessible_update_relation(GTK_ACCESSIBLE(entry.gobj()), GTK_ACCESSIBLE_RELATION_LABELLED_BY, label.gobj(), nullptr,
                                 -1);
  outer.append(top);
  outer.append(entry);
  w.set_child(outer);
  w.set_default_widget(ok);
  ok.signal_clicked().connect([&] {
    answer = std::string(entry.get_text());
    w.hide();
  });
  cancel.signal_clicked().connect([&] { w.hide(); });
  entry.grab_focus();
  RunModal(w, owner);
  w.unset_default_widget();
  return answer;
}

}  // namespace zlv

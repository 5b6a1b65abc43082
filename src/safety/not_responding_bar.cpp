/*
 * Lays out a small bar with a text and two buttons at the top centre of its parent, passes the
 * clicks on to the browser and shows or hides itself as the browser's signal tells it.
 */
#include "safety/not_responding_bar.h"

#include "engine/web_browser.h"
#include "platform/accessible.h"

namespace zlv {

NotRespondingBar::NotRespondingBar(WebBrowser& browser) : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8) {
  set_name("NotResponding");
  add_css_class("zlv-findbar");
  add_css_class("zlv-at-top");
  add_css_class("zlv-not-responding");
  set_halign(Gtk::Align::CENTER);
  set_valign(Gtk::Align::START);
  wait_.set_name("NotRespondingWait");
  stop_.set_name("NotRespondingStop");
  text_.set_margin_start(4);
  append(text_);
  append(wait_);
  append(stop_);
  wait_.signal_clicked().connect([&browser] { browser.WaitForPage(); });
  stop_.signal_clicked().connect([&browser] { browser.StopPage(); });
  // Told at once when it appears, with what it says.
  SetAccessibleRole(*this, Gtk::Accessible::Role::ALERT);
  SetAccessibleName(*this, text_.get_text());
  // Takes the browser's present state first, so a bar made while the page already hangs is visible
  // without waiting for the next signal.
  set_visible(browser.NotResponding());
  browser.signal_not_responding().connect(sigc::mem_fun(*this, &NotRespondingBar::Show));  // ends with the bar
}

}  // namespace zlv

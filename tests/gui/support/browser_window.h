#pragma once
// One web browser control in a window of its own, for tests of what pages can do.
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "engine/web_browser.h"
#include "support/gui_test.h"

namespace zlv_test {

struct BrowserWindow {
  Gtk::Window window;
  zlv::WebBrowser wb;

  BrowserWindow() {
    window.set_default_size(500, 360);
    window.set_child(wb.widget());
    window.present();
    WaitUntil([&] { return window.get_mapped(); });
  }
  ~BrowserWindow() { window.unset_child(); }

  bool Idle() { return !webkit_web_view_is_loading(wb.view()); }
  bool WaitForTitle(const std::string& title, double seconds = 10) {
    return WaitUntil([&] { return wb.LocationName() == title && Idle(); }, seconds);
  }
  // Runs a script in the page and waits for its text result ("" when it gave none).
  std::string Eval(const std::string& script) { return RunScript(wb.view(), script); }
  bool Click() { return ClickAt(window, wb.widget(), 40, 40); }
};

// The widget of that name inside a window, depth first.
inline Gtk::Widget* FindNamed(Gtk::Widget* w, const std::string& name) {
  return w ? FindInTree(*w, [&](Gtk::Widget& c) { return std::string(c.get_name()) == name; }) : nullptr;
}

// Waits for the page prompt and presses its "PagePromptYes" or "PagePromptNo" button.
inline bool PressPromptButton(const std::string& button) {
  Gtk::Window* prompt = nullptr;
  if (!WaitUntil([&] { return (prompt = ShownWindowNamed("PagePrompt")) != nullptr; })) return false;
  auto* b = dynamic_cast<Gtk::Button*>(FindNamed(prompt, button));
  if (!b) return false;
  b->activate();
  return true;
}

// The question of the shown page prompt, "" when none is shown.
inline std::string PromptText() {
  Gtk::Window* prompt = ShownWindowNamed("PagePrompt");
  if (!prompt) return "";
  auto* label = dynamic_cast<Gtk::Label*>(prompt->get_child()->get_first_child());
  return label ? std::string(label->get_text()) : "";
}

}  // namespace zlv_test

// Start-up and shut-down of the main window.
#include <glib.h>
#include <gtkmm/application.h>

#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/isolated_step.h"
#include "reading/frm_source.h"
#include "options/last_pages.h"

namespace zlv {
namespace {

// A settings step of start-up or shut-down: one that fails is logged and the next
// still runs.
void RunIsolated(const char* name, const std::function<void(frmMain&)>& step, frmMain& window) {
  if (step) Step(name, [&] { step(window); });
}

// What each pane's last pages are kept under.
const char* KeptName(Pane p) { return p == Pane::Top ? "top" : "bottom"; }

}  // namespace

void frmMain::Form_Load(const std::array<std::string, 2>& addresses) {
  // Each pane opens its home page, or its last page when the options keep them, or the
  // address it was given.
  for (Pane p : kPanes) {
    const std::string& address = addresses[p == Pane::Top ? 0 : 1];
    PaneView& view = View(p);
    StartBrowser(view.Browser(), KeptName(p),
                 address.empty() ? std::function<void()>() : [&view, &address] { view.OpenTypedText(address); });
  }
  RunIsolated("LoadINI", steps_.LoadINI, *this);
  // Side by side or not, as the options file keeps it.
  LoadArrangement();
  CheckSettingsCanBeKept();
}

void frmMain::Form_Unload() {
  if (unloaded_once_) return;
  unloaded_once_ = true;
  // A save that fails is logged and shown by RunSave; the close goes on all the same.
  if (!RunSave([&] {
        RunIsolated("SaveINI", steps_.SaveINI, *this);
        RunIsolated("SaveSize", steps_.SaveSize, *this);
        RunIsolated("SaveOptions", steps_.SaveOptions, *this);
      }))
    g_message("Closing without the settings saved");
  for (Pane p : kPanes) KeepBrowserSession(View(p).Browser(), KeptName(p));
  // The visits still on their way to the file get there, and the file is closed whole,
  // before the process ends.
  History::Get().Close();
  // Every other window of the program goes with the main window.
  sourceWindow.reset();
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
    if (w != this && w->get_visible()) w->hide();
  }
  unloaded_.emit();
}

}  // namespace zlv

// Start-up and shut-down of the main window.
#include <glib.h>
#include <gtkmm/application.h>

#include "engine/web_session.h"
#include "blocking/content_filters.h"
#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/isolated_step.h"
#include "mainwindow/window_caption.h"
#include "options/internet_options.h"
#include "options/last_pages.h"
#include "reading/frm_source.h"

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
  const InternetOptions& options = InternetOptions::Get();
  // A run that did not close properly left its pages: with the last pages reopened at
  // every start they simply open, otherwise they are offered. They are read before
  // this run's first pages are written over them.
  std::array<std::optional<std::string>, 2> crashed;
  if (BeginRun() && options.Values().atStart != AtStart::LastPages) {
    for (Pane p : kPanes) {
      // A pane that showed its home page alone has nothing to bring back.
      auto kept = ReadKeptPages(KeptName(p));
      if (kept && HoldsMoreThanHome(*kept)) crashed[p == Pane::Top ? 0 : 1] = std::move(kept);
    }
  }
  // Each pane opens its home page, or its last page when the options keep them, or the
  // address it was given.
  for (Pane p : kPanes) {
    const std::string& address = addresses[p == Pane::Top ? 0 : 1];
    PaneView& view = View(p);
    StartBrowser(view.Browser(), KeptName(p),
                 address.empty() ? std::function<void()>() : [&view, &address] { view.OpenTypedText(address); });
    pages_kept_[p == Pane::Top ? 0 : 1] = std::make_unique<PagesKeptWhileRunning>(view.Browser(), KeptName(p));
  }
  RunIsolated("LoadINI", steps_.LoadINI, *this);
  // Side by side or not, as the options file keeps it.
  LoadArrangement();
  CheckSettingsCanBeKept();
  if (!options.ReadProblem().empty()) notice.Show(options.ReadProblem());
  InternetOptions::Get().signal_save_failed().connect(
      sigc::track_obj([this](const std::string& why) { OptionsCannotBeKept(why); }, *this));
  ContentFilters::Get().signal_problem().connect(
      sigc::track_obj([this](const std::string& why) { notice.Show(why); }, *this));
  if (SessionIsEphemeral()) {
    // A second copy at once: nothing of its run is kept, and it says so.
    set_title(kPrivateTitle);
    notice.Show(kPrivateNotice);
  }
  OfferRestore(std::move(crashed));
}

void frmMain::OfferRestore(std::array<std::optional<std::string>, 2> kept) {
  if (!kept[0] && !kept[1]) return;
  restoreOffer.Ask("Zelvane did not close properly. Restore the pages?",
                   {{"Restore",
                     [this, kept] {
                       for (Pane p : kPanes) {
                         const auto& pages = kept[p == Pane::Top ? 0 : 1];
                         if (pages) RestoreBrowser(View(p).Browser(), *pages);
                       }
                     }},
                    {"Don't", nullptr}});
}

void frmMain::OptionsCannotBeKept(const std::string& why) {
  if (told_options_lost_) return;
  told_options_lost_ = true;
  notice.Show("Your Internet Options cannot be saved: " + why +
              ". Options you change apply until Zelvane closes, and will not be kept.");
}

void frmMain::Form_Unload() {
  if (unloaded_once_) return;
  unloaded_once_ = true;
  KeepWindowState();
  // A save that fails is logged and shown by RunSave; the close goes on all the same.
  if (!RunSave([&] {
        RunIsolated("SaveINI", steps_.SaveINI, *this);
        RunIsolated("SaveSize", steps_.SaveSize, *this);
        RunIsolated("SaveOptions", steps_.SaveOptions, *this);
      }))
    g_message("Closing without the settings saved");
  for (auto& kept : pages_kept_)
    if (kept) kept->Stop();
  for (Pane p : kPanes) KeepBrowserSession(View(p).Browser(), KeptName(p));
  // Closed properly: the next start offers nothing.
  EndRun();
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

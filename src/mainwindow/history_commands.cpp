// The window's part in the history: both panes' pages recorded, the History window, the
// notice when the history cannot be kept, and the suggestions under the navigate boxes.
#include <glib.h>

#include "history/address_suggestions.h"
#include "history/frm_history.h"
#include "history/history.h"
#include "history/visit_recorder.h"
#include "mainwindow/frm_main.h"
#include "platform/after_frame.h"
#include "search/open_typed.h"

namespace zlv {

void frmMain::ConnectHistory() {
  for (Pane p : kPanes) RecordVisits(View(p).Browser());
  // The file is opened (and its oldest visits removed) after the window's first frame,
  // not in the way of it; a visit recorded sooner opens it itself.
  AfterNextFrame(*this, [this] {
    History& history = History::Get();
    auto notify = [this](const std::string& why) {
      notice.Show("History is not being kept: " + why + ". The program goes on without it.");
    };
    history.signal_not_kept().connect(sigc::track_obj(notify, *this));
    if (!history.Kept() && !history.WhyNot().empty()) notify(history.WhyNot());
  });

  // The suggestions under the top box and over the bottom one, where the page has room.
  for (Pane p : kPanes) {
    AddressSuggestions::Hooks hooks;
    hooks.favorites = [this] {
      std::vector<HistoryPage> pages;
      const int64_t now = g_get_real_time();
      for (const FavoriteSlot& slot : Favorites)
        if (!slot.URL.empty()) pages.push_back({slot.URL, slot.Description.value_or(""), 1, now});
      return pages;
    };
    hooks.go = [this, p](const std::string& text) {
      Controls(p).txtNavigate->set_text(text);
      View(p).Go();
    };
    hooks.describeTyped = [](const std::string& text) { return DescribeTyped(text); };
    suggestions[p == Pane::Top ? 0 : 1] =
        std::make_unique<AddressSuggestions>(*Controls(p).txtNavigate, client, p == Pane::Top, std::move(hooks));
  }
}

void frmMain::mnuHistory_Click() {
  if (!historyWindow)
    historyWindow = std::make_unique<frmHistory>(
        *this, [this](Pane pane, const std::string& url) { OpenLinkIn(pane, url); },
        [this] { return focused_; });
  historyWindow->present();
}

}  // namespace zlv

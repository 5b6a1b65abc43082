// The window's part in the history: both panes' pages recorded, the History window, and
// the notice when the history cannot be kept.
#include "history/frm_history.h"
#include "history/history.h"
#include "history/history_notice.h"
#include "history/visit_recorder.h"
#include "mainwindow/frm_main.h"

namespace zlv {

void frmMain::ConnectHistory() {
  for (Pane p : kPanes) RecordVisits(*View(p).WB);
  History& history = History::Get();
  auto notify = [this](const std::string& why) {
    if (!historyNotice) {
      historyNotice = std::make_unique<HistoryNotice>();
      View(Pane::Top).PutOverPage(*historyNotice, OverPlace::TopEdge);
    }
    historyNotice->Show(why);
  };
  history.signal_not_kept().connect(sigc::track_obj(notify, *this));
  if (!history.Kept() && !history.WhyNot().empty()) notify(history.WhyNot());
}

void frmMain::mnuHistory_Click() {
  if (!historyWindow)
    historyWindow = std::make_unique<frmHistory>(
        *this, [this](Pane pane, const std::string& url) { View(pane).WB->Navigate(url); },
        [this] { return focused_; });
  historyWindow->present();
}

}  // namespace zlv

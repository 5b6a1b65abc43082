// The program itself (the same code as ZLV) driven through a long session or a big page
// by bench/system/soak_driver.h, through the same commands its menus and buttons run.
#include <gtk/gtk.h>

#include <string>

#include "history/history.h"
#include "mainwindow/application.h"
#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "settings/favorites_rules.h"
#include "soak_driver.h"

namespace {

zlv::Pane PaneOf(int p) { return p == 0 ? zlv::Pane::Top : zlv::Pane::Bottom; }

zlv_bench::DriveSide SideOf(zlv::frmMain& w) {
  zlv_bench::DriveSide side;
  side.window = GTK_WIDGET(w.gobj());
  side.views[0] = w.WB1.view();
  side.views[1] = w.WB2.view();
  side.navigate = [&w](int p, const std::string& uri) { w.Controls(PaneOf(p)).WB->Navigate(uri); };
  side.goHome = [&w](int p) { w.View(PaneOf(p)).Home(); };
  side.openBox = [&w](int p) {
    w.View(PaneOf(p)).OpenNavigateBox();
    zlv_bench::WaitFrames(GTK_WIDGET(w.gobj()), 1);
  };
  side.navigateByBox = [&w](int p, const std::string& uri) {
    w.Controls(PaneOf(p)).txtNavigate->set_text(uri);
    w.View(PaneOf(p)).Go();
  };
  side.viewSourceOpenClose = [&w](int p) {
    w.ViewSource_Click(PaneOf(p));
    zlv_bench::WaitFor([&] { return w.sourceWindow && w.sourceWindow->get_mapped(); }, "the source window");
    w.sourceWindow->close();
    zlv_bench::WaitFor([&] { return !w.sourceWindow; }, "the source window to go");
  };
  side.setFavoriteCaption = [&w](int k) {
    // Even sets as an add gives both panes' entries a description, odd ones as a load does.
    const int slot = k % zlv::kFavoriteCount;
    const std::string description = "Soak favorite " + std::to_string(k);
    const std::string caption = k % 2 ? zlv::CaptionAfterLoad(description) : zlv::CaptionAfterAdd(description);
    w.Favorites[slot].Description = description;
    for (zlv::Pane p : zlv::kPanes) {
      auto& entries = w.Controls(p).fav;
      if (slot < static_cast<int>(entries.size())) entries[slot]->SetCaption(caption);
    }
  };
  side.showStrips = [&w](bool shown) {
    if (w.mnuShowButtons->Checked() != shown) w.mnuShowButtons_Click();
  };
  side.finish = [&w] { w.close(); };
  return side;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The same program keeping no history, for what keeping it costs.
  if (const char* h = g_getenv("ZLV_SOAK_HISTORY"); h && std::string(h) == "off") zlv::History::KeepNone();
  return zlv::RunZelvane(argc, argv, [](zlv::frmMain& window) {
    if (zlv_bench::DriveRequested()) zlv_bench::StartDrive(SideOf(window));
  });
}

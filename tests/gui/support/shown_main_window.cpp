/*
 * Shows the main window for a test, waiting until it is mapped, has a client height and a frame
 * has passed; then loads pages in it, moves the focus by clicking, and closes it on destruction.
 */
#include "support/shown_main_window.h"

#include <gtest/gtest.h>

#include "support/gui_test.h"
#include "support/panes.h"

namespace zlv_test {

void OpenSecondaryWindows(zlv::frmMain& f) {
  f.mnuHistory_Click();
  f.ShowDownloads();
  f.mnuOrganizeFavorites_Click();
  f.mnuInternetOptions_Click();
  f.ViewSource_Click(zlv::Pane::Top);
}

ShownMainWindow::ShownMainWindow() {
  f.present();
  EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientHeight() > 0; }));
  WaitForFrame(f);
}

ShownMainWindow::~ShownMainWindow() { f.close(); }

bool ShownMainWindow::OpenFixture(zlv::Pane pane, const std::string& page) { return Open(WB(pane), FixtureURI(page)); }

bool ShownMainWindow::FocusByClick(zlv::Pane pane) {
  Gtk::Widget& page = WB(pane).widget();
  if (!ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0)) return false;
  // The widget's focus and the window's own record of the focused pane must agree.
  return WaitUntil([&] { return page.has_focus() && f.FocusedPane() == pane; }, 5);
}

}  // namespace zlv_test

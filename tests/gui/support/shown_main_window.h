#pragma once
// The main window shown with no settings steps, its panes still empty.
#include <string>

#include "mainwindow/frm_main.h"

namespace zlv_test {

// Opens each secondary window of the main window that opens without a loop of its own:
// History, Downloads, Organize Favorites, Internet Options and View Source of the top
// pane (which opens once the source is read).
void OpenSecondaryWindows(zlv::frmMain& f);

struct ShownMainWindow {
  zlv::frmMain f{zlv::frmMain::Steps{}};
  ShownMainWindow();
  // Opens a page of tests/fixtures/pages in the pane and waits until it has loaded.
  bool OpenFixture(zlv::Pane pane, const std::string& page);
  zlv::WebBrowser& WB(zlv::Pane pane) { return *f.Controls(pane).WB; }
  // Clicks into the middle of the pane's page with the real pointer and waits until that
  // pane has the keyboard.
  bool FocusByClick(zlv::Pane pane);
  ~ShownMainWindow();
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;
};

}  // namespace zlv_test

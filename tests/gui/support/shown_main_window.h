#pragma once
// The main window shown with no settings steps, its panes still empty.
#include <string>

#include "mainwindow/frm_main.h"

namespace zlv_test {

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

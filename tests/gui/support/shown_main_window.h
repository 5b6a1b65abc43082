#pragma once
// The main window shown with no settings steps, its panes still empty.
#include "mainwindow/frm_main.h"

namespace zlv_test {

struct ShownMainWindow {
  zlv::frmMain f{zlv::frmMain::Steps{}};
  ShownMainWindow();
  ~ShownMainWindow();
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;
};

}  // namespace zlv_test

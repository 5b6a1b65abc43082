#pragma once
// A test fixture that starts the main window as the program does, from a given
// config.ini in the program's folder, and waits until both panes show the start page.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "mainwindow/frm_main.h"

namespace zlv_test {

class LoadedMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { Stop(); }
  // Closes any window started before; `ini` replaces config.ini unless absent.
  zlv::frmMain& Start(const std::optional<std::string>& ini);
  void Stop();
  std::unique_ptr<zlv::frmMain> f_;
};

}  // namespace zlv_test

/*
 * Gives each test a main window of its own: SetUp removes a config.ini left by an earlier test,
 * and Start writes the given one before it makes and loads the window.
 */
#include "support/loaded_main_window.h"

#include <glib/gstdio.h>

#include "settings/module1.h"
#include "support/gui_test.h"

namespace zlv_test {

void LoadedMainWindowTest::SetUp() { g_remove(zlv::ConfigPath().c_str()); }

zlv::frmMain& LoadedMainWindowTest::Start(const std::optional<std::string>& ini) {
  Stop();
  if (ini) WriteFile(zlv::ConfigPath(), *ini);
  f_ = std::make_unique<zlv::frmMain>(zlv::frmMain::DefaultSteps());
  f_->Form_Load();
  f_->present();
  EXPECT_TRUE(WaitUntil([&] { return f_->get_mapped() && f_->WB1.LocationName() == "Zelvane Start Page" &&
                                     f_->WB2.LocationName() == "Zelvane Start Page"; }));
  return *f_;
}

void LoadedMainWindowTest::Stop() {
  if (!f_) return;
  f_->close();
  // Lets the loop handle what the close set going before the window is destroyed.
  Pump(0.05);
  f_.reset();
}

}  // namespace zlv_test

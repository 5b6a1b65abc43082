#include "support/shown_main_window.h"

#include <gtest/gtest.h>

#include "support/gui_test.h"

namespace zlv_test {

ShownMainWindow::ShownMainWindow() {
  f.present();
  EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientHeight() > 0; }));
  Pump(0.1);
}

ShownMainWindow::~ShownMainWindow() { f.close(); }

}  // namespace zlv_test

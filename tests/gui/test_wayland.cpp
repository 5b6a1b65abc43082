// The main window under a Wayland compositor, where no program learns or sets its
// window's place: it opens, both panes load, the minimum size holds, and a close
// writes config.ini with the stored place kept as it was. Run under weston.
#include <gdk/wayland/gdkwayland.h>
#include <glib/gstdio.h>

#include <optional>
#include <string>

#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"
#include "platform/program_folder.h"
#include "settings/ini_file.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/program_copy.h"

using namespace zlv;
using zlv_test::Pump;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;

using zlv_test::EntryValue;

TEST(Wayland, OpensLoadsBothPanesKeepsTheMinimumAndWritesConfigOnClose) {
  ASSERT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) << "run under tests/gui/support/under-weston.sh";
  struct Case {
    const char* name;
    std::optional<std::string> ini;
    const char* top;  // what the close leaves for Top and Left
    const char* left;
    const char* topBar;
  };
  const Case cases[] = {
      {"stored place", "[Options]\nTop=1500\nLeft=3000\nWidth=12000\nHeight=9000\nTopBar=2000\n", "1500", "3000",
       "2000"},
      {"first start", std::nullopt, "<missing>", "<missing>", "3240"},
  };
  const std::string saved = ProgramFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = zlv_test::MakeTempFolder("wayland");
    OverrideProgramFolder(folder);
    if (c.ini) zlv_test::WriteFile(folder + "/config.ini", *c.ini);
    {
      frmMain f;
      int unloaded = 0;
      f.signal_unloaded().connect([&] { ++unloaded; });
      f.Form_Load();
      f.present();
      ASSERT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientHeight() > 0; }));
      EXPECT_TRUE(WaitUntil([&] {
        return f.WB1.LocationName() == "Zelvane Start Page" && f.WB2.LocationName() == "Zelvane Start Page";
      }, 30)) << "both panes load";
      // The compositor tells no place: the stored one stands, or none.
      EXPECT_EQ(f.Top(), c.ini ? std::optional<float>(1500) : std::nullopt);
      EXPECT_EQ(f.Left(), c.ini ? std::optional<float>(3000) : std::nullopt);
      // Asked for far less than the minimum, the window stays at least at it.
      f.set_default_size(200, 100);
      Pump(0.5);
      EXPECT_GE(f.Width(), kMinClientWidth);
      EXPECT_GE(f.Height(), kMinClientHeight);
      EXPECT_GE(f.ClientWidth(), kMinClientWidth - 15 * 2);
      // Every control still lies where the layout put it.
      EXPECT_EQ(f.client.Rect(f.picSeperator)->width, f.ClientWidth());
      f.close();
      EXPECT_TRUE(WaitUntil([&] { return unloaded == 1; }));
    }
    const std::string file = ReadFile(folder + "/config.ini");
    ASSERT_FALSE(file.empty()) << "the close writes config.ini";
    EXPECT_EQ(EntryValue(file, "Top"), c.top) << file;
    EXPECT_EQ(EntryValue(file, "Left"), c.left);
    EXPECT_EQ(EntryValue(file, "TopBar"), c.topBar);
    EXPECT_GE(std::stof(EntryValue(file, "Width")), kMinClientWidth);
    EXPECT_GE(std::stof(EntryValue(file, "Height")), kMinClientHeight);
    EXPECT_NE(file.find("[Favorites]"), std::string::npos);
  }
  OverrideProgramFolder(saved);
}

ZLV_GUI_TEST_MAIN()

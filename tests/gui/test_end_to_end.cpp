// The built program, copied into a folder of its own with a config.ini, started and
// closed as a user or the system would, and the file it leaves behind.
#include <glib.h>
#include <signal.h>

#include <array>
#include <string>

#include "support/gui_test.h"
#include "support/program_copy.h"

using zlv_test::EntryValue;
using zlv_test::FixturePath;
using zlv_test::FramedDisplay;
using zlv_test::ProgramCopy;
using zlv_test::ProgramFolderWith;
using zlv_test::ReadFile;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;
using zlv_test::WriteFile;
using zlv_test::XdoOn;

namespace {

// The file as the program writes it, every key in the order of a save.
std::string CanonicalFile(const std::string& tag, float topBar, int left, int top, int width, int height,
                          bool popUps, bool buttons) {
  std::string s = "[Favorites]\n";
  for (int k = 1; k <= 10; ++k) {
    s += "fav" + std::to_string(k) + "=https://" + tag + ".example/" + std::to_string(k) + "\n";
    s += "fav" + std::to_string(k) + "text=" + tag + " " + std::to_string(k) + "\n";
  }
  s += "[Options]\nWidth=" + std::to_string(width) + "\nHeight=" + std::to_string(height) +
       "\nTop=" + std::to_string(top) + "\nLeft=" + std::to_string(left) + "\nTopBar=" +
       std::to_string(static_cast<int>(topBar)) + "\nDisablePopUps=" + (popUps ? "True" : "False") +
       "\nShowNavButtons=" + (buttons ? "True" : "False") + "\n";
  return s;
}

}  // namespace

// Both ways of ending the program keep the settings, and what the program does not
// write (a comment, an unknown key) stays in the file.
TEST(EndToEnd, ClosingKeepsTheSettings) {
  const std::string start = ReadFile(FixturePath("ini/e2e_start.ini"));
  const std::string want = ReadFile(FixturePath("ini/e2e_saved.ini"));
  for (const char* how : {"SIGTERM", "File, Exit"}) {
    SCOPED_TRACE(how);
    const std::string folder = ProgramFolderWith(start);
    ProgramCopy zlv(folder, TestDisplay());
    const std::string window = zlv.Window();
    ASSERT_FALSE(window.empty()) << "the main window did not show";
    g_usleep(500000);
    EXPECT_EQ(ReadFile(folder + "/config.ini"), start) << "nothing is written before the close";
    if (std::string(how) == "SIGTERM") {
      zlv.Signal(SIGTERM);
    } else {
      ASSERT_TRUE(XdoOn(TestDisplay(), {"windowfocus", "--sync", window}));
      ASSERT_TRUE(XdoOn(TestDisplay(), {"key", "--clearmodifiers", "alt+f"}));
      g_usleep(500000);
      ASSERT_TRUE(XdoOn(TestDisplay(), {"key", "--clearmodifiers", "x"}));
    }
    EXPECT_EQ(zlv.Wait(), 0);
    EXPECT_EQ(ReadFile(folder + "/config.ini"), want);
  }
}

// A program killed outright never unloads its window: the file stays as it was.
TEST(EndToEnd, KilledProgramLeavesTheFileAlone) {
  const std::string start = ReadFile(FixturePath("ini/e2e_start.ini"));
  const std::string folder = ProgramFolderWith(start);
  ProgramCopy zlv(folder, TestDisplay());
  ASSERT_FALSE(zlv.Window().empty());
  zlv.Signal(SIGKILL);
  zlv.Wait();
  EXPECT_EQ(ReadFile(folder + "/config.ini"), start);
}

// Two copies that close at the same moment do not interleave their writes: the
// geometry and options are one copy's whole set. Neither copy changed a favorite, so
// the favorites written last (b's, by whoever wrote the file after the first start)
// stay.
TEST(EndToEnd, TwoCopiesClosingTogetherLeaveOneCompleteSet) {
  const std::string a = CanonicalFile("a", 2000, 3000, 1500, 12000, 9000, true, false);
  const std::string b = CanonicalFile("b", 3000, 600, 750, 11010, 8010, false, true);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string folder = ProgramFolderWith(a);
    ProgramCopy first(folder, TestDisplay());
    ASSERT_FALSE(first.Window().empty());
    WriteFile(folder + "/config.ini", b);  // the second copy starts from other settings
    ProgramCopy second(folder, TestDisplay());
    ASSERT_FALSE(second.Window().empty());
    g_usleep(1000000);
    first.Signal(SIGTERM);
    second.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const std::string left = ReadFile(folder + "/config.ini");
    const std::string bFavoritesAOptions = b.substr(0, b.find("[Options]")) + a.substr(a.find("[Options]"));
    EXPECT_TRUE(left == b || left == bFavoritesAOptions) << left;
  }
}

// ------------------------------------------------ under a window manager that frames windows

// Top and Left are the frame's place, Width and Height its size: a restored window
// lands where it was closed and does not grow by its frame from run to run; a window
// closed maximized stores no geometry.
TEST(EndToEnd, UnderAWindowManagerTheFrameIsWhatIsKept) {
  FramedDisplay x;
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox (Debian package openbox)";
  const std::string folder = ProgramFolderWith("[Options]\nTop=1500\nLeft=3000\nWidth=12000\nHeight=9000\n");
  std::array<int, 4> moved{};
  {
    SCOPED_TRACE("first run");
    ProgramCopy zlv(folder, x.name());
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    const std::array<int, 4> want = {200, 100, 800, 600};
    EXPECT_TRUE(WaitUntil([&] { return x.Frame(w) == want; }, 10))
        << x.Frame(w)[0] << "," << x.Frame(w)[1] << " " << x.Frame(w)[2] << "x" << x.Frame(w)[3];
    ASSERT_TRUE(XdoOn(x.name(), {"windowmove", w, "333", "222"}));
    ASSERT_TRUE(WaitUntil([&] { return x.Frame(w)[0] != 200; }, 10));
    g_usleep(300000);
    moved = x.Frame(w);
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  const std::string file = ReadFile(folder + "/config.ini");
  EXPECT_EQ(EntryValue(file, "Left"), std::to_string(moved[0] * 15));
  EXPECT_EQ(EntryValue(file, "Top"), std::to_string(moved[1] * 15));
  EXPECT_EQ(EntryValue(file, "Width"), "12000");
  EXPECT_EQ(EntryValue(file, "Height"), "9000");
  {
    SCOPED_TRACE("second run, then maximized");
    ProgramCopy zlv(folder, x.name());
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(WaitUntil([&] { return x.Frame(w) == moved; }, 10))
        << x.Frame(w)[0] << "," << x.Frame(w)[1] << " " << x.Frame(w)[2] << "x" << x.Frame(w)[3];
    x.Maximize(w);
    ASSERT_TRUE(WaitUntil([&] { return x.Frame(w)[2] == 1600; }, 10));
    g_usleep(300000);
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  EXPECT_EQ(ReadFile(folder + "/config.ini"), file) << "closed maximized: the last normal geometry stays";
}

ZLV_GUI_TEST_MAIN()

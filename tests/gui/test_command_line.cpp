// The real program started with arguments, as another program or a desktop starts it: the
// addresses it is given open in its panes; --help and --version answer without a window.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/program_copy.h"

using zlv_test::Answer;
using zlv_test::EntryValue;
using zlv_test::LoopbackServer;
using zlv_test::MakeUserFolders;
using zlv_test::ProgramCopy;
using zlv_test::ProgramFolderWith;
using zlv_test::RunProgram;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;
using zlv_test::WindowPixels;
using zlv_test::WriteFile;
using zlv_test::XdoOn;

namespace {

constexpr uint32_t kRed = 0xd02020, kBlue = 0x2040d0;

std::string Coloured(uint32_t colour) {
  char hex[8];
  g_snprintf(hex, sizeof hex, "%06x", colour);
  return std::string("<!DOCTYPE html><title>Colour</title><body style='background:#") + hex + "'>";
}

// A pixel at a share of the window's width and height: one well inside a pane.
uint32_t PixelAt(const std::string& window, double across, double down) {
  std::string geometry;
  if (!XdoOn(TestDisplay(), {"getwindowgeometry", "--shell", window}, &geometry)) return 0xffffffff;
  const int width = std::atoi(EntryValue(geometry, "WIDTH").c_str()),
            height = std::atoi(EntryValue(geometry, "HEIGHT").c_str());
  const std::vector<uint32_t> p =
      WindowPixels(std::stoul(window), static_cast<int>(width * across), static_cast<int>(height * down), 1, 1);
  return p.empty() ? 0xffffffff : p[0];
}

// Waits until the top and bottom panes show the colours (0xffffffff: anything but the
// other colour), then gives what they show.
std::pair<uint32_t, uint32_t> PanesShow(const std::string& window, uint32_t top, uint32_t bottom) {
  std::pair<uint32_t, uint32_t> seen;
  auto matches = [](uint32_t got, uint32_t want) {
    return want == 0xffffffff ? got != kRed && got != kBlue && got != 0xffffffff : got == want;
  };
  WaitUntil(
      [&] {
        seen = {PixelAt(window, 0.5, 0.3), PixelAt(window, 0.5, 0.8)};
        return matches(seen.first, top) && matches(seen.second, bottom);
      },
      30);
  return seen;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Serve("/a.html", Answer{Coloured(kRed)});
    server_.Serve("/b.html", Answer{Coloured(kBlue)});
  }
  LoopbackServer server_;
};

}  // namespace

// The pane a given address lands in, and the other pane's home page where none is given.
TEST_F(CommandLine, AddressesOpenInTheTopPaneThenTheBottomPane) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    uint32_t top, bottom;
  } cases[] = {
      {"one address: the top pane; the bottom pane goes home", {server_.URI("/a.html")}, kRed, 0xffffffff},
      {"two: top, then bottom", {server_.URI("/a.html"), server_.URI("/b.html")}, kRed, kBlue},
      {"typed as in the navigate box: no scheme", {"127.0.0.1:" + std::to_string(server_.Port()) + "/b.html"}, kBlue,
       0xffffffff},
      {"a file named relative to the current folder", {"blue page.html", server_.URI("/a.html")}, kBlue, kRed},
      {"words are searched for, as in the navigate box", {"some words", "other words"}, kBlue, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = ProgramFolderWith("");
    WriteFile(folder + "/blue page.html", Coloured(kBlue));
    // Searches go to the loopback server.
    const std::string user = MakeUserFolders();
    g_mkdir_with_parents((user + "/XDG_CONFIG_HOME/zelvane").c_str(), 0700);
    WriteFile(user + "/XDG_CONFIG_HOME/zelvane/internet-options.ini",
              "[Search]\nEngine=own\nAddress=" + server_.URI("/b.html") + "?q=%s\n");
    ProgramCopy zlv(folder, TestDisplay(), user, c.args);
    const std::string window = zlv.Window();
    ASSERT_FALSE(window.empty()) << "the main window did not show";
    const auto [top, bottom] = PanesShow(window, c.top, c.bottom);
    if (c.top != 0xffffffff) EXPECT_EQ(top, c.top) << std::hex << top;
    if (c.bottom != 0xffffffff) EXPECT_EQ(bottom, c.bottom) << std::hex << bottom;
    if (c.bottom == 0xffffffff) EXPECT_TRUE(bottom != kRed && bottom != kBlue) << "the home page, not another's";
  }
}

// Answered on standard output and at once: no display is needed, and with one no window
// shows.
TEST_F(CommandLine, HelpAndVersionAnswerWithoutAWindow) {
  const struct {
    const char* arg;
    const char* answer;
  } cases[] = {{"--version", "1.2"}, {"--help", "Usage: ZLV"}, {"-h", "--version"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string out;
    EXPECT_EQ(RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ZLV_BINARY, c.arg}, &out), 0);
    EXPECT_NE(out.find(c.answer), std::string::npos) << out;

    // On a display it still ends by itself, as no program with a window would.
    ProgramCopy zlv(ProgramFolderWith(""), TestDisplay(), "", {c.arg});
    EXPECT_EQ(zlv.Wait(10), 0);
  }
  std::string out;
  EXPECT_EQ(RunProgram({"env", "-u", "DISPLAY", ZLV_BINARY, "--no-such-option"}, &out), 2);
  EXPECT_EQ(out, "") << "a refusal goes to standard error";
}

ZLV_GUI_TEST_MAIN()

// Loading config.ini into the real main window, saving it back at close, and the
// window's place on the screen across a restart.
#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtkmm/button.h>
#include <unistd.h>

#include <cmath>
#include <memory>

#include "mainwindow/frm_main.h"
#include "settings/favorites_rules.h"
#include "settings/ini_values.h"
#include "platform/program_folder.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/program_copy.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

using namespace zlv;
using zlv_test::FixturePath;
using zlv_test::Pump;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;
using zlv_test::WriteFile;

namespace {

// The design: the separator's place and height, and the client height the window has
// before any setting applies.
constexpr float kDesignSeparatorTop = 3240, kDesignSeparatorHeight = 45;
constexpr float kDesignClientHeight = 8220;
// In the table below: the window keeps its designed height.
constexpr float kDesignHeight = -1;
// The least outer size the layout allows.
constexpr float kMinOuterWidth = 10560, kMinOuterHeight = 5670;

TwipsRect RectOf(frmMain& f, Gtk::Widget& w) { return f.client.Rect(w).value_or(TwipsRect{-1, -1, -1, -1}); }

std::vector<std::string> Captions(frmMain& f, Pane p) {
  std::vector<std::string> out;
  for (MenuItem* m : f.Controls(p).fav) out.push_back(m->Caption());
  return out;
}

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Where the window's frame is on the screen, in twips, from the X server itself.
std::pair<float, float> FramePosition(frmMain& f) {
  const auto frame = zlv_test::FrameOf(XDisplay(), zlv_test::XWindowOf(f));
  return {frame[0] * 15.0f, frame[1] * 15.0f};
}

// Settings are program-wide; every case starts a fresh window from a given file.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_remove(ConfigPath().c_str());
  }
  void TearDown() override {
    if (f_) f_->close();
    f_.reset();
    Pump(0.1);
  }
  // A main window started as the program starts it, from the file as given (none for nullopt).
  frmMain& Start(const std::optional<std::string>& ini) {
    if (f_) f_->close();
    f_.reset();
    if (ini) WriteFile(ConfigPath(), *ini);
    f_ = std::make_unique<frmMain>(frmMain::DefaultSteps());
    f_->Form_Load();
    return *f_;
  }
  // Shows the window and waits for the layout to have had its say.
  void Show(frmMain& f) {
    f.present();
    ASSERT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientWidth() > 0; }));
    WaitUntil([&] { return f.Width() >= kMinOuterWidth && f.Height() >= kMinOuterHeight; }, 3);
    Pump(0.3);
  }
  std::string CloseAndRead(frmMain& f) {
    bool unloaded = false;
    f.signal_unloaded().connect([&] { unloaded = true; });
    f.close();
    EXPECT_TRUE(WaitUntil([&] { return unloaded; }));
    return ReadFile(ConfigPath());
  }
  std::unique_ptr<frmMain> f_;
};

const std::vector<std::string> kTwentyNone(10, "(none)");

}  // namespace

// ---------------------------------------------------------------- loading

TEST_F(SettingsTest, NoFileGivesTheDesignAndTheMinimumSize) {
  frmMain& f = Start(std::nullopt);
  EXPECT_EQ(f.IniWidth, 0);
  EXPECT_EQ(f.IniHeight, 0);
  EXPECT_FALSE(f.Top().has_value()) << "no stored place: the system places the window";
  EXPECT_FALSE(f.Left().has_value());
  Show(f);
  EXPECT_EQ(f.Width(), kMinOuterWidth);
  EXPECT_EQ(f.Height(), kMinOuterHeight);
  const TwipsRect sep = RectOf(f, f.picSeperator);
  EXPECT_EQ(sep.top, kDesignSeparatorTop);
  EXPECT_EQ(sep.height, kDesignSeparatorHeight);
  EXPECT_EQ(RectOf(f, f.WB2.widget()).top, kDesignSeparatorTop + kDesignSeparatorHeight);
  EXPECT_EQ(RectOf(f, f.WB1.widget()).height, kDesignSeparatorTop);
  EXPECT_EQ(Captions(f, Pane::Top), kTwentyNone);
  EXPECT_EQ(Captions(f, Pane::Bottom), kTwentyNone);
  for (const FavoriteSlot& s : f.Favorites) {
    EXPECT_EQ(s.URL, "");
    EXPECT_EQ(s.Description, std::optional<std::string>(""));
  }
  EXPECT_FALSE(f.mnuDisablePopUps->Checked());
  EXPECT_FALSE(f.mnuShowButtons->Checked());
  EXPECT_FALSE(f.TopControls.get_visible());
  EXPECT_FALSE(f.BottomControls.get_visible());
}

// One bad or odd entry among good ones: only that setting is left alone.
TEST_F(SettingsTest, EachEntryAppliesOnItsOwn) {
  struct Case {
    const char* name;
    std::string options;  // lines of [Options]
    float separatorTop, separatorHeight;
    bool popUps, buttons;
    std::optional<float> top, left;  // before showing
    float width, height;             // after showing
  };
  const std::string geometry = "Top=735\nLeft=165\nWidth=12000\nHeight=9000\n";
  const Case cases[] = {
      {"all good", geometry + "TopBar=2000\nDisablePopUps=False\nShowNavButtons=False\n", 2000, 45, false, false,
       735, 165, 12000, 9000},
      {"Top=abc", "Top=abc\nLeft=165\nWidth=12000\nHeight=9000\nTopBar=2000\nDisablePopUps=True\nShowNavButtons=True\n",
       2000, 405, true, true, std::nullopt, 165, 12000, 9000},
      {"Left missing", "Top=735\nWidth=12000\nHeight=9000\n", 3240, 45, false, false, 735, std::nullopt, 12000, 9000},
      {"DisablePopUps=1", geometry + "DisablePopUps=1\n", 3240, 45, true, false, 735, 165, 12000, 9000},
      {"DisablePopUps=yes", geometry + "DisablePopUps=yes\n", 3240, 45, false, false, 735, 165, 12000, 9000},
      {"ShowNavButtons=True", geometry + "ShowNavButtons=True\n", 3240, 405, false, true, 735, 165, 12000, 9000},
      // A separator outside the drag's limits (1500 .. outer height - 2000) comes within them.
      {"TopBar above the drag range", geometry + "TopBar=-500\n", 1500, 45, false, false, 735, 165, 12000, 9000},
      {"TopBar far above the drag range", geometry + "TopBar=-99999999\n", 1500, 45, false, false, 735, 165, 12000,
       9000},
      {"TopBar below the window", geometry + "TopBar=99999\nShowNavButtons=1\n", 7000, 405, false, true, 735, 165,
       12000, 9000},
      {"TopBar far below the window", geometry + "TopBar=600000\n", 7000, 45, false, false, 735, 165, 12000, 9000},
      {"TopBar within the window, below the drag range", geometry + "TopBar=8000\n", 7000, 45, false, false, 735, 165,
       12000, 9000},
      {"TopBar held to the size the window gets only when shown", "Width=0\nHeight=0\nTopBar=5000\n", 3670, 45,
       false, false, std::nullopt, std::nullopt, kMinOuterWidth, kMinOuterHeight},
      {"TopBar with a fraction", geometry + "TopBar=2000.5\n", 2000.5f, 45, false, false, 735, 165, 12000, 9000},
      // Sizes: missing or 0 gives the minimum; one the window cannot take leaves it as designed.
      {"Width and Height missing", "Top=735\nLeft=165\n", 3240, 45, false, false, 735, 165, kMinOuterWidth,
       kMinOuterHeight},
      {"Width=0 Height=0", "Width=0\nHeight=0\n", 3240, 45, false, false, std::nullopt, std::nullopt, kMinOuterWidth,
       kMinOuterHeight},
      {"Height beyond single precision", "Width=12000\nHeight=1E+39\n", 3240, 45, false, false, std::nullopt,
       std::nullopt, 12000, kDesignHeight},
      {"Width beyond single precision", "Width=-1E+39\nHeight=9000\n", 3240, 45, false, false, std::nullopt,
       std::nullopt, kMinOuterWidth, 9000},
      {"Height larger than any window", "Width=12000\nHeight=600000\n", 3240, 45, false, false, std::nullopt,
       std::nullopt, 12000, kDesignHeight},
      {"negative Height", "Width=12000\nHeight=-9000\n", 3240, 45, false, false, std::nullopt, std::nullopt, 12000,
       kDesignHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& f = Start("[Options]\n" + c.options);
    EXPECT_EQ(f.Top(), c.top);
    EXPECT_EQ(f.Left(), c.left);
    EXPECT_EQ(f.mnuDisablePopUps->Checked(), c.popUps);
    EXPECT_EQ(f.mnuShowButtons->Checked(), c.buttons);
    EXPECT_EQ(f.TopControls.get_visible(), c.buttons);
    EXPECT_EQ(f.BottomControls.get_visible(), c.buttons);
    Show(f);
    // A window manager's frame may still be on its way: give the size a moment.
    WaitUntil([&] { return f.Width() == c.width && (c.height == kDesignHeight || f.Height() == c.height); }, 3);
    WaitUntil([&] { return RectOf(f, f.picSeperator).top == c.separatorTop; }, 3);
    const TwipsRect sep = RectOf(f, f.picSeperator);
    EXPECT_EQ(sep.top, c.separatorTop);
    EXPECT_EQ(sep.height, c.separatorHeight);
    EXPECT_EQ(RectOf(f, f.WB2.widget()).top, c.separatorTop + c.separatorHeight);
    EXPECT_EQ(RectOf(f, f.WB1.widget()).height, c.separatorTop);
    EXPECT_EQ(f.Width(), c.width);
    if (c.height == kDesignHeight) {
      EXPECT_EQ(f.ClientHeight(), kDesignClientHeight);
    } else {
      EXPECT_EQ(f.Height(), c.height);
    }
    if (c.left) {
      EXPECT_EQ(f.Left(), c.left);
    }
    EXPECT_EQ(Captions(f, Pane::Top), kTwentyNone);
  }
}

TEST_F(SettingsTest, DamagedFileLoadsWhatItCanAndKeepsTheRest) {
  frmMain& f = Start(ReadFile(FixturePath("ini/damaged.ini")));
  Show(f);
  EXPECT_EQ(RectOf(f, f.picSeperator).top, kDesignSeparatorTop);
  EXPECT_EQ(f.Width(), kMinOuterWidth);
  EXPECT_EQ(f.Height(), kMinOuterHeight);
  EXPECT_FALSE(f.mnuDisablePopUps->Checked());
  EXPECT_FALSE(f.mnuShowButtons->Checked());
  std::vector<std::string> want = kTwentyNone;
  want[0] = "kept anyway";
  EXPECT_EQ(Captions(f, Pane::Top), want);
  EXPECT_EQ(Captions(f, Pane::Bottom), want);
  EXPECT_EQ(f.Favorites[0].URL, "");
  // The next close writes every key again, readable, and loses none of the junk.
  const std::string saved = CloseAndRead(f);
  EXPECT_NE(saved.find("garbage without equals"), std::string::npos);
  EXPECT_EQ(ReadINI("Options", "TopBar"), "3240");
  EXPECT_EQ(ReadINI("Options", "DisablePopUps"), "False");
  EXPECT_EQ(ReadINI("Favorites", "fav1text"), "kept anyway");
  EXPECT_EQ(ReadINI("Options", "Width"), "10560");
}

TEST_F(SettingsTest, FavoritesLoadIntoSlotsAndBothMenus) {
  frmMain& f = Start(ReadFile(FixturePath("ini/full.ini")));
  ASSERT_EQ(f.Controls(Pane::Top).fav.size(), 10u);
  ASSERT_EQ(f.Controls(Pane::Bottom).fav.size(), 10u);
  std::vector<std::string> want = kTwentyNone;
  want[0] = "One";
  want[9] = "Ten";
  EXPECT_EQ(Captions(f, Pane::Top), want);
  EXPECT_EQ(Captions(f, Pane::Bottom), want);
  // A slot without a description is free, though its address stays for the next save.
  EXPECT_EQ(f.Favorites[1].URL, "https://two.example/");
  EXPECT_EQ(f.Favorites[1].Description, std::optional<std::string>(""));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(f.Controls(Pane::Top).fav[i]->ArrayIndex(), i + 1);
}

// ---------------------------------------------------------------- saving

// A first close in the normal state writes the sample file exactly: 27 keys, in order.
TEST_F(SettingsTest, FirstCloseWritesTheSampleForm) {
  frmMain& f = Start(std::nullopt);
  Show(f);
  f.SetWidth(10560);
  f.SetHeight(8220);
  f.SetLeft(165);
  f.SetTop(735);
  ASSERT_TRUE(WaitUntil([&] { return f.Height() == 8220 && f.Top() == 735.0f && f.Left() == 165.0f; }, 5))
      << f.Width() << "x" << f.Height() << " at " << f.Left().value_or(-1) << "," << f.Top().value_or(-1);
  f.Favorites[0] = {"https://www.example.org/start.html", std::string("Example start page")};
  f.mnuShowButtons_Click();
  EXPECT_EQ(CloseAndRead(f), ReadFile(FixturePath("ini/first_close.ini")));
}

// Neither maximized nor minimized geometry is stored: 23 writes, and a moved window's
// place from that run is not kept.
TEST_F(SettingsTest, ClosingMaximizedOrMinimizedStoresNoGeometry) {
  {
    SCOPED_TRACE("maximized, first close");
    frmMain& f = Start(std::nullopt);
    f.maximize();  // the state holds even where no window manager carries it out
    Show(f);
    ASSERT_EQ(GetWindowState(f), WindowState::Maximized);
    f.Favorites[0] = {"https://www.example.org/start.html", std::string("Example start page")};
    EXPECT_EQ(CloseAndRead(f), ReadFile(FixturePath("ini/first_close_maximized.ini")));
  }
  {
    SCOPED_TRACE("minimized after a move");
    const std::string before = ReadFile(FixturePath("ini/first_close.ini"));
    frmMain& f = Start(before);
    Show(f);
    f.SetLeft(3000);
    f.SetTop(1500);
    ASSERT_TRUE(WaitUntil([&] { return f.Left() == 3000.0f; }, 5));
    f.minimize();
    if (!WaitUntil([&] { return GetWindowState(f) == WindowState::Minimized; }, 1)) {
      // Without a window manager nothing carries the request out: the test sets the
      // state as a window manager would.
      Display* dpy = XDisplay();
      Atom state = XInternAtom(dpy, "_NET_WM_STATE", False), hidden = XInternAtom(dpy, "_NET_WM_STATE_HIDDEN", False);
      XChangeProperty(dpy, zlv_test::XWindowOf(f), state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&hidden), 1);
      XFlush(dpy);
    }
    ASSERT_TRUE(WaitUntil([&] { return GetWindowState(f) == WindowState::Minimized; }));
    EXPECT_EQ(CloseAndRead(f), before);
  }
}

// Favorites are saved when they change; every other setting waits for the close.
TEST_F(SettingsTest, OptionChangesReachTheFileOnlyAtClose) {
  const std::string before = ReadFile(FixturePath("ini/first_close.ini"));
  frmMain& f = Start(before);
  Show(f);
  f.mnuDisablePopUps_Click();
  f.mnuShowButtons_Click();
  Pump(0.2);
  EXPECT_EQ(ReadFile(ConfigPath()), before) << "nothing is written while the program runs";
  CloseAndRead(f);
  EXPECT_EQ(ReadINI("Options", "DisablePopUps"), "True");
  EXPECT_EQ(ReadINI("Options", "ShowNavButtons"), "False");
}

// ---------------------------------------------------------------- settings that cannot be kept

namespace {

// This process's standard error, caught in a file while the catch lives.
class CaughtStandardError {
 public:
  CaughtStandardError() : path_(zlv_test::MakeTempFolder("stderr") + "/stderr") {
    fflush(stderr);
    saved_ = dup(2);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(fd, 2);
    close(fd);
  }
  ~CaughtStandardError() {
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  std::string Text() {
    fflush(stderr);
    return ReadFile(path_);
  }

 private:
  std::string path_;
  int saved_ = -1;
};

}  // namespace

// A file or folder that cannot be written is said once, in the window, in plain words;
// every save that fails says so on standard error, naming the file; the file stays as
// it was, byte for byte. Read-only here means no write bit at all, which stops the
// superuser too.
TEST_F(SettingsTest, SettingsThatCannotBeKeptAreSaid) {
  const std::string folder = zlv::ProgramFolder();
  const struct {
    const char* what;
    const char* file;    // config.ini's mode
    const char* folder;  // its folder's mode
    bool kept;
  } cases[] = {
      {"writable", "0644", "0755", true},
      {"read-only file", "0444", "0755", false},
      {"read-only folder", "0644", "0555", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ReadFile(FixturePath("ini/first_close.ini"));
    WriteFile(ConfigPath(), before);
    ASSERT_EQ(g_chmod(ConfigPath().c_str(), std::stoi(c.file, nullptr, 8)), 0);
    ASSERT_EQ(g_chmod(folder.c_str(), std::stoi(c.folder, nullptr, 8)), 0);
    CaughtStandardError err;
    frmMain& f = Start(std::nullopt);
    Show(f);
    EXPECT_EQ(f.notice.get_visible(), !c.kept);
    if (!c.kept) {
      EXPECT_NE(f.notice.Text().find("Your settings cannot be saved: " + ConfigPath()), std::string::npos)
          << f.notice.Text();
      EXPECT_NE(f.notice.Text().find("will not be kept"), std::string::npos);
    }
    // A favorite added is saved at once; where that fails, it says so, and the notice,
    // once closed, does not come back.
    EXPECT_TRUE(zlv_test::PressFirstButton(f.notice));
    EXPECT_TRUE(WaitUntil([&] { return !f.notice.get_visible(); }, 3));
    f.Favorites[1] = AddedSlot("https://www.example.org/new.html", "New");
    f.ShowFavorite(1);
    f.SaveChangedFavorites();
    EXPECT_FALSE(f.notice.get_visible());
    f.mnuDisablePopUps_Click();
    const std::string after = CloseAndRead(f);
    const std::string said = err.Text();
    g_chmod(folder.c_str(), 0755);
    g_chmod(ConfigPath().c_str(), 0644);
    const std::string warning = "Could not save the settings to " + ConfigPath() + ": ";
    EXPECT_EQ(zlv_test::Occurrences(said, warning), c.kept ? 0u : 2u) << said;
    if (c.kept) {
      EXPECT_EQ(ReadINI("Favorites", "fav2text"), "New");
      EXPECT_EQ(ReadINI("Options", "DisablePopUps"), "True");
    } else {
      EXPECT_TRUE(after == before) << after;
      EXPECT_EQ(zlv_test::FileNames(folder).count("config.ini"), 1u);
    }
  }
}

// ---------------------------------------------------------------- the window's place

TEST_F(SettingsTest, RestoredWindowLandsWhereItWasClosed) {
  frmMain& f = Start("[Options]\nTop=1500\nLeft=3000\nWidth=12000\nHeight=9000\n");
  Show(f);
  ASSERT_TRUE(WaitUntil([&] { return FramePosition(f) == std::pair(3000.0f, 1500.0f); }, 5))
      << FramePosition(f).first << "," << FramePosition(f).second;
  EXPECT_EQ(f.Top(), 1500.0f);
  EXPECT_EQ(f.Left(), 3000.0f);
  EXPECT_EQ(f.Width(), 12000);
  EXPECT_EQ(f.Height(), 9000);

  // The user moves the window; the close keeps where its frame is.
  ASSERT_TRUE(zlv_test::Xdo({"windowmove", std::to_string(zlv_test::XWindowOf(f)), "321", "123"}));
  ASSERT_TRUE(WaitUntil([&] { return FramePosition(f) != std::pair(3000.0f, 1500.0f); }, 5));
  Pump(0.2);
  const auto [left, top] = FramePosition(f);
  CloseAndRead(f);
  EXPECT_EQ(ReadINI("Options", "Left"), FormatSingle(left));
  EXPECT_EQ(ReadINI("Options", "Top"), FormatSingle(top));
  EXPECT_EQ(ReadINI("Options", "Width"), "12000");
  EXPECT_EQ(ReadINI("Options", "Height"), "9000");

  frmMain& again = Start(ReadFile(ConfigPath()));
  Show(again);
  EXPECT_TRUE(WaitUntil([&] { return FramePosition(again) == std::pair(left, top); }, 5));
  EXPECT_EQ(again.Width(), 12000) << "the size does not grow from one run to the next";
  EXPECT_EQ(again.Height(), 9000);
}

TEST_F(SettingsTest, PlaceOffEveryMonitorIsLeftToTheSystem) {
  // Where the system puts a window that has no stored place.
  frmMain& plain = Start("[Options]\nWidth=12000\nHeight=9000\n");
  Show(plain);
  Pump(0.3);
  const auto systemPlace = FramePosition(plain);
  for (const char* place : {"Top=-60000\nLeft=-90000\n", "Top=1E+30\nLeft=-1E+30\n", "Top=20000000\nLeft=165\n"}) {
    SCOPED_TRACE(place);
    frmMain& f = Start(std::string("[Options]\nWidth=12000\nHeight=9000\n") + place);
    Show(f);
    Pump(0.3);
    EXPECT_EQ(FramePosition(f), systemPlace);
    // Once shown, the window's real place is what a close stores.
    EXPECT_EQ(f.Left(), systemPlace.first);
    EXPECT_EQ(f.Top(), systemPlace.second);
  }
}

// A window closed before the system could tell its place keeps the stored one, even
// an entry that could not be read.
TEST_F(SettingsTest, UnknownPlaceKeepsWhatTheFileHad) {
  const std::string ini = "[Options]\nTop=abc\nLeft=-735\nWidth=12000\nHeight=9000\n";
  frmMain& f = Start(ini);
  // Never shown, so the system has told no place: the unload that a close runs.
  f.Form_Unload();
  const std::string saved = ReadFile(ConfigPath());
  EXPECT_EQ(ReadINI("Options", "Top"), "abc");
  EXPECT_EQ(ReadINI("Options", "Left"), "-735");
  EXPECT_EQ(ReadINI("Options", "Width"), "12000");
  EXPECT_EQ(ReadINI("Options", "Height"), "9000");
  EXPECT_EQ(saved.rfind("[Options]\nTop=abc\nLeft=-735\nWidth=12000\nHeight=9000\nTopBar=3240\n", 0), 0u) << saved;
}

ZLV_GUI_TEST_MAIN()

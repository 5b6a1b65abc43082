// Hand-made and odd config.ini files, each met by the real program: started in a
// folder of its own, closed, and the file it leaves behind looked at byte by byte.
// And two copies that add favorites to the one file.
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/gui_test.h"
#include "support/program_copy.h"

using zlv_test::ProgramCopy;
using zlv_test::ProgramFolderWith;
using zlv_test::ReadFile;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;
using zlv_test::XdoOn;

namespace {

// A file in the form the program writes, so that a close that changes nothing leaves
// it byte for byte; the window then opens at 12000 x 9000 twips, where the separator
// may go from 1500 to 7000.
std::string Stable(const std::string& fav1text, const std::string& topBar, const std::string& popUps,
                   const std::string& eol = "\n") {
  std::string s = "[Favorites]" + eol + "fav1=https://www.example.org/start.html" + eol + "fav1text=" + fav1text + eol;
  for (int k = 2; k <= 10; ++k) s += "fav" + std::to_string(k) + "=" + eol + "fav" + std::to_string(k) + "text=" + eol;
  return s + "[Options]" + eol + "Width=12000" + eol + "Height=9000" + eol + "Top=1500" + eol + "Left=3000" + eol +
         "TopBar=" + topBar + eol + "DisablePopUps=" + popUps + eol + "ShowNavButtons=False" + eol;
}

// UTF-16 with its byte-order mark, made by the system's converter.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  gsize written = 0;
  gchar* out = g_convert(utf8.data(), static_cast<gssize>(utf8.size()), bigEndian ? "UTF-16BE" : "UTF-16LE",
                         "UTF-8", nullptr, &written, nullptr);
  EXPECT_NE(out, nullptr);
  std::string s = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  if (out) s.append(out, written);
  g_free(out);
  return s;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode;
}

// One run of the program over a folder: it must show its window, close on SIGTERM
// with status 0, and leave nothing beside its file.
void StartAndClose(const std::string& folder, const zlv_test::CopyLaunch& launch = {}) {
  ProgramCopy zlv(folder, TestDisplay(), launch);
  ASSERT_FALSE(zlv.Window().empty()) << "the main window did not show";
  g_usleep(500000);  // the first layouts, as a user's first look would see
  zlv.Signal(SIGTERM);
  EXPECT_EQ(zlv.Wait(), 0) << "the program did not end normally";
}

struct FileCase {
  const char* name;
  std::string start;                                 // config.ini as the case writes it
  std::optional<std::string> after;                  // the file after the close; nullopt: checked by `check`
  std::function<void(const std::string&)> prepare;   // makes the folder special, when given
  std::function<void(const std::string&)> check;     // further checks of the folder
  std::set<std::string> othersLeft;                  // files besides ZLV and config.ini afterwards
  bool saveFails = false;                            // standard error must name the file
};

std::string Fixture(const std::string& name) { return ReadFile(zlv_test::FixturePath("ini/" + name)); }

bool FileHas(const std::string& folder, const std::string& text) {
  return ReadFile(folder + "/config.ini").find(text) != std::string::npos;
}

}  // namespace

TEST(ConfigFiles, HandMadeFilesThroughARealStartAndClose) {
  const std::string cafe = "Caf\xC3\xA9 \xF0\x9F\x90\xA2";
  const std::string huge = "Huge " + std::string(10 * 1000 * 1000, 'd');
  const std::string bigFile = Stable("x", "2500", "1") + ";" + std::string(16 * 1024 * 1024, 'p') + "\n";
  const FileCase cases[] = {
      {"UTF-16 little-endian: read, and written back whole in UTF-16",
       Utf16(Stable(cafe, "2500", "1", "\r\n"), false), Utf16(Stable(cafe, "2500", "True", "\r\n"), false)},
      {"UTF-16 big-endian", Utf16(Stable(cafe, "2500", "1", "\r\n"), true),
       Utf16(Stable(cafe, "2500", "True", "\r\n"), true)},
      {"Windows-1252 with accented values, one the program does not know: all UTF-8 after",
       Stable("Caf\xE9 cr\xE8me", "2500", "1") + "[Extra]\nNote=d\xE9j\xE0 vu\n",
       Stable("Caf\xC3\xA9 cr\xC3\xA8me", "2500", "True") + "[Extra]\nNote=d\xC3\xA9j\xC3\xA0 vu\n"},
      {"TopBar huge", Stable("x", "600000", "False"), Stable("x", "7000", "False")},
      {"TopBar beyond the window", Stable("x", "99999", "False"), Stable("x", "7000", "False")},
      {"TopBar negative", Stable("x", "-600000", "False"), Stable("x", "1500", "False")},
      {"TopBar very negative", Stable("x", "-99999999", "False"), Stable("x", "1500", "False")},
      {"TopBar within the limits stays", Stable("x", "6999", "False"), Stable("x", "6999", "False")},
      {"quoted values and a section written twice, read as Windows reads them",
       Stable("x", "2500", "'1'") + "[OPTIONS]\nTopBar=5000\nShowNavButtons=True\n",
       Stable("x", "2500", "True") + "[OPTIONS]\nTopBar=5000\nShowNavButtons=True\n"},
      {"a 10 MB description is written back whole", Stable(huge, "2500", "1"), Stable(huge, "2500", "True")},
      {"CR-only line ends: read as lines, and written back CR-only", Fixture("cr_only.ini"),
       Fixture("cr_only_saved.ini")},
      {"UTF-16 little-endian without a byte-order mark: written back so", Fixture("utf16le_no_mark.ini"),
       Fixture("utf16le_no_mark_saved.ini")},
      {"UTF-16 big-endian without a byte-order mark", Fixture("utf16be_no_mark.ini"),
       Fixture("utf16be_no_mark_saved.ini")},
      {"read-only: left alone", Stable("x", "2500", "1"), Stable("x", "2500", "1"),
       [](const std::string& folder) { g_chmod((folder + "/config.ini").c_str(), 0444); },
       [](const std::string& folder) { EXPECT_EQ(ModeOf(folder + "/config.ini") & 0777, 0444u); }, {}, true},
      {"read-only folder: left alone", Stable("x", "2500", "1"), Stable("x", "2500", "1"),
       [](const std::string& folder) { g_chmod(folder.c_str(), 0555); },
       [](const std::string& folder) {
         EXPECT_EQ(ModeOf(folder) & 0777, 0555u);
         g_chmod(folder.c_str(), 0755);
       },
       {}, true},
      {"over 16 MiB: not a settings file, left alone", bigFile, bigFile, nullptr, nullptr, {}, true},
      {"a FIFO: the start does not wait on it, and it stays", "", std::nullopt,
       [](const std::string& folder) {
         g_unlink((folder + "/config.ini").c_str());
         ASSERT_EQ(mkfifo((folder + "/config.ini").c_str(), 0600), 0);
       },
       [](const std::string& folder) { EXPECT_TRUE(S_ISFIFO(ModeOf(folder + "/config.ini"))); }, {}, true},
      {"a link to /dev/zero: not read, and it stays", "", std::nullopt,
       [](const std::string& folder) {
         g_unlink((folder + "/config.ini").c_str());
         ASSERT_EQ(symlink("/dev/zero", (folder + "/config.ini").c_str()), 0);
       },
       [](const std::string& folder) {
         gchar* target = g_file_read_link((folder + "/config.ini").c_str(), nullptr);
         EXPECT_STREQ(target, "/dev/zero");
         g_free(target);
       },
       {}, true},
      {"stale temporary files of an earlier write go, other files stay", Stable("x", "2500", "1"),
       Stable("x", "2500", "True"),
       [](const std::string& folder) {
         zlv_test::WriteFile(folder + "/config.ini.Ab12Cd", std::string(100000, 's'));
         zlv_test::WriteFile(folder + "/config.ini.bak", "mine");
       },
       nullptr, {"config.ini.bak"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = ProgramFolderWith(c.start);
    if (c.prepare) c.prepare(folder);
    const std::string errors = zlv_test::MakeTempFolder("stderr") + "/stderr";
    StartAndClose(folder, {"", {}, errors});
    const std::string said = ReadFile(errors);
    const std::string warning = "Could not save the settings to " + folder + "/config.ini";
    EXPECT_EQ(zlv_test::Occurrences(said, warning), c.saveFails ? 1u : 0u) << said;
    if (c.after) {
      const std::string left = ReadFile(folder + "/config.ini");
      EXPECT_EQ(left.size(), c.after->size());
      EXPECT_TRUE(left == *c.after) << left.substr(0, 2000);
    }
    if (c.check) c.check(folder);
    std::set<std::string> want = {"ZLV", "config.ini"};
    want.insert(c.othersLeft.begin(), c.othersLeft.end());
    EXPECT_EQ(zlv_test::FileNames(folder), want);
    g_chmod((folder + "/config.ini").c_str(), 0644);
  }
}

// A folder on a disk mounted read-only stops every user, the superuser too: the
// program runs in a mount namespace of its own where its folder is mounted so.
TEST(ConfigFiles, AFolderOnAReadOnlyDiskIsLeftAloneAndSaid) {
  // A shell in a mount namespace of its own that mounts the folder ($0) read-only over
  // itself and then runs the script.
  auto onReadOnlyFolder = [](const std::string& folder, const std::string& script) {
    return std::vector<std::string>{"unshare", geteuid() == 0 ? "-m" : "-rm", "--propagation", "private", "sh", "-c",
                                    "mount --bind -o ro \"$0\" \"$0\" 2>/dev/null && " + script, folder};
  };
  if (zlv_test::RunProgram(onReadOnlyFolder(zlv_test::MakeTempFolder("probe"), "! touch \"$0/x\" 2>/dev/null")) != 0)
    GTEST_SKIP() << "this system lets no test mount a folder read-only (unshare and mount namespaces)";
  const std::string start = Stable("x", "2500", "1");
  const std::string folder = ProgramFolderWith(start);
  const std::string errors = zlv_test::MakeTempFolder("stderr") + "/stderr";
  StartAndClose(folder, {"", onReadOnlyFolder(folder, "exec \"$1\""), errors});
  EXPECT_TRUE(ReadFile(folder + "/config.ini") == start) << ReadFile(folder + "/config.ini");
  const std::string said = ReadFile(errors);
  EXPECT_EQ(zlv_test::Occurrences(said, "Could not save the settings to " + folder + "/config.ini"), 1u) << said;
  EXPECT_NE(said.find("Read-only file system"), std::string::npos) << said;
  EXPECT_EQ(zlv_test::FileNames(folder), (std::set<std::string>{"ZLV", "config.ini"}));
}

// A file from a larger screen: the window manager gives the window less height than
// stored, and the separator comes within the drag's limits of the height it really has.
TEST(ConfigFiles, ASeparatorFromALargerScreenComesWithinTheWindow) {
  zlv_test::FramedDisplay x;
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox (Debian package openbox)";
  const std::string folder =
      ProgramFolderWith("[Options]\nWidth=12000\nHeight=30000\nTop=0\nLeft=0\nTopBar=25000\n");
  {
    ProgramCopy zlv(folder, x.name());
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    ASSERT_TRUE(WaitUntil([&] { return x.Frame(w)[3] > 0 && x.Frame(w)[3] <= 1250; }, 10)) << x.Frame(w)[3];
    g_usleep(500000);
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  const std::string file = ReadFile(folder + "/config.ini");
  const int height = std::stoi(zlv_test::EntryValue(file, "Height"));
  EXPECT_LE(height, 1250 * 15) << "the screen is 1200 pixels high";
  EXPECT_EQ(zlv_test::EntryValue(file, "TopBar"), std::to_string(height - 2000)) << file;
}

// ------------------------------------------------ two copies, one file

namespace {

// Adds the copy's current page as a favorite with this description, through the
// shortcut and the description prompt, as a user would.
void AddFavorite(const std::string& display, ProgramCopy& copy, const std::string& window,
                 const std::string& description) {
  std::string box;
  // The page may still be on its way; until it has an address the shortcut adds nothing.
  ASSERT_TRUE(WaitUntil([&] {
    XdoOn(display, {"windowactivate", "--sync", window});
    XdoOn(display, {"key", "--clearmodifiers", "ctrl+t"});
    return WaitUntil([&] {
      std::string out;
      if (!XdoOn(display, {"search", "--all", "--onlyvisible", "--pid", std::to_string(copy.pid()), "--name",
                           "^Site Description$"}, &out) || out.empty())
        return false;
      box = out.substr(0, out.find('\n'));
      return true;
    }, 2);
  }, 30)) << "no description prompt";
  ASSERT_TRUE(XdoOn(display, {"windowactivate", "--sync", box}));
  ASSERT_TRUE(XdoOn(display, {"key", "--clearmodifiers", "ctrl+a"}));
  ASSERT_TRUE(XdoOn(display, {"type", "--delay", "20", description}));
  ASSERT_TRUE(XdoOn(display, {"key", "--clearmodifiers", "Return"}));
  EXPECT_TRUE(WaitUntil([&] {
    std::string out;
    return !XdoOn(display, {"search", "--all", "--onlyvisible", "--pid", std::to_string(copy.pid()), "--name",
                            "^Site Description$"}, &out) || out.empty();
  }, 10)) << "the prompt did not close";
}

}  // namespace

// A favorite is in the file the moment it is added: a copy killed right after the add
// (no close, so nothing saved at its end) leaves it, and the next start has it. Only
// the favorites are written then; the other settings wait for the close.
TEST(ConfigFiles, AFavoriteAddedSurvivesAKill) {
  zlv_test::FramedDisplay x;
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox (Debian package openbox)";
  const std::string start = "[Favorites]\nfav1=https://www.example.org/\nfav1text=Kept\n[Options]\nTopBar=2500\n";
  const std::string folder = ProgramFolderWith(start);
  {
    ProgramCopy zlv(folder, x.name());
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    AddFavorite(x.name(), zlv, w, "before the kill");
    // The prompt goes before the save runs: the kill comes the moment the file has it.
    EXPECT_TRUE(WaitUntil([&] { return FileHas(folder, "=before the kill"); }));
    zlv.Signal(SIGKILL);
    EXPECT_EQ(zlv.Wait(), 128 + SIGKILL);
  }
  std::string want = "[Favorites]\nfav1=https://www.example.org/\nfav1text=Kept\nfav2=zelvane://start/\n"
                     "fav2text=before the kill\n";
  for (int k = 3; k <= 10; ++k) want += "fav" + std::to_string(k) + "=\nfav" + std::to_string(k) + "text=\n";
  want += "[Options]\nTopBar=2500\n";
  EXPECT_EQ(ReadFile(folder + "/config.ini"), want);
  EXPECT_EQ(zlv_test::FileNames(folder), (std::set<std::string>{"ZLV", "config.ini"}));

  // The next start has it: its slot is taken, so the next add goes after it.
  ProgramCopy again(folder, x.name());
  const std::string w = again.Window();
  ASSERT_FALSE(w.empty());
  AddFavorite(x.name(), again, w, "after the restart");
  again.Signal(SIGTERM);
  EXPECT_EQ(again.Wait(), 0);
  const std::string file = ReadFile(folder + "/config.ini");
  EXPECT_EQ(zlv_test::EntryValue(file, "fav2text"), "before the kill") << file;
  EXPECT_EQ(zlv_test::EntryValue(file, "fav3text"), "after the restart") << file;
}

// Each copy adds a favorite into the same free slot. The first add is in the file at
// once; the second finds it there and goes to the next slot; whichever copy closes
// first, neither close loses or moves one. Under a window manager, which gives the
// prompt the keyboard as a desktop does.
TEST(ConfigFiles, TwoCopiesAddingFavoritesLoseNone) {
  zlv_test::FramedDisplay x;
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox (Debian package openbox)";
  const std::string start = "[Favorites]\nfav1=https://www.example.org/\nfav1text=Kept\n";
  for (const bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "the first copy closes first" : "the second copy closes first");
    const std::string folder = ProgramFolderWith(start);
    ProgramCopy first(folder, x.name());
    const std::string w1 = first.Window();
    ASSERT_FALSE(w1.empty());
    ProgramCopy second(folder, x.name());
    const std::string w2 = second.Window();
    ASSERT_FALSE(w2.empty());
    AddFavorite(x.name(), first, w1, "from the first");
    EXPECT_TRUE(WaitUntil([&] { return FileHas(folder, "=from the first"); }))
        << "the first add is in the file before the second";
    AddFavorite(x.name(), second, w2, "from the second");
    ProgramCopy& early = firstClosesFirst ? first : second;
    ProgramCopy& late = firstClosesFirst ? second : first;
    early.Signal(SIGTERM);
    EXPECT_EQ(early.Wait(), 0);
    late.Signal(SIGTERM);
    EXPECT_EQ(late.Wait(), 0);
    const std::string file = ReadFile(folder + "/config.ini");
    EXPECT_EQ(zlv_test::EntryValue(file, "fav1text"), "Kept") << file;
    EXPECT_EQ(zlv_test::EntryValue(file, "fav2text"), "from the first") << file;
    EXPECT_EQ(zlv_test::EntryValue(file, "fav3text"), "from the second") << file;
    EXPECT_EQ(zlv_test::EntryValue(file, "fav2"), "zelvane://start/");
    EXPECT_EQ(zlv_test::EntryValue(file, "fav3"), "zelvane://start/");
    EXPECT_EQ(zlv_test::EntryValue(file, "fav4text"), "");
  }
}

ZLV_GUI_TEST_MAIN()

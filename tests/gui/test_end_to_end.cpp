// The built program, copied into a folder of its own with a config.ini, started and
// closed as a user or the system would, and the file it leaves behind.
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/gui_test.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using zlv_test::FixturePath;
using zlv_test::MakeTempFolder;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;
using zlv_test::WriteFile;

namespace {

std::string TestDisplay() {
  const char* d = g_getenv("DISPLAY");
  return d ? d : "";
}

// xdotool on the given display; its output when out is given.
bool XdoOn(const std::string& display, std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), {"env", "DISPLAY=" + display, "xdotool"});
  return zlv_test::RunProgram(args, out) == 0;
}

// One running copy of the program.
class Copy {
 public:
  Copy(const std::string& folder, const std::string& display) : display_(display) {
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "DISPLAY", display.c_str(), TRUE);
    for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
      env = g_environ_setenv(env, var, MakeTempFolder(var).c_str(), TRUE);
    const std::string program = folder + "/ZLV";
    gchar* argv[] = {const_cast<gchar*>(program.c_str()), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(folder.c_str(), argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_, &error)) {
      ADD_FAILURE() << "cannot start " << program << ": " << error->message;
      g_error_free(error);
      pid_ = 0;
    }
    g_strfreev(env);
  }
  ~Copy() {
    if (pid_ && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The main window, once shown.
  std::string Window(double seconds = 30) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (XdoOn(display_, {"search", "--onlyvisible", "--pid", std::to_string(pid_)}, &out) && !out.empty())
        return out.substr(0, out.find('\n'));
      g_usleep(100000);
    }
    return "";
  }
  void Signal(int sig) { kill(pid_, sig); }
  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int Wait(double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      g_usleep(20000);
    }
    return -1;
  }

 private:
  std::string display_;
  GPid pid_ = 0;
  bool exited_ = false;
};

// A folder holding a copy of the built program and the given config.ini.
std::string ProgramFolderWith(const std::string& ini) {
  const std::string folder = MakeTempFolder("zlv copy");
  const std::string program = folder + "/ZLV";
  WriteFile(program, ReadFile(ZLV_BINARY));
  g_chmod(program.c_str(), 0755);
  WriteFile(folder + "/config.ini", ini);
  return folder;
}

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
    Copy zlv(folder, TestDisplay());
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
  Copy zlv(folder, TestDisplay());
  ASSERT_FALSE(zlv.Window().empty());
  zlv.Signal(SIGKILL);
  zlv.Wait();
  EXPECT_EQ(ReadFile(folder + "/config.ini"), start);
}

// Two copies that close at the same moment leave one copy's settings whole, never a
// mixture of both.
TEST(EndToEnd, TwoCopiesClosingTogetherLeaveOneCompleteSet) {
  const std::string a = CanonicalFile("a", 2000, 3000, 1500, 12000, 9000, true, false);
  const std::string b = CanonicalFile("b", 3000, 600, 750, 11010, 8010, false, true);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string folder = ProgramFolderWith(a);
    Copy first(folder, TestDisplay());
    ASSERT_FALSE(first.Window().empty());
    WriteFile(folder + "/config.ini", b);  // the second copy starts from other settings
    Copy second(folder, TestDisplay());
    ASSERT_FALSE(second.Window().empty());
    g_usleep(1000000);
    first.Signal(SIGTERM);
    second.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const std::string left = ReadFile(folder + "/config.ini");
    EXPECT_TRUE(left == a || left == b) << left;
  }
}

// ------------------------------------------------ under a window manager that frames windows

namespace {

// A private X server with openbox on it, for what only a framing window manager shows.
class FramedDisplay {
 public:
  FramedDisplay() {
    gchar* xvfb = g_find_program_in_path("Xvfb");
    gchar* openbox = g_find_program_in_path("openbox");
    const bool have = xvfb && openbox;
    g_free(xvfb);
    g_free(openbox);
    if (!have) return;
    for (int n = 140; n < 200 && name_.empty(); ++n) {
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (zlv_test::FileExists(sock) || zlv_test::FileExists(lock)) continue;
      name_ = ":" + std::to_string(n);
    }
    if (name_.empty()) return;
    server_ = Spawn({"Xvfb", name_, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, false);
    if (!WaitUntil([&] { return (dpy_ = XOpenDisplay(name_.c_str())) != nullptr; }, 10)) return;
    wm_ = Spawn({"openbox"}, true);
    const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
    ready_ = WaitUntil([&] {
      Atom type;
      int format;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, AnyPropertyType, &type, &format, &n,
                         &after, &data);
      if (data) XFree(data);
      return n == 1;
    }, 10);
  }
  ~FramedDisplay() {
    if (dpy_) XCloseDisplay(dpy_);
    for (GPid p : {wm_, server_}) {
      if (!p) continue;
      kill(p, SIGTERM);
      waitpid(p, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }

  // The frame around a client window, in pixels: left, top, width, height.
  std::array<int, 4> Frame(const std::string& client) {
    Window w = std::stoul(client), root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    while (XQueryTree(dpy_, w, &root, &parent, &children, &n)) {
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      w = parent;
    }
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    return {a.x, a.y, a.width, a.height};
  }
  // Asks the window manager to maximize the window, as a title bar button would.
  void Maximize(const std::string& client) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::stoul(client);
    e.xclient.message_type = XInternAtom(dpy_, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;
    XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy_);
  }

 private:
  GPid Spawn(const std::vector<std::string>& args, bool onDisplay) {
    std::vector<gchar*> argv;
    for (auto& s : args) argv.push_back(const_cast<gchar*>(s.c_str()));
    argv.push_back(nullptr);
    gchar** env = g_get_environ();
    if (onDisplay) env = g_environ_setenv(env, "DISPLAY", name_.c_str(), TRUE);
    GPid pid = 0;
    g_spawn_async(nullptr, argv.data(), env,
                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                              G_SPAWN_STDERR_TO_DEV_NULL),
                  nullptr, nullptr, &pid, nullptr);
    g_strfreev(env);
    return pid;
  }
  std::string name_;
  GPid server_ = 0, wm_ = 0;
  ::Display* dpy_ = nullptr;
  bool ready_ = false;
};

std::string Value(const std::string& file, const std::string& key) {
  const size_t at = file.find("\n" + key + "=");
  if (at == std::string::npos) return "<missing>";
  const size_t start = at + key.size() + 2;
  return file.substr(start, file.find('\n', start) - start);
}

}  // namespace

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
    Copy zlv(folder, x.name());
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
  EXPECT_EQ(Value(file, "Left"), std::to_string(moved[0] * 15));
  EXPECT_EQ(Value(file, "Top"), std::to_string(moved[1] * 15));
  EXPECT_EQ(Value(file, "Width"), "12000");
  EXPECT_EQ(Value(file, "Height"), "9000");
  {
    SCOPED_TRACE("second run, then maximized");
    Copy zlv(folder, x.name());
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

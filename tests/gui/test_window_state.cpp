// The window's state from one run to the next, under a window manager that frames,
// places and maximizes windows (openbox, see tests/gui/support/under-openbox.sh): a
// window closed maximized opens maximized, over its last normal size and place; and a
// second copy running at once says in its window that it browses privately.
#include <glib.h>
#include <signal.h>

#include <array>
#include <string>

#include "engine/web_session.h"
#include "mainwindow/frm_main.h"
#include "options/internet_options.h"
#include "support/gui_test.h"
#include "support/program_copy.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using zlv_test::EntryValue;
using zlv_test::ProgramCopy;
using zlv_test::ReadFile;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;

namespace {

::Display* Dpy() {
  static ::Display* dpy = XOpenDisplay(TestDisplay().c_str());
  return dpy;
}

unsigned long Id(const std::string& window) { return std::stoul(window); }

// Asks the window manager to maximize the window or to take it back, as its title
// bar's button does.
void SetMaximized(const std::string& window, bool on) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Id(window);
  e.xclient.message_type = XInternAtom(Dpy(), "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(Dpy(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(Dpy(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;
  XSendEvent(Dpy(), DefaultRootWindow(Dpy()), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(Dpy());
}

// Whether the window manager has the window maximized both ways.
bool Maximized(const std::string& window) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom state = XInternAtom(Dpy(), "_NET_WM_STATE", False);
  if (XGetWindowProperty(Dpy(), Id(window), state, 0, 64, False, XA_ATOM, &type, &format, &n, &after, &data) !=
          Success ||
      !data)
    return false;
  const Atom vert = XInternAtom(Dpy(), "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom horz = XInternAtom(Dpy(), "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  int found = 0;
  for (unsigned long i = 0; i < n; ++i) {
    const Atom a = reinterpret_cast<Atom*>(data)[i];
    found += a == vert || a == horz;
  }
  XFree(data);
  return found == 2;
}

std::array<int, 4> Frame(const std::string& window) { return zlv_test::FrameOf(Dpy(), Id(window)); }

std::string Shown(const std::array<int, 4>& f) {
  return std::to_string(f[0]) + "," + std::to_string(f[1]) + " " + std::to_string(f[2]) + "x" + std::to_string(f[3]);
}

std::string Caption(const std::string& window) {
  std::string out;
  zlv_test::XdoOn(TestDisplay(), {"getwindowname", window}, &out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool WindowManagerRuns() {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(Dpy(), "_NET_SUPPORTED", False);
  const bool found = XGetWindowProperty(Dpy(), DefaultRootWindow(Dpy()), supported, 0, 1, False, XA_ATOM, &type,
                                        &format, &n, &after, &data) == Success &&
                     n > 0;
  if (data) XFree(data);
  return found;
}

class WindowStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Dpy()) << "no X display";
    // openbox starts beside the test: give it the moment it takes to take the screen.
    ASSERT_TRUE(WaitUntil(WindowManagerRuns, 15)) << "no window manager: run under tests/gui/support/under-openbox.sh";
  }
};

}  // namespace

// First in this file: this process must not have started its web engine yet, so that
// the copy started here takes the data folders and this process is the second copy.
TEST_F(WindowStateTest, ASecondCopySaysItIsPrivate) {
  gchar* root = g_path_get_dirname(g_get_user_data_dir());  // this process's own folders
  const std::string user = root;
  g_free(root);
  const std::string folder = zlv_test::ProgramFolderWith("");
  ProgramCopy first(folder, TestDisplay(), user);
  const std::string w = first.Window();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(Caption(w), "Orbanti Zelvane");

  zlv::frmMain f;
  f.Form_Load();
  f.present();
  ASSERT_TRUE(zlv::SessionIsEphemeral()) << "the first copy has the data folders";
  EXPECT_EQ(std::string(f.get_title()), "Orbanti Zelvane (private copy)");
  ASSERT_TRUE(WaitUntil([&] { return f.get_mapped() && f.notice.get_visible(); }));
  const std::string said = f.notice.Text();
  EXPECT_NE(said.find("private copy"), std::string::npos) << said;
  EXPECT_NE(said.find("its pages and history are not kept while another copy runs"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), std::string::npos) << "one line: " << said;
  EXPECT_FALSE(f.restoreOffer.get_visible()) << "the first copy's run is no crash";
  EXPECT_EQ(Caption(w), "Orbanti Zelvane") << "the first copy is not private";
  f.close();
  zlv_test::Pump(0.05);
  EXPECT_TRUE(zlv_test::FileExists(zlv::InternetOptions::Folder() + "/running"))
      << "the private copy leaves the first copy's mark alone";
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
}

// config.ini keeps no geometry for a maximized close; the options file keeps that the
// window was maximized, and the next start opens it so, the last normal size and place
// beneath for when it is taken back.
TEST_F(WindowStateTest, AWindowClosedMaximizedOpensMaximized) {
  const std::string ini = "[Options]\nTop=1500\nLeft=3000\nWidth=12000\nHeight=9000\n";
  const std::string folder = zlv_test::ProgramFolderWith(ini);
  const std::string user = zlv_test::MakeUserFolders();
  const std::string options = user + "/XDG_CONFIG_HOME/zelvane/internet-options.ini";
  const std::array<int, 4> normal = {200, 100, 800, 600};
  XWindowAttributes root{};
  XGetWindowAttributes(Dpy(), DefaultRootWindow(Dpy()), &root);
  auto fillsTheScreen = [&](const std::string& w) { return Maximized(w) && Frame(w)[2] == root.width; };
  std::string file;
  {
    SCOPED_TRACE("first run, then maximized");
    ProgramCopy zlv(folder, TestDisplay(), user);
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(WaitUntil([&] { return Frame(w) == normal; })) << Shown(Frame(w));
    SetMaximized(w, true);
    ASSERT_TRUE(WaitUntil([&] { return fillsTheScreen(w); })) << Shown(Frame(w));
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
    file = ReadFile(folder + "/config.ini");
    EXPECT_EQ(EntryValue(file, "Width"), "12000") << "the last normal geometry stays:\n" << file;
    EXPECT_EQ(EntryValue(file, "Left"), "3000");
    EXPECT_EQ(EntryValue(file, "Maximized"), "<missing>") << "config.ini stays as it is";
    EXPECT_EQ(EntryValue(ReadFile(options), "Maximized"), "true") << ReadFile(options);
  }
  {
    SCOPED_TRACE("second run: maximized, over the normal place");
    ProgramCopy zlv(folder, TestDisplay(), user);
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(WaitUntil([&] { return fillsTheScreen(w); })) << Shown(Frame(w));
    SetMaximized(w, false);
    EXPECT_TRUE(WaitUntil([&] { return !Maximized(w) && Frame(w) == normal; })) << Shown(Frame(w));
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
    EXPECT_EQ(EntryValue(ReadFile(options), "Maximized"), "false") << "closed in its normal state";
  }
}

ZLV_GUI_TEST_MAIN()

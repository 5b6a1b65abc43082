#pragma once
// The built program run as a user runs it: copied into a folder of its own with a
// config.ini, started as its own process on a display, and ended from outside; and a
// private X server with a window manager that frames windows.
#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

#include <glib.h>

typedef struct _XDisplay Display;

namespace zlv_test {

// The display the test itself runs on.
std::string TestDisplay();

// xdotool on the given display; its output when out is given.
bool XdoOn(const std::string& display, std::vector<std::string> args, std::string* out = nullptr);

// A folder holding a copy of the built program and the given config.ini.
std::string ProgramFolderWith(const std::string& ini);

// The value of the first entry `key=` in a file's text, "<missing>" when there is none.
std::string EntryValue(const std::string& file, const std::string& key);

// A folder with the user's XDG data, cache and configuration folders in it, for copies
// that must share them (one run after another, or two at once).
std::string MakeUserFolders();

// How a copy is started, beyond its folder and display.
struct CopyLaunch {
  std::string user;                  // a folder from MakeUserFolders; empty gives fresh folders
  std::vector<std::string> wrapper;  // a command the program is run by, its path appended
  std::string stderrFile;            // where its standard error goes; empty: the test's own
  std::vector<std::string> args;     // the arguments after the program's name
};

// One running copy of the program, killed at the end if it is still running.
class ProgramCopy {
 public:
  // `user` is a folder from MakeUserFolders; empty gives this copy fresh folders. The
  // copy runs in its folder, with the arguments after its name.
  ProgramCopy(const std::string& folder, const std::string& display, const std::string& user = "",
              const std::vector<std::string>& args = {});
  ProgramCopy(const std::string& folder, const std::string& display, const CopyLaunch& launch);
  ~ProgramCopy();
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  // The main window's X id, once shown; "" when none showed in time.
  std::string Window(double seconds = 30);
  void Signal(int sig);
  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int Wait(double seconds = 30);
  GPid pid() const { return pid_; }

 private:
  std::string display_;
  GPid pid_ = 0;
  bool exited_ = false;
};

// The frame a window manager put around a client window (the window itself when none
// frames it), on that display's screen, in pixels: left, top, width, height.
std::array<int, 4> FrameOf(::Display* dpy, unsigned long client);

// A private X server with openbox on it, for what only a framing window manager shows;
// its screen is "WIDTHxHEIGHTxDEPTH".
class FramedDisplay {
 public:
  explicit FramedDisplay(const std::string& screen = "1600x1200x24");
  ~FramedDisplay();
  FramedDisplay(const FramedDisplay&) = delete;
  FramedDisplay& operator=(const FramedDisplay&) = delete;
  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }
  // The frame around a client window, in pixels: left, top, width, height.
  std::array<int, 4> Frame(const std::string& client);
  // Asks the window manager to maximize the window, as a title bar button would.
  void Maximize(const std::string& client);
  // The colour on screen at that share of the client window's width and height, as
  // "#RRGGBB"; "" while the window cannot be read (not yet mapped, or gone). Read from
  // the server itself: asking a program for it each time took longer than a page's
  // load on a loaded machine.
  std::string Pixel(const std::string& client, double across, double down);

 private:
  GPid Spawn(const std::vector<std::string>& args, bool onDisplay);
  std::string name_;
  GPid server_ = 0, wm_ = 0;
  ::Display* dpy_ = nullptr;
  bool ready_ = false;
};

}  // namespace zlv_test

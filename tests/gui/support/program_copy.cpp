/*
 * Runs the built program as a child process and drives it from outside with xdotool and signals,
 * and sets up a private X server with openbox. A test makes a folder with ProgramFolderWith,
 * starts a ProgramCopy in it on TestDisplay or on a FramedDisplay's name, and gets the window's id
 * from Window. Children are spawned so that this code has to reap them itself; exited_ records
 * that a copy has ended and its pid must not be used again.
 */
#include "support/program_copy.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "support/gui_test.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zlv_test {
namespace {

// Each name is both the variable set for a copy and the folder's name under the root from
// MakeUserFolders.
constexpr const char* kUserFolders[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};

}  // namespace

std::string TestDisplay() {
  const char* d = g_getenv("DISPLAY");
  return d ? d : "";
}

bool XdoOn(const std::string& display, std::vector<std::string> args, std::string* out) {
  args.insert(args.begin(), {"env", "DISPLAY=" + display, "xdotool"});
  return RunProgram(args, out) == 0;
}

std::string ProgramFolderWith(const std::string& ini) {
  const std::string folder = MakeTempFolder("zlv copy");
  const std::string program = folder + "/ZLV";
  WriteFile(program, ReadFile(ZLV_BINARY));
  g_chmod(program.c_str(), 0755);
  WriteFile(folder + "/config.ini", ini);
  return folder;
}

std::string EntryValue(const std::string& file, const std::string& key) {
  // The leading newline keeps a key from matching the end of a longer one. In "[Main]\nHome=x" the
  // match for Home is at 6, so the value starts at 6 + 4 + 2 = 12; with no further newline it runs
  // to the end of the text.
  const size_t at = file.find("\n" + key + "=");
  if (at == std::string::npos) return "<missing>";
  const size_t start = at + key.size() + 2;
  return file.substr(start, file.find('\n', start) - start);
}

std::string MakeUserFolders() {
  const std::string root = MakeTempFolder("user");
  for (const char* var : kUserFolders) g_mkdir_with_parents((root + "/" + var).c_str(), 0700);
  return root;
}

ProgramCopy::ProgramCopy(const std::string& folder, const std::string& display, const std::string& user,
                         const std::vector<std::string>& args)
    : ProgramCopy(folder, display, CopyLaunch{user, {}, {}, args}) {}

ProgramCopy::ProgramCopy(const std::string& folder, const std::string& display, const CopyLaunch& launch)
    : display_(display) {
  // Changes go into a copy of the environment, so the test's own display and folders stay as they
  // are. With no user folder given, each variable gets a new folder.
  gchar** env = g_get_environ();
  env = g_environ_setenv(env, "DISPLAY", display.c_str(), TRUE);
  for (const char* var : kUserFolders)
    env = g_environ_setenv(env, var, (launch.user.empty() ? MakeTempFolder(var) : launch.user + "/" + var).c_str(),
                           TRUE);
  std::vector<std::string> args = launch.wrapper;
  args.push_back(folder + "/ZLV");
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<gchar*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int errFd = -1;
  if (!launch.stderrFile.empty())
    errFd = open(launch.stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes_and_fds(folder.c_str(), argv.data(), env,
                                        GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr,
                                        nullptr, -1, -1, errFd, nullptr, nullptr, 0, &pid_, nullptr, nullptr,
                                        nullptr, &error)) {
    ADD_FAILURE() << "cannot start " << args.front() << ": " << error->message;
    g_error_free(error);
    // Zero marks that nothing runs, so Signal and the destructor leave it alone; kill with 0 would
    // hit the test's whole process group.
    pid_ = 0;
  }
  if (errFd >= 0) close(errFd);
  g_strfreev(env);
}

ProgramCopy::~ProgramCopy() {
  if (pid_ && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string ProgramCopy::Window(double seconds) {
  std::string out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Asks xdotool about every tenth of a second and takes the first id it prints. A copy that has
  // ended is reaped here, which ends the wait early.
  while (std::chrono::steady_clock::now() < end) {
    if (XdoOn(display_, {"search", "--onlyvisible", "--pid", std::to_string(pid_)}, &out) && !out.empty())
      return out.substr(0, out.find('\n'));
    if (exited_ || waitpid(pid_, nullptr, WNOHANG) == pid_) {
      exited_ = true;  // ended before showing a window
      return "";
    }
    g_usleep(100000);
  }
  return "";
}

void ProgramCopy::Signal(int sig) {
  if (pid_ && !exited_) kill(pid_, sig);
}

int ProgramCopy::Wait(double seconds) {
  const int status = WaitForExit(pid_, seconds);
  if (status != -1) exited_ = true;
  return status;
}

FramedDisplay::FramedDisplay(const std::string& screen) {
  gchar* xvfb = g_find_program_in_path("Xvfb");
  gchar* openbox = g_find_program_in_path("openbox");
  const bool have = xvfb && openbox;
  g_free(xvfb);
  g_free(openbox);
  if (!have) return;
  for (int n = 140; n < 200 && name_.empty(); ++n) {
    const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (FileExists(sock) || FileExists(lock)) continue;
    name_ = ":" + std::to_string(n);
  }
  if (name_.empty()) return;
  // The server takes a moment to accept connections, so opening the display is retried; openbox
  // can start only after that.
  server_ = Spawn({"Xvfb", name_, "-screen", "0", screen, "-nolisten", "tcp"}, false);
  if (!WaitUntil([&] { return (dpy_ = XOpenDisplay(name_.c_str())) != nullptr; }, 10)) return;
  wm_ = Spawn({"openbox"}, true);
  const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
  // The window manager sets this property on the root once it runs; until then n is 0. Each early
  // return above leaves ready_ false.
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

FramedDisplay::~FramedDisplay() {
  // The connection is closed while the server still lives, since Xlib ends the whole process when
  // it finds its server gone. In the loop openbox is ended before the server it uses.
  if (dpy_) XCloseDisplay(dpy_);
  for (GPid p : {wm_, server_}) {
    if (!p) continue;
    kill(p, SIGTERM);
    waitpid(p, nullptr, 0);
  }
}

std::array<int, 4> FrameOf(::Display* dpy, unsigned long client) {
  // The frame is the client's ancestor just below the root.
  Window w = client, root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  while (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  // Positions are relative to the parent, and w's parent is now the root, so these are screen
  // coordinates.
  XWindowAttributes a{};
  XGetWindowAttributes(dpy, w, &a);
  return {a.x, a.y, a.width, a.height};
}

std::array<int, 4> FramedDisplay::Frame(const std::string& client) { return FrameOf(dpy_, std::stoul(client)); }

void FramedDisplay::Maximize(const std::string& client) {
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

std::string FramedDisplay::Pixel(const std::string& client, double across, double down) {
  // A window that is not viewable makes the server answer with an error, which must not
  // end the test.
  XSync(dpy_, False);
  // The sync above lets errors of earlier requests reach the old handler. The one at the end
  // brings in those of the requests below before the old handler is put back, as the handler is
  // process-wide.
  int (*before)(::Display*, XErrorEvent*) = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  std::string out;
  const Window w = std::stoul(client);
  XWindowAttributes a{};
  if (XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable && a.width > 0 && a.height > 0) {
    // A share of 1.0 would fall just outside: with a width of 800 it gives 800, cut to 799.
    const int x = std::min(a.width - 1, static_cast<int>(a.width * across)),
              y = std::min(a.height - 1, static_cast<int>(a.height * down));
    if (XImage* image = XGetImage(dpy_, w, x, y, 1, 1, AllPlanes, ZPixmap)) {
      char hex[8];  // the display's 24 bits, as WindowPixels reads the test's own
      std::snprintf(hex, sizeof hex, "#%06lX", XGetPixel(image, 0, 0) & 0xffffff);
      out = hex;
      XDestroyImage(image);
    }
  }
  XSync(dpy_, False);
  XSetErrorHandler(before);
  return out;
}

// Returns 0 when the program could not be started, which the destructor skips.
GPid FramedDisplay::Spawn(const std::vector<std::string>& args, bool onDisplay) {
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

}  // namespace zlv_test

// Starts one browser run and times it from the outside, the same way for every program:
// from just before exec to its first window being mapped, to the program reporting
// "ready <CLOCK_MONOTONIC ns>" on stdout (when asked), the summed PSS of its whole process
// tree some seconds later, and from a window-manager close request (WM_DELETE_WINDOW, what
// a title-bar close sends) to the process, and then its whole tree, being gone.
//
//   launch_probe [--dir D] [--log F] [--ready] [--settle S] [--pss] [--trace] [--timeout S] -- CMD ARGS...
//
// Prints "name value" lines: shown_ms, ready_ms, pss_kb, uss_kb, processes, window_px, exit_ms,
// tree_exit_ms, and passes on the program's other stdout lines. Exit status 0 on success.
// --trace adds, on stderr, each process's PSS and when each was gone after the close request.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double Ms(int64_t ns) { return double(ns) / 1e6; }

void SleepMs(double ms) {
  timespec ts{time_t(ms / 1000), long(ms * 1e6) % 1000000000};
  nanosleep(&ts, nullptr);
}

// A /proc file read whole; "" when the process has gone (reads then fail with ESRCH).
std::string ReadProc(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return text;
}

// Every live process below `root`, with `root` itself.
std::set<pid_t> ProcessTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      const pid_t pid = atoi(e->d_name);
      if (pid <= 0) continue;
      const std::string stat = ReadProc("/proc/" + std::string(e->d_name) + "/stat");
      const size_t end = stat.rfind(')');  // the command name may hold spaces and brackets
      if (end == std::string::npos) continue;
      char state = 0;
      int ppid = 0;
      if (sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 && state != 'Z')
        children.emplace(ppid, pid);
    }
    closedir(d);
  }
  std::set<pid_t> tree{root};
  std::vector<pid_t> todo{root};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    auto [a, b] = children.equal_range(p);
    for (auto it = a; it != b; ++it)
      if (tree.insert(it->second).second) todo.push_back(it->second);
  }
  return tree;
}

// Every process this run started, orphans included: they come back to us (subreaper).
std::set<pid_t> Started() {
  std::set<pid_t> tree = ProcessTree(getpid());
  tree.erase(getpid());
  return tree;
}

bool Gone(pid_t pid) {
  const std::string stat = ReadProc("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  return end == std::string::npos || stat.size() < end + 3 || stat[end + 2] == 'Z';
}

long RollupKb(pid_t pid, const char* field) {
  const std::string rollup = ReadProc("/proc/" + std::to_string(pid) + "/smaps_rollup");
  const std::string key = std::string("\n") + field + ":";
  const size_t at = rollup.find(key);
  return at == std::string::npos ? 0 : atol(rollup.c_str() + at + key.size());
}
long PssKb(pid_t pid) { return RollupKb(pid, "Pss"); }
// What the process alone holds: its private pages, which other programs' sharing of the
// same libraries does not move as it moves PSS.
long UssKb(pid_t pid) { return RollupKb(pid, "Private_Clean") + RollupKb(pid, "Private_Dirty"); }

struct X {
  Display* dpy = nullptr;
  Atom pid_atom = 0, protocols = 0, delete_window = 0;
};

long WindowPid(const X& x, Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(x.dpy, w, x.pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
          Success &&
      data && n == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// A mapped top-level window of one of the processes; looks one level below the root's
// children too, where a reparenting window manager puts the client window.
Window FindShown(const X& x, const std::set<pid_t>& pids) {
  std::vector<std::pair<Window, int>> todo{{DefaultRootWindow(x.dpy), 0}};
  while (!todo.empty()) {
    auto [w, depth] = todo.back();
    todo.pop_back();
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x.dpy, w, &root, &parent, &kids, &n)) continue;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(x.dpy, kids[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
        continue;
      const long pid = WindowPid(x, kids[i]);
      if (pid > 0 && pids.count(pid_t(pid)) && !a.override_redirect) {
        const Window found = kids[i];
        XFree(kids);
        return found;
      }
      if (depth < 1) todo.push_back({kids[i], depth + 1});
    }
    if (kids) XFree(kids);
  }
  return 0;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows vanish while we look

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".", log = "/dev/null";
  bool want_ready = false, want_pss = false, trace = false;
  double settle_s = 0, timeout_s = 90;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--ready") want_ready = true;
    else if (a == "--pss") want_pss = true;
    else if (a == "--trace") trace = true;
    else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (a == "--log" && i + 1 < argc) log = argv[++i];
    else if (a == "--settle" && i + 1 < argc) settle_s = atof(argv[++i]);
    else if (a == "--timeout" && i + 1 < argc) timeout_s = atof(argv[++i]);
    else {
      fprintf(stderr, "launch_probe: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (i >= argc) {
    fprintf(stderr, "usage: launch_probe [options] -- command [args...]\n");
    return 2;
  }

  X x;
  x.dpy = XOpenDisplay(nullptr);
  if (!x.dpy) {
    fprintf(stderr, "launch_probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  x.pid_atom = XInternAtom(x.dpy, "_NET_WM_PID", False);
  x.protocols = XInternAtom(x.dpy, "WM_PROTOCOLS", False);
  x.delete_window = XInternAtom(x.dpy, "WM_DELETE_WINDOW", False);

  // Helper processes the program leaves behind stay ours, so "the tree is gone" means it.
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return 2;
  const int64_t t0 = NowNs();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(out[1], 1);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (err >= 0) dup2(err, 2);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  close(out[1]);
  fcntl(out[0], F_SETFL, O_NONBLOCK);

  std::string pending;  // program output not yet a whole line
  std::vector<std::string> passed;
  int64_t ready_ns = 0;
  auto read_output = [&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) pending.append(buf, size_t(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      long long ns = 0;
      if (sscanf(line.c_str(), "ready %lld", &ns) == 1) ready_ns = ns;
      else passed.push_back(line);
    }
  };

  int status = 0;
  bool main_gone = false;
  int64_t shown_ns = 0;
  Window window = 0;
  auto fail = [&](const char* why) {
    fprintf(stderr, "launch_probe: %s: %s\n", argv[i], why);
    for (pid_t p : Started()) kill(p, SIGKILL);
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    return 1;
  };

  // Up: the window shown and, when asked, the program ready.
  while (!window || (want_ready && !ready_ns)) {
    if (NowNs() - t0 > int64_t(timeout_s * 1e9)) return fail("timed out starting");
    if (waitpid(child, &status, WNOHANG) == child) {
      main_gone = true;
      return fail("ended before it was up");
    }
    read_output();
    if (!window) {
      window = FindShown(x, Started());
      if (window) shown_ns = NowNs() - t0;
    }
    SleepMs(0.5);
  }

  const int64_t up_ns = std::max(shown_ns, ready_ns ? ready_ns - t0 : 0);
  while (NowNs() - t0 < up_ns + int64_t(settle_s * 1e9)) {
    read_output();
    SleepMs(5);
  }
  if (want_pss) {
    long pss = 0, uss = 0;
    const std::set<pid_t> tree = Started();
    for (pid_t p : tree) {
      const long kb = PssKb(p);
      pss += kb;
      uss += UssKb(p);
      if (trace) {
        std::string comm = ReadProc("/proc/" + std::to_string(p) + "/comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        fprintf(stderr, "pss %ld kB: %d %s\n", kb, p, comm.c_str());
      }
    }
    printf("pss_kb %ld\nuss_kb %ld\nprocesses %zu\n", pss, uss, tree.size());
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(x.dpy, window, &a)) printf("window_px %dx%d\n", a.width, a.height);

  // Down: the close request, then the program and every process it started gone.
  const std::set<pid_t> started = Started();
  std::map<pid_t, std::string> names;
  std::map<pid_t, int64_t> gone_at;
  for (pid_t p : started) {
    names[p] = ReadProc("/proc/" + std::to_string(p) + "/comm");
    if (!names[p].empty() && names[p].back() == '\n') names[p].pop_back();
  }
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = x.protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(x.delete_window);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.dpy, window, False, NoEventMask, &ev);
  XFlush(x.dpy);
  const int64_t close_ns = NowNs();
  int64_t exit_ns = 0, tree_ns = 0;
  for (;;) {
    int st = 0;
    pid_t p;
    while ((p = waitpid(-1, &st, WNOHANG)) > 0) {
      if (p != child) continue;
      status = st;
      main_gone = true;
      exit_ns = NowNs() - close_ns;
      gone_at[child] = exit_ns;
    }
    for (pid_t q : started)
      if (q != child && !gone_at.count(q) && Gone(q)) gone_at[q] = NowNs() - close_ns;
    if (main_gone && gone_at.size() == started.size()) {
      tree_ns = NowNs() - close_ns;
      break;
    }
    if (NowNs() - close_ns > int64_t(timeout_s * 1e9)) return fail("timed out closing");
    SleepMs(0.2);
  }
  // Whatever the program set off that outlives it (a session bus started on demand, say)
  // is no part of the browser: counted, then ended.
  const std::set<pid_t> left = Started();
  for (pid_t p : left) kill(p, SIGTERM);
  const int64_t grace = NowNs();
  while (waitpid(-1, nullptr, WNOHANG) >= 0 && NowNs() - grace < 2000000000) SleepMs(5);
  for (pid_t p : Started()) kill(p, SIGKILL);
  while (waitpid(-1, nullptr, 0) > 0) {
  }
  if (!left.empty()) printf("leftover_processes %zu\n", left.size());
  if (trace)
    for (auto [p, ns] : gone_at) fprintf(stderr, "gone %.1f ms: %d %s\n", Ms(ns), p, names[p].c_str());
  read_output();

  printf("shown_ms %.1f\n", Ms(shown_ns));
  if (ready_ns) printf("ready_ms %.1f\n", Ms(ready_ns - t0));
  printf("exit_ms %.1f\ntree_exit_ms %.1f\n", Ms(exit_ns), Ms(tree_ns));
  for (const std::string& line : passed) printf("%s\n", line.c_str());
  if (!main_gone || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "launch_probe: %s did not end cleanly (status %d)\n", argv[i], status);
    return 1;
  }
  return 0;
}
